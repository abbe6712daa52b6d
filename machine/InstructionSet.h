#pragma once
// The instruction set: one table that the CPU, the assembler and the list file all read. Each row
// names the opcode's mnemonic, operand kinds, length and the group that executes it.

#include <array>
#include <cstdint>
#include <string_view>

namespace ferrule {

enum class Operand : uint8_t { None, Reg, Num, Addr, Disp, Port };

// How the CPU executes an opcode: each group is one short handler of the CPU. A row that names no
// group is left at Unnamed and fails the static_assert below, so no opcode can reach the CPU
// without a handler of its own.
// clang-format off
enum class ExecGroup : uint8_t {
    Unnamed,
    Halt,
    // Two operands: the result and its flags into the first register; the second operand is a
    // register or a number.
    AddRegister, SubtractRegister, MultiplyRegister, DivideRegister, ModuloRegister,
    AndRegister, OrRegister, XorRegister,
    AddNumber, SubtractNumber, MultiplyNumber, DivideNumber, ModuloNumber, AndNumber, OrNumber, XorNumber,
    // One register, with flags.
    Increment, Decrement, Not, RotateLeft, RotateRight, ShiftLeft, ShiftRight,
    // Relative jumps, taken on a flag or always.
    Jump, JumpIfZero, JumpIfNotZero, JumpIfSign, JumpIfNotSign, JumpIfOverflow, JumpIfNotOverflow,
    Call, Return, SoftwareInterrupt, // RET and IRET return alike
    MoveNumber, MoveFromAddress, MoveToAddress, MoveFromRegisterAddress, MoveToRegisterAddress,
    CompareRegister, CompareNumber, CompareAddress,
    PushRegister, PopRegister, PushFlags, PopFlags,
    In, Out,
    SetInterrupts, ClearInterrupts,
    ClosePeripherals, // CLO
    NoOperation,
};
// clang-format on

struct OpcodeInfo {
    uint8_t code;
    std::string_view mnemonic;
    Operand op1;
    Operand op2;
    uint8_t length;
    ExecGroup group;
};

inline constexpr std::array<OpcodeInfo, 53> kOpcodes{{
    {0x00, "HALT", Operand::None, Operand::None, 1, ExecGroup::Halt},
    {0x9A, "ROL", Operand::Reg, Operand::None, 2, ExecGroup::RotateLeft},
    {0x9B, "ROR", Operand::Reg, Operand::None, 2, ExecGroup::RotateRight},
    {0x9C, "SHL", Operand::Reg, Operand::None, 2, ExecGroup::ShiftLeft},
    {0x9D, "SHR", Operand::Reg, Operand::None, 2, ExecGroup::ShiftRight},
    {0xA0, "ADD", Operand::Reg, Operand::Reg, 3, ExecGroup::AddRegister},
    {0xA1, "SUB", Operand::Reg, Operand::Reg, 3, ExecGroup::SubtractRegister},
    {0xA2, "MUL", Operand::Reg, Operand::Reg, 3, ExecGroup::MultiplyRegister},
    {0xA3, "DIV", Operand::Reg, Operand::Reg, 3, ExecGroup::DivideRegister},
    {0xA4, "INC", Operand::Reg, Operand::None, 2, ExecGroup::Increment},
    {0xA5, "DEC", Operand::Reg, Operand::None, 2, ExecGroup::Decrement},
    {0xA6, "MOD", Operand::Reg, Operand::Reg, 3, ExecGroup::ModuloRegister},
    {0xAA, "AND", Operand::Reg, Operand::Reg, 3, ExecGroup::AndRegister},
    {0xAB, "OR", Operand::Reg, Operand::Reg, 3, ExecGroup::OrRegister},
    {0xAC, "XOR", Operand::Reg, Operand::Reg, 3, ExecGroup::XorRegister},
    {0xAD, "NOT", Operand::Reg, Operand::None, 2, ExecGroup::Not},
    {0xB0, "ADD", Operand::Reg, Operand::Num, 3, ExecGroup::AddNumber},
    {0xB1, "SUB", Operand::Reg, Operand::Num, 3, ExecGroup::SubtractNumber},
    {0xB2, "MUL", Operand::Reg, Operand::Num, 3, ExecGroup::MultiplyNumber},
    {0xB3, "DIV", Operand::Reg, Operand::Num, 3, ExecGroup::DivideNumber},
    {0xB6, "MOD", Operand::Reg, Operand::Num, 3, ExecGroup::ModuloNumber},
    {0xBA, "AND", Operand::Reg, Operand::Num, 3, ExecGroup::AndNumber},
    {0xBB, "OR", Operand::Reg, Operand::Num, 3, ExecGroup::OrNumber},
    {0xBC, "XOR", Operand::Reg, Operand::Num, 3, ExecGroup::XorNumber},
    {0xC0, "JMP", Operand::Disp, Operand::None, 2, ExecGroup::Jump},
    {0xC1, "JZ", Operand::Disp, Operand::None, 2, ExecGroup::JumpIfZero},
    {0xC2, "JNZ", Operand::Disp, Operand::None, 2, ExecGroup::JumpIfNotZero},
    {0xC3, "JS", Operand::Disp, Operand::None, 2, ExecGroup::JumpIfSign},
    {0xC4, "JNS", Operand::Disp, Operand::None, 2, ExecGroup::JumpIfNotSign},
    {0xC5, "JO", Operand::Disp, Operand::None, 2, ExecGroup::JumpIfOverflow},
    {0xC6, "JNO", Operand::Disp, Operand::None, 2, ExecGroup::JumpIfNotOverflow},
    {0xCA, "CALL", Operand::Addr, Operand::None, 2, ExecGroup::Call},
    {0xCB, "RET", Operand::None, Operand::None, 1, ExecGroup::Return},
    {0xCC, "INT", Operand::Addr, Operand::None, 2, ExecGroup::SoftwareInterrupt},
    {0xCD, "IRET", Operand::None, Operand::None, 1, ExecGroup::Return},
    {0xD0, "MOV", Operand::Reg, Operand::Num, 3, ExecGroup::MoveNumber},
    {0xD1, "MOV", Operand::Reg, Operand::Addr, 3, ExecGroup::MoveFromAddress},
    {0xD2, "MOV", Operand::Addr, Operand::Reg, 3, ExecGroup::MoveToAddress},
    {0xD3, "MOV", Operand::Reg, Operand::Reg, 3, ExecGroup::MoveFromRegisterAddress},
    {0xD4, "MOV", Operand::Reg, Operand::Reg, 3, ExecGroup::MoveToRegisterAddress},
    {0xDA, "CMP", Operand::Reg, Operand::Reg, 3, ExecGroup::CompareRegister},
    {0xDB, "CMP", Operand::Reg, Operand::Num, 3, ExecGroup::CompareNumber},
    {0xDC, "CMP", Operand::Reg, Operand::Addr, 3, ExecGroup::CompareAddress},
    {0xE0, "PUSH", Operand::Reg, Operand::None, 2, ExecGroup::PushRegister},
    {0xE1, "POP", Operand::Reg, Operand::None, 2, ExecGroup::PopRegister},
    {0xEA, "PUSHF", Operand::None, Operand::None, 1, ExecGroup::PushFlags},
    {0xEB, "POPF", Operand::None, Operand::None, 1, ExecGroup::PopFlags},
    {0xF0, "IN", Operand::Port, Operand::None, 2, ExecGroup::In},
    {0xF1, "OUT", Operand::Port, Operand::None, 2, ExecGroup::Out},
    {0xFC, "STI", Operand::None, Operand::None, 1, ExecGroup::SetInterrupts},
    {0xFD, "CLI", Operand::None, Operand::None, 1, ExecGroup::ClearInterrupts},
    {0xFE, "CLO", Operand::None, Operand::None, 1, ExecGroup::ClosePeripherals},
    {0xFF, "NOP", Operand::None, Operand::None, 1, ExecGroup::NoOperation},
}};

namespace detail {
constexpr bool EveryRowHasAGroup() {
    for (const auto& op : kOpcodes)
        if (op.group == ExecGroup::Unnamed || op.length == 0) return false;
    return true;
}
constexpr bool OpcodesAreUnique() {
    for (size_t i = 0; i < kOpcodes.size(); ++i)
        for (size_t j = i + 1; j < kOpcodes.size(); ++j)
            if (kOpcodes[i].code == kOpcodes[j].code) return false;
    return true;
}
} // namespace detail
static_assert(detail::EveryRowHasAGroup(), "every opcode row names its execution group and length");
static_assert(detail::OpcodesAreUnique(), "an opcode appears in one row only");

// Length of the instruction with this opcode, 0 for an illegal opcode.
constexpr uint8_t InstructionLength(uint8_t code) {
    for (const auto& op : kOpcodes)
        if (op.code == code) return op.length;
    return 0;
}

// The fetch's lookup: length and group by opcode byte; length 0 (group Unnamed) is an illegal opcode.
struct OpcodeEntry {
    uint8_t length = 0;
    ExecGroup group = ExecGroup::Unnamed;
};
inline constexpr std::array<OpcodeEntry, 256> kOpcodeByByte = [] {
    std::array<OpcodeEntry, 256> t{};
    for (const auto& op : kOpcodes) t[op.code] = {op.length, op.group};
    return t;
}();

} // namespace ferrule
