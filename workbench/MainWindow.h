#pragma once
// The main window: register lines, command buttons, status line, the source editor, the list file
// and the configuration, the main menu, and what the user drives from them: run control, files,
// printing and help. The machine's display is MachineView; the settings file's glue is
// WindowSettings.

#include <QMainWindow>
#include <QPrinter>
#include <QStringList>
#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "devices/DeviceModels.h"
#include "devices/common/ZoomLayout.h"
#include "runner/StepHistory.h"
#include "workbench/RunController.h"
#include "workbench/SourceDocument.h"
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
class Breakpoints;
class DeviceWindows;
class Dialogs;
class FindAndGoToLine;
class HelpViewer;
class LabResultsWindow;
class MachineView;
class Runner;
class WindowSettings;
class Zoom;
class ThemeChoice;
enum class Theme;

enum class SaveOutcome { Written, Cancelled, Failed };

// The main window's controls; their object names are set where they are made.
struct MainWindowUi {
    QFrame* panelTop;
    QFrame* bevel1;
    QFrame* bevel2;
    std::array<QLabel*, 7> registerLines{}; // by register index
    QLabel* flagsLabel;
    QToolButton* fileOpenButton;
    QToolButton* fileSaveButton;
    QToolButton* fileNewButton;
    std::array<QToolButton*, kDeviceCount> deviceButtons{}; // by DeviceId
    QPushButton* editButton;
    QPushButton* assembleButton;
    QPushButton* stepButton;
    QPushButton* runButton;
    QPushButton* slowButton;
    QPushButton* fastButton;
    QPushButton* stopButton;
    QPushButton* continueButton;
    QPushButton* resetButton;
    QPushButton* showRamButton;
    QPushButton* ramHexButton; // only its Alt key reaches it
    QPushButton* ramAsciiButton;
    QPushButton* ramSourceButton;
    QLabel* statusLine;
    QTabWidget* notebook;
    SourceEditor* sourceEditor; // with its gutter
    QPlainTextEdit* listView;
    QWidget* configurationPage;
    QGroupBox* hardwareTimerBox;
    QPushButton* intervalReduceButton;
    QPushButton* intervalIncreaseButton;
    QCheckBox* oneWindowCheckBox;
    QCheckBox* printPauseCheckBox;
    QCheckBox* lineNumbersCheckBox;
    QCheckBox* syntaxColouringCheckBox;
    QMenu* fileMenu;
    QMenu* editMenu;
    QMenu* viewMenu;
    QMenu* labsMenu;
    QMenu* debugMenu;
    QMenu* helpMenu;
    QAction* newAction;
    QAction* openAction;
    QAction* openExampleAction;
    QAction* saveAction;
    QAction* saveAsAction;
    QAction* printSourceAction;
    QAction* printListFileAction;
    QAction* printSetupAction;
    QAction* exitAction;
    QAction* copyAction;
    QAction* cutAction;
    QAction* pasteAction;
    QAction* findAction;
    QAction* findNextAction;
    QAction* goToLineAction;
    std::array<QAction*, kDeviceCount> deviceActions{}; // by DeviceId
    QAction* ramAction;
    QAction* labOpenAction;
    QAction* labCheckAction;
    QAction* toggleBreakpointAction;
    QAction* runToCursorAction;
    QAction* debugStepAction;
    QAction* stepBackAction;
    QAction* clearBreakpointsAction;
    QAction* helpContentsAction;
    QAction* aboutAction;
    QTimer* cpuClock;
    QTimer* statusClear;
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kMaxSourceBytes = SourceDocument::kMaxSourceBytes; // larger files are refused

    // args are the program's command-line arguments (without the program name). The runner and the
    // hardware timer outlive the window; the window creates the device windows and owns them.
    MainWindow(Dialogs& dialogs, QStringList args, Runner& runner, QTimer& hardwareTimer, QWidget* parent = nullptr);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    [[nodiscard]] const MainWindowUi& ui() const { return ui_; }
    [[nodiscard]] AboutBox* aboutBox() const { return aboutBox_; }
    [[nodiscard]] MachineView& view() const { return *view_; }
    [[nodiscard]] HelpViewer& help() const { return *help_; }
    [[nodiscard]] Runner& runner() const { return runner_; }
    [[nodiscard]] DeviceWindows& deviceWindows() const { return *windows_; }
    [[nodiscard]] Zoom& zoom() const { return *zoom_; }
    [[nodiscard]] ThemeChoice& themeChoice() const { return *theme_; }

    [[nodiscard]] QString currentFileName() const { return document_->fileName(); }
    [[nodiscard]] QString openDialogName() const { return document_->openName(); }
    [[nodiscard]] bool editorLocked() const { return document_->locked(); }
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

