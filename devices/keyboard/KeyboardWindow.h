#pragma once
// The keyboard window: the modal answer to IN 00. It waits for exactly one key that produces a
// character, hands back its code (Esc hands back none: the run ends) and closes; nothing else
// closes it.

#include <QDialog>
#include <QSize>
#include <cstdint>
#include <functional>
#include <optional>

#include "devices/common/ZoomLayout.h"

class QLabel;

namespace ferrule {

class KeyboardWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 8;
    static constexpr int kEscape = 27;
    static constexpr QSize kClientSize{428, 39};

    explicit KeyboardWindow(QWidget* parent = nullptr);
    [[nodiscard]] static Qt::WindowFlags Flags(QWidget* parent);

    bool keyAccepted = false; // the key of this showing was taken; only now may the window close
    QLabel* prompt;           // " Waiting for keyboard input > "

    // Shows the window modally and returns once a key has been taken: its character code, or
    // nullopt for Esc (and when the window closed without a key).
    [[nodiscard]] std::optional<uint8_t> waitForKey();
    // The character code of a key event, or -1 for a key that produces no character.
    [[nodiscard]] static int CharacterCode(const QKeyEvent& event);
    void keyTyped(int c); // takes the character (kEscape: none) and closes the window
    // The fixed client size, the prompt's place and its font at a zoom percent (100: 428 by 39).
    void setZoom(int percent);
    [[nodiscard]] int zoom() const { return layout_.percent(); }
    // Closes the window without a key and without Esc: the IN 00 that waits does not execute (the
    // workbench's Shift+F8, which then steps back). waitForKey returns nullopt; withdrawn() tells.
    void withdraw();
    [[nodiscard]] bool withdrawn() const { return withdrawn_; }

signals:
    void helpRequested(int topic); // F1 while the window waits

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

public slots:
    void reject() override; // Esc and the system's cancel: only a key closes the window
    void done(int r) override;

private:
    std::optional<uint8_t> key_;
    ZoomLayout layout_;
    void layOut(); // the fixed client size at the zoom (the layout places the prompt)
    bool withdrawn_ = false;
};

} // namespace ferrule
