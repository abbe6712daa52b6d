// The colour themes: every text colour against its background (WCAG contrast), Classic as it always
// was, the choice in the View menu and on the configuration tab, kept in the settings file, and the
// device pictures drawn as ever on a background that follows the theme.
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>

#include <QDir>

#include "WorkbenchFixture.h"
#include "devices/common/DeviceWindow.h"
#include "devices/heater/HeaterWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "workbench/MachineView.h"
#include "workbench/SourceEditor.h"
#include "workbench/Theme.h"
#include "workbench/ThemeChoice.h"

using namespace ferrule;

namespace {

// Kinds go through the contrast check only if they are listed here; a kind left out is skipped
// without any failure.
constexpr PieceKind kTextPieces[] = {PieceKind::Mnemonic, PieceKind::Register, PieceKind::Number, PieceKind::Label,
                                     PieceKind::Comment,  PieceKind::String,   PieceKind::Other};

// The order is text, then background. The ratio is the same either way round, but the failure
// message prints fore "on" back.
struct Pair {
    QString what;
    QColor fore, back;
};

// Every text colour of a theme with the background it is shown on.
QList<Pair> TextPairs(Theme theme, bool syntaxOnly) {
    // The palette is asked for by theme and not taken from the application, so the pairs of Dark
    // can be checked while Classic is in force.
    const QPalette p = ThemePalette(theme);
    const QColor base = p.color(QPalette::Active, QPalette::Base);
    const QColor button = p.color(QPalette::Active, QPalette::Button);
    QList<Pair> pairs;
    for (PieceKind k : kTextPieces) {
        // Other has no syntax colour of its own: it is shown in the palette's plain text colour.
        const QColor c = k == PieceKind::Other ? p.color(QPalette::Active, QPalette::Text) : SyntaxColour(theme, k);
        // Each kind is paired twice because the editor's background changes from Base to Button
        // when it is locked, so one text colour has to read on both.
        pairs.append({QStringLiteral("syntax %1 on the editing editor").arg(int(k)), c, base});
        pairs.append({QStringLiteral("syntax %1 on the locked editor").arg(int(k)), c, button});
    }
    // With syntaxOnly the list ends here with 14 pairs, seven kinds on two backgrounds. A full
    // list has 42: these, nine palette pairs for each of two colour groups, and ten from the
    // gutter down.
    if (syntaxOnly) return pairs;
    // An inactive window can have colours of its own, so both groups are taken. The Disabled group
    // is not checked.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        const auto c = [&](QPalette::ColorRole r) { return p.color(group, r); };
        pairs.append({"window text", c(QPalette::WindowText), c(QPalette::Window)});
        pairs.append({"text", c(QPalette::Text), c(QPalette::Base)});
        pairs.append({"list file", c(QPalette::Text), c(QPalette::Button)});
        pairs.append({"button text", c(QPalette::ButtonText), c(QPalette::Button)});
        pairs.append({"selection", c(QPalette::HighlightedText), c(QPalette::Highlight)});
        pairs.append({"hint", c(QPalette::ToolTipText), c(QPalette::ToolTipBase)});
        pairs.append({"link", c(QPalette::Link), c(QPalette::Base)});
        pairs.append({"placeholder", c(QPalette::PlaceholderText), c(QPalette::Base)});
        pairs.append({"register line", c(QPalette::WindowText), c(QPalette::Button)});
    }
    pairs.append({"gutter", GutterTextColour(theme), p.color(QPalette::Active, QPalette::Window)});
    pairs.append({"lab verdict PASS", VerdictColours(theme).first, p.color(QPalette::Active, QPalette::Base)});
    pairs.append({"lab verdict FAIL", VerdictColours(theme).second, p.color(QPalette::Active, QPalette::Base)});
    // The highlight comes as background first, then text, the reverse of Pair, so the two are
    // swapped when appended. StatusColours below has the same order.
    const auto [hiBack, hiText] = RegisterHighlight(theme);
    pairs.append({"highlighted register", hiText, hiBack});
    // The status line's pair of each kind of status.
    for (StatusKind kind : {StatusKind::Plain, StatusKind::Stage, StatusKind::Error, StatusKind::Halted,
                            StatusKind::Instruction, StatusKind::Breakpoint}) {
        const auto [b, f] = StatusColours(theme, kind);
        pairs.append({QStringLiteral("status of kind %1").arg(int(kind)), f, b});
    }
    return pairs;
}

} // namespace

