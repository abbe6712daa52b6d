#pragma once
// The seven-segment window on port 2: two digit displays side by side; bit 0 of the byte written
// with OUT 02 picks the display, bits 7 to 1 its segments.

#include "devices/DeviceWindow.h"
#include "devices/SevenSegModel.h"

class QLabel;
class QPainter;

namespace ferrule {

class TformSevenSeg : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 2;

    explicit TformSevenSeg(const SevenSegModel& model, QWidget* parent = nullptr);

    // The whole picture sevenSegImage from the model: the board, then both displays once written.
    static void paint(QPainter& p, const SevenSegModel& model);
    static void paintBoard(QPainter& p); // title, display bodies, segment outlines, wires, terminals
    // The seven segments of display 0 (left) or 1 (right): yellow where the pattern's bit is 1.
    static void paintDisplay(QPainter& p, uint8_t pattern, int display);

    // OUT 02: the readout, then the right display and the left display from their patterns.
    void DrawSevenSegment();

    QLabel* sevSegLabel;

private:
    const SevenSegModel& model_;
};

} // namespace ferrule
