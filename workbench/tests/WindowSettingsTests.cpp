// The settings file, applied at the first activation and written back at the close: every key
// applied, a name that is no file, one too large to be read, stray temporary files, and the files a
// new user meets: places wholly off the screen (offscreen: one screen of 800 by 800), CPU clock
// intervals outside 2..4096, the keyboard window's sizes and zoom percents outside the range or
// between its steps.

#include <QCheckBox>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>

#include "WorkbenchFixture.h"
#include "devices/common/ZoomLayout.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "settings/Settings.h"
#include "workbench/Zoom.h"

#include <sys/stat.h>

using namespace ferrule;

namespace {

// The value of a key in a section of the written file, or "(none)".
QString Written(const QString& section, const QString& key) {
    QFile f(IniName());
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("(no file)");
    const QStringList lines = QString::fromLatin1(f.readAll()).split(QLatin1Char('\n'));
    bool inSection = false;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inSection = line == QLatin1Char('[') + section + QLatin1Char(']');
        else if (inSection && line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1);
    }
    return QStringLiteral("(none)");
}

} // namespace

class WindowSettingsTests : public BenchTests {
    Q_OBJECT

    // The frame's top left corner of a window by its settings section ("RamSource": the source-view
    // placement the RAM window keeps).
    QPoint placeOf(const QString& window) const {
        const DeviceWindows& w = b.wb->windows;
        if (window == QLatin1String("MainWindow")) return b.form().frameGeometry().topLeft();
        if (window == QLatin1String("KeybWindow")) return w.keyboard()->frameGeometry().topLeft();
        if (window == QLatin1String("TLight")) return w.window(DeviceId::TrafficLights)->frameGeometry().topLeft();
        if (window == QLatin1String("Vdu")) return w.window(DeviceId::Vdu)->frameGeometry().topLeft();
        const WindowBounds& s = w.memory()->sourceBounds;
        return {s.left, s.top};
    }

private slots:
    void cleanup() {
        BenchTests::cleanup();
        QFile::remove(IniName());
    }

