#pragma once
// The main window: register lines, command buttons, status line, the source editor, the list file
// and the configuration, the main menu, and what the user drives from them: run control, files,
// printing and help. The machine's display is MachineView; the settings file's glue is
// WindowSettings.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPrinter>
#include <QStringList>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devices/common/ZoomLayout.h"
#include "runner/StepHistory.h"
#include "workbench/SourceEditor.h" // the editor control is a SourceEditor

class QAction;
class QCheckBox;
class QFrame;
class QGroupBox;
class QKeyEvent;
class QLabel;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTimer;
class QToolButton;

namespace ferrule {

class AboutBox;
class DeviceWindows;
class Dialogs;
class HelpViewer;
class LabResultsWindow;
class MachineView;
class Runner;
class WindowSettings;
class Zoom;

enum class SaveOutcome { Written, Cancelled, Failed };

// The main window's controls; their object names are the names given in comments where they differ.
struct MainWindowUi {
    QFrame* panelTop; // "PanelTop"
    QFrame* bevel1;
    QFrame* bevel2;
    std::array<QLabel*, 7> registerLines{};      // "LabelAL" .. "LabelSR", by register index
    QLabel* flagsLabel;                          // "LabelSOZ"
    QToolButton* fileOpenButton;                 // "GlyphFileOpen"
    QToolButton* fileSaveButton;                 // "GlyphFileSave"
    QToolButton* fileNewButton;                  // "GlyphFileNew"
    std::array<QToolButton*, 6> deviceButtons{}; // by DeviceId: "GlyphShowVdu", "GlyphShowTlight", ...
    QPushButton* editButton;                     // "ButtonEdit"
    QPushButton* assembleButton;                 // "ButtonAssemble"
    QPushButton* stepButton;                     // "ButtonStep"
    QPushButton* runButton;                      // "ButtonRun"
    QPushButton* slowButton;                     // "ButtonSlow"
    QPushButton* fastButton;                     // "ButtonFast"
    QPushButton* stopButton;                     // "ButtonStop"
    QPushButton* continueButton;                 // "ButtonContinuous"
    QPushButton* resetButton;                    // "ButtonReset"
    QPushButton* showRamButton;                  // "ButtonShowRam"
    QPushButton* ramHexButton;                   // "ButtonShowRamHex": only its Alt key reaches it
    QPushButton* ramAsciiButton;                 // "ButtonShowRamASCII"
    QPushButton* ramSourceButton;                // "ButtonShowRamSource"
    QLabel* statusLine;                          // "LabelCurrInstr"
    QTabWidget* notebook;                        // "TabbedNotebook"
    SourceEditor* sourceEditor;                  // "memoSource", with its gutter
    QPlainTextEdit* listView;                    // "MemoList"
    QWidget* configurationPage;                  // "PageConfiguration"
    QGroupBox* hardwareTimerBox;                 // "GroupBoxHWT"
    QPushButton* intervalReduceButton;           // "ButtonIntervalReduce"
    QPushButton* intervalIncreaseButton;         // "ButtonIntervalIncrease"
    QCheckBox* oneWindowCheckBox;                // "CheckBoxCLO"
    QCheckBox* printPauseCheckBox;               // "CheckBoxPrintPause"
    QCheckBox* lineNumbersCheckBox;              // "CheckBoxLineNumbers"
    QCheckBox* syntaxColouringCheckBox;          // "CheckBoxSyntaxColouring"
    QMenu* fileMenu;
    QMenu* editMenu;
    QMenu* viewMenu;
    QMenu* labsMenu;
    QMenu* debugMenu;
    QMenu* helpMenu;
    QAction* newAction;                      // "MenuFileNew"
    QAction* openAction;                     // "MenuFileOpen"
    QAction* openExampleAction;              // "MenuFileOpenExample"
    QAction* saveAction;                     // "MenuFileSave"
    QAction* saveAsAction;                   // "MenuFileSaveAs"
    QAction* printSourceAction;              // "MenuFilePrintSource"
    QAction* printListFileAction;            // "MenuFilePrintListFile"
    QAction* printSetupAction;               // "MenuFilePrintSetup"
    QAction* exitAction;                     // "MenuFileExit"
    QAction* copyAction;                     // "MenuEditCopy"
    QAction* cutAction;                      // "MenuEditCut"
    QAction* pasteAction;                    // "MenuEditPaste"
    QAction* findAction;                     // "MenuEditFind"
    QAction* findNextAction;                 // "MenuEditFindNext"
    QAction* goToLineAction;                 // "MenuEditGoToLine"
    std::array<QAction*, 6> deviceActions{}; // by DeviceId: "MenuViewVDU", "MenuViewTrafficLights", ...
    QAction* ramAction;                      // "MenuViewRam"
    QAction* labOpenAction;                  // "MenuLabsOpen"
    QAction* labCheckAction;                 // "MenuLabsCheck"
    QAction* toggleBreakpointAction;         // "MenuDebugToggleBreakpoint"
    QAction* runToCursorAction;              // "MenuDebugRunToCursor"
    QAction* debugStepAction;                // "MenuDebugStep"
    QAction* stepBackAction;                 // "MenuDebugStepBack"
    QAction* clearBreakpointsAction;         // "MenuDebugClearAllBreakpoints"
    QAction* helpContentsAction;             // "MenuHelpContents"
    QAction* aboutAction;                    // "MenuHelpAbout"
    QTimer* cpuClock;                        // "TimerCPU"
    QTimer* statusClear;                     // "TimerStatusClear"
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMaxSourceBytes = 1 << 20; // larger files are refused

