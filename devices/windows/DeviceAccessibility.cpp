/*
 * Puts the device windows' contents into words for accessibility. One pass over the windows that
 * exist attaches callbacks, and these build their text from the models and the machine when
 * called, so no description is stored here.
 */
#include "devices/windows/DeviceAccessibility.h"

#include "devices/common/AccessibleWindow.h"
#include "devices/common/DeviceWindow.h"
#include "devices/heater/HeaterDescription.h"
#include "devices/maze/MazeDescription.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/seven_segment/SevenSegmentDescription.h"
#include "devices/stepper/StepperDescription.h"
#include "devices/traffic_lights/TrafficLightsDescription.h"
#include "devices/vdu/VduWindow.h"
#include "machine/Machine.h"

namespace ferrule {

namespace {

QString Text(const std::string& s) { return QString::fromStdString(s); }

// The VDU's rows as it shows them: a byte below a blank shows as a blank.
QString ScreenText(const Machine& machine) {
    QString text;
    for (int row = 0; row < 4; ++row) {
        if (row > 0) text += QLatin1Char('\n');
        for (int col = 0; col < 16; ++col) {
            // Each byte becomes exactly one character, so a row stays 16 long: 0x41 gives "A",
            // while 0x0A gives a blank rather than an extra line break.
            const int b = machine.readRam(VduWindow::kFirstAddress + 16 * row + col) & 0xFF;
            text += QChar::fromLatin1(static_cast<char>(b < 0x20 ? 0x20 : b));
        }
    }
    return text;
}

} // namespace

QString DescribeDevice(DeviceId id, const DeviceContext& context) {
    const DeviceBank& bank = context.devices;
    switch (id) {
    case DeviceId::Vdu: return ScreenText(context.machine);
    case DeviceId::TrafficLights: return Text(describe(bank.model<TrafficLightsModel>()));
    case DeviceId::SevenSegment: return Text(describe(bank.model<SevenSegmentModel>()));
    case DeviceId::Stepper: return Text(describe(bank.model<StepperModel>()));
    case DeviceId::Maze: return Text(describe(bank.model<MazeModel>()));
    case DeviceId::Heater: return Text(describe(bank.model<HeaterModel>()));
    }
    // An id with no case above gets an empty description.
    return {};
}

QString DescribeMemory(const Machine& machine, const SourceMap* sourceMap, MemoryView view) {
    QString text;
    for (int row = 0; row < 16; ++row) {
        if (row > 0) text += QLatin1Char('\n');
        // The row's first address in two hex digits: row 10 gives 160, so "A0:".
        text += QStringLiteral("%1:").arg(16 * row, 2, 16, QLatin1Char('0')).toUpper();
        for (int col = 0; col < 16; ++col) {
            const QString cell =
                QString::fromLatin1(MemoryWindow::CellText(machine, sourceMap, 16 * row + col, view)).trimmed();
            // A dash stands in for a blank cell; without it the cells after it would seem to be
            // one column further left.
            text += QLatin1Char(' ') + (cell.isEmpty() ? QStringLiteral("-") : cell);
        }
    }
    return text;
}

void DescribeWindows(DeviceWindows& windows, const DeviceContext& context) {
    // A device whose window is null is skipped. The callback outlives this loop, so it captures
    // the id and the context by value.
    for (const DeviceWindowRow& row : kDeviceWindows)
        if (QWidget* w = windows.window(row.id))
            SetAccessibleDescriber(
                w, [id = row.id, context] { return DescribeDevice(id, context); }, row.id == DeviceId::Vdu);
    // These callbacks keep the window's pointer and ask it for its view on each call, so the text
    // follows a change of view; they may run only while that window exists.
    if (MemoryWindow* memory = windows.memory()) {
        SetAccessibleDescriber(
            memory, [memory, context] { return DescribeMemory(context.machine, context.sourceMap, memory->view()); },
            true);
        // The grid as a table: 16 rows (00, 10, .. F0) of 16 columns (0 .. F), each cell as shown.
        SetAccessibleGrid(
            memory, {16, 16,
                     [memory, context](int row, int column) {
                         // Row 12, column 5 is address 197, or C5. A blank cell stays empty here,
                         // without the dash used in the text.
                         return QString::fromLatin1(MemoryWindow::CellText(context.machine, context.sourceMap,
                                                                           16 * row + column, memory->view()))
                             .trimmed();
                     },
                     [](int row) { return QStringLiteral("%1").arg(16 * row, 2, 16, QLatin1Char('0')).toUpper(); },
                     [](int column) { return QString::number(column, 16).toUpper(); }});
    }
}

} // namespace ferrule
