// By hand, not a test: a soak run of the whole workbench. Builds the main window, the runner and
// every device window exactly as the ferrule program does, opens the source named on the command
// line, presses F9 and lets the program run on the CPU clock for the given time. Once a minute it
// prints the instructions executed in that minute, counted twice: by the CPU clock ticks that found
// the machine running, and from the loop count that bench/soak/soak.asm keeps in CL:DL; then the
// resident memory (VmRSS) and its peak (VmHWM), and how many of the eight windows are visible.
//   soak_run SOURCE [minutes] [--events] [--frame-ms N]   (a real display, e.g. Xvfb; settings from soak_run.INI)
// With --events it also prints, each minute, where the GUI thread spent its time: every event that
// the event loop delivered, timed and grouped by kind and receiver (the CPU clock's tick with its
// Step, each window's paint-and-flush, and the paint of each widget inside it), per clock tick.
// --frame-ms N is a what-if, not the program's behaviour: it holds back each window's repaint until
// N ms after its previous one (the repaints of one display frame), to show the instruction rate the
// same work reaches when the windows are painted once a frame instead of once a clock tick.
// The settings file in the current directory sets the clock and the window places as for ferrule.

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "devices/windows/DeviceWindows.h"
#include "workbench/Dialogs.h"
#include "workbench/Workbench.h"

using namespace ferrule;

namespace {

// A value in kB from /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const std::string& key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
    return -1;
}

// Instructions soak.asm has executed when it stands at LOOP with the count n in CL:DL: four to set
// up, 30 a loop, and 2 more for each carry into CL.
long long InstructionsAtLoop(long long n) { return 4 + 30 * n + 2 * (n / 256); }

long long LoopCount(const Machine& m) { return (m.reg(CL) & 0xFF) * 256LL + (m.reg(DL) & 0xFF); }

// Times every event delivery. Outermost deliveries add up to the busy time of the GUI thread;
// nested ones (a widget's paint inside its window's update request) are kept apart by their key.
class TimedApplication : public QApplication {
public:
    using QApplication::QApplication;
    bool timing = false;
    int frameMs = 0; // > 0: a window repaints at most once in this many milliseconds
    struct Cost {
        long long count = 0;
        double ms = 0;
    };
    std::map<std::string, Cost> costs;
    double busyMs = 0;

    bool notify(QObject* receiver, QEvent* e) override {
        if (frameMs > 0 && e->type() == QEvent::UpdateRequest && HoldBack(receiver)) return true;
        if (!timing) return QApplication::notify(receiver, e);
        // The key is taken first: a receiver may delete itself (a single-shot timer does).
        const QEvent::Type type = e->type();
        const bool kept =
            type == QEvent::Paint || type == QEvent::UpdateRequest || type == QEvent::Timer || depth_ == 0;
        const std::string key = kept ? Key(receiver, e) : std::string();
        QElapsedTimer t;
        t.start();
        ++depth_;
        const bool r = QApplication::notify(receiver, e);
        --depth_;
        const double ms = t.nsecsElapsed() / 1e6;
        if (depth_ == 0) busyMs += ms;
        if (kept) {
            Cost& c = costs[key];
            ++c.count;
            c.ms += ms;
        }
        return r;
    }

private:
    int depth_ = 0;
    QElapsedTimer since_;
    std::map<QObject*, qint64> lastPaint_;
    std::set<QObject*> held_;

    // True when the window painted less than frameMs ago: its repaint is posted again for the moment
    // the frame is over (the window's own pending repaint stays marked, so nothing else posts one).
    bool HoldBack(QObject* receiver) {
        if (!since_.isValid()) since_.start();
        const qint64 now = since_.elapsed();
        auto last = lastPaint_.find(receiver);
        if (last == lastPaint_.end() || now - last->second >= frameMs) {
            lastPaint_[receiver] = now;
            held_.erase(receiver);
            return false;
        }
        if (held_.insert(receiver).second) {
            QPointer<QObject> target(receiver);
            QTimer::singleShot(int(frameMs - (now - last->second)), [target] {
                if (target) QCoreApplication::postEvent(target, new QEvent(QEvent::UpdateRequest));
            });
        }
        return true;
    }
    static std::string Key(QObject* receiver, QEvent* e) {
        std::string k = KindName(e->type());
        if (receiver->isWidgetType()) {
            auto* w = static_cast<QWidget*>(receiver);
            k += " [" + w->window()->windowTitle().toStdString() + "] ";
        } else {
            k += " ";
        }
        k += receiver->metaObject()->className();
        if (!receiver->objectName().isEmpty()) k += ":" + receiver->objectName().toStdString();
        return k;
    }
    static std::string KindName(QEvent::Type t) {
        switch (t) {
        case QEvent::Paint: return "  Paint";
        case QEvent::UpdateRequest: return "UpdateRequest";
        case QEvent::Timer: return "Timer";
        default: return "event " + std::to_string(int(t));
        }
    }
};

