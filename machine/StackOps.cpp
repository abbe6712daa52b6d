// The stack in RAM, subroutine calls, software interrupts through vector cells, the interrupt flag
// and the hardware-timer interrupt. The stack grows downward from BF; SP addresses the next free cell.

#include "machine/Cpu.h"

namespace ferrule {

namespace cpu {

void DecreaseSp(Taaa& m) {
    if (ByteOf(m.reg[SP]) > 0x00)
        m.SetRegister(SP, m.reg[SP] - 1, false);
    else
        Fault(m, kStackOverflow);
}

void Push(Taaa& m, int value) {
    // The value lands in the cell even when the stack is full.
    m.WriteRam(ByteOf(m.reg[SP]), value);
    DecreaseSp(m);
}

bool PopAllowed(Taaa& m) {
    if (ByteOf(m.reg[SP]) < 0xBF) return true;
    Fault(m, kStackUnderflow);
    return false;
}

int16_t Pop(Taaa& m) {
    m.SetRegister(SP, m.reg[SP] + 1, false);
    return m.ReadRam(ByteOf(m.reg[SP]));
}

void JumpUnsigned(Taaa& m, int target) {
    m.SetRegister(IP, target, false);
    // After a transfer IP is held as its address 0..255; the display shows that held value.
    m.reg[IP] = static_cast<int16_t>(ByteOf(m.reg[IP]));
    m.display().registerChanged(IP, m.reg[IP]);
}

void PushReg(Taaa& m) {
    const int r = m.CodeByte(1);
    if (Taaa::IsValidRegister(r))
        Push(m, m.reg[ByteOf(r)]);
    else
        Fault(m, kInvalidRegister);
    AdvanceIP(m, 2); // also after a fault
}

void PopReg(Taaa& m) {
    if (PopAllowed(m)) {
        const int16_t value = Pop(m);
        const int r = m.CodeByte(1);
        if (Taaa::IsValidRegister(r))
            m.SetRegister(ByteOf(r), value, false);
        else
            Fault(m, kInvalidRegister); // SP has already moved up
    }
    AdvanceIP(m, 2);
}

void PushFlags(Taaa& m) {
    Push(m, m.reg[SR]);
    AdvanceIP(m, 1);
}

void PopFlags(Taaa& m) {
    // The whole byte becomes SR, bits outside I, S, O and Z included.
    if (PopAllowed(m)) m.SetRegister(SR, Pop(m), false);
    AdvanceIP(m, 1);
}

void Call(Taaa& m) {
    m.WriteRam(ByteOf(m.reg[SP]), m.reg[IP] + 2);
    JumpUnsigned(m, m.CodeByte(1));
    DecreaseSp(m); // the jump has already happened when the stack is full
}

void Return(Taaa& m) {
    if (!PopAllowed(m)) {
        AdvanceIP(m, 1);
        return;
    }
    JumpUnsigned(m, Pop(m));
}

void SoftwareInterrupt(Taaa& m) {
    m.WriteRam(ByteOf(m.reg[SP]), m.reg[IP] + 2);
    JumpUnsigned(m, ByteOf(m.ReadRam(ByteOf(m.CodeByte(1)))));
    DecreaseSp(m);
}

void SetInterruptFlag(Taaa& m, bool on) {
    m.SetRegister(SR, on ? (m.reg[SR] | kFlagI) : (m.reg[SR] & 0xEF), false);
    AdvanceIP(m, 1);
}

} // namespace cpu

void Taaa::TimerHWTimer() {
    // Taken only during a continuous run with I set; single-stepping never sees it.
    if (!running || (reg[SR] & kFlagI) == 0) return;
    // The return address is the instruction that would have run next.
    WriteRam(cpu::ByteOf(reg[SP]), reg[IP]);
    cpu::JumpUnsigned(*this, cpu::ByteOf(ReadRam(0x02)));
    cpu::DecreaseSp(*this);
    ShowCurrentInstruction();
}

} // namespace ferrule
