#pragma once
// One record class for source tokens and RAM cells.

#include <cstdint>
#include <string>

namespace ferrule {

struct tokNode {
    bool isJump = false;       // the label operand of a jump instruction
    bool isLabel = false;      // a label definition, text ending in ":"
    int16_t address = -1;      // label: its code address; jump operand: opcode address, then displacement
    tokNode* next = nullptr;   // the record created before this one
    int16_t value = 0;         // the byte this record stands for (cells written by the CPU: any 16-bit value)
    std::string hex = "00";    // two upper-case hexadecimal digits of the byte
    std::string text = "END";  // the token's text as listed in the token list
    std::string binary = "00000000";
    int srcStart = 0;          // first character of the token in the saved source (CR LF counts two)
    int srcLen = 0;            // length of the token's source text; widened to the statement for mnemonics
    int listPos = 0;           // jump operand: index of the jump's line in the list file
};

} // namespace ferrule
