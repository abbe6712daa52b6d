#pragma once
// What the machine's instructions reach beyond its registers and RAM: the I/O ports, the window of
// the screen memory and CLO. The machine owns this interface; the devices implement it. Every call
// has a do-nothing default, so a machine without devices runs as well.

#include <cstdint>

namespace ferrule {

class MachineBus {
public:
    virtual ~MachineBus() = default;
    // IN from port 01..0F: the byte read, or -1 when the port answers nothing (AL stays).
    virtual int readPort(int /*port*/) { return -1; }
    // OUT of the byte to port 00..0F. False when the device ends the run after this instruction.
    virtual bool writePort(int /*port*/, uint8_t /*byte*/) { return true; }
    // A store into the screen memory C0..FF.
    virtual void screenWritten() {}
    // CLO: the peripheral windows close when one-at-a-time is on.
    virtual void closePeripherals() {}
};

} // namespace ferrule
