#pragma once
// The devices the machine drives: the one list of them, and everything built from it: the model
// table (port, settings section, the batch tool's line, the lab key, the tick), the record that
// undoing an OUT needs, and the bank that holds the models. Each device's traits stand beside its
// model (devices/common/DeviceTraits.h says what they hold); the device windows have a table of their own
// with the same ids (devices/windows/DeviceWindows.h). A test may build the same tables from a list
// of its own.

#include <any>
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "devices/common/DeviceTraits.h"
#include "devices/heater/HeaterModel.h"
#include "devices/maze/MazeModel.h"
#include "devices/seven_segment/SevenSegmentModel.h"
#include "devices/stepper/StepperModel.h"
#include "devices/traffic_lights/TrafficLightsModel.h"

namespace ferrule {

// The VDU has no model of its own: it shows the screen memory C0..FF. It is listed for its window.
struct VduDevice {
    static constexpr int kPort = 0;
    static constexpr const char* kSettingsSection = "Vdu";
    static constexpr bool kSettingsWithSize = true;
};

template <class... Devices>
struct DeviceList {
    static constexpr int kCount = sizeof...(Devices);
};

// Every device with a window, in the order of the settings file's sections, which is also the
// order in which the one-at-a-time option closes their windows. A device's DeviceId is its place
// in the list: a device is one name in DeviceId and its traits at the same place in ProgramDevices.
enum class DeviceId : uint8_t { Vdu, TrafficLights, SevenSegment, Stepper, Maze, Heater };
using ProgramDevices =
    DeviceList<VduDevice, TrafficLightsDevice, SevenSegmentDevice, StepperDevice, MazeDevice, HeaterDevice>;
inline constexpr int kDeviceCount = ProgramDevices::kCount;
inline constexpr int kMaxDevices = 17; // any list: a device on each port, and the VDU
static_assert(static_cast<int>(DeviceId::Heater) + 1 == kDeviceCount, "one DeviceId per device of the list");

// A list with one device more at its end (a test's device after the program's).
template <class List, class Device>
struct DeviceListWithT;
template <class... Devices, class Device>
struct DeviceListWithT<DeviceList<Devices...>, Device> {
    using type = DeviceList<Devices..., Device>;
};
template <class List, class Device>
using DeviceListWith = typename DeviceListWithT<List, Device>::type;

template <class Device>
concept DeviceWithModel = requires {
    typename Device::Model;
};

namespace device_list_detail {
template <class... Ts>
struct Types {};
template <class Device>
struct UndoTypes {
    using type = Types<>;
};
template <DeviceWithModel Device>
struct UndoTypes<Device> {
    using type = Types<typename Device::Model::Undo>;
};
template <class... Lists>
struct Joined;
template <class... Ts>
struct Joined<Types<Ts...>> {
    using type = std::variant<std::monostate, Ts..., std::any>;
};
template <class... Ts, class... Us, class... Rest>
struct Joined<Types<Ts...>, Types<Us...>, Rest...> {
    using type = typename Joined<Types<Ts..., Us...>, Rest...>::type;
};
template <class List>
struct UndoRecord;
template <class... Devices>
struct UndoRecord<DeviceList<Devices...>> {
    using type = typename Joined<Types<>, typename UndoTypes<Devices>::type...>::type;
};
} // namespace device_list_detail

// What undoing one OUT needs: the written device's state before it, in the model's own terms. A
// device of the program's list keeps it in place; one that a test adds keeps it in the std::any.
using DeviceUndo = typename device_list_detail::UndoRecord<ProgramDevices>::type;

class DeviceBank;

// One device as the rest of the program sees it, built from its traits.
struct DeviceModelRow {
    DeviceId id{};
    int port = 0;                          // the port OUT writes to; 0 for none
    const char* settingsSection = nullptr; // the device window's section in the settings file
    bool settingsWithSize = false;         // the section keeps Width and Height besides Top and Left
    // OUT; null without a port. With undo, the device's state before the byte is kept there.
    PortWrite (*write)(DeviceBank& bank, uint8_t byte, DeviceUndo* undo) = nullptr;
    void (*undo)(DeviceBank& bank, const DeviceUndo& undo) = nullptr; // takes back the last write; null without a port
    int (*read)(const DeviceBank& bank) = nullptr;                    // IN; null: the port answers nothing
    void (*describe)(const DeviceBank& bank, std::string& out) = nullptr; // the batch tool's line; null: none
    const char* tickName = nullptr; // the tick's batch option and lab case key; null: no tick
    void (*tick)(DeviceBank& bank) = nullptr;
    LabKey labKey{};                                            // labKey.name null: no lab key
    std::string (*labRefusal)(const LabValue& value) = nullptr; // the lab reader's fault for a value; empty: none
    // The first difference from what a case expects, empty for none; written: the run wrote to the
    // device's port.
    std::string (*labDifference)(const DeviceBank& bank, const LabValue& expected, bool written) = nullptr;
    // The model's life in a bank; null without a model.
    const void* modelType = nullptr;
    void* (*createModel)() = nullptr;
    void (*destroyModel)(void* model) = nullptr;
    void (*restartModel)(void* model) = nullptr; // back to the state of a new model
};

// The rows of a list, by DeviceId, and the device on each port.
struct DeviceTable {
    std::span<const DeviceModelRow> rows;
    std::array<int8_t, 16> rowOnPort; // -1 for a port without a device

