/*
 * Stores and clears the source span and token of each cell, and chooses between token and current
 * byte when a cell is shown.
 */
#include "machine/SourceMap.h"

#include <utility>

#include "machine/RegisterText.h"

namespace ferrule {

void SourceMap::clear() {
    spans_.fill({});
    for (std::string& t : texts_) t.clear();
}

// Addresses wrap at 256.
void SourceMap::set(int address, SourceSpan span, std::string text) {
    spans_[Index(address)] = span;
    texts_[Index(address)] = std::move(text);
}

std::string SourceMap::textOf(const Machine& machine, int address) const {
    return machine.cellState(address) == CellState::Written ? HexByte(machine.readRam(address)) : text(address);
}

} // namespace ferrule
