#pragma once
// The About box: the program's icon and name with its version, closed by OK, Enter or Esc.

#include <QDialog>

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
    explicit AboutBox(QWidget* parent = nullptr);

    QFrame* panel;         // "Panel1"
    QLabel* icon;          // "ProgramIcon"
    QLabel* productName;   // "ProductName"
    QPushButton* okButton; // "OKButton"
};

} // namespace ferrule
