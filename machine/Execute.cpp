// One instruction of the simulated CPU: fetch, the fit-in-RAM check, dispatch to the groups, and the
// groups of arithmetic and logic, single-register operations, moves, compares and jumps.

#include "machine/Cpu.h"
#include "machine/Opcodes.h"

namespace ferrule {

namespace cpu {

void Fault(Taaa& m, const char* message) { m.ErrorStop(message, m.CurrentToken()); }

namespace {

int Operation(uint8_t op, int x, int y) {
    switch (op & 0x0F) {
    case 0x0: return x + y;
    case 0x1: return x - y;
    case 0x2: return x * y;
    case 0x3: return x / y;  // truncated toward zero
    case 0x6: return x % y;  // sign of x
    case 0xA: return x & y;
    case 0xB: return x | y;
    default: return x ^ y;   // 0xC
    }
}

} // namespace

void ArithmeticLogic(Taaa& m, uint8_t op) {
    const int d = m.CodeByte(1);
    const int source = m.CodeByte(2);
    const bool registerForm = op < 0xB0;
    // A bad register leaves IP on the instruction.
    if (!Taaa::IsValidRegister(d) || (registerForm && !Taaa::IsValidRegister(source))) {
        Fault(m, kInvalidRegister);
        return;
    }
    const int x = m.reg[ByteOf(d)];
    const int y = registerForm ? m.reg[ByteOf(source)] : source;
    const int kind = op & 0x0F;
    if ((kind == 0x3 || kind == 0x6) && y == 0) {
        // Not an error stop: the program stays runnable and the next step meets the same division.
        m.StopRun();
        m.display().divideByZero();
        return;
    }
    m.SetRegister(ByteOf(d), Operation(op, x, y), true);
    AdvanceIP(m, 3);
}

void SingleRegister(Taaa& m, uint8_t op) {
    const int d = m.CodeByte(1);
    if (!Taaa::IsValidRegister(d)) {
        Fault(m, kInvalidRegister);
        AdvanceIP(m, 2);
        return;
    }
    const int x = m.reg[ByteOf(d)];
    const int b = ByteOf(x);
    int r = 0;
    switch (op) {
    case 0x9A: r = (b << 1) | (b >> 7); break; // ROL
    case 0x9B: r = (b >> 1) | (b << 7); break; // ROR
    case 0x9C: r = b << 1; break;              // SHL
    case 0x9D: r = b >> 1; break;              // SHR
    case 0xA4: r = x + 1; break;               // INC
    case 0xA5: r = x - 1; break;               // DEC
    default: r = ~b; break;                    // AD NOT
    }
    if (op != 0xA4 && op != 0xA5) r = static_cast<int8_t>(static_cast<uint8_t>(r & 0xFF));
    m.SetRegister(ByteOf(d), r, true);
    AdvanceIP(m, 2);
}

void Move(Taaa& m, uint8_t op) {
    const int b2 = m.CodeByte(1);
    const int b3 = m.CodeByte(2);
    const bool checkB2 = op != 0xD2;
    const bool checkB3 = op == 0xD2 || op == 0xD3 || op == 0xD4;
    if ((checkB2 && !Taaa::IsValidRegister(b2)) || (checkB3 && !Taaa::IsValidRegister(b3))) {
        Fault(m, kInvalidRegister);
        return;
    }
    switch (op) {
    case 0xD0: m.SetRegister(ByteOf(b2), b3, false); break;
    case 0xD1: m.SetRegister(ByteOf(b2), m.ReadRam(ByteOf(b3)), false); break;
    case 0xD2: m.WriteRam(ByteOf(b2), m.reg[ByteOf(b3)]); break;
    case 0xD3: m.SetRegister(ByteOf(b2), m.ReadRam(ByteOf(m.reg[ByteOf(b3)])), false); break;
    default: m.WriteRam(ByteOf(m.reg[ByteOf(b2)]), m.reg[ByteOf(b3)]); break; // D4
    }
    AdvanceIP(m, 3);
}

void Compare(Taaa& m, uint8_t op) {
    const int b2 = m.CodeByte(1);
    const int b3 = m.CodeByte(2);
    if (!Taaa::IsValidRegister(b2) || (op == 0xDA && !Taaa::IsValidRegister(b3))) {
        Fault(m, kInvalidRegister);
    } else {
        const int a = m.reg[ByteOf(b2)];
        const int b = op == 0xDA ? m.reg[ByteOf(b3)] : op == 0xDB ? b3 : m.ReadRam(ByteOf(b3));
        int flags = m.reg[SR] & kFlagI;
        if (a == b)
            flags |= kFlagZ;
        else if (a < b)
            flags |= kFlagS;
        m.SetRegister(SR, flags, false);
    }
    AdvanceIP(m, 3); // also past a bad register
}

void Jump(Taaa& m, uint8_t op) {
    const int sr = m.reg[SR];
    bool taken = false;
    switch (op) {
    case 0xC0: taken = true; break;
    case 0xC1: taken = (sr & kFlagZ) != 0; break;
    case 0xC2: taken = (sr & kFlagZ) == 0; break;
    case 0xC3: taken = (sr & kFlagS) != 0; break;
    case 0xC4: taken = (sr & kFlagS) == 0; break;
    case 0xC5: taken = (sr & kFlagO) != 0; break;
    default: taken = (sr & kFlagO) == 0; break; // C6
    }
    if (!taken) {
        AdvanceIP(m, 2);
        return;
    }
    // The displacement counts from the jump's own opcode byte.
    const int d = m.CodeByte(1);
    const int target = ByteOf(m.reg[IP]) + d;
    if (target < 0 || target > 0xFF) {
        Fault(m, kJumpBeyondMemory);
        return;
    }
    m.SetRegister(IP, m.reg[IP] + d, false);
}

} // namespace cpu

void Taaa::ExecuteInstruction() {
    using namespace cpu;
    const auto op = static_cast<uint8_t>(CodeByte(0) & 0xFF);
    const int length = kLengthByOpcode[op];
    if (length == 0) {
        Fault(*this, kIllegalOpcode);
        return;
    }
    // The whole instruction and the address after it must lie in RAM; checked before any operand
    // is read, so IP never advances past FF.
    if (ByteOf(reg[IP]) + length > 0xFF) {
        Fault(*this, kBeyondMemory);
        return;
    }
    switch (op) {
    case 0x00: StopRun(); break; // HALT, END: IP stays, so every later step halts again
    case 0x9A: case 0x9B: case 0x9C: case 0x9D: case 0xA4: case 0xA5: case 0xAD:
        SingleRegister(*this, op);
        break;
    case 0xC0: case 0xC1: case 0xC2: case 0xC3: case 0xC4: case 0xC5: case 0xC6:
        Jump(*this, op);
        break;
    case 0xCA: Call(*this); break;
    case 0xCB: case 0xCD: Return(*this); break;
    case 0xCC: SoftwareInterrupt(*this); break;
    case 0xD0: case 0xD1: case 0xD2: case 0xD3: case 0xD4: Move(*this, op); break;
    case 0xDA: case 0xDB: case 0xDC: Compare(*this, op); break;
    case 0xE0: PushReg(*this); break;
    case 0xE1: PopReg(*this); break;
    case 0xEA: PushFlags(*this); break;
    case 0xEB: PopFlags(*this); break;
    case 0xF0: In(*this); break;
    case 0xF1: Out(*this); break;
    case 0xFC: SetInterruptFlag(*this, true); break;
    case 0xFD: SetInterruptFlag(*this, false); break;
    case 0xFE: // CLO: closes the peripheral windows when one-at-a-time is on
        display().showPeripheral(Peripheral::None);
        AdvanceIP(*this, 1);
        break;
    case 0xFF: AdvanceIP(*this, 1); break; // NOP
    default: ArithmeticLogic(*this, op); break; // every other legal opcode is A0..BC
    }
}

} // namespace ferrule