// The theme and the application palette belong to the whole process, so they outlast a test and
// even a stop and start of the bench. The tests rely on each one beginning in Classic.
class ThemeTests : public BenchTests {
    Q_OBJECT

private slots:
    // Qt Test runs this after each test function, also after a failed one. A failed check returns
    // from its test at once, so a reset at the end of the test itself would be skipped and the
    // next test would begin in Dark or High Contrast.
    void cleanup() {
        BenchTests::cleanup();
        SetTheme(Theme::Classic);
    }

    void contrastRatioIsWcags() {
        // Black on white is (1 + 0.05) / (0 + 0.05) = 21, the largest ratio there is; a colour on
        // itself gives 1, the smallest.
        QCOMPARE(ContrastRatio(Qt::black, Qt::white), 21.0);
        QCOMPARE(ContrastRatio(Qt::white, Qt::white), 1.0);
        QVERIFY(qAbs(ContrastRatio(QColor(118, 118, 118), Qt::white) - 4.54) < 0.01); // the known AA grey
        // Pure blue has a luminance of 0.0722, so the ratio is 1.05 / 0.1222 = 8.59. Unlike the
        // greys, this catches channel weights that are mixed up.
        QVERIFY(qAbs(ContrastRatio(QColor(0, 0, 255), Qt::white) - 8.59) < 0.01);
    }

    void everyTextColourReadsOnItsBackground() {
        // The limits are the WCAG ones for normal text: 4.5 for level AA and 7 for level AAA,
        // which only High Contrast has to meet. Classic is held to its syntax colours alone.
        const struct {
            Theme theme;
            bool syntaxOnly;
            double least;
        } themes[] = {{Theme::Classic, true, 4.5}, {Theme::Dark, false, 4.5}, {Theme::HighContrast, false, 7.0}};
        for (const auto& t : themes)
            for (const Pair& p : TextPairs(t.theme, t.syntaxOnly)) {
                const double ratio = ContrastRatio(p.fore, p.back);
                // The first arg call fills %1 to %4 in one go, and the second puts the ratio into
                // the remaining %5 with two decimals, so a failure ends like "4.37:1".
                QVERIFY2(ratio >= t.least, qPrintable(QStringLiteral("%1 in %2: %3 on %4, %5:1")
                                                          .arg(p.what, QString::fromLatin1(ThemeKey(t.theme)),
                                                               p.fore.name(), p.back.name())
                                                          .arg(ratio, 0, 'f', 2)));
            }
    }

    void classicKeepsItsOwnColours() {
        // Taken before any change of theme, while Classic is in force. It is the reference for the
        // way back and also supplies the Button colour that Classic uses behind an instruction,
        // which has no fixed value to compare with.
        const QPalette platform = QApplication::palette();
        QCOMPARE(SyntaxColour(Theme::Classic, PieceKind::Mnemonic), QColor(0, 0, 192));
        QCOMPARE(SyntaxColour(Theme::Classic, PieceKind::String), QColor(176, 0, 0));
        QCOMPARE(GutterTextColour(Theme::Classic), QColor(96, 96, 96));
        QCOMPARE(StatusColours(Theme::Classic, StatusKind::Stage),
                 std::make_pair(QColor(0, 128, 0), QColor(255, 255, 0)));
        QCOMPARE(StatusColours(Theme::Classic, StatusKind::Error),
                 std::make_pair(QColor(255, 0, 0), QColor(255, 255, 0)));
        QCOMPARE(StatusColours(Theme::Classic, StatusKind::Halted),
                 std::make_pair(QColor(255, 255, 0), QColor(255, 0, 0)));
        QCOMPARE(StatusColours(Theme::Classic, StatusKind::Instruction),
                 std::make_pair(platform.color(QPalette::Button), QColor(0, 0, 0)));
        QCOMPARE(RegisterHighlight(Theme::Classic).first, QColor(255, 255, 0));
        // There and back: the platform's palette again.
        SetTheme(Theme::Dark);
        // Without this check the last comparison would also pass if SetTheme never touched the
        // palette.
        QVERIFY(QApplication::palette().color(QPalette::Base) != platform.color(QPalette::Base));
        SetTheme(Theme::Classic);
        QCOMPARE(QApplication::palette(), platform);
    }