    // ---- Run control, settings ---------------------------------------------------------------
    void refreshMemoryViews();
    void saveSettings();
    void setCpuInterval(int ms);
    void setHardwareInterval(int ms);

signals:
    void formClosed();

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void startRun();
    void lockEditor();       // read-only, button face
    void setEditorEditing(); // writable, window colour
    bool openSourceFile();
    bool mayReplaceSource(); // asks "Save source code now?" over a modified source; false = keep it
    bool saveSource();
    bool saveSourceAs() { return saveAsOutcome() == SaveOutcome::Written; }
    void loadCommandLineFile();
    bool closeQuery(); // true when the window may close
    void closeProgram();
    void loadSettings();
    // Every window of the program at a zoom percent: this window's layout, the device windows, the
    // About box, the help viewer and the lab results; each grows from its top left corner and stays
    // on its screen.
    void applyZoom(int percent);
    [[nodiscard]] std::vector<QWidget*> zoomedWindows() const;
    // The largest zoom step at which this window fits the available part of its screen.
    [[nodiscard]] int largestFittingZoom() const;
    // The application's palette and this window's own colours in a theme (MainWindowTheme.cpp).
    void applyTheme(Theme theme);

    void createPanelTop();
    void createRegisterLines();
    void createPictureButtons();
    void createCommandButtons();
    void createNotebook();
    static void setTabStops(QPlainTextEdit* view); // every 8 characters of the view's font
    void createMenu();
    void createLabMenu();
    void createEditItems();
    void createDebugMenu();
    void createConfiguration();
    void createEditorOptions();
    void showSourceTab();
    void showHardwareTimerCaption();
    void panelResized();
    void zoomOwnLayout(int percent); // this window's controls, fonts, pictures and size
    void notebookClicked();
    void executeStep(); // the instruction, its key when it reads one, and its displays
    void startRunFrom(std::optional<int> target);
    // Before each instruction of a run: a breakpoint or the target of Run to cursor stops it.
    bool stopsBeforeNextInstruction();
    void takeStepBack(bool afterARun); // a run that Shift+F8 ended leaves the editor writable
    void showNotFound(const QString& text);
    // Shift+F8 in the keyboard window, F1 on an item of the Debug menu; true when taken.
    bool debugKey(QWidget* watched, const QKeyEvent& key);
    SaveOutcome saveSourceOutcome();
    SaveOutcome saveAsOutcome();
    bool loadSourceFile(const QString& name); // with the error boxes; false leaves everything as it was
    void sourceLoaded(const QString& name);
    void showSaved(const QString& name);
    [[nodiscard]] bool sourceTabShowing() const;

    Dialogs& dialogs_;
    Runner& runner_;
    QTimer& hardwareTimer_; // the source of the hardware-timer interrupt
    QStringList args_;
    MainWindowUi ui_;
    ZoomLayout layout_; // the places and fonts of the controls at 100%
    std::unique_ptr<Zoom> zoom_;
    std::unique_ptr<ThemeChoice> theme_;
    std::unique_ptr<MachineView> view_;
    std::unique_ptr<WindowSettings> settings_;
    std::unique_ptr<HelpViewer> help_;
    std::unique_ptr<FindAndGoToLine> finder_;
    std::unique_ptr<SourceDocument> document_; // the file's names, its reading and writing, the lock
    AboutBox* aboutBox_ = nullptr;
    LabResultsWindow* labResults_ = nullptr;
    QString labFile_;
    std::unique_ptr<DeviceWindows> windows_;
    QPrinter printer_;
    QString helpFileName_;
    QString examplesFolder_;
    QString iniFileName_;
    bool settingsTooLarge_ = false; // the settings file was too large to be read at start-up
    // The run's start: temporary settings files written before it are strays of earlier runs.
    std::filesystem::file_time_type startedAt_ = std::filesystem::file_time_type::clock::now();
    bool firstActivation_ = true;
    bool oneWindowAtATime_ = true;
    bool printPause_ = false;
    int hardwareTimerInterval_ = 5000; // ms; the hardware timer's interval
    bool lineNumbers_ = true;
    bool syntaxColouring_ = true;

    // Debugging: the history of the steps, and the breakpoints with the lines of the program's cells.
    StepHistory history_;
    std::unique_ptr<Breakpoints> breakpoints_;
    // Shift+F8 closed the keyboard window: the step before is taken back once the window is gone.
    enum class StepBackAfterWait { No, AfterAStep, EndedARun };
    StepBackAfterWait stepBackAfterWait_ = StepBackAfterWait::No;

    RunController run_; // the pace and the stops of a continuous run
};

} // namespace ferrule
