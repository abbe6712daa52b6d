#pragma once
// The seven-segment window on port 2: two digit displays side by side; bit 0 of the byte written
// with OUT 02 picks the display, bits 7 to 1 its segments.

#include "devices/common/ModelWindow.h"
#include "devices/seven_segment/SevenSegmentModel.h"

class QLabel;
class QPainter;

namespace ferrule {

class SevenSegmentWindow : public ModelWindow<SevenSegmentWindow, const SevenSegmentModel> {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Seven Segment Displays";
    static constexpr int kHelpTopic = 2;

    explicit SevenSegmentWindow(const SevenSegmentModel& model, QWidget* parent = nullptr);

    // The whole picture sevenSegImage from the model: the board, then both displays once written.
    static void paint(QPainter& p, const SevenSegmentModel& model);
    static void paintBoard(QPainter& p); // title, display bodies, segment outlines, wires, terminals
    // The seven segments of display 0 (left) or 1 (right): yellow where the pattern's bit is 1.
    static void paintDisplay(QPainter& p, uint8_t pattern, int display);
    // The 16 by 16 picture of the main window's button that shows this window.
    static void paintButtonPicture(QPainter& p);

    // OUT 02: the readout, then the right display and the left display from their patterns.
    void modelChanged() override;
    void modelRestored() override;

    QLabel* readout; // the bits of the last byte
};

} // namespace ferrule
