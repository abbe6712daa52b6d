#pragma once
// The About box: the program's icon and name with its version, closed by OK, Enter or Esc.

#include <QDialog>

class QFrame;
class QLabel;
class QPushButton;

namespace ferrule {

// The program's icon, drawn in code: a small chip with its pins on a blue ground.
[[nodiscard]] QPixmap ProgramIcon(int size);

class TformAboutBox : public QDialog {
    Q_OBJECT
public:
    explicit TformAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1;
    QLabel* ProgramIcon;
    QLabel* ProductName;
    QPushButton* OKButton;
};

} // namespace ferrule