    void settingsFileCases_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QPoint>("at");           // its frame's top left corner once applied
        QTest::addColumn<int>("cpuInterval");     // the CPU clock's interval once applied
        QTest::addColumn<int>("zoom");            // the zoom once applied, in percent
        QTest::addColumn<QStringList>("written"); // "Section Key=Value" in the file written at the close
        // Places wholly off the screen come onto it by the least move, keeping their sizes. A window not
        // framed yet counts with the main window's frame (the offscreen one: 2 pixels each side).
        QTest::newRow("traffic lights right of the screen")
            << QByteArray("[TLight]\nTop=100\nLeft=5000\n") << "TLight" << QPoint(800 - 204, 100) << 1000 << 100
            << QStringList{"TLight Left=596", "TLight Top=100"};
        QTest::newRow("main window far up and left")
            << QByteArray("[MainWindow]\nTop=-2000\nLeft=-3000\nWidth=700\nHeight=500\n") << "MainWindow"
            << QPoint(0, 0) << 1000 << 100
            << QStringList{"MainWindow Top=0", "MainWindow Left=0", "MainWindow Width=700", "MainWindow Height=500"};
        QTest::newRow("RAM source view below the screen")
            << QByteArray("[RamHexWindow]\nsourceT=3000\nsourceL=100\nsourceW=640\nsourceH=300\n") << "RamSource"
            << QPoint(100, 500) << 1000 << 100 << QStringList{"RamHexWindow sourceT=500", "RamHexWindow sourceH=300"};
        QTest::newRow("keyboard window below the screen")
            << QByteArray("[KeybWindow]\nTop=900\nLeft=100\n") << "KeybWindow" << QPoint(100, 800 - 43) << 1000 << 100
            << QStringList{"KeybWindow Top=757"};
        // A place partly on the screen stays as saved.
        QTest::newRow("VDU partly visible at the top right")
            << QByteArray("[Vdu]\nTop=-50\nLeft=780\nWidth=200\nHeight=90\n") << "Vdu" << QPoint(780, -50) << 1000
            << 100 << QStringList{"Vdu Top=-50", "Vdu Left=780"};
        // The keyboard window keeps its fixed size; its outer size is written, 436 by 66 while no window
        // manager has framed it.
        QTest::newRow("keyboard window sizes read are ignored")
            << QByteArray("[KeybWindow]\nTop=30\nLeft=40\nWidth=5\nHeight=7\n") << "KeybWindow" << QPoint(40, 30)
            << 1000 << 100 << QStringList{"KeybWindow Width=436", "KeybWindow Height=66", "KeybWindow Left=40"};
        // CPU clock intervals outside 2..4096 are clamped when read, and the clamped value is written.
        const std::pair<const char*, int> intervals[] = {{"-1", 4096}, {"0", 2}, {"1", 2}, {"5000", 4096}};
        for (const auto& [value, clamped] : intervals)
            QTest::newRow(qPrintable(QStringLiteral("CPU clock interval %1").arg(value)))
                << (QByteArray("[CPU_Clock]\nInterval=") + value + "\n") << "MainWindow" << QPoint(0, 0) << clamped
                << 100 << QStringList{QStringLiteral("CPU_Clock Interval=%1").arg(clamped)};
        // Zoom percents: 100 to 300 in steps of 25, anything else read as the nearest step, and no
        // larger than the step at which the main window fits the offscreen 800 by 600 screen: 125%
        // for its 600 by 400. The sizes written are the 100% ones whatever the zoom.
        const std::pair<const char*, int> zooms[] = {
            {"90", 100}, {"100", 100}, {"130", 125}, {"300", 125}, {"325", 125}};
        for (const auto& [value, zoom] : zooms)
            QTest::newRow(qPrintable(QStringLiteral("zoom %1%").arg(value)))
                << (QByteArray("[Zoom]\nPercent=") + value + "\n[MainWindow]\nTop=10\nLeft=20\nWidth=600\nHeight=400\n")
                << "MainWindow" << QPoint(20, 10) << 1000 << zoom
                << QStringList{QStringLiteral("Zoom Percent=%1").arg(zoom), "MainWindow Width=600",
                               "MainWindow Height=400"};
    }
    void settingsFileCases() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, window);
        QFETCH(QPoint, at);
        QFETCH(int, cpuInterval);
        QFETCH(int, zoom);
        QFETCH(QStringList, written);
        WriteIni(ini);
        b.start();
        QCOMPARE(placeOf(window), at);
        QCOMPARE(b.ui().cpuClock->interval(), cpuInterval);
        QVERIFY(b.ui().cpuClock->isActive());
        QCOMPARE(b.form().zoom().percent(), zoom);
        QCOMPARE(b.wb->windows.keyboard()->size(), Zoomed(KeyboardWindow::kClientSize, zoom));
        b.form().saveSettings();
        for (const QString& entry : written) {
            const QString section = entry.section(QLatin1Char(' '), 0, 0);
            const QString key = entry.section(QLatin1Char(' '), 1).section(QLatin1Char('='), 0, 0);
            QCOMPARE(section + QLatin1Char(' ') + key + QLatin1Char('=') + Written(section, key), entry);
        }
    }

    // A file over 1 MiB: one box at start-up, the defaults, and the file as it was after the close.
    void settingsFileOver1MiBIsNotReadNorOverwritten() {
        WriteIni("[CPU_Clock]\nInterval=8\n[Zoom]\nPercent=200\n");
        QVERIFY(QFile::resize(IniName(), (1 << 20) + 1));
        b.start();
        QCOMPARE(b.dialogs.asked.size(), 1);
        QCOMPARE(b.dialogs.asked[0].kind, BoxKind::Warning);
        QCOMPARE(b.dialogs.asked[0].text, QStringLiteral("The settings file ") + IniName() +
                                              QStringLiteral(" is larger than 1 MB and was not read. The default "
                                                             "settings are used, and the file is left as it is."));
        QCOMPARE(b.ui().cpuClock->interval(), 1000);
        QCOMPARE(b.form().zoom().percent(), 100);
        b.form().close();
        b.stop();
        QCOMPARE(b.dialogs.asked.size(), 1);
        QCOMPARE(QFileInfo(IniName()).size(), (1 << 20) + 1);
        QVERIFY(ReadIni().startsWith("[CPU_Clock]\nInterval=8\n"));
    }

    // Temporary files that a killed write left behind go at start-up; a file of another name stays.
    void strayTemporaryFilesGoAtStartUp() {
        const QString stray = QLatin1Char('.') + IniName() + QStringLiteral(".Ab12Cd");
        const QString other = QLatin1Char('.') + IniName() + QStringLiteral(".Ab12C");
        for (const QString& name : {stray, other}) {
            QFile f(name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[MainWindow]\n");
            f.close();
            QVERIFY(f.open(QIODevice::ReadWrite));
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
        }
        b.start();
        QVERIFY(!QFile::exists(stray));
        QVERIFY(QFile::exists(other));
        QFile::remove(other);
    }

    void settingsAppliedAtFirstActivation() {
        const QString ini = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".INI";
        {
            QFile f(ini);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("[MainWindow]\nTop=40\nLeft=30\nWidth=700\nHeight=500\n[CPU_Clock]\nInterval=250\n"
                    "[HW_Timer]\nInterval=1500\n[OneWindowAtATime]\nShow=0\n[PrintPause]\nPause=1\n"
                    "[TLight]\nTop=11\nLeft=22\n");
        }
        b.start();
        MainWindow& f = b.form();
        QCOMPARE(f.ui().cpuClock->interval(), 250);
        QCOMPARE(f.hardwareTimerInterval(), 1500);
        QCOMPARE(b.wb->hardwareTimer.interval(), 1500);
        QCOMPARE(f.ui().hardwareTimerBox->title(), QStringLiteral("Hardware Timer Interval = 1 Seconds"));
        QVERIFY(!f.ui().oneWindowCheckBox->isChecked());
        QVERIFY(!b.wb->windows.oneWindowAtATime);
        QVERIFY(f.ui().printPauseCheckBox->isChecked());
        QVERIFY(f.printPause());
        QCOMPARE(f.frameGeometry().size(), QSize(700, 500));
        QCOMPARE(b.wb->windows.window(DeviceId::TrafficLights)->frameGeometry().topLeft(), QPoint(22, 11));
        // Reduce leaves 1500 alone; every close attempt writes the live values back.
        Bench::click(f.ui().intervalReduceButton);
        QCOMPARE(f.hardwareTimerInterval(), 1500);
        Bench::click(f.ui().intervalIncreaseButton);
        Bench::click(f.ui().slowButton);
        f.saveSettings();
        QFile written(ini);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray text = written.readAll();
        QVERIFY2(text.contains("[CPU_Clock]\nInterval=500") || text.contains("[CPU_Clock]\r\nInterval=500"), text);
        QVERIFY(text.contains("2500"));
        QVERIFY(b.dialogs.asked.isEmpty());
        QVERIFY(QFile::remove(ini));
    }

    void settingsFileThatIsNoFile_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("folder") << "folder";
        QTest::newRow("fifo") << "fifo"; // a plain open would wait for ever for a writer
    }
    void settingsFileThatIsNoFile() {
        QFETCH(QString, kind);
        const QString ini = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName() + ".INI";
        if (kind == "folder")
            QVERIFY(QDir().mkdir(ini));
        else
            QCOMPARE(::mkfifo(QFile::encodeName(ini).constData(), 0644), 0);
        const QDir::Filters all = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;
        const QStringList before = QDir::current().entryList(all);
        // At start: the defaults, without a word.
        b.start();
        MainWindow& f = b.form();
        QVERIFY(b.dialogs.asked.isEmpty());
        QCOMPARE(f.ui().cpuClock->interval(), 1000);
        QCOMPARE(f.hardwareTimerInterval(), 5000);
        // At close: the error box, and the close goes on.
        b.type({"MOV AL,5", "END"});
        b.dialogs.answers = {BoxAnswer::No};
        QVERIFY(f.close());
        QCOMPARE(b.dialogs.texts(), (QStringList{QString::fromStdString(SettingsErrorText(ini.toStdString())),
                                                 "Save source code before quitting?"}));
        QCOMPARE(int(b.dialogs.asked[0].kind), int(BoxKind::Error));
        QCOMPARE(QDir::current().entryList(all), before); // no scratch file left behind
        const QFileInfo after(ini);
        QVERIFY(kind == "folder" ? after.isDir() : !after.isFile() && after.exists());
        b.stop();
        QVERIFY(kind == "folder" ? QDir().rmdir(ini) : QFile::remove(ini));
    }

    void keyboardWindowWritesItsOuterSizeOnceFramed() {
        b.start();
        KeyboardWindow* kb = b.wb->windows.keyboard();
        kb->show();
        QVERIFY(QTest::qWaitForWindowExposed(kb));
        const QSize outer = kb->frameGeometry().size();
        kb->hide();
        QVERIFY(outer.width() > KeyboardWindow::kClientSize.width()); // the offscreen frame is 2 pixels wide
        b.form().saveSettings();
        QCOMPARE(Written("KeybWindow", "Width"), QString::number(outer.width()));
        QCOMPARE(Written("KeybWindow", "Height"), QString::number(outer.height()));
    }
};

QTEST_MAIN(WindowSettingsTests)
#include "WindowSettingsTests.moc"
