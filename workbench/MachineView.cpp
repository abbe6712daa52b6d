#include "workbench/MachineView.h"

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTimer>

#include "devices/windows/DeviceWindows.h"
#include "machine/RegisterText.h"
#include "runner/Runner.h"
#include "workbench/Dialogs.h"
#include "workbench/Theme.h"

namespace ferrule {

namespace {

QColor ButtonFace() { return QApplication::palette().color(QPalette::Active, QPalette::Button); }

// The statuses that select their span along with their text.
bool SelectsItsSpan(const RunnerStatus& s) {
    return s.span && (s.kind == StatusKind::Instruction || s.kind == StatusKind::Halted);
}

// Texts of the machine and the source are 8-bit: one character per byte.
QString Latin1(const std::string& s) { return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size())); }

} // namespace

MachineView::MachineView(QWidget* owner, Dialogs& dialogs, Runner& runner, DeviceWindows& windows,
                         const Widgets& widgets)
    : QObject(owner), owner_(owner), dialogs_(dialogs), widgets_(widgets), runner_(runner), windows_(windows) {
    statusClearTimer_ = new QTimer(this);
    statusClearTimer_->setObjectName(QStringLiteral("TimerStatusClear"));
    statusClearTimer_->setInterval(1000);
    connect(statusClearTimer_, &QTimer::timeout, this, &MachineView::statusClearTick);
    statusClearTimer_->start();

    // Many lines arrive during an assembly; the view is rewritten once they are all there.
    listTimer_ = new QTimer(this);
    listTimer_->setSingleShot(true);
    listTimer_->setInterval(0);
    connect(listTimer_, &QTimer::timeout, this, &MachineView::refreshListFile);

    frameTimer_ = new QTimer(this);
    frameTimer_->setObjectName(QStringLiteral("frameTimer"));
    frameTimer_->setInterval(kFrameMs);
    connect(frameTimer_, &QTimer::timeout, this, &MachineView::flushFrame);

    for (int i = 0; i < 7; ++i) {
        widgets_.registerLines[static_cast<size_t>(i)]->setText(Latin1(RegisterLine(i, i == SP ? kEmptyStack : 0)));
        setRegisterBackground(i, false);
    }
    runner_.setDisplay(this);
}

MachineView::~MachineView() { runner_.setDisplay(nullptr); }

// ---- Frames of a continuous run -------------------------------------------------------------------

bool MachineView::deferToFrame() {
    if (flushing_) return false;
    if (!runner_.machine().running()) {
        // The run ended inside this step (the snake at the edge): what is pending goes first, so
        // that this change lands on top of it.
        if (framePending_) flushFrame();
        return false;
    }
    if (!framePending_) {
        framePending_ = true;
        pendingHighlights_ = 0;
        for (size_t i = 0; i < 7; ++i)
            if (highlighted_[i]) pendingHighlights_ = static_cast<uint8_t>(pendingHighlights_ | (1u << i));
    }
    if (!frameTimer_->isActive()) frameTimer_->start();
    return true;
}

// Brings every display up to date with the machine: the register lines with the highlights of the
// last step, the status line, the source selection, the RAM and VDU windows and the device windows
// that changed.
void MachineView::flushFrame() {
    if (!runner_.machine().running()) frameTimer_->stop();
    if (!framePending_ || flushing_) return;
    flushing_ = true;
    framePending_ = false;
    applyRegisterLines(pendingLines_, pendingHighlights_);
    pendingLines_ = 0;
    if (pendingSelection_) applySelection(*pendingSelection_);
    // The status text of a current instruction is built now, once a frame, from its selection.
    if (pendingStatus_) applyStatus(*pendingStatus_);
    pendingStatus_.reset();
    pendingSelection_.reset();
    if (pendingMemory_) windows_.refreshMemoryViews();
    for (size_t k = 0; k < pendingDevice_.size(); ++k)
        if (pendingDevice_[k]) windows_.repaint(static_cast<DeviceId>(k));
    pendingMemory_ = false;
    pendingDevice_.fill(false);
    flushing_ = false;
}

// ---- Register lines ---------------------------------------------------------------------------------