    [[nodiscard]] const DeviceModelRow& row(DeviceId id) const { return rows[static_cast<size_t>(id)]; }
    // The device on a port, null for a port without one.
    [[nodiscard]] const DeviceModelRow* onPort(int port) const {
        if (port < 0 || port > 15 || rowOnPort[static_cast<size_t>(port)] < 0) return nullptr;
        return &rows[static_cast<size_t>(rowOnPort[static_cast<size_t>(port)])];
    }
};

template <class Model>
inline constexpr char kModelType = 0; // its address tells the model types apart

// The models of a list's devices, one each.
class DeviceBank {
public:
    DeviceBank(); // the program's devices
    explicit DeviceBank(const DeviceTable& table);
    ~DeviceBank();
    DeviceBank(const DeviceBank&) = delete;
    DeviceBank& operator=(const DeviceBank&) = delete;

    template <class Model>
    [[nodiscard]] Model& model() {
        return *static_cast<Model*>(models_[indexOf(&kModelType<Model>)]);
    }
    template <class Model>
    [[nodiscard]] const Model& model() const {
        return *static_cast<const Model*>(models_[indexOf(&kModelType<Model>)]);
    }
    // The model of the row at index, of the row's model type.
    [[nodiscard]] void* modelAt(size_t index) const { return models_[index]; }
    [[nodiscard]] const DeviceTable& table() const { return *table_; }
    void restart(); // every model as a new one, without making them again

private:
    [[nodiscard]] size_t indexOf(const void* modelType) const;

