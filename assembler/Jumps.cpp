// The third stage of an assembly: every jump operand gets the distance from its jump's opcode byte
// to its label, checked to fit a signed byte, and the list file shows it in place of "??".

#include "machine/Taaa.h"

namespace ferrule {

void Taaa::CalculateJumps() {
    for (const TokenEntry& entry : tokens) {
        tokNode* jump = entry.node;
        if (!jump->isJump) continue;
        const auto found = labelIndex_.find(jump->text);
        if (found == labelIndex_.end()) {
            ErrorStop("Jump without a destination.  " + jump->text, jump);
            return;
        }
        const int d = found->second->address - jump->address;
        if (d > 127 || d < -128) {
            ErrorStop("Jump can not exceed -128..127  " + jump->text, jump);
            return;
        }
        jump->address = static_cast<int16_t>(d);
        SetNodeValue(jump, d); // the displacement cell refers to this record
        PatchDisplacement(jump->listPos, jump->hex);
    }
}

} // namespace ferrule