void MachineView::setRegisterBackground(int index, bool highlight) {
    QLabel* label = widgets_.registerLines[static_cast<size_t>(index)];
    QPalette pal = label->palette();
    const auto [back, text] = RegisterHighlight(CurrentTheme());
    pal.setColor(QPalette::Window, highlight ? back : ButtonFace());
    pal.setColor(QPalette::WindowText, highlight ? text : QApplication::palette().color(QPalette::WindowText));
    label->setPalette(pal);
    highlighted_[static_cast<size_t>(index)] = highlight;
}

void MachineView::applyRegisterLines(uint8_t lines, uint8_t highlights) {
    for (int i = 0; i < 7; ++i) {
        const auto bit = static_cast<uint8_t>(1u << i);
        if (lines & bit)
            widgets_.registerLines[static_cast<size_t>(i)]->setText(Latin1(RegisterLine(i, runner_.machine().reg(i))));
        const bool highlight = (highlights & bit) != 0;
        if (highlighted_[static_cast<size_t>(i)] != highlight) setRegisterBackground(i, highlight);
    }
}

void MachineView::registersWritten(uint8_t mask) {
    if (deferToFrame()) {
        pendingLines_ = static_cast<uint8_t>(pendingLines_ | mask);
        pendingHighlights_ = static_cast<uint8_t>(pendingHighlights_ | mask);
        return;
    }
    uint8_t highlights = mask;
    for (size_t i = 0; i < 7; ++i)
        if (highlighted_[i]) highlights = static_cast<uint8_t>(highlights | (1u << i));
    applyRegisterLines(mask, highlights);
}

void MachineView::resetRegisterHighlights() {
    if (deferToFrame()) {
        // A new step: the frame shows the highlights of its last step only.
        pendingHighlights_ = 0;
        return;
    }
    for (int i = 0; i < 7; ++i)
        if (highlighted_[static_cast<size_t>(i)]) setRegisterBackground(i, false);
}

void MachineView::themeChanged() {
    // A line never highlighted still takes its colours from the application's palette.
    for (int i = 0; i < 7; ++i)
        if (widgets_.registerLines[static_cast<size_t>(i)]->testAttribute(Qt::WA_SetPalette))
            setRegisterBackground(i, highlighted_[static_cast<size_t>(i)]);
    QLabel* line = widgets_.statusLine;
    const auto [back, fore] = StatusColours(CurrentTheme(), shownKind_);
    QPalette pal = line->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, fore);
    line->setPalette(pal);
}

// ---- Status line ------------------------------------------------------------------------------------

void MachineView::showStatus(const RunnerStatus& status) {
    statusTicks_ = kStatusTicks;
    if (deferToFrame()) {
        if (SelectsItsSpan(status)) pendingSelection_ = status.span;
        pendingStatus_ = status;
        return;
    }
    if (SelectsItsSpan(status)) applySelection(*status.span);
    applyStatus(status);
}

void MachineView::applyStatus(const RunnerStatus& status) {
    const auto [back, fore] = StatusColours(CurrentTheme(), status.kind);
    shownKind_ = status.kind;
    // The instruction's text as the editor selects it, as the saved file holds it.
    applyCaption(StatusCaption(status.kind == StatusKind::Instruction ? selectedSourceText() : status.text), back,
                 fore);
}

void MachineView::applyCaption(const std::string& caption, QColor b, QColor f) {
    QLabel* line = widgets_.statusLine;
    bool changed = false;
    QPalette pal = line->palette();
    if (pal.color(QPalette::Window) != b || pal.color(QPalette::WindowText) != f) {
        pal.setColor(QPalette::Window, b);
        pal.setColor(QPalette::WindowText, f);
        line->setPalette(pal);
        changed = true;
    }
    const QString text = Latin1(caption);
    if (line->text() != text) {
        line->setText(text);
        changed = true;
    }
    // Shown at once, so each stage of a long assembly is visible while the next one runs. An
    // instruction's step, and a frame of a run, return to the event loop right after, which paints
    // it with the next frame; painting at once there would paint and flush the whole window.
    if (changed && line->isVisible() && !executing_ && !flushing_) line->repaint();
}

QString MachineView::statusText() const { return widgets_.statusLine->text(); }

void MachineView::statusClearTick() {
    if (statusTicks_ <= 0) return;
    --statusTicks_;
    if (statusTicks_ == 0) runner_.showStatus(StatusKind::Plain, "");
}

// ---- Source selection -------------------------------------------------------------------------------

