#pragma once
// A lamp on output port 6, for the tests alone: bit 0 switches it on, IN 06 reads whether it is lit,
// and its own timer counts the ticks it has been lit. It is made by the recipe for a device and
// proves that the tables built from a list take a device they have never seen.

#include <cstdint>
#include <string>

#include "devices/common/DeviceTraits.h"

namespace ferrule {

class LampModel {
public:
    // What undoing an OUT 06 needs: the lamp as it was.
    struct Undo {
        bool written = false;
        bool lit = false;
    };

    void write(uint8_t b, Undo* undo = nullptr); // OUT 06: bit 0 switches the lamp
    void undo(const Undo& undo);
    void tick(); // one tick of its timer: a lit lamp counts it

    [[nodiscard]] bool written() const { return written_; }
    [[nodiscard]] bool lit() const { return lit_; }
    [[nodiscard]] int litTicks() const { return litTicks_; }

private:
    bool written_ = false;
    bool lit_ = false;
    int litTicks_ = 0;
};

struct LampDevice {
    using Model = LampModel;
    static constexpr int kPort = 0x06;
    static constexpr const char* kSettingsSection = "Lamp";
    static constexpr bool kSettingsWithSize = false;
    static PortWrite write(Model& m, uint8_t byte, Model::Undo* undo) {
        m.write(byte, undo);
        return {};
    }
    static int read(const Model& m) { return m.lit() ? 1 : 0; }
    static void describe(const Model& m, std::string& out) {
        out = std::string("LAMP ") + (m.lit() ? "ON " : "OFF ") + std::to_string(m.litTicks());
    }
    static constexpr const char* kTickName = "lamp_timer";
    static void tick(Model& m) { m.tick(); }
    // Whether the lamp is lit; a lamp never written says so.
    static constexpr LabKey kLabKey{"lamp", LabValueKind::Flag, 6};
    static std::string labDifference(const Model& m, const LabValue& v, bool written) {
        if (m.lit() == v.flag) return {};
        const std::string expected = std::string(", expected ") + (v.flag ? "on" : "off");
        if (!written) return "lamp was never written" + expected;
        return std::string("lamp is ") + (m.lit() ? "on" : "off") + expected;
    }
};

} // namespace ferrule
