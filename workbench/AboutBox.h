#pragma once
// The About box: the program's icon and name with its version, closed by OK, Enter or Esc.

#include <QDialog>

#include "devices/common/ZoomLayout.h"

class QFrame;
class QLabel;
class QPushButton;

namespace ferrule {

// The program's icon, drawn in code: a small chip with its pins on a blue ground, size pixels
// square at a device pixel ratio.
[[nodiscard]] QPixmap ProgramIcon(int size, qreal devicePixelRatio = 1);

class AboutBox : public QDialog {
    Q_OBJECT
public:
    static constexpr QSize kSize{420, 214}; // at 100%

    explicit AboutBox(QWidget* parent = nullptr);
    // Every place, size and font times the zoom; the icon drawn at its zoomed size.
    void setZoom(int percent);

    QFrame* panel;
    QLabel* icon;
    QLabel* productName;
    QPushButton* okButton;

private:
    ZoomLayout layout_;
};

} // namespace ferrule