void MachineView::sourceTextChanged() { positionsStale_ = true; }

void MachineView::selectSource(SourceSpan span) {
    if (deferToFrame()) {
        pendingSelection_ = span;
        return;
    }
    applySelection(span);
}

std::pair<int, int> MachineView::editorRange(SourceSpan span) const {
    // Positions count each line break of the editor's text as it stands as two characters, so a
    // selection made after the text was changed lands where the same count puts it in the new text.
    QPlainTextEdit* editor = widgets_.sourceEditor;
    if (positionsStale_) {
        QString text = editor->document()->toRawText();
        for (QChar& c : text)
            if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = u'\n';
        positions_.build(text);
        positionsStale_ = false;
    }
    const int last = editor->document()->characterCount() - 1;
    const int from = qBound(0, positions_.toEditor(span.start), last);
    const int to = qBound(from, positions_.toEditor(span.start + qMax(span.length, 0)), last);
    return {from, to};
}

void MachineView::applySelection(SourceSpan span) {
    QPlainTextEdit* editor = widgets_.sourceEditor;
    const auto [from, to] = editorRange(span);
    QTextCursor c = editor->textCursor();
    if (c.anchor() == from && c.position() == to) return;
    c.setPosition(from);
    c.setPosition(to, QTextCursor::KeepAnchor);
    editor->setTextCursor(c);
    editor->ensureCursorVisible();
}

std::string MachineView::selectedSourceText() const {
    // A selection waiting for the frame is the one the editor is about to show.
    QPlainTextEdit* editor = widgets_.sourceEditor;
    QTextCursor c = editor->textCursor();
    if (pendingSelection_) {
        const auto [from, to] = editorRange(*pendingSelection_);
        c = QTextCursor(editor->document());
        c.setPosition(from);
        c.setPosition(to, QTextCursor::KeepAnchor);
    }
    // The editor holds one character per byte; its paragraph separators stand for CR LF.
    QString text = c.selectedText();
    text.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
    const QByteArray bytes = text.toLatin1();
    return std::string(bytes.constData(), static_cast<size_t>(bytes.size()));
}

// ---- Windows, boxes, the list file --------------------------------------------------------------------

void MachineView::showSourcePage() { emit sourcePageRequested(); }

void MachineView::runStopped() {
    // What the user sees after a stop is the state after the last instruction.
    flushFrame();
    emit runEnded();
}

void MachineView::showDevice(DeviceId id) { windows_.showPeripheral(id); }

void MachineView::closeDevices() { windows_.showPeripheral(Peripheral::None()); }

void MachineView::deviceChanged(DeviceId id) {
    // The window draws each change into its picture at once (the maze and the stepper draw over
    // the previous picture); only the repaint waits for the frame.
    windows_.modelChanged(id);
    if (deferToFrame()) {
        pendingDevice_[static_cast<size_t>(id)] = true;
        return;
    }
    windows_.repaint(id);
}

void MachineView::refreshMemoryViews() {
    if (deferToFrame()) {
        pendingMemory_ = true;
        return;
    }
    windows_.refreshMemoryViews();
}

void MachineView::divideByZero() {
    flushFrame();
    dialogs_.message(owner_, BoxKind::Error, QStringLiteral("Divide by zero error."), BoxButtons::Ok);
}

void MachineView::beep() {
    ++beeps_;
    QApplication::beep();
}

void MachineView::blockReadError() {
    dialogs_.message(owner_, BoxKind::Error, QStringLiteral("Block read error"), BoxButtons::Ok);
}

void MachineView::listChanged() {
    listDirty_ = true;
    if (!listTimer_->isActive()) listTimer_->start();
}

// ---- The history -------------------------------------------------------------------------------------

void MachineView::stepTakenBack() {
    flushFrame();
    const RunnerStatus& status = runner_.status();
    if (status.span) applySelection(*status.span);
    applyStatus(status);
    statusTicks_ = kStatusTicks;
    applyRegisterLines(0x7F, runner_.highlights());
}

void MachineView::deviceRestored(DeviceId id) { windows_.modelRestored(id); }

void MachineView::refreshListFile() {
    listTimer_->stop();
    if (!listDirty_) return;
    listDirty_ = false;
    widgets_.listView->setPlainText(Latin1(runner_.assembler().listText("\n")));
}

} // namespace ferrule
