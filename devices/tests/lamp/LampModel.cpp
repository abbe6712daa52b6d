/*
 * Keeps a lamp's state under writes and ticks; undo restores written_ and lit_ but leaves
 * litTicks_ alone.
 */
#include "devices/tests/lamp/LampModel.h"

namespace ferrule {

void LampModel::write(uint8_t b, Undo* undo) {
    if (undo) *undo = {written_, lit_};
    written_ = true;
    lit_ = (b & 0x01) != 0;
}

void LampModel::undo(const Undo& undo) {
    written_ = undo.written;
    lit_ = undo.lit;
}

void LampModel::tick() {
    if (lit_) ++litTicks_;
}

} // namespace ferrule
