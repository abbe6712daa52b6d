// The workbench as a screen reader reads it in process: every control of every window named, the
// picture buttons named by their devices and reached with Tab, the device windows' descriptions
// after an OUT. The change events a screen reader hears are read through the bus
// (accessibility_bus_test.py).
#include <QAccessible>
#include <QAccessibleInterface>
#include <QTimer>

#include <QDir>

#include "WorkbenchFixture.h"
#include "devices/common/DeviceWindow.h"
#include "devices/heater/HeaterWindow.h"
#include "devices/keyboard/KeyboardWindow.h"
#include "devices/memory/MemoryWindow.h"
#include "devices/windows/DeviceWindows.h"
#include "workbench/AboutBox.h"
#include "workbench/HelpViewer.h"

using namespace ferrule;

namespace {

// The roles a user acts on: each must carry a name a screen reader can say.
bool IsControl(QAccessible::Role role) {
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::EditableText:
    case QAccessible::ComboBox:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::PageTab:
    case QAccessible::PageTabList:
    case QAccessible::Window:
    case QAccessible::Dialog: return true;
    default: return false;
    }
}

QString Describe(const QWidget* w) {
    return QStringLiteral("%1 \"%2\" in %3 at %4,%5 %6x%7")
        .arg(QString::fromLatin1(w->metaObject()->className()), w->objectName(), w->window()->objectName())
        .arg(w->x())
        .arg(w->y())
        .arg(w->width())
        .arg(w->height());
}

// The unnamed controls of a window and of everything in it.
QStringList UnnamedControls(QWidget* window) {
    QStringList unnamed;
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    for (QWidget* w : widgets) {
        // What is not shown (a hidden child, the menu bar's overflow button) is no place to go to.
        if (!w->isVisible() || w->size().isEmpty()) continue;
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
        if (!iface || !IsControl(iface->role())) continue;
        if (iface->text(QAccessible::Name).trimmed().isEmpty()) unnamed << Describe(w);
    }
    return unnamed;
}

QString DescriptionOf(QWidget* w) {
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(w);
    return iface ? iface->text(QAccessible::Description) : QString();
}

} // namespace