    const DeviceTable* table_;
    std::vector<void*> models_; // by DeviceId; null for a device without a model
};

namespace device_list_detail {

template <class Model>
typename Model::Undo* UndoOf(DeviceUndo* undo) {
    using Undo = typename Model::Undo;
    if (undo == nullptr) return nullptr;
    if constexpr (std::is_constructible_v<DeviceUndo, std::in_place_type_t<Undo>>)
        return &undo->emplace<Undo>();
    else
        return &undo->emplace<std::any>().emplace<Undo>();
}

template <class Model>
const typename Model::Undo* UndoIn(const DeviceUndo& undo) {
    using Undo = typename Model::Undo;
    if constexpr (std::is_constructible_v<DeviceUndo, std::in_place_type_t<Undo>>) {
        return std::get_if<Undo>(&undo);
    } else {
        const auto* any = std::get_if<std::any>(&undo);
        return any ? std::any_cast<Undo>(any) : nullptr;
    }
}

template <class Model>
void RestartModel(void* model) {
    Model& m = *static_cast<Model*>(model);
    if constexpr (requires { m.restart(); })
        m.restart();
    else
        m = Model{};
}

template <class Device, size_t kIndex>
constexpr DeviceModelRow RowOf() {
    DeviceModelRow row{.id = static_cast<DeviceId>(kIndex),
                       .port = Device::kPort,
                       .settingsSection = Device::kSettingsSection,
                       .settingsWithSize = Device::kSettingsWithSize};
    if constexpr (DeviceWithModel<Device>) {
        using Model = typename Device::Model;
        row.modelType = &kModelType<Model>;
        row.createModel = []() -> void* { return new Model(); };
        row.destroyModel = [](void* m) { delete static_cast<Model*>(m); };
        row.restartModel = &RestartModel<Model>;
        row.write = [](DeviceBank& b, uint8_t byte, DeviceUndo* undo) {
            return Device::write(*static_cast<Model*>(b.modelAt(kIndex)), byte, UndoOf<Model>(undo));
        };
        row.undo = [](DeviceBank& b, const DeviceUndo& undo) {
            if (const auto* u = UndoIn<Model>(undo)) static_cast<Model*>(b.modelAt(kIndex))->undo(*u);
        };
        if constexpr (requires(const Model& m) { Device::read(m); })
            row.read = [](const DeviceBank& b) { return Device::read(*static_cast<const Model*>(b.modelAt(kIndex))); };
        if constexpr (requires(const Model& m, std::string& s) { Device::describe(m, s); })
            row.describe = [](const DeviceBank& b, std::string& out) {
                Device::describe(*static_cast<const Model*>(b.modelAt(kIndex)), out);
            };
        if constexpr (requires(Model & m) { Device::tick(m); }) {
            row.tickName = Device::kTickName;
            row.tick = [](DeviceBank& b) { Device::tick(*static_cast<Model*>(b.modelAt(kIndex))); };
        }
        if constexpr (requires { Device::kLabKey; }) {
            row.labKey = Device::kLabKey;
            row.labDifference = [](const DeviceBank& b, const LabValue& expected, bool written) {
                return Device::labDifference(*static_cast<const Model*>(b.modelAt(kIndex)), expected, written);
            };
        }
        if constexpr (requires(const LabValue& v) { Device::labRefusal(v); }) row.labRefusal = &Device::labRefusal;
    }
    return row;
}

template <size_t kCount>
constexpr std::array<int8_t, 16> RowOnPort(const std::array<DeviceModelRow, kCount>& rows) {
    std::array<int8_t, 16> onPort{};
    onPort.fill(-1);
    for (size_t i = 0; i < kCount; ++i)
        if (rows[i].port > 0) onPort[static_cast<size_t>(rows[i].port)] = static_cast<int8_t>(i);
    return onPort;
}

template <class List, class Indexes>
struct Tables;
template <class... Devices, size_t... kIndexes>
struct Tables<DeviceList<Devices...>, std::index_sequence<kIndexes...>> {
    static_assert(sizeof...(Devices) <= kMaxDevices, "at most one device a port, and the VDU");
    static constexpr std::array<DeviceModelRow, sizeof...(Devices)> kRows{RowOf<Devices, kIndexes>()...};
    static constexpr DeviceTable kTable{kRows, RowOnPort(kRows)};
};

} // namespace device_list_detail

// The tables of a list of devices: its rows by DeviceId, and the table a bank and a runner take.
template <class List>
using DeviceTablesOf = device_list_detail::Tables<List, std::make_index_sequence<static_cast<size_t>(List::kCount)>>;

// The program's devices.
inline constexpr const std::array<DeviceModelRow, kDeviceCount>& kDeviceModels = DeviceTablesOf<ProgramDevices>::kRows;
inline constexpr const DeviceTable& kDeviceTable = DeviceTablesOf<ProgramDevices>::kTable;

[[nodiscard]] inline const DeviceModelRow& DeviceModel(DeviceId id) { return kDeviceTable.row(id); }
// The device on a port, null for a port without one (00, 06..0F).
[[nodiscard]] inline const DeviceModelRow* DeviceOnPort(int port) { return kDeviceTable.onPort(port); }

} // namespace ferrule
