#pragma once
// What a device says of itself, in one traits struct beside its model: the words the traits use.
// A device's traits hold (members in brackets are optional):
//   using Model = ...;                      the plain model class (a device without one keeps no state)
//   kPort                                   the port OUT writes to and IN reads; 0 for none
//   kSettingsSection, kSettingsWithSize     its window's section in the settings file; whether the
//                                           section keeps Width and Height besides Top and Left
//   write(Model&, byte, Model::Undo*)       OUT: a PortWrite; with an undo record, the state before it
//                                           is kept there (Model::write and Model::undo do the work)
//   [read(const Model&)]                    IN: the byte the port answers
//   [describe(const Model&, std::string&)]  the batch tool's line about the device
//   [kTickName, tick(Model&)]               a tick of the device's own timer, every N-th instruction of
//                                           a batch run: N is the run's --<kTickName> and the lab
//                                           case's <kTickName> key
//   [kLabKey, labDifference(const Model&, const LabValue&, bool written)]
//                                           its key in a lab case's [case.expect], the shape of its
//                                           value, and the text of the first difference (empty: none);
//                                           written: the run wrote to its port (a device never
//                                           written says so)
//   [labRefusal(const LabValue&)]           the lab reader's fault for a value of the right shape the
//                                           device can never show (empty: accepted)
// devices/DeviceModels.h builds the model table, the undo record and the bank from a list of them.

#include <array>
#include <cstdint>
#include <string>

namespace ferrule {

// What writing a byte to a device's port did beyond the device itself.
struct PortWrite {
    bool endsRun = false; // the run ends after this instruction (the snake at the field's edge)
    bool beep = false;    // the system's warning beep (a stepper pattern no rotor position answers)
};

// The shape of a device key's value in a lab file, read and range-checked by the lab reader.
enum class LabValueKind : uint8_t {
    Byte,     // a whole number 0..255
    TwoBytes, // an array of two whole numbers 0..255
    Flag,     // true or false
};

// A device key's value as the lab file gives it.
struct LabValue {
    std::array<int, 2> numbers{}; // Byte: numbers[0]; TwoBytes: both
    bool flag = false;            // Flag
    friend bool operator==(const LabValue&, const LabValue&) = default;
};

struct LabKey {
    const char* name = nullptr; // the key in [case.expect]; null: the device has none
    LabValueKind kind = LabValueKind::Byte;
    // Where its comparison stands among the devices' (the lowest first): a case reports the first
    // difference in this order.
    int checkOrder = 0;
};

// Two upper-case hex digits, as the batch tool's lines and the lab texts write bytes.
[[nodiscard]] inline std::string DeviceHex2(int v) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return {kDigits[(v >> 4) & 0xF], kDigits[v & 0xF]};
}

} // namespace ferrule