    // Each picture window in Dark: the picture pixel for pixel as in Classic, the client area the
    // picture leaves (the seven-segment window's bottom strip) in Dark's window colour, the heater's
    // "  OFF" readable on the theme's button face, the RAM window's view buttons on it; back in
    // Classic, every window pixel for pixel as before.
    void devicePicturesKeepTheirDrawingOnTheThemesBackground() {
        // The file has to be there before start reads it. It fixes the zoom at 100%, the scale at
        // which the pictures are compared.
        WriteIni("[Zoom]\r\nPercent=100\r\n");
        b.start();
        b.type({"MOV AL,0", "OUT 03", "OUT 02", "END"});
        Bench::click(b.ui().assembleButton);
        // Three steps run the MOV and both OUTs, so 0 has gone to ports 03 and 02 before any
        // picture is taken. No step follows, so the pictures can differ by the theme alone.
        for (int i = 0; i < 3; ++i) Bench::click(b.ui().stepButton);
        DeviceWindows& windows = b.wb->windows;
        auto* heater = qobject_cast<HeaterWindow*>(windows.window(DeviceId::Heater));
        QVERIFY(heater);
        QCOMPARE(heater->heaterLamp->text(), QStringLiteral("  OFF"));
        const DeviceId pictures[] = {DeviceId::TrafficLights, DeviceId::SevenSegment, DeviceId::Heater, DeviceId::Maze,
                                     DeviceId::Stepper};
        // All grabs are brought to RGB32, because images of different formats never compare equal
        // and an alpha channel could make equal colours differ.
        const auto grab = [&](DeviceId id) {
            QWidget* w = windows.window(id);
            w->show();
            return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
        };
        // The Classic images serve twice: as the wanted picture in Dark, and as the whole wanted
        // window once Classic is back.
        std::map<DeviceId, QImage> classic;
        for (DeviceId id : pictures) classic[id] = grab(id);
        MemoryWindow* ram = windows.memory();
        const QImage ramClassic = ram->grab().toImage().convertToFormat(QImage::Format_RGB32);

        ThemeChoice& choice = b.form().themeChoice();
        choice.actions[static_cast<size_t>(Theme::Dark)]->trigger();
        const QColor darkWindow = ThemePalette(Theme::Dark).color(QPalette::Active, QPalette::Window);
        const QColor darkButton = ThemePalette(Theme::Dark).color(QPalette::Active, QPalette::Button);
        int strip = 0;
        for (DeviceId id : pictures) {
            auto* w = qobject_cast<PictureWindow*>(windows.window(id));
            QVERIFY(w);
            const QImage dark = grab(id);
            // The loops below use the dark image's coordinates to read the Classic one, so the
            // sizes must agree first.
            QCOMPARE(dark.size(), classic[id].size());
            // The picture's size is in device pixels; divided by the ratio it gives the area
            // covered in the window. One of 400 by 300 at ratio 2 covers 200 by 150.
            const QRect picture(QPoint(0, 0), w->picture().size() / w->picture().devicePixelRatio());
            // The lamp is a label on top of the picture whose colours follow the theme, so its
            // pixels are left out here and judged by contrast further down. For the other windows
            // the empty rectangle contains no point.
            const QRect lamp = id == DeviceId::Heater ? heater->heaterLamp->geometry() : QRect();
            QStringList wrong;
            for (int y = 0; y < dark.height(); ++y)
                for (int x = 0; x < dark.width(); ++x) {
                    if (lamp.contains(x, y)) continue;
                    const QColor want = picture.contains(x, y) ? classic[id].pixelColor(x, y) : darkWindow;
                    if (!picture.contains(x, y)) ++strip;
                    // Only the first three wrong pixels are described, which keeps the message
                    // short, but the loop runs on so that strip counts the whole window.
                    if (dark.pixelColor(x, y) != want && wrong.size() < 3)
                        wrong << QStringLiteral("%1,%2 %3 not %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(dark.pixelColor(x, y).name(), want.name());
                }
            QVERIFY2(wrong.isEmpty(), qPrintable(w->objectName() + QLatin1Char(' ') + wrong.join("; ")));
        }
        // If this were zero, the comparison with Dark's window colour would have passed without
        // looking at a single pixel.
        QVERIFY(strip > 0); // some window leaves part of its client area to the background
        // The lamp's text: some pixel of it reads on the button face.
        const QImage lampImage = heater->heaterLamp->grab().toImage();
        // The search starts at 1, the lowest possible ratio. Background pixels stay near 1 and
        // smoothed edges lie between, so the maximum finds the solid part of a letter.
        double best = 1;
        for (int y = 0; y < lampImage.height(); ++y)
            for (int x = 0; x < lampImage.width(); ++x)
                best = std::max(best, ContrastRatio(lampImage.pixelColor(x, y), darkButton));
        QVERIFY2(best >= 4.5, qPrintable(QString::number(best)));
        QCOMPARE(ram->panel->palette().color(QPalette::Window), darkButton);
        QVERIFY(ContrastRatio(ram->panel->palette().color(QPalette::WindowText), darkButton) >= 4.5);

        choice.actions[static_cast<size_t>(Theme::Classic)]->trigger();
        for (DeviceId id : pictures) QVERIFY2(grab(id) == classic[id], qPrintable(windows.window(id)->objectName()));
        QVERIFY(ram->grab().toImage().convertToFormat(QImage::Format_RGB32) == ramClassic);
    }

    void menuAndConfigurationTabChooseTogetherAndTheFileKeepsIt() {
        WriteIni("[Zoom]\r\nPercent=100\r\n");
        b.start();
        ThemeChoice& choice = b.form().themeChoice();
        // The submenu is the View menu's last item.
        QMenu* view = b.form().menuBar()->findChild<QMenu*>(QString(), Qt::FindDirectChildrenOnly);
        QVERIFY(view);
        const QList<QAction*> items = b.ui().viewMenu->actions();
        QCOMPARE(items.last()->menu(), choice.menu);
        QCOMPARE(items.last()->text(), QStringLiteral("&Colours"));
        QStringList captions;
        for (QAction* a : choice.menu->actions()) captions << a->text();
        QCOMPARE(captions, (QStringList{"&Classic", "&Dark", "&High Contrast"}));
        // The file has no Look section, so the start gives Classic. The captions above are in the
        // order of the Theme values, which is why a Theme can index both actions and buttons.
        QVERIFY(choice.actions[0]->isChecked() && choice.buttons[0]->isChecked());

        const QColor classicBase = EditorBase(b.source());
        choice.actions[static_cast<size_t>(Theme::Dark)]->trigger();
        // The menu action has to move the radio button too; the click on High Contrast below tests
        // the opposite direction.
        QVERIFY(choice.buttons[static_cast<size_t>(Theme::Dark)]->isChecked());
        QCOMPARE(CurrentTheme(), Theme::Dark);
        QVERIFY(EditorBase(b.source()) != classicBase);
        QCOMPARE(b.ui().listView->palette().color(QPalette::Base), QColor(53, 53, 53));
        QCOMPARE(SourceEditor::ColourOf(PieceKind::Mnemonic), QColor(120, 170, 255));

        // A status message in the theme's pair; the highlighted register line in black on yellow.
        b.type({"MOV AL,5", "END"});
        Bench::click(b.ui().assembleButton);
        QCOMPARE(BackgroundOf(b.ui().statusLine), QColor(0, 100, 0));
        QCOMPARE(TextColourOf(b.ui().statusLine), QColor(255, 255, 0));
        Bench::click(b.ui().stepButton);
        QCOMPARE(BackgroundOf(b.ui().registerLines[0]), QColor(255, 255, 0));
        QCOMPARE(TextColourOf(b.ui().registerLines[0]), QColor(0, 0, 0));
        QCOMPARE(TextColourOf(b.ui().registerLines[1]), QColor(230, 230, 230));

        QTest::mouseClick(choice.buttons[static_cast<size_t>(Theme::HighContrast)], Qt::LeftButton);
        QVERIFY(choice.actions[static_cast<size_t>(Theme::HighContrast)]->isChecked());
        // The shown status line recoloured: the current instruction, in the theme's text on its button colour.
        QCOMPARE(BackgroundOf(b.ui().statusLine), QColor(0, 0, 0));
        // Nothing was executed since the step in Dark, so these colours can only come from
        // repainting the status already shown.
        QCOMPARE(TextColourOf(b.ui().statusLine), QColor(255, 255, 255));
        b.form().saveSettings();
        b.stop();
        const QByteArray ini = ReadIni();
        QVERIFY2(ini.contains("[Look]\nTheme=HighContrast"), ini.constData());
        QVERIFY(ini.indexOf("[Look]") > ini.indexOf("[Zoom]"));
        // The theme survives the stop, so it is set back first; High Contrast after the next start
        // can then come only from the file.
        SetTheme(Theme::Classic);

        b.start();
        QCOMPARE(b.form().themeChoice().theme(), Theme::HighContrast);
        QCOMPARE(CurrentTheme(), Theme::HighContrast);
        b.stop();
        WriteIni("[Look]\r\nTheme=Purple\r\n");
        b.start();
        // Purple names no theme, so the choice falls back to Classic and does not stay at High
        // Contrast, the theme of the run before.
        QCOMPARE(b.form().themeChoice().theme(), Theme::Classic);
    }
};

// The class is declared in a source file, so the moc output is included after it; without that the
// code behind Q_OBJECT would be undefined.
QTEST_MAIN(ThemeTests)
#include "ThemeTests.moc"
