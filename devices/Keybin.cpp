/*
 * Holds a modal dialog open until one usable key arrives, with keyAccepted as the latch that
 * closing has to pass. WaitForKey blocks in exec() while keyPressEvent turns a key into a code and
 * hands it to FormKeyPress. That passes the code to the machine, sets the latch and closes; until
 * then closeEvent, reject and done refuse.
 */
#include "devices/Keybin.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>

#include "devices/DeviceWindow.h"
#include "machine/Taaa.h"

namespace ferrule {

TFormKeybIn::TFormKeybIn(Taaa& machine, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          (parent == nullptr ? Qt::WindowStaysOnTopHint : Qt::WindowFlags())),
      machine_(machine) {
    setObjectName(QStringLiteral("FormKeybIn"));
    setWindowTitle(QStringLiteral("Keyboard Input"));
    setModal(true);
    setFixedSize(428, 39);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 128));
    setPalette(pal);
    Label1 = new QLabel(QStringLiteral(" Waiting for keyboard input > "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(2, 1, 420, 37);
    Label1->setFont(SansFont(32));
    Label1->setStyleSheet(QStringLiteral("color: rgb(255,255,0); background: transparent;"));
    Label1->setFocusPolicy(Qt::NoFocus);
    setFocusPolicy(Qt::StrongFocus);
}

void TFormKeybIn::WaitForKey() {
    keyAccepted = false;
    exec();
}

int TFormKeybIn::CharacterCode(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Delete: return -1; // an editing key, no character
    default: break;
    }
    // Exactly one UTF-16 unit passes: "A" gives 65 and é (U+00E9) gives 233, while € (U+20AC) is
    // above 0xFF and Shift alone has empty text, so both give -1.
    const QString text = event.text();
    if (text.size() != 1) return -1;
    const char16_t u = text.at(0).unicode();
    // The machine's characters are 8-bit: keys beyond Latin-1 have no code here.
    if (u == 0 || u > 0xFF) return -1;
    return u;
}

void TFormKeybIn::FormKeyPress(int c) {
    machine_.KeyTyped(c); // 27: the run stops and AL stays; otherwise AL := c and the run goes on
    // Must be set before close(), because closeEvent ignores the request while the latch is false
    // and exec() would not return.
    keyAccepted = true;
    close();
}

void TFormKeybIn::showEvent(QShowEvent* event) {
    keyAccepted = false; // each showing waits for a new key
    QDialog::showEvent(event);
    activateWindow();
    setFocus();
}

void TFormKeybIn::keyPressEvent(QKeyEvent* event) {
    // The base handler is not called, so Esc arrives as code 27 and does not go straight to
    // reject().
    event->accept();
    if (event->key() == Qt::Key_F1) {
        if (onHelp) onHelp(kHelpTopic);
        return;
    }
    if (keyAccepted) return;
    const int c = CharacterCode(*event);
    // A key without a code leaves the latch unset, so the wait goes on.
    if (c >= 0) FormKeyPress(c);
}

void TFormKeybIn::closeEvent(QCloseEvent* event) {
    if (keyAccepted)
        QDialog::closeEvent(event);
    else
        event->ignore();
}

void TFormKeybIn::reject() {
    if (keyAccepted) QDialog::reject();
}

void TFormKeybIn::done(int r) {
    if (keyAccepted) QDialog::done(r);
}

} // namespace ferrule
