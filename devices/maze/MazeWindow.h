#pragma once
// The snake and maze window on port 4. The picture keeps the trail of the snake's head: each OUT 04
// adds the discs of its walk, and only a reset (the byte FF) draws the empty maze again.

#include "devices/common/ModelWindow.h"
#include "devices/maze/MazeModel.h"

class QPainter;

namespace ferrule {

class MazeWindow : public ModelWindow<MazeWindow, const MazeModel> {
    Q_OBJECT
public:
    static constexpr const char* kCaption = "Snake and Maze";
    static constexpr int kHelpTopic = 6;

    explicit MazeWindow(const MazeModel& model, QWidget* parent = nullptr);

    // The whole picture mazeImage from the model: the empty maze, the trail since the last reset
    // and the bit readout.
    static void paint(QPainter& p, const MazeModel& model);
    static void paintEmptyMaze(QPainter& p); // frame, field edges, text lines, walls (no head)
    static void paintHead(QPainter& p, HeadPos head);
    static void paintReadout(QPainter& p, const MazeModel& model);
    // The 16 by 16 picture of the main window's button that shows this window.
    static void paintButtonPicture(QPainter& p);

    // OUT 04: the readout and the discs of the last walk (after a reset, the fresh maze first) into
    // the picture. Each walk is drawn over the picture as the walk before left it.
    void modelChanged() override;
    void modelRestored() override;

private:
    unsigned resetsDrawn_;
};

} // namespace ferrule
