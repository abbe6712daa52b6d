#pragma once
// Four-phase stepper motor on output port 5.

#include <cstdint>
#include <string>

#include "devices/common/DeviceTraits.h"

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

// What the rest of the program knows of the stepper motor (devices/common/DeviceTraits.h).
struct StepperDevice {
    using Model = StepperModel;
    static constexpr int kPort = 0x05;
    static constexpr const char* kSettingsSection = "Stepper";
    static constexpr bool kSettingsWithSize = false;
    static PortWrite write(Model& m, uint8_t byte, Model::Undo* undo) { return {false, !m.write(byte, undo)}; }
    static void describe(const Model& m, std::string& out) { out = "STEPPER " + std::to_string(m.rotorState); }
    // The rotor state: one of the eight a rotor can stand in.
    static constexpr LabKey kLabKey{"stepper", LabValueKind::Byte, 4};
    static std::string labRefusal(const LabValue& v) {
        if (Model::IsValidPattern(v.numbers[0])) return {};
        return "stepper must be 1, 3, 2, 6, 4, 12, 8 or 9, not " + std::to_string(v.numbers[0]);
    }
    static std::string labDifference(const Model& m, const LabValue& v, bool written) {
        if (m.rotorState == v.numbers[0]) return {};
        const std::string expected = ", expected " + std::to_string(v.numbers[0]);
        if (!written) return "stepper was never written" + expected;
        return "stepper is " + std::to_string(m.rotorState) + expected;
    }
};

} // namespace ferrule
