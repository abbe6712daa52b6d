#pragma once
// The main window: register lines, command buttons, status line, the source editor, the list file
// and the configuration, the main menu, and everything driven from them: run control, files,
// settings, printing and help. It is also the machine's display.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <QPrinter>
#include <QStringList>
#include <array>
#include <string>
#include <utility>
#include <memory>

#include "machine/MachineDisplay.h"
#include "workbench/SourceText.h"

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace ferrule {

class Dialogs;
class HelpViewer;
class PeripheralWindows;
class Taaa;
class TformAboutBox;
struct SettingsValues;

enum class SaveOutcome { Written, Cancelled, Failed };

class TFormMain : public QMainWindow, public MachineDisplay {
    Q_OBJECT
public:
    static constexpr int kMaxSourceBytes = 1 << 20; // larger files are refused

    // FormCreate. args are the program's command-line arguments (without the program name).
    TFormMain(Dialogs& dialogs, QStringList args, QWidget* parent = nullptr);
    ~TFormMain() override;

    // The machine object, its hardware timer and the peripheral windows, created after this window.
    void AttachMachine(Taaa& machine, QTimer& timerHW, PeripheralWindows& windows);
    void DetachMachine(); // before the machine and the windows go
    void CreateAboutBox();

    // ---- Controls ---------------------------------------------------------------------------
    QFrame* PanelTop;
    QFrame* Bevel1;
    QFrame* Bevel2;
    QLabel* LabelAL;
    QLabel* LabelBL;
    QLabel* LabelCL;
    QLabel* LabelDL;
    QLabel* LabelIP;
    QLabel* LabelSP;
    QLabel* LabelSR;
    QLabel* LabelSOZ;
    std::array<QLabel*, 7> registerLabels{}; // by register index
    QToolButton* GlyphFileOpen;
    QToolButton* GlyphFileSave;
    QToolButton* GlyphFileNew;
    QToolButton* GlyphShowVdu;
    QToolButton* GlyphShowTlight;
    QToolButton* GlyphShowSevSeg;
    QToolButton* GlyphShowHeater;
    QToolButton* GlyphShowMaze;
    QToolButton* GlyphShowStepperMotor;
    QPushButton* ButtonEdit;
    QPushButton* ButtonAssemble;
    QPushButton* ButtonStep;
    QPushButton* ButtonRun;
    QPushButton* ButtonSlow;
    QPushButton* ButtonFast;
    QPushButton* ButtonStop;
    QPushButton* ButtonContinuous;
    QPushButton* ButtonReset;
    QPushButton* ButtonShowRam;
    QPushButton* ButtonShowRamHex;
    QPushButton* ButtonShowRamASCII;
    QPushButton* ButtonShowRamSource;
    QLabel* LabelCurrInstr;
    QTabWidget* TabbedNotebook;
    QPlainTextEdit* memoSource;
    QPlainTextEdit* MemoList;
    QWidget* PageConfiguration;
    QGroupBox* GroupBoxHWT;
    QPushButton* ButtonIntervalReduce;
    QPushButton* ButtonIntervalIncrease;
    QCheckBox* CheckBoxCLO;
    QCheckBox* CheckBoxPrintPause;
    QMenu* MenuFile;
    QMenu* MenuEdit;
    QMenu* MenuView;
    QMenu* MenuHelp;
    QAction* MenuFileNew;
    QAction* MenuFileOpen;
    QAction* MenuFileSave;
    QAction* MenuFileSaveAs;
    QAction* MenuFilePrintSource;
    QAction* MenuFilePrintListFile;
    QAction* MenuFilePrintSetup;
    QAction* MenuFileExit;
    QAction* MenuEditCopy;
    QAction* MenuEditCut;
    QAction* MenuEditPaste;
    QAction* MenuViewVDU;
    QAction* MenuViewTrafficLights;
    QAction* MenuViewSevenSegmentDisplays;
    QAction* MenuViewHeaterandThermostat;
    QAction* MenuViewMaze;
    QAction* MenuViewStepperMotor;
    QAction* MenuViewRam;
    QAction* MenuHelpContents;
    QAction* MenuHelpAbout;
    QTimer* TimerCPU;
    QTimer* TimerStatusClear;
    TformAboutBox* formAboutBox = nullptr;

    // ---- Fields -----------------------------------------------------------------------------
    int16_t statusTicks = 0;
    bool firstActivation = true;
    bool oneWindowAtATime = true;
    bool printPause = false;
    QString helpFileName;
    QString iniFileName;

    [[nodiscard]] QString currentFileName() const { return fileName_; }
    [[nodiscard]] QString openDialogName() const { return openName_; }
    [[nodiscard]] bool editorLocked() const { return locked_; }
    [[nodiscard]] HelpViewer& help() const { return *help_; }
    [[nodiscard]] QString editorText() const; // the source with '\n' between lines
    [[nodiscard]] QString statusText() const;  // the status line's caption
    [[nodiscard]] Taaa& machine() const { return *machine_; }

    // ---- Handlers ---------------------------------------------------------------------------
    void FormActivate();
    void FormResize();
    bool FormKeyDown(int key); // true when the key was one of the main window's own
    void TabbedNotebookClick();
    void TimerStatusClearTimer();
    void ButtonEditClick();
    void ButtonAssembleClick();
    void ButtonStepClick() { Step(); }
    void ButtonRunClick() { Run(); }
    void ButtonContinuousClick() { Continue(); }
    void ButtonStopClick();
    void ButtonResetClick() { CpuReset(); }
    void ButtonSlowClick();
    void ButtonFastClick();
    void TimerCPUTimer();
    void MenuFileNewClick();
    void MenuFileOpenClick();
    void MenuFileSaveClick();
    void MenuFileSaveAsClick() { SaveSourceAs(); }
    void MenuFilePrintSourceClick();
    void MenuFilePrintListFileClick();
    void MenuFilePrintSetupClick();
    void MenuFileExitClick() { close(); }
    void MenuEditCopyClick();
    void MenuEditCutClick();
    void MenuEditPasteClick();
    void MenuHelpContentsClick();
    void MenuHelpAboutClick();
    void ButtonIntervalReduceClick();
    void ButtonIntervalIncreaseClick();
    void CheckBoxCLOClick();
    void CheckBoxPrintPauseClick();
    void ShowHelpForSelection(); // F1

    // ---- Run control ------------------------------------------------------------------------
    void Step();
    void Run();
    void Continue();
    void StartRun();
    void CpuReset();
    void RefreshMemoryViews();
    void LockEditor();              // read-only, button face
    void SetEditorEditing();        // writable, window colour

    // ---- Files ------------------------------------------------------------------------------
    bool OpenSourceFile();
    bool SaveSource();
    bool SaveSourceAs();
    void LoadCommandLineFile();
    bool FormCloseQuery();          // true when the window may close
    void FormClose();

    // ---- Settings ---------------------------------------------------------------------------
    void LoadSettings();
    void SaveSettings();

    // ---- MachineDisplay ---------------------------------------------------------------------
    void registerChanged(int index, int16_t value) override;
    void resetRegisterHighlights() override;
    void showStatus(const std::string& caption, StatusColour back, StatusColour fore) override;
    void selectSource(int srcStart, int srcLen) override;
    std::optional<std::string> selectedSourceText() override;
    void showSourcePage() override;
    void runStopped() override;
    void showPeripheral(Peripheral which) override;
    void deviceChanged(Peripheral which) override;
    void divideByZero() override;
    void waitForKey() override;
    void beep() override;
    void blockReadError() override;
    void listChanged() override;

    void RefreshListFile(); // MemoList from the machine's list file, when it changed

    // During a continuous run the displays are brought up to date once a frame, not at every step:
    // FlushFrame shows at once everything the steps since the last frame changed.
    static constexpr int kFrameMs = 16;
    void FlushFrame();
    [[nodiscard]] bool framePending() const { return framePending_; }

signals:
    void formClosed();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    Dialogs& dialogs_;
    QStringList args_;
    Taaa* machine_ = nullptr;
    QTimer* timerHW_ = nullptr;
    PeripheralWindows* windows_ = nullptr;
    std::unique_ptr<HelpViewer> help_;
    QPrinter printer_;
    QString fileName_ = QStringLiteral("Untitled"); // the name Save writes under
    QString openName_ = QStringLiteral("Untitled"); // the name the open dialog proposes
    SourcePositions positions_;   // source positions of the editor's current text
    bool positionsStale_ = true;  // the text changed since positions_ was built
    bool locked_ = false;
    bool listDirty_ = false;
    bool executing_ = false; // inside a step's instruction and its displays
    std::array<bool, 7> highlighted_{};
    QTimer* listTimer_;

    // What the steps of the current frame left to show (while running; see FlushFrame).
    QTimer* frameTimer_;
    bool framePending_ = false;
    std::array<bool, 7> pendingLine_{};        // the register line must be rewritten
    std::array<int16_t, 7> pendingValue_{};    // from this value
    std::array<bool, 7> pendingHighlight_{};   // the highlights of the last step
    bool pendingStatus_ = false;
    std::string pendingCaption_;
    StatusColour pendingBack_ = StatusColour::ButtonFace, pendingFore_ = StatusColour::Black;
    bool pendingSelection_ = false;
    int pendingSrcStart_ = 0, pendingSrcLen_ = 0;
    bool pendingMemory_ = false;
    std::array<bool, 8> pendingDevice_{};      // by Peripheral
    bool flushing_ = false;

    // The pace of a continuous run: steps made since paceClock_ started at paceInterval_. A hold-up of
    // up to one display frame (16 ms) is made up; a longer one starts the count afresh.
    static constexpr qint64 kMaxStepsPerTick = 8;
    QElapsedTimer paceClock_;
    qint64 paceSteps_ = 0;
    int paceInterval_ = 0;
    bool paceRunning_ = false; // the machine ran after the last tick

    // True while the machine runs: the change is recorded for the frame. Otherwise a pending frame
    // is shown first and the caller shows its change at once.
    bool DeferToFrame();
    void ApplyStatus(const std::string& caption, StatusColour back, StatusColour fore);
    void ApplySelection(int srcStart, int srcLen);
    std::pair<int, int> EditorRange(int srcStart, int srcLen); // editor positions of saved-source ones

    void CreatePanelTop();
    void CreateNotebook();
    void CreateMenu();
    void CreateConfiguration();
    void ShowSourceTab();
    void SetEditorLook(bool locked);
    void ApplyEditorBase(const QColor& base);
    void SetHWInterval(int ms);
    void SetCpuInterval(int ms);
    void ShowHWCaption();
    SaveOutcome SaveSourceOutcome();
    SaveOutcome SaveAsOutcome();
    bool WriteSourceFile(const QString& name);
    bool LoadSourceFile(const QString& name); // with the error boxes; false leaves everything as it was
    void SourceLoaded(const QString& name);
    void ShowSaved(const QString& name);
    [[nodiscard]] bool SourceTabShowing() const;
    void SetRegisterBackground(int index, bool highlight);
    [[nodiscard]] SettingsValues CurrentSettings() const;
};

} // namespace ferrule
