/*
 * Holds the instruction set as constant data and derives two length lookups from it at compile
 * time. InstructionLength searches the rows, while kLengthByOpcode spreads the same lengths over
 * all 256 byte values, so a fetch needs one index and no search. Both answer 0 for a byte that no
 * row lists, which works because each row's own length is at least 1.
 */
#pragma once
// The instruction set: one table that the CPU, the assembler and the list file all read.

#include <array>
#include <cstdint>
#include <string_view>

namespace ferrule {

// Addr is an absolute cell address, as CALL uses it. Disp is a signed distance from the jump's own
// opcode: C0 E2 at 1E goes back 30 bytes to 00.
enum class Operand : uint8_t { None, Reg, Num, Addr, Disp, Port };

// Mnemonic and operand kinds do not always single out a row: D3 and D4 are both MOV with two Reg
// operands. Only the code is unique.
struct OpcodeInfo {
    uint8_t code;
    std::string_view mnemonic;
    Operand op1;
    Operand op2;
    // One byte for the opcode plus one for each operand that is not None, so 1 to 3.
    uint8_t length;
};

// The size must equal the number of rows. A larger one would add zeroed rows at the end, with code
// 0 and length 0, and the lookup table would then mark HALT as illegal.
inline constexpr std::array<OpcodeInfo, 53> kOpcodes{{
    {0x00, "HALT", Operand::None, Operand::None, 1},
    {0x9A, "ROL", Operand::Reg, Operand::None, 2},
    {0x9B, "ROR", Operand::Reg, Operand::None, 2},
    {0x9C, "SHL", Operand::Reg, Operand::None, 2},
    {0x9D, "SHR", Operand::Reg, Operand::None, 2},
    {0xA0, "ADD", Operand::Reg, Operand::Reg, 3},
    {0xA1, "SUB", Operand::Reg, Operand::Reg, 3},
    {0xA2, "MUL", Operand::Reg, Operand::Reg, 3},
    {0xA3, "DIV", Operand::Reg, Operand::Reg, 3},
    {0xA4, "INC", Operand::Reg, Operand::None, 2},
    {0xA5, "DEC", Operand::Reg, Operand::None, 2},
    {0xA6, "MOD", Operand::Reg, Operand::Reg, 3},
    {0xAA, "AND", Operand::Reg, Operand::Reg, 3},
    {0xAB, "OR", Operand::Reg, Operand::Reg, 3},
    {0xAC, "XOR", Operand::Reg, Operand::Reg, 3},
    {0xAD, "NOT", Operand::Reg, Operand::None, 2},
    {0xB0, "ADD", Operand::Reg, Operand::Num, 3},
    {0xB1, "SUB", Operand::Reg, Operand::Num, 3},
    {0xB2, "MUL", Operand::Reg, Operand::Num, 3},
    {0xB3, "DIV", Operand::Reg, Operand::Num, 3},
    {0xB6, "MOD", Operand::Reg, Operand::Num, 3},
    {0xBA, "AND", Operand::Reg, Operand::Num, 3},
    {0xBB, "OR", Operand::Reg, Operand::Num, 3},
    {0xBC, "XOR", Operand::Reg, Operand::Num, 3},
    {0xC0, "JMP", Operand::Disp, Operand::None, 2},
    {0xC1, "JZ", Operand::Disp, Operand::None, 2},
    {0xC2, "JNZ", Operand::Disp, Operand::None, 2},
    {0xC3, "JS", Operand::Disp, Operand::None, 2},
    {0xC4, "JNS", Operand::Disp, Operand::None, 2},
    {0xC5, "JO", Operand::Disp, Operand::None, 2},
    {0xC6, "JNO", Operand::Disp, Operand::None, 2},
    {0xCA, "CALL", Operand::Addr, Operand::None, 2},
    {0xCB, "RET", Operand::None, Operand::None, 1},
    {0xCC, "INT", Operand::Addr, Operand::None, 2},
    {0xCD, "IRET", Operand::None, Operand::None, 1},
    {0xD0, "MOV", Operand::Reg, Operand::Num, 3},
    {0xD1, "MOV", Operand::Reg, Operand::Addr, 3},
    {0xD2, "MOV", Operand::Addr, Operand::Reg, 3},
    {0xD3, "MOV", Operand::Reg, Operand::Reg, 3},
    {0xD4, "MOV", Operand::Reg, Operand::Reg, 3},
    {0xDA, "CMP", Operand::Reg, Operand::Reg, 3},
    {0xDB, "CMP", Operand::Reg, Operand::Num, 3},
    {0xDC, "CMP", Operand::Reg, Operand::Addr, 3},
    {0xE0, "PUSH", Operand::Reg, Operand::None, 2},
    {0xE1, "POP", Operand::Reg, Operand::None, 2},
    {0xEA, "PUSHF", Operand::None, Operand::None, 1},
    {0xEB, "POPF", Operand::None, Operand::None, 1},
    {0xF0, "IN", Operand::Port, Operand::None, 2},
    {0xF1, "OUT", Operand::Port, Operand::None, 2},
    {0xFC, "STI", Operand::None, Operand::None, 1},
    {0xFD, "CLI", Operand::None, Operand::None, 1},
    {0xFE, "CLO", Operand::None, Operand::None, 1},
    {0xFF, "NOP", Operand::None, Operand::None, 1},
}};

// Length of the instruction with this opcode, 0 for an illegal opcode.
constexpr uint8_t InstructionLength(uint8_t code) {
    for (const auto& op : kOpcodes)
        if (op.code == code) return op.length;
    return 0;
}

// Lookup table for the CPU's fetch: length by opcode byte, 0 = illegal.
inline constexpr std::array<uint8_t, 256> kLengthByOpcode = [] {
    // Zeroed first, so that opcodes without a row stay illegal.
    std::array<uint8_t, 256> t{};
    // A repeated code would keep its last row here but its first in InstructionLength, so codes
    // must stay unique for the two to agree.
    for (const auto& op : kOpcodes) t[op.code] = op.length;
    return t;
}();

} // namespace ferrule
