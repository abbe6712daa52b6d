#pragma once
// What a screen reader reads of the device windows and the RAM window: each window's state in
// words, made from the models and the machine when asked.

#include <QString>

#include "devices/windows/DeviceWindows.h"

namespace ferrule {

// The device's state in words: the devices' own descriptions, the VDU's four rows of characters.
[[nodiscard]] QString DescribeDevice(DeviceId id, const DeviceContext& context);
// The RAM window's grid in its view: sixteen rows, "00: " and the row's sixteen cells.
[[nodiscard]] QString DescribeMemory(const Machine& machine, const SourceMap* sourceMap, MemoryView view);
// Gives every device window and the RAM window its description.
void DescribeWindows(DeviceWindows& windows, const DeviceContext& context);

} // namespace ferrule
