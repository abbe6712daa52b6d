#pragma once
// The keyboard window: the modal answer to IN 00. It waits for exactly one key that produces a
// character, hands its code to the machine (Esc ends the run instead) and closes; nothing else
// closes it.

#include <QDialog>
#include <functional>

class QLabel;

namespace ferrule {

class Taaa;

class TFormKeybIn : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 8;

    explicit TFormKeybIn(Taaa& machine, QWidget* parent = nullptr);

    bool keyAccepted = false;
    QLabel* Label1;
    std::function<void(int topic)> onHelp;

    // Shows the window modally and returns once a key has been taken.
    void WaitForKey();
    // The character code of a key event, or -1 for a key that produces no character.
    [[nodiscard]] static int CharacterCode(const QKeyEvent& event);
    void FormKeyPress(int c);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override; // Esc and the system's cancel: only a key closes the window
    void done(int r) override;

private:
    Taaa& machine_;
};

} // namespace ferrule
