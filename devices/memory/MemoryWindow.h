#pragma once
// The RAM window: the 256 RAM cells as a 16 by 16 grid with row and column headings, in the
// hexadecimal, ASCII or source view, with the cells at IP and SP highlighted.
// The grid is kept in an off-screen picture; a repaint after an instruction redraws only the rows
// whose cells changed text or colour, so a continuous run stays cheap.

#include <QImage>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "devices/common/DeviceWindow.h"
#include "machine/SourceMap.h"

class QPainter;
class QRadioButton;
class QTimer;
class QFrame;

namespace ferrule {

class Machine;

// What the cells show: their bytes in hexadecimal, as characters, or their source text.
enum class MemoryView { Hex, Ascii, Source };

// Top and left of the window's frame on the screen, and its outer width and height (frame
// included). The settings apply the hexadecimal placement with applyBounds and then take
// currentBounds() as normalBounds; the source placement is only stored into sourceBounds.
struct WindowBounds {
    int16_t top = 0, left = 0, width = 0, height = 0;
    friend bool operator==(const WindowBounds&, const WindowBounds&) = default;
};

enum class CellColour : uint8_t { Normal, IP, SP };

class MemoryWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 28; // at 100%

    // The source view reads the cells' tokens from the map (none without one).
    explicit MemoryWindow(const Machine& machine, const SourceMap* sourceMap = nullptr, QWidget* parent = nullptr);

    int16_t cellWidth = 0;  // client width div 17
    int16_t cellHeight = 0; // (client height - panel height) div 17
    WindowBounds normalBounds{134, 265, 375, 300};
    WindowBounds sourceBounds{134, 0, 640, 300};

    [[nodiscard]] MemoryView view() const { return view_; }
    [[nodiscard]] static QString Caption(MemoryView view);
    // The text of the cell at an address in a view (Latin-1 bytes; the cell is not empty), and the
    // colours of the cell at an address.
    [[nodiscard]] static std::string CellText(const Machine& machine, const SourceMap* sourceMap, int address,
                                              MemoryView view);
    [[nodiscard]] static CellColour ColourAt(const Machine& machine, int address);
    [[nodiscard]] static QFont RamFont(int percent = 100); // "Courier New" 11 pixels at a zoom percent

    // The whole grid: headings, then the 256 cells column by column (empty cells skipped), in the
    // font at a zoom percent.
    static void paint(QPainter& p, const Machine& machine, MemoryView view, int cellWidth, int cellHeight,
                      int percent = 100, const SourceMap* sourceMap = nullptr);

    void clear();
    void refresh();              // redraws the rows that changed since they were last drawn, then a repaint
    void saveBoundsAndRepaint(); // save the placement of the current view, clear, repaint all
    void selectView(MemoryView view);
    void setMemoryView(MemoryView view); // Alt+X, Alt+Y, Alt+Z of the main window: check the button, select

    [[nodiscard]] WindowBounds currentBounds() const;
    void applyBounds(const WindowBounds& b);

    // The grid's font, the panel and its buttons at a zoom percent; both placements' sizes scale
    // (the window with them), their places stay. The cells follow the client size as always.
    void setZoom(int percent);
    [[nodiscard]] int zoom() const { return zoom_; }
    [[nodiscard]] int panelHeight() const; // 28 pixels at 100%
    // A colour theme: the panel on the application palette's button face again. The grid keeps
    // its black on white in every theme.
    void setSurround(Surround surround);

    [[nodiscard]] const QImage& picture() const { return grid_; }
    [[nodiscard]] int rowsRedrawn() const { return rowsRedrawn_; } // by the last refresh

    QFrame* panel = nullptr; // the view buttons along the bottom edge
    QRadioButton* hexButton;
    QRadioButton* asciiButton;
    QRadioButton* sourceButton;
    QTimer* timer; // every 5000 ms saves the placement and repaints

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void colourPanel(); // the panel on the application palette's button face, not the grid's white
    struct Shown {
        std::string text;
        CellColour colour = CellColour::Normal;
        bool drawn = false;
        int right = 0; // x just past the drawn text
    };
    const Machine& machine_;
    const SourceMap* sourceMap_;
    MemoryView view_ = MemoryView::Hex;
    int zoom_ = 100;
    ZoomLayout panelLayout_; // the view buttons on the panel
    OuterSizeFit fit_;       // sizes given before the first showing are outer sizes
    bool applying_ = false;  // a placement being applied is not saved back half applied
    QImage grid_;
    QFont font_;
    QFont headingFont_;
    TextStamps stamps_;
    TextStamps headingStamps_;
    bool headingsDrawn_ = false;
    int rowsRedrawn_ = 0;
    QRect dirty_; // of the grid, by the last drawChanges
    std::array<Shown, 256> shown_;

    [[nodiscard]] bool changedSinceDrawn(int address) const; // a filled cell not drawn as it now is
    void drawHeadings(QPainter& p);
    int drawRowFrom(QPainter& p, int row, int column); // returns the first column drawn
    void drawCellAt(QPainter& p, int row, int column); // draws the cell and records what it shows
    void drawChanges();
};

} // namespace ferrule
