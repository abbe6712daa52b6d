#pragma once
// The device windows' table, and the windows themselves: the keyboard window, the RAM window and one
// window per device, created from the table. showPeripheral is the only way a device window or the
// RAM window is shown. Adding a device means its folder (model and window), a row in the model list
// (devices/DeviceModels.h), a row in kDeviceWindows (devices/windows/DeviceWindows.cpp), its help
// topic and its tests.

#include <QString>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "devices/DeviceModels.h"
#include "machine/SourceMap.h"

class QPainter;
class QWidget;

namespace ferrule {

class DeviceWindow;
class KeyboardWindow;
class Machine;
class MemoryWindow;
enum class MemoryView;
enum class Surround;

// What a device window is made from: the devices' models and the machine (the VDU shows its RAM).
struct DeviceContext {
    DeviceBank& devices;
    const Machine& machine;
    const SourceMap* sourceMap = nullptr; // the cells' source tokens for the RAM window's source view
};

struct DeviceWindowRow {
    DeviceId id;
    const char* caption;    // the window's title
    int helpTopic;          // the help topic F1 opens in the window
    const char* buttonName; // the main window's picture button that shows it, and its hint
    const char* buttonHint;
    void (*paintButton)(QPainter& p); // the button's 16 by 16 picture
    const char* menuName;             // its item in the "&View" menu
    const char* menuCaption;
    int place; // its place among the picture buttons (after the three file buttons) and in the menu
    DeviceWindow* (*create)(const DeviceContext& context, QWidget* parent);
};

extern const std::array<DeviceWindowRow, kDeviceCount> kDeviceWindows;
[[nodiscard]] const DeviceWindowRow& DeviceWindowOf(DeviceId id);

// A window showPeripheral knows: a device's, the RAM window, or none.
class Peripheral {
public:
    constexpr Peripheral(DeviceId id) : kind_(Kind::Device), device_(id) {} // NOLINT: a device is a peripheral
    [[nodiscard]] static constexpr Peripheral None() { return Peripheral(Kind::None); }
    [[nodiscard]] static constexpr Peripheral Ram() { return Peripheral(Kind::Ram); }
    [[nodiscard]] constexpr bool isDevice() const { return kind_ == Kind::Device; }
    [[nodiscard]] constexpr bool isRam() const { return kind_ == Kind::Ram; }
    [[nodiscard]] constexpr DeviceId device() const { return device_; }
    friend constexpr bool operator==(Peripheral a, Peripheral b) {
        return a.kind_ == b.kind_ && (a.kind_ != Kind::Device || a.device_ == b.device_);
    }

private:
    enum class Kind : uint8_t { None, Device, Ram };
    constexpr explicit Peripheral(Kind kind) : kind_(kind), device_(DeviceId::Vdu) {}
    Kind kind_;
    DeviceId device_;
};

class DeviceWindows {
public:
    // Creates the RAM window and the device windows hidden, after the keyboard window it is given
    // and takes over: the start-up order is the keyboard window, the workbench's About box, then these.
    // mainWindow gets the focus back after a show.
    // The windows show the models and the machine of the context, which must outlive them.
    DeviceWindows(const DeviceContext& context, QWidget* mainWindow, KeyboardWindow* keyboard);
    // With a keyboard window of its own, made first.
    DeviceWindows(const DeviceContext& context, QWidget* mainWindow);
    ~DeviceWindows();
    DeviceWindows(const DeviceWindows&) = delete;
    DeviceWindows& operator=(const DeviceWindows&) = delete;

    bool oneWindowAtATime = true;

    // With the option set, closes the device windows other than w; then shows w if it is hidden or
    // minimized, brings it to the front and gives the focus back to the main window. None only closes.
    void showPeripheral(Peripheral w);
    void hide(Peripheral w);
    [[nodiscard]] bool isVisible(Peripheral w) const;
    [[nodiscard]] QWidget* window(Peripheral w) const;

    // A device's model changed: its window draws the change into its picture at once; the repaint
    // on the screen (update) may wait for the next frame of a run.
    void modelChanged(DeviceId id);
    void modelRestored(DeviceId id); // a step back: the window draws itself anew from the model
    void repaint(DeviceId id);
    void refreshMemoryViews();                         // the VDU and RAM windows, when visible
    [[nodiscard]] std::optional<uint8_t> waitForKey(); // IN 00: the keyboard window, modally; nullopt for Esc
    void setMemoryView(MemoryView view);               // Alt+X, Alt+Y, Alt+Z
    // Every window's layout, fonts and pictures at a zoom percent (100: their own layouts).
    void setZoom(int percent);
    // The colours around every device window's picture (devices/common/DeviceWindow.h).
    void setSurround(Surround surround);

    [[nodiscard]] KeyboardWindow* keyboard() const;
    [[nodiscard]] MemoryWindow* memory() const;
    [[nodiscard]] DeviceWindow* device(DeviceId id) const;
    // The device window of a given class (for the main window's own uses and the tests).
    template <typename W>
    [[nodiscard]] W* deviceAs(DeviceId id) const {
        return dynamic_cast<W*>(device(id));
    }

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ferrule
