#pragma once
// Four-phase stepper motor on output port 5.

#include <cstdint>

namespace ferrule {

class StepperModel {
public:
    int rotorState = 1; // always one of 1, 3, 2, 6, 4, 12, 8, 9

    // What undoing an OUT 05 needs: the rotor and the last write as they were.
    struct Undo {
        int rotorState = 1;
        bool written = false;
        uint8_t lastByte = 0;
        int previousState = 1;
    };

    // OUT 05. Returns false for a pattern no rotor position answers (the caller beeps). With undo,
    // the state before it is kept there.
    bool write(uint8_t b, Undo* undo = nullptr);
    void undo(const Undo& undo);

    [[nodiscard]] static bool IsValidPattern(int p);
    [[nodiscard]] static bool Moves(int before, int written); // the transition table
    [[nodiscard]] static double OffsetTurns(int pattern);     // rotor offset in turns
    [[nodiscard]] static int PhaseMaskOfCoil(int i);          // phase bit of coil i (0..35)

    [[nodiscard]] bool written() const { return written_; }
    [[nodiscard]] uint8_t lastByte() const { return lastByte_; }
    [[nodiscard]] int previousState() const { return previousState_; }

private:
    bool written_ = false;
    uint8_t lastByte_ = 0;
    int previousState_ = 1;
};

} // namespace ferrule
