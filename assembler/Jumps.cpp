// The third stage of an assembly: every jump operand gets the distance from its jump's opcode byte
// to its label, checked to fit a signed byte, and the list file shows it in place of "??".

#include "assembler/Assembler.h"

namespace ferrule {

void Assembler::calculateJumps() {
    for (const TokenEntry& entry : tokens_) {
        Token* jump = entry.token;
        if (!jump->isJump) continue;
        const auto found = labelIndex_.find(jump->text);
        if (found == labelIndex_.end()) {
            errorStop("Jump without a destination.  " + jump->text, jump);
            return;
        }
        const int d = found->second->address - jump->address;
        if (d > 127 || d < -128) {
            errorStop("Jump can not exceed -128..127  " + jump->text, jump);
            return;
        }
        jump->address = static_cast<int16_t>(d);
        setValue(jump, d); // the displacement cell refers to this record
        patchDisplacement(jump->listPos, jump->hex);
    }
}

} // namespace ferrule