    // args are the program's command-line arguments (without the program name).
    MainWindow(Dialogs& dialogs, QStringList args, QWidget* parent = nullptr);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // The runner, the hardware timer and the device windows, created after this window.
    void attach(Runner& runner, QTimer& hardwareTimer, DeviceWindows& windows);
    void detach(); // before the runner and the windows go
    void createAboutBox();

    [[nodiscard]] const MainWindowUi& ui() const { return ui_; }
    [[nodiscard]] AboutBox* aboutBox() const { return aboutBox_; }
    [[nodiscard]] MachineView& view() const { return *view_; }
    [[nodiscard]] HelpViewer& help() const { return *help_; }
    [[nodiscard]] Runner& runner() const { return *runner_; }
    [[nodiscard]] DeviceWindows& deviceWindows() const { return *windows_; }
    [[nodiscard]] Zoom& zoom() const { return *zoom_; }

    [[nodiscard]] QString currentFileName() const { return fileName_; }
    [[nodiscard]] QString openDialogName() const { return openName_; }
    [[nodiscard]] bool editorLocked() const { return locked_; }
    [[nodiscard]] QString editorText() const; // the source with '\n' between lines
    [[nodiscard]] QString statusText() const; // the status line's caption
    [[nodiscard]] QString helpFileName() const { return helpFileName_; }
    // Where "Open Exa&mple..." starts: the examples beside the program, or the installed ones.
    [[nodiscard]] QString examplesFolder() const { return examplesFolder_; }
    void setExamplesFolder(const QString& folder) { examplesFolder_ = folder; }
    [[nodiscard]] QString iniFileName() const { return iniFileName_; }
    [[nodiscard]] bool oneWindowAtATime() const { return oneWindowAtATime_; }
    [[nodiscard]] bool printPause() const { return printPause_; }
    [[nodiscard]] int hardwareTimerInterval() const { return hardwareTimerInterval_; }
    [[nodiscard]] bool firstActivationDone() const { return !firstActivation_; }
    [[nodiscard]] bool lineNumbers() const { return lineNumbers_; }
    [[nodiscard]] bool syntaxColouring() const { return syntaxColouring_; }
    [[nodiscard]] const StepHistory& history() const { return history_; }
    // Runs stop before the instruction at this address (a breakpoint line's source text is there).
    [[nodiscard]] bool breaksAt(int address) const;

    // ---- What the user does ------------------------------------------------------------------
    void activateFirstTime(); // the first activation: settings, the command-line file, the source tab
    bool handleKey(int key);  // F9, Esc, F1 in any control; true when the key was one of them
    void edit();
    void assemble();
    void step();
    void run();
    void continueRun();
    void stopRun();
    void cpuReset();
    void slowDown();
    void speedUp();
    void clockTick(); // one tick of the CPU clock: the steps the run owes
    void newFile();
    void openFile();
    void openExample(); // an example as an untitled copy: the installed file is read-only
    void saveFile();
    void saveFileAs() { saveAsOutcome(); }
    void printSource();
    void printListFile();
    void printSetup();
    void exitProgram() { close(); }
    void copy();
    void cut();
    void paste();
    void showHelpContents();
    void showAbout();
    void showHelpForSelection(); // F1
    void reduceHardwareInterval();
    void increaseHardwareInterval();
    void setOneWindowAtATime(bool on);
    void setPrintPause(bool on);
    void setLineNumbers(bool on);
    void setSyntaxColouring(bool on);
    void find();     // "&Find...": case-blind, from the caret on, round past the end
    void findNext(); // F3: the last text again
    void goToLine();

    // ---- Debugging ---------------------------------------------------------------------------
    void toggleBreakpoint(); // F5: the caret's line
    void clearAllBreakpoints();
    void runToCursor(); // F4
    void stepBack();    // Shift+F8

    // ---- Labs --------------------------------------------------------------------------------
    void openLabFile();  // asks for a lab file; a valid one becomes the lab and shows its cases
    void checkProgram(); // the editor's text against the lab's cases, on machines of their own
    [[nodiscard]] QString labFile() const { return labFile_; } // absolute path; empty before any lab
    void setLabFile(const QString& path) { labFile_ = path; }
    [[nodiscard]] LabResultsWindow* labResults() const { return labResults_; }

