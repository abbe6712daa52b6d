#pragma once
// The VDU: the RAM bytes C0..FF shown as 4 rows of 16 characters, white on black. The screen has
// no memory of its own; it always shows the current RAM.

#include <QImage>
#include <QRect>
#include <array>
#include <cstdint>

#include "devices/common/DeviceWindow.h"

class QPainter;

namespace ferrule {

class Machine;

class VduWindow : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "VDU C0..FF";
    static constexpr int kHelpTopic = 4;
    static constexpr int kFirstAddress = 0xC0;

    explicit VduWindow(const Machine& machine, QWidget* parent = nullptr);

    int16_t cellWidth = 0;  // client width div 16
    int16_t cellHeight = 0; // client height div 4

    // Draws the 64 characters of C0..FF at their cells, column by column; empty cells are skipped.
    static void paint(QPainter& p, const Machine& machine, int cellWidth, int cellHeight, int percent = 100);
    [[nodiscard]] static QFont VduFont(int percent = 100); // "Courier New" 13 pixels at a zoom percent
    // The 16 by 16 picture of the main window's button that shows this window.
    static void paintButtonPicture(QPainter& p);

    void clear();   // black screen, cell size from the client size
    void refresh(); // the characters that changed since they were last drawn, then a repaint of those rows
    // The screen memory changed: the characters that changed into the screen picture (no repaint).
    void modelChanged() override;
    // The characters in "Courier New" 13 pixels times the factor; the window's size scales, and the
    // cells follow the client size as always.
    void setZoom(int percent) override;

    [[nodiscard]] const QImage& picture() const { return screen_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    const Machine& machine_;
    QImage screen_;
    TextStamps stamps_;           // one rendered glyph per character code
    OuterSizeFit fit_;            // 200 by 90, or the size from the settings, is the outer size
    int glyphHeight_;             // height of a drawn character, its background included
    std::array<int, 64> shown_{}; // code drawn at each cell, -1 when not drawn since the last clear
    void drawRow(QPainter& p, int row);
    QRect drawChanges(); // redraws what changed into the screen picture; returns the part redrawn
};

} // namespace ferrule
