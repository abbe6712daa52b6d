#include "devices/keyboard/KeyboardWindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include "devices/common/DeviceWindow.h"
#include "devices/common/WindowManagerHints.h"

namespace ferrule {

KeyboardWindow::KeyboardWindow(QWidget* parent) : QDialog(parent, Flags(parent)) {
    setObjectName(QStringLiteral("FormKeybIn"));
    setWindowTitle(QStringLiteral("Keyboard Input"));
    setModal(true);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(pal);
    prompt = new QLabel(QStringLiteral(" Waiting for keyboard input > "), this);
    prompt->setObjectName(QStringLiteral("Label1"));
    prompt->setStyleSheet(QStringLiteral("color: rgb(255,255,0); background: transparent;"));
    prompt->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
    layout_.place(prompt, QRect(2, 1, 420, 37), SansFont(32));
    layOut();
}

Qt::WindowFlags KeyboardWindow::Flags(QWidget* parent) {
    // A fixed dialog border with a title but without any title-bar button.
    const Qt::WindowFlags flags =
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint;
    // A dialog stays above its parent; without one it has to ask the window manager.
    return parent == nullptr ? flags | Qt::WindowStaysOnTopHint : flags;
}

void KeyboardWindow::layOut() { setFixedSize(Zoomed(kClientSize, layout_.percent())); }

void KeyboardWindow::setZoom(int percent) {
    if (percent == layout_.percent()) return;
    layout_.apply(percent);
    layOut();
}

std::optional<uint8_t> KeyboardWindow::waitForKey() {
    keyAccepted = false;
    withdrawn_ = false;
    key_.reset();
    exec();
    return key_;
}

int KeyboardWindow::CharacterCode(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return kEscape;
    case Qt::Key_Delete: return -1; // an editing key, no character
    default: break;
    }
    const QString text = event.text();
    if (text.size() != 1) return -1;
    const char16_t u = text.at(0).unicode();
    // The machine's characters are 8-bit: keys beyond Latin-1 have no code here.
    if (u == 0 || u > 0xFF) return -1;
    return u;
}

void KeyboardWindow::keyTyped(int c) {
    // Esc answers with no key: the run stops and AL stays; any other code goes to AL.
    if (c == kEscape)
        key_.reset();
    else
        key_ = static_cast<uint8_t>(c);
    keyAccepted = true;
    close();
}

void KeyboardWindow::withdraw() {
    if (!isVisible()) return;
    key_.reset();
    withdrawn_ = true;
    keyAccepted = true;
    close();
}

void KeyboardWindow::showEvent(QShowEvent* event) {
    keyAccepted = false; // each showing waits for a new key
    QDialog::showEvent(event);
    TellFixedBorder(this, TitleButtons::None);
    activateWindow();
    setFocus();
}

void KeyboardWindow::keyPressEvent(QKeyEvent* event) {
    event->accept();
    if (TakeHelpKey(event)) {
        emit helpRequested(kHelpTopic);
        return;
    }
    if (keyAccepted) return;
    const int c = CharacterCode(*event);
    if (c >= 0) keyTyped(c);
}

void KeyboardWindow::closeEvent(QCloseEvent* event) {
    if (keyAccepted)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void KeyboardWindow::reject() {
    if (keyAccepted) QDialog::reject();
}

void KeyboardWindow::done(int r) {
    if (keyAccepted) QDialog::done(r);
}

} // namespace ferrule