class AccessibilityTests : public BenchTests {
    Q_OBJECT

private slots:
    void everyControlOfEveryWindowIsNamed() {
        b.start();
        // The About box is modal: it is read while it is up, and closed.
        QStringList unnamed;
        QTimer::singleShot(0, [&] {
            unnamed << UnnamedControls(b.form().aboutBox());
            b.form().aboutBox()->close();
        });
        b.form().showAbout();
        b.form().help().setHelpFile(QStringLiteral(FERRULE_HELP_FILE));
        QVERIFY(b.form().help().showContents());
        b.wb->windows.oneWindowAtATime = false;
        for (const DeviceWindowRow& row : kDeviceWindows) b.wb->windows.showPeripheral(row.id);
        b.wb->windows.showPeripheral(Peripheral::Ram());
        b.wb->windows.keyboard()->show();
        int windows = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (!top->isVisible()) continue;
            ++windows;
            unnamed << UnnamedControls(top);
        }
        QVERIFY2(windows >= 10, qPrintable(QString::number(windows)));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("\n"))));
    }

    void pictureButtonsAreNamedByTheirDevicesAndTakeTab() {
        b.start();
        const std::pair<DeviceId, const char*> names[] = {{DeviceId::Vdu, "VDU"},
                                                          {DeviceId::TrafficLights, "Traffic Lights"},
                                                          {DeviceId::SevenSegment, "Seven Segment Displays"},
                                                          {DeviceId::Stepper, "Stepper Motor"},
                                                          {DeviceId::Maze, "Maze"},
                                                          {DeviceId::Heater, "Heater and Thermostat"}};
        for (const auto& [id, name] : names) {
            QToolButton* button = b.deviceButton(id);
            QCOMPARE(QAccessible::queryAccessibleInterface(button)->text(QAccessible::Name), QString::fromLatin1(name));
            QCOMPARE(button->focusPolicy(), Qt::TabFocus);
        }
        QCOMPARE(b.ui().ramHexButton->accessibleName(), QStringLiteral("RAM Hexadecimal View"));
        QCOMPARE(b.ui().ramAsciiButton->accessibleName(), QStringLiteral("RAM ASCII View"));
        QCOMPARE(b.ui().ramSourceButton->accessibleName(), QStringLiteral("RAM SourceCode View"));
        // A click leaves the focus in the editor.
        b.source()->setFocus();
        QTest::mouseClick(b.deviceButton(DeviceId::TrafficLights), Qt::LeftButton);
        QVERIFY(b.source()->hasFocus() || QApplication::focusWidget() != b.deviceButton(DeviceId::TrafficLights));
    }

    void deviceDescriptionsFollowEachOut() {
        b.start();
        b.type({"MOV AL,84", "OUT 01", "MOV AL,9E", "OUT 02", "MOV AL,8B", "OUT 02", "MOV AL,80", "OUT 03", "END"});
        Bench::click(b.ui().assembleButton);
        QWidget* lights = b.wb->windows.window(DeviceId::TrafficLights);
        QWidget* digits = b.wb->windows.window(DeviceId::SevenSegment);
        QWidget* heater = b.wb->windows.window(DeviceId::Heater);
        QCOMPARE(DescriptionOf(lights), QStringLiteral("Left lights: off. Right lights: off."));
        for (int i = 0; i < 2; ++i) Bench::click(b.ui().stepButton);
        QCOMPARE(DescriptionOf(lights), QStringLiteral("Left lights: red. Right lights: green."));
        for (int i = 0; i < 4; ++i) Bench::click(b.ui().stepButton);
        QCOMPARE(DescriptionOf(digits), QStringLiteral("Left display shows 3, right display shows 7"));
        for (int i = 0; i < 2; ++i) Bench::click(b.ui().stepButton);
        QVERIFY2(DescriptionOf(heater).startsWith(QStringLiteral("Heater on. Temperature ")),
                 qPrintable(DescriptionOf(heater)));
        // The RAM window reads as its grid: the program's first bytes at 00.
        QVERIFY2(DescriptionOf(b.wb->windows.memory()).startsWith(QStringLiteral("00: D0 00 84")),
                 qPrintable(DescriptionOf(b.wb->windows.memory()).left(60)));
        // The RAM window and the VDU offer their characters as text too.
        QAccessibleInterface* ram = QAccessible::queryAccessibleInterface(b.wb->windows.memory());
        QVERIFY(ram->textInterface());
        QCOMPARE(ram->textInterface()->text(0, 12), QStringLiteral("00: D0 00 84"));
        // The RAM grid as a table of 16 by 16 cells, each named by its shown value, after the window's
        // own controls among its children.
        QAccessibleTableInterface* table = ram->tableInterface();
        QVERIFY(table);
        QCOMPARE(table->rowCount(), 16);
        QCOMPARE(table->columnCount(), 16);
        QCOMPARE(table->rowDescription(15), QStringLiteral("F0"));
        QCOMPARE(table->columnDescription(10), QStringLiteral("A"));
        QStringList firstRow;
        for (int column = 0; column < 3; ++column) firstRow << table->cellAt(0, column)->text(QAccessible::Name);
        QCOMPARE(firstRow, (QStringList{"D0", "00", "84"}));
        QVERIFY(!table->cellAt(16, 0) && !table->cellAt(0, -1));
        QAccessibleInterface* last = table->cellAt(15, 15);
        QCOMPARE(last->role(), QAccessible::Cell);
        QCOMPARE(last->parent(), ram);
        QCOMPARE(last->tableCellInterface()->rowIndex(), 15);
        QCOMPARE(ram->childCount(), ram->indexOfChild(last) + 1);
        QCOMPARE(ram->child(ram->indexOfChild(last)), last);
        QCOMPARE(table->cellAt(15, 15), last); // the same cell each time it is asked for
        QAccessibleInterface* vdu = QAccessible::queryAccessibleInterface(b.wb->windows.window(DeviceId::Vdu));
        QVERIFY(vdu->textInterface());
        QCOMPARE(vdu->textInterface()->characterCount(), 4 * 16 + 3); // four rows of 16, three line breaks
        QVERIFY(!QAccessible::queryAccessibleInterface(lights)->textInterface());
        // Step back takes the lights' words back with their picture.
        QTest::keyClick(b.source(), Qt::Key_F8, Qt::ShiftModifier);
        QTest::keyClick(b.source(), Qt::Key_F8, Qt::ShiftModifier);
        QTest::keyClick(b.source(), Qt::Key_F8, Qt::ShiftModifier);
        QTest::keyClick(b.source(), Qt::Key_F8, Qt::ShiftModifier);
        QTest::keyClick(b.source(), Qt::Key_F8, Qt::ShiftModifier);
        QTest::keyClick(b.source(), Qt::Key_F8, Qt::ShiftModifier);
        QTest::keyClick(b.source(), Qt::Key_F8, Qt::ShiftModifier);
        QCOMPARE(DescriptionOf(lights), QStringLiteral("Left lights: off. Right lights: off."));
    }

    void heaterThermostatFollowsTheArrowKeys() {
        b.start();
        auto* heater = b.wb->windows.deviceAs<HeaterWindow>(DeviceId::Heater);
        b.wb->windows.showPeripheral(DeviceId::Heater);
        heater->clickAt(89); // 20 degrees
        const QString at20 = DescriptionOf(heater);
        QVERIFY2(at20.contains(QStringLiteral("Temperature 20 degrees")), qPrintable(at20));
        QTest::keyClick(heater, Qt::Key_Up);
        QTest::keyClick(heater, Qt::Key_Up);
        QVERIFY2(DescriptionOf(heater).contains(QStringLiteral("Temperature 22 degrees")),
                 qPrintable(DescriptionOf(heater)));
        for (int i = 0; i < 30; ++i) QTest::keyClick(heater, Qt::Key_Down);
        QVERIFY2(DescriptionOf(heater).contains(QStringLiteral("Temperature 0 degrees")),
                 qPrintable(DescriptionOf(heater)));
        QVERIFY(heater->readout->text().endsWith(QLatin1Char('0'))); // the thermostat's bit follows
    }
};

QTEST_MAIN(AccessibilityTests)
#include "AccessibilityTests.moc"
