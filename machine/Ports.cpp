// IN and OUT: the 16 I/O ports 00..0F. All data goes through AL; flags never change.

#include "machine/Cpu.h"

namespace ferrule::cpu {

namespace {

// The port byte, or -1 after the error stop for a port above 0F.
int PortOrFault(Taaa& m) {
    const int port = ByteOf(m.CodeByte(1));
    if (port <= 0x0F) return port;
    Fault(m, kBadPort);
    return -1;
}

} // namespace

void In(Taaa& m) {
    switch (PortOrFault(m)) {
    case 0x00:
        // The keyboard: the machine stops while the window waits; a key puts its code into AL and
        // gives running back, Esc leaves it cleared (KeyTyped).
        m.runningBeforeKey = m.running;
        m.running = false;
        m.display().waitForKey();
        break;
    case 0x03: m.SetRegister(AL, m.devices.heater.ThermostatOn() ? 1 : 0, false); break;
    default: break;
    }
    AdvanceIP(m, 2); // also after a port fault
}

void Out(Taaa& m) {
    const int port = PortOrFault(m);
    if (port >= 0x01 && port <= 0x05) {
        static constexpr Peripheral kDevice[6] = {Peripheral::None,         Peripheral::TrafficLights,
                                                  Peripheral::SevenSegment, Peripheral::Heater,
                                                  Peripheral::Maze,         Peripheral::Stepper};
        const Peripheral device = kDevice[port];
        const auto b = static_cast<uint8_t>(ByteOf(m.reg[AL]));
        m.display().showPeripheral(device); // the window is visible before it shows the new byte
        switch (port) {
        case 0x01: m.devices.lights.DrawTrafficLights(b); break;
        case 0x02: m.devices.sevenSeg.DrawSevenSegment(b); break;
        case 0x03: m.devices.heater.HeaterOut(b); break;
        case 0x04:
            // At the field's edge the run ends after this instruction; not a StopRun, so the
            // editor keeps its running look.
            if (!m.devices.maze.MoveSnake(b)) m.running = false;
            break;
        default:
            if (!m.devices.stepper.StepMotor(b)) m.display().beep();
            break;
        }
        m.display().deviceChanged(device);
    }
    AdvanceIP(m, 2);
}

} // namespace ferrule::cpu
