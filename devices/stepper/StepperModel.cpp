/*
 * Models a rotor that follows four-bit coil patterns round a circle of eight half-steps. A write
 * records the byte and the old rotor state, then checks the low four bits and turns the rotor if
 * the new pattern is near enough. The window reads the recorded values to erase and redraw.
 */
#include "devices/stepper/StepperModel.h"

#include <array>
#include <cstddef>

namespace ferrule {

namespace {

// Half-step order of the valid patterns; index = position round the circle of eight.
constexpr std::array<int, 8> kOrder{1, 3, 2, 6, 4, 12, 8, 9};

int PositionOf(int pattern) {
    for (int i = 0; i < 8; ++i)
        if (kOrder[static_cast<size_t>(i)] == pattern) return i;
    return -1;
}

} // namespace

bool StepperModel::IsValidPattern(int p) { return PositionOf(p) >= 0; }

// Distance is counted the shorter way round. From 1 to 12 it is 5, hence 3, and a two-coil pattern
// moves the rotor; from 12 to 1 it is also 3, but a single coil reaches only 2, so the rotor
// stays.
bool StepperModel::Moves(int before, int written) {
    const int a = PositionOf(before), b = PositionOf(written);
    if (a < 0 || b < 0) return false;
    int dist = (b - a + 8) % 8;
    if (dist > 4) dist = 8 - dist;
    const bool singlePhase = written == 1 || written == 2 || written == 4 || written == 8;
    return dist <= (singlePhase ? 2 : 3);
}

// A half-step is 1/72 turn or 5 degrees, so eight make 40 degrees, the spacing of the nine spokes.
double StepperModel::OffsetTurns(int pattern) {
    const int pos = PositionOf(pattern);
    return pos < 0 ? 0.0 : -pos / 72.0;
}

int StepperModel::PhaseMaskOfCoil(int i) {
    switch (i % 4) {
    case 0: return 0x01;
    case 3: return 0x02;
    case 2: return 0x04;
    default: return 0x08;
    }
}

bool StepperModel::write(uint8_t b, Undo* undo) {
    if (undo) *undo = {rotorState, written_, lastByte_, previousState_};
    written_ = true;
    lastByte_ = b;
    // Recorded even when the pattern is refused or the rotor stays; previousState_ then equals
    // rotorState.
    previousState_ = rotorState;
    const int p = b & 0x0F;
    if (!IsValidPattern(p)) return false;
    if (Moves(rotorState, p)) rotorState = p;
    return true;
}

void StepperModel::undo(const Undo& undo) {
    rotorState = undo.rotorState;
    written_ = undo.written;
    lastByte_ = undo.lastByte;
    previousState_ = undo.previousState;
}

} // namespace ferrule