    // ---- Run control -------------------------------------------------------------------------
    void startRun();
    void refreshMemoryViews();
    void lockEditor();       // read-only, button face
    void setEditorEditing(); // writable, window colour

    // ---- Files -------------------------------------------------------------------------------
    bool openSourceFile();
    bool mayReplaceSource(); // asks "Save source code now?" over a modified source; false = keep it
    bool saveSource();
    bool saveSourceAs() { return saveAsOutcome() == SaveOutcome::Written; }
    void loadCommandLineFile();
    bool closeQuery(); // true when the window may close
    void closeProgram();

    // ---- Settings ----------------------------------------------------------------------------
    void loadSettings();
    void saveSettings();
    void setCpuInterval(int ms);
    void setHardwareInterval(int ms);

    // ---- Zoom --------------------------------------------------------------------------------
    // Every window of the program at a zoom percent: this window's layout, the device windows, the
    // About box, the help viewer and the lab results; each grows from its top left corner and stays
    // on its screen.
    void applyZoom(int percent);
    [[nodiscard]] std::vector<QWidget*> zoomedWindows() const;

signals:
    void formClosed();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void createPanelTop();
    void createRegisterLines();
    void createPictureButtons();
    void createCommandButtons();
    void createNotebook();
    void createMenu();
    void createLabMenu();
    void createEditItems();
    void createDebugMenu();
    void createConfiguration();
    void createEditorOptions();
    void showSourceTab();
    void setEditorLook(bool locked);
    void applyEditorBase(const QColor& base);
    void showHardwareTimerCaption();
    void panelResized();
    void zoomOwnLayout(int percent); // this window's controls, fonts, pictures and size
    void notebookClicked();
    void executeStep(); // the instruction, its key when it reads one, and its displays
    // After an assembly: the lines of the cells and instructions, and the marks moved onto code.
    void mapProgramToLines(bool assembled);
    void updateBreakTable();
    void startRunFrom(std::optional<int> target);
    // Before each instruction of a run: a breakpoint or the target of Run to cursor stops it.
    bool stopsBeforeNextInstruction();
    [[nodiscard]] bool findFrom(const QString& text);
    // Shift+F8 in the keyboard window, F1 on an item of the Debug menu; true when taken.
    bool debugKey(QWidget* watched, const QKeyEvent& key);
    SaveOutcome saveSourceOutcome();
    SaveOutcome saveAsOutcome();
    bool writeSourceFile(const QString& name);
    bool loadSourceFile(const QString& name); // with the error boxes; false leaves everything as it was
    void sourceLoaded(const QString& name);
    void showSaved(const QString& name);
    [[nodiscard]] bool sourceTabShowing() const;

    Dialogs& dialogs_;
    QStringList args_;
    MainWindowUi ui_;
    ZoomLayout layout_; // the places and fonts of the controls at 100%
    std::unique_ptr<Zoom> zoom_;
    std::unique_ptr<MachineView> view_;
    std::unique_ptr<WindowSettings> settings_;
    std::unique_ptr<HelpViewer> help_;
    AboutBox* aboutBox_ = nullptr;
    LabResultsWindow* labResults_ = nullptr;
    QString labFile_;
    Runner* runner_ = nullptr;
    QTimer* hardwareTimer_ = nullptr;
    DeviceWindows* windows_ = nullptr;
    QPrinter printer_;
    QString helpFileName_;
    QString examplesFolder_;
    QString iniFileName_;
    QString fileName_ = QStringLiteral("Untitled"); // the name Save writes under
    QString openName_ = QStringLiteral("Untitled"); // the name the open dialog proposes
    bool firstActivation_ = true;
    bool oneWindowAtATime_ = true;
    bool printPause_ = false;
    bool locked_ = false;
    int hardwareTimerInterval_ = 5000; // ms; the hardware timer's interval
    bool lineNumbers_ = true;
    bool syntaxColouring_ = true;

    // Debugging: the history of the steps, where each cell's source text lies in the editor (its
    // line, -1 for none) and which cells a run stops in front of; the first instruction of each line
    // with code, ascending by line.
    StepHistory history_;
    std::array<int, 256> cellLine_{};
    std::array<bool, 256> breakAt_{};
    std::vector<std::pair<int, int>> lineStarts_; // (line, address)
    std::optional<int> runStartIP_;               // the instruction a run starts from: it never stops there
    std::optional<int> runTarget_;                // Run to cursor stops when IP reaches this address
    bool stepBackAfterWait_ = false;              // Shift+F8 closed the keyboard window
    QString findText_;

    // The pace of a continuous run: steps made since paceClock_ started at paceInterval_. A hold-up of
    // up to one display frame (16 ms) is made up; a longer one starts the count afresh.
    static constexpr qint64 kMaxStepsPerTick = 8;
    QElapsedTimer paceClock_;
    qint64 paceSteps_ = 0;
    int paceInterval_ = 0;
    bool paceRunning_ = false; // the machine ran after the last tick
};

} // namespace ferrule
