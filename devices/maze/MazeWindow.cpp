#include "devices/maze/MazeWindow.h"

#include <QPainter>

namespace ferrule {

namespace {

const QColor kLime(0, 255, 0);
const QColor kOlive(128, 128, 0);
const QColor kYellow(255, 255, 0);

// Bold "Courier New" at 8 points on a 96 dpi canvas.
QFont MazeFont() { return CourierFont(11, true); }

QPen WidePen(const QColor& c) { return QPen(c, 4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin); }

} // namespace

MazeWindow::MazeWindow(const MazeModel& model, QWidget* parent)
    : ModelWindow(model, parent, QSize(200, 271), kLime, QSize(200, 271)), resetsDrawn_(model.resetCount()) {
    setObjectName(QStringLiteral("formMaze"));
    renderPicture();
}

void MazeWindow::paintEmptyMaze(QPainter& p) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(Qt::black, 4, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(kLime);
    p.drawRect(QRect(0, 0, 199, 270));
    p.setPen(WidePen(Qt::black));
    p.drawLine(0, 196, 200, 196);
    p.drawLine(196, 0, 196, 196);

    p.setFont(MazeFont());
    const char* lines[4] = {"Port 04         FF to Reset", "Up Down Left Right Distance", " 0    0    0    0   0 0 0 0",
                            "80   40   20   10   8 4 2 1"};
    const int ys[4] = {205, 221, 237, 253};
    for (int i = 0; i < 4; ++i) TextOut(p, 5, ys[i], QString::fromLatin1(lines[i]), Qt::black, kLime);

    p.setPen(WidePen(kOlive));
    p.drawLine(40, 4, 40, 159);
    p.drawLine(80, 196, 80, 120);
    p.drawPolyline(QPolygon({QPoint(40, 80), QPoint(120, 80), QPoint(120, 160)}));
    p.drawPolyline(QPolygon({QPoint(80, 40), QPoint(160, 40), QPoint(160, 196)}));
    p.restore();
}

void MazeWindow::paintHead(QPainter& p, HeadPos head) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(QColor(255, 0, 0), 1));
    p.setBrush(kYellow);
    // The circle in the box (x-5, y-5, x+5, y+5), right and bottom exclusive.
    p.drawEllipse(QRect(head.x - 5, head.y - 5, 9, 9));
    p.restore();
}

void MazeWindow::paintReadout(QPainter& p, const MazeModel& model) {
    p.save();
    p.setFont(MazeFont());
    TextOut(p, 5, 237, QString::fromStdString(model.readout()), Qt::black, model.readoutOnYellow() ? kYellow : kLime);
    p.restore();
}

void MazeWindow::paint(QPainter& p, const MazeModel& model) {
    paintEmptyMaze(p);
    // A program that steers over the same corridors draws the same circles again and again: each
    // place once is the same picture, and a whole picture at a new zoom stays quick.
    const std::vector<HeadPos>& trail = model.trail();
    for (size_t i = 0; i < trail.size(); ++i)
        if (model.isLatestDrawing(i)) paintHead(p, trail[i]);
    paintReadout(p, model);
}

void MazeWindow::paintButtonPicture(QPainter& p) {
    // A walled square with two inner walls and the snake's green head.
    p.setPen(QPen(QColor(0, 0, 128), 2));
    p.drawRect(1, 1, 13, 13);
    p.drawLine(5, 1, 5, 10);
    p.drawLine(10, 5, 10, 14);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 160, 0));
    p.drawEllipse(6, 9, 4, 4);
}

// Each walk is drawn over the previous picture, so it goes into the picture at every move even
// when the repaint waits.
void MazeWindow::modelChanged() {
    drawOnPicture([this](QPainter& p) {
        if (model_.resetCount() != resetsDrawn_) {
            // The maze was reset: the fresh maze, the head at its start, then this walk.
            resetsDrawn_ = model_.resetCount();
            paint(p, model_);
        } else {
            paintReadout(p, model_);
            for (const HeadPos& h : model_.lastWalk()) paintHead(p, h);
        }
    });
}

void MazeWindow::modelRestored() {
    resetsDrawn_ = model_.resetCount();
    QPainter p(&picture_);
    paint(p, model_);
}

} // namespace ferrule