void PrintCosts(TimedApplication& app, long long ticks, double spanS) {
    std::vector<std::pair<std::string, TimedApplication::Cost>> v(app.costs.begin(), app.costs.end());
    std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.second.ms > b.second.ms; });
    std::printf("  GUI thread busy %.1f%% of the time; per clock tick (%lld ticks):\n",
                100.0 * app.busyMs / (spanS * 1000), ticks);
    for (const auto& [key, c] : v) {
        if (c.ms < 0.002 * app.busyMs) break;
        std::printf("    %8.3f ms  %7.2f/tick  %s\n", ticks ? c.ms / double(ticks) : 0.0,
                    ticks ? double(c.count) / double(ticks) : 0.0, key.c_str());
    }
    app.costs.clear();
    app.busyMs = 0;
}

} // namespace

int main(int argc, char* argv[]) {
    TimedApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Ferrule"));
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc < 2) {
        std::fprintf(stderr, "usage: soak_run SOURCE [minutes] [--events] [--frame-ms N]\n");
        return 2;
    }
    const int minutes = argc > 2 ? std::atoi(argv[2]) : 10;
    bool events = false;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--events") events = true;
        if (std::string(argv[i]) == "--frame-ms" && i + 1 < argc) app.frameMs = std::atoi(argv[++i]);
    }

    QtDialogs dialogs;
    Workbench wb(dialogs, QApplication::arguments().mid(1, 1));
    MainWindow& f = wb.mainWindow;
    const Machine& m = wb.runner.machine();
    f.show();
    QElapsedTimer wait;
    wait.start();
    while (!f.firstActivationDone() && wait.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!f.firstActivationDone()) {
        std::fprintf(stderr, "the main window never did its start-up work\n");
        return 1;
    }
    std::printf("clock %d ms, one window at a time %d, file %s%s\n", f.ui().cpuClock->interval(),
                int(f.oneWindowAtATime()), qPrintable(f.currentFileName()),
                app.frameMs > 0
                    ? qPrintable(QStringLiteral(", what-if: windows repaint at most every %1 ms").arg(app.frameMs))
                    : "");

    long long ticks = 0; // CPU clock ticks that found the machine running (one Step each)
    bool wasRunning = false;
    // Connected after the window's own handler: wasRunning is sampled for the next tick.
    QObject::connect(f.ui().cpuClock, &QTimer::timeout, [&] {
        if (wasRunning) ++ticks;
        wasRunning = m.running();
    });

    // F9 as the user presses it, in the source editor that has the focus.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F9, Qt::NoModifier);
    QApplication::sendEvent(f.ui().sourceEditor, &press);
    if (!m.running()) {
        std::fprintf(stderr, "F9 did not start a run: %s\n", qPrintable(f.statusText()));
        return 1;
    }
    wasRunning = true;
    app.timing = events;

    const Peripheral all[] = {Peripheral::Ram(), DeviceId::Vdu,  DeviceId::TrafficLights, DeviceId::SevenSegment,
                              DeviceId::Heater,  DeviceId::Maze, DeviceId::Stepper};
    QElapsedTimer clock;
    clock.start();
    std::vector<double> byTicks, byLoops;
    long long lastTicks = 0, lastInstr = 0;
    double lastAt = 0;
    std::printf("min  elapsed_s  ticks/s  loop-count/s  loops  VmRSS_kB  VmHWM_kB  windows  running\n");
    for (int minute = 1; minute <= minutes; ++minute) {
        while (clock.elapsed() < minute * 60000LL) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        const double at = clock.nsecsElapsed() / 1e9;
        const long long loops = LoopCount(m);
        // Between loop starts the count lags by under one loop; the tick count places it exactly.
        const long long instr = InstructionsAtLoop(loops);
        const double span = at - lastAt;
        const double rateTicks = (ticks - lastTicks) / span;
        const double rateLoops = (instr - lastInstr) / span;
        byTicks.push_back(rateTicks);
        byLoops.push_back(rateLoops);
        int visible = f.isVisible() ? 1 : 0;
        for (Peripheral p : all) visible += wb.windows.isVisible(p) ? 1 : 0;
        std::printf("%3d  %9.2f  %7.1f  %12.1f  %5lld  %8ld  %8ld  %d of 8  %d\n", minute, at, rateTicks, rateLoops,
                    loops, StatusKb("VmRSS"), StatusKb("VmHWM"), visible, int(m.running()));
        if (events) PrintCosts(app, ticks - lastTicks, span);
        std::fflush(stdout);
        lastTicks = ticks;
        lastInstr = instr;
        lastAt = at;
    }
    QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(f.ui().sourceEditor, &esc);
    const double total = clock.nsecsElapsed() / 1e9;
    const long long loops = LoopCount(m);
    std::sort(byTicks.begin(), byTicks.end());
    std::sort(byLoops.begin(), byLoops.end());
    const double nominal = 1000.0 / f.ui().cpuClock->interval();
    std::printf("total: %lld ticks, %lld loops (%lld instructions by the loop count) in %.1f s\n", ticks, loops,
                InstructionsAtLoop(loops), total);
    std::printf("median per minute: %.1f/s by ticks, %.1f/s by loop count = %.1f%% of %.0f\n",
                byTicks[byTicks.size() / 2], byLoops[byLoops.size() / 2], 100.0 * byLoops[byLoops.size() / 2] / nominal,
                nominal);
    std::printf("status line after Esc: %s\n", qPrintable(f.statusText()));
    // The window's close would write soak_run.INI and may ask to save; the soak leaves both alone.
    return 0;
}
