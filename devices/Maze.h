#pragma once
// The snake and maze window on port 4. The picture keeps the trail of the snake's head: each OUT 04
// adds the discs of its walk, and only a reset (the byte FF) draws the empty maze again.

#include "devices/DeviceWindow.h"
#include "devices/MazeModel.h"

class QPainter;

namespace ferrule {

class TformMaze : public DeviceWindow {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 6;

    explicit TformMaze(const MazeModel& model, QWidget* parent = nullptr);

    // The whole picture mazeImage from the model: the empty maze, the trail since the last reset
    // and the bit readout.
    static void paint(QPainter& p, const MazeModel& model);
    static void paintEmptyMaze(QPainter& p); // frame, field edges, text lines, walls (no head)
    static void paintHead(QPainter& p, HeadPos head);
    static void paintReadout(QPainter& p, const MazeModel& model);

    // OUT 04: the readout and the discs of the last walk (after a reset, the fresh maze first).
    void MoveSnake();  // DrawSnake, then a repaint
    void DrawSnake();  // the model's last walk (or a fresh maze after a reset) into the picture only

private:
    const MazeModel& model_;
    unsigned resetsDrawn_;
};

} // namespace ferrule
