#pragma once
// The machine's display in the main window: the seven register lines, the status line, the
// selection of the running instruction in the source editor, the list file view and the device
// windows the runner asks for. During a continuous run the displays are brought up to date once a
// frame (16 ms) instead of at every step: flushFrame shows at once everything the steps since the
// last frame changed. The machine and the device models are always current; only their showing waits.

#include <QColor>
#include <QObject>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "runner/RunnerDisplay.h"
#include "workbench/SourceText.h"

class QLabel;
class QPlainTextEdit;
class QTimer;
class QWidget;

namespace ferrule {

class DeviceWindows;
class Dialogs;
class Runner;

class MachineView : public QObject, public RunnerDisplay {
    Q_OBJECT
public:
    static constexpr int kFrameMs = 16;
    static constexpr int kStatusTicks = 10; // a message is cleared 9 to 10 seconds after it was shown

    struct Widgets {
        std::array<QLabel*, 7> registerLines; // by register index
        QLabel* statusLine;
        QPlainTextEdit* sourceEditor;
        QPlainTextEdit* listView;
    };

    // Becomes the runner's display until it is destroyed; the runner and the windows outlive it.
    MachineView(QWidget* owner, Dialogs& dialogs, Runner& runner, DeviceWindows& windows, const Widgets& widgets);
    ~MachineView() override;
    MachineView(const MachineView&) = delete;
    MachineView& operator=(const MachineView&) = delete;

    // The register lines' neutral colour at the start of each step: the registers a step writes
    // then stand out, even when the written value equals the old one.
    void resetRegisterHighlights();
    void beginStep() { resetRegisterHighlights(); } // a Step's start
    void themeChanged();       // the status line and the register lines in the current theme's colours
    void refreshMemoryViews(); // the VDU and RAM windows from the machine (at the frame during a run)
    void refreshListFile();    // the list view from the assembler's list file, when it changed
    void sourceTextChanged();  // the editor's text changed: its source positions are built anew
    void setExecuting(bool executing) { executing_ = executing; } // inside a step's instruction and displays
    void flushFrame();
    [[nodiscard]] bool framePending() const { return framePending_; }

    [[nodiscard]] QString statusText() const; // the status line's caption
    [[nodiscard]] int statusTicks() const { return statusTicks_; }
    [[nodiscard]] int beeps() const { return beeps_; } // the warning beeps given so far
    void statusClearTick();                            // one second of the status line's clock: clears the message at 0
    [[nodiscard]] QTimer* statusClearTimer() const { return statusClearTimer_; }
    // The text the source editor now selects, as the saved file holds it (CR LF line breaks).
    [[nodiscard]] std::string selectedSourceText() const;

    // ---- RunnerDisplay ----------------------------------------------------------------------
    void registersWritten(uint8_t mask) override;
    void showStatus(const RunnerStatus& status) override;
    void selectSource(SourceSpan span) override;
    void showSourcePage() override;
    void runStopped() override;
    void showDevice(DeviceId id) override;
    void closeDevices() override;
    void deviceChanged(DeviceId id) override;
    void divideByZero() override;
    void beep() override;
    void blockReadError() override;
    void listChanged() override;
    void stepTakenBack() override;
    void deviceRestored(DeviceId id) override;

signals:
    // What the main window does for the machine: bring the source page to the front after an error
    // stop, and give the editor back for editing after a stop.
    void sourcePageRequested();
    void runEnded();

private:
    // True while the machine runs: the change is recorded for the frame. Otherwise a pending frame
    // is shown first and the caller shows its change at once.
    bool deferToFrame();
    // The caption and colours of a status; an Instruction status takes its text from the selection.
    void applyStatus(const RunnerStatus& status);
    void applyCaption(const std::string& caption, QColor back, QColor fore);
    void applySelection(SourceSpan span);
    void applyRegisterLines(uint8_t lines, uint8_t highlights);
    void setRegisterBackground(int index, bool highlight);
    std::pair<int, int> editorRange(SourceSpan span) const; // editor positions of saved-source ones

    QWidget* owner_;
    Dialogs& dialogs_;
    Widgets widgets_;
    Runner& runner_;
    DeviceWindows& windows_;
    mutable SourcePositions positions_; // source positions of the editor's current text
    mutable bool positionsStale_ = true;
    std::array<bool, 7> highlighted_{};
    int statusTicks_ = 0;
    int beeps_ = 0;
    bool executing_ = false;
    bool listDirty_ = false;
    QTimer* statusClearTimer_;
    QTimer* listTimer_;

    // What the steps of the current frame left to show (while running; see flushFrame).
    QTimer* frameTimer_;
    bool framePending_ = false;
    bool flushing_ = false;
    uint8_t pendingLines_ = 0;      // register lines to rewrite
    uint8_t pendingHighlights_ = 0; // the highlights of the last step
    std::optional<RunnerStatus> pendingStatus_;
    StatusKind shownKind_ = StatusKind::Plain; // of the status line as shown, for its colours
    std::optional<SourceSpan> pendingSelection_;
    bool pendingMemory_ = false;
    std::array<bool, kDeviceCount> pendingDevice_{};
};

} // namespace ferrule
