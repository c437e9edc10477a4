// The menu bar in the root page against the loopback sensor: the Communication menu's
// items and shortcuts reach the sensor service (connect, a failing connection, sensor
// information, read and write all, reboot refused, disconnect), the enable states follow
// the connection and the view mode, and the view shortcuts reach the canvases. The
// shortcuts keep working after a dialog a shortcut opened, and the keyboard comes back to
// the page when a dialog closes; the stored display switches hold from the start.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QCoroTask>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <stdexcept>
#include <string>

#include "DefaultSensor.h"
#include "Dialog/SettingsDialog.h"
#include "Model/CanvasGeometryValues.h"
#include "Model/GridLineInfo.h"
#include "Page/Keys/ActionBarKey.h"
#include "Page/Keys/ConnectionSettingsDialogKey.h"
#include "Page/Keys/OptionPageKey.h"
#include "Page/Keys/SensorInformationKey.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/MeasurementCanvas/AbstPreviewItemGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementPaintState.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/DataTable/DataTableCell.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/MenuBar/MenuBarWidget.h"
#include "Page/Main/RootEditState.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/UnhandledError.h"
#include "Page/Main/WindowCloseItem.h"
#include "Page/Preference/LocalDatabaseProvider.h"
#include "Page/Preference/SharedPreferencesProvider.h"
#include "SettingItem/DropdownBox.h"
#include "SensorEmulator.h"
#include "SensorProfile.h"
#include "app/Translations.h"
#include "i18n/LocaleSettings.h"
#include "support/SensorWindowFixture.h"
#include "support/ShellTestSupport.h"

using namespace app;

namespace {

class MenuWiringTest : public shelltest::SensorWindowFixture {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(SensorWindowFixture::SetUp());
        sensor.installDefaultSensor(emulator::SensorModelKind::krx62tbn);

        makeFrame();
    }

    // The application frame in the window, in the language in effect; with `asAtStart`,
    // the previous settings and the operation dialog follow the first frame.
    void makeFrame(bool asAtStart = false) { openWindow({.runFirstFrameTask = asAtStart}); }

    MenuBarWidget* menuBar() { return root().findChild<MenuBarWidget*>(QStringLiteral("menuBar")); }
    bool connected() { return root().sensorState().connectingNotifier().value(); }

    // Opens a menu by its title and chooses the item; false when the item is missing or disabled.
    bool choose(MenuBarWidget::Menu menu, const QString& item) { return shelltest::chooseMenuItem(root(), menu, item); }

    QDialog* dialogNamed(const QString& name, int timeoutMs = shelltest::kPatienceMs) {
        return shelltest::waitForDialogNamed(name, timeoutMs);
    }

    // The visible message dialog, also when a progress dialog stands over it.
    QDialog* message(int timeoutMs = shelltest::kPatienceMs) { return shelltest::waitForMessageDialog(timeoutMs); }

    void fillConnectionDialog(const QString& address) {
        QDialog* dialog = dialogNamed(QStringLiteral("connectionDialog"));
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(shelltest::answerConnectionDialog(dialog, address));
    }

    bool measuring() { return shelltest::waitForMonitorMeasuring(root()); }

    std::set<std::string> enabledItems() {
        std::set<std::string> keys;
        for (const CustomPopupMenuItem* item : menuBar()->model().allItems()) {
            if (item->isEnabled()) keys.insert(item->key.mid(QStringLiteral("menuBar.").size()).toStdString());
        }
        return keys;
    }

    // Presses yes (the left button) or no (the right one) of a question.
    static bool answer(QDialog* question, bool yes) {
        const auto buttons = question->findChildren<QPushButton*>();
        if (buttons.size() != 2) return false;
        buttons[yes ? 0 : 1]->click();
        return true;
    }

    // Presses a key combination where the keys go: the focus widget, else the content view.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : &root().contentView(), key, modifiers);
        shelltest::spinEvents();
    }

    // Where the window system sends a key: into the modal dialog once one is up (before it
    // is activated, too), else the focus widget, else the active window.
    static QWidget* keyTarget() {
        if (QWidget* modal = QApplication::activeModalWidget()) return modal->focusWidget() ? modal->focusWidget() : modal;
        if (QWidget* focus = QApplication::focusWidget()) return focus;
        return QApplication::activeWindow();
    }

    // A key combination as typed on a keyboard: the modifiers go down one by one, then the
    // key; then the keys are let go in reverse order. Every event goes where the window
    // system sends it at that moment: a dialog the press opened takes the releases.
    void typeCombination(Qt::Key key, Qt::KeyboardModifiers modifiers) {
        const std::pair<Qt::KeyboardModifier, Qt::Key> order[] = {
            {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}, {Qt::ShiftModifier, Qt::Key_Shift}};
        if (!QApplication::activeWindow()) dialogGone();
        Qt::KeyboardModifiers held;
        std::vector<std::pair<Qt::KeyboardModifier, Qt::Key>> pressed;
        for (const auto& [flag, modifierKey] : order) {
            if (!modifiers.testFlag(flag)) continue;
            held |= flag;
            QTest::keyPress(keyTarget(), modifierKey, held);
            pressed.push_back({flag, modifierKey});
        }
        QTest::keyPress(keyTarget(), key, held);
        QTest::keyRelease(keyTarget(), key, held);
        for (auto it = pressed.rbegin(); it != pressed.rend(); ++it) {
            held &= ~it->first;
            QTest::keyRelease(keyTarget(), it->second, held);
        }
        shelltest::spinEvents();
    }

    // A dialog has gone: the window system activates the main window again (the offscreen
    // platform leaves that to the program).
    void dialogGone() {
        ASSERT_TRUE(shelltest::waitForNoDialog());
        if (!QApplication::activeWindow()) window.activateWindow();
        shelltest::spinEvents();
    }

    // True when the keyboard is with the root page.
    bool focusOnThePage() {
        QWidget* focus = QApplication::focusWidget();
        return focus && root().isAncestorOf(focus);
    }
};

}  // namespace

TEST_F(MenuWiringTest, TheRootPageShowsTheMenuStripAboveTheContent) {
    ASSERT_NE(menuBar(), nullptr);
    EXPECT_TRUE(menuBar()->isVisible());
    EXPECT_LT(menuBar()->mapTo(&root(), QPoint(0, 0)).y(), root().contentView().mapTo(&root(), QPoint(0, 0)).y());
}

// Connect through the Communication menu lands on the monitor with the measurement
// running; Disconnect by its shortcut closes the link and Connect is offered again.
TEST_F(MenuWiringTest, ConnectByTheMenuAndDisconnectByTheShortcut) {
    connectByMenu();
    EXPECT_TRUE(connected());
    EXPECT_EQ(root().editState().connectedAddress, "127.0.0.1");

    press(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(shelltest::runUntil([&] { return !connected(); }));
    EXPECT_TRUE(shelltest::runUntil([&] { return enabledItems().count("connection.connect") == 1; }));
    EXPECT_EQ(enabledItems().count("connection.disconnect"), 0u);
}

// A connection that cannot be made shows its message once; the menu does not ask for the
// link again and the sensor stays disconnected.
TEST_F(MenuWiringTest, FailedConnectionFromTheMenuShowsTheMessageOnce) {
    sensor.stop();
    ASSERT_TRUE(choose(MenuBarWidget::Menu::communication, QStringLiteral("menuBar.connection.connect")));
    fillConnectionDialog(QStringLiteral("127.0.0.1"));
    QDialog* failure = message();
    ASSERT_NE(failure, nullptr);
    EXPECT_TRUE(shelltest::messageLines(failure).contains(
        Translations::current().message().connect().failed()));
    failure->findChildren<QPushButton*>().front()->click();
    EXPECT_TRUE(shelltest::waitForNoDialog());
    shelltest::spinEvents(20);
    EXPECT_EQ(shelltest::waitForDialog(300), nullptr);
    EXPECT_FALSE(connected());
    EXPECT_EQ(enabledItems().count("connection.connect"), 1u);
}

// Which items are enabled, by connection and view mode.
TEST_F(MenuWiringTest, ItemEnableStatesFollowConnectionAndViewMode) {
    struct Case {
        ViewMode mode;
        std::set<std::string> disconnected;
        std::set<std::string> connectedExtra;  // enabled in addition once connected (connect goes away)
    };
    const std::set<std::string> view = {"view.distance", "view.intensity"};
    const std::set<std::string> file = {"file.createNew", "file.open", "file.import", "file.save", "file.saveAs"};
    auto join = [](std::set<std::string> a, const std::set<std::string>& b) {
        a.insert(b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        {ViewMode::monitor, join(view, {"view.table", "help.manual", "connection.connect"}),
         {"connection.disconnect", "connection.information"}},
        {ViewMode::options, {"help.manual", "connection.connect"},
         {"connection.disconnect", "connection.information", "connection.reboot"}},
        {ViewMode::sensorParameter, join(file, {"help.manual", "connection.connect"}),
         {"connection.disconnect", "connection.information", "connection.readAll", "connection.writeAll"}},
        {ViewMode::regionParameter, join(file, {"help.manual", "connection.connect", "edit.copy"}),
         {"connection.disconnect", "connection.information", "connection.readAll", "connection.writeAll"}},
    };
    // Area 1: not the laser-off area, so the region values can be copied.
    root().editState().editorPage().setCurrentAreaId(1);
    RootPageNotifier& state = root().sharedState().rootPageNotifier();
    auto settle = [&](ViewMode mode) {
        state.setViewMode(mode);
        shelltest::runUntil([&] { return !root().contentView().isSwitching(); });
        shelltest::spinEvents();
    };
    for (const Case& c : cases) {
        settle(c.mode);
        const std::set<std::string> expected = c.disconnected;
        EXPECT_EQ(enabledItems(), expected) << "disconnected, view " << static_cast<int>(c.mode);
    }
    settle(ViewMode::monitor);
    connectByMenu();
    for (const Case& c : cases) {
        settle(c.mode);
        std::set<std::string> expected = join(c.disconnected, c.connectedExtra);
        expected.erase("connection.connect");
        EXPECT_EQ(enabledItems(), expected) << "connected, view " << static_cast<int>(c.mode);
    }
}

// Started with the 60 m view, connected to a single-layer 30 m sensor: the window shows
// the main canvas's ruler labels at the grid lines of the range its grid is drawn for,
// with no relayout in between (none comes with a single canvas).
TEST_F(MenuWiringTest, AfterConnectingTheWindowShowsRulerLabelsOnTheSensorsGrid) {
    emulator::SensorProfile profile;
    profile.model = emulator::SensorModelKind::krx62tbm;
    profile.layout = emulator::SensorProfile::Layout::singleLayer;
    sensor.installDefaultSensor(profile);
    MultiMeasurementCanvasController& canvases = root().canvasController();
    const auto drawnFor = [&](int range) {
        return shelltest::runUntil([&] { return canvases.displayedCanvas()->backgroundPaintController()->gridMaxRange() == range; });
    };
    canvas::CanvasGeometryValues::set(270, 60000, 60000, 0);
    canvases.repaintBackground();
    ASSERT_TRUE(drawnFor(60000));
    ASSERT_NO_FATAL_FAILURE(connectByMenu());
    ASSERT_EQ(canvases.canvasCount(), 1);
    ASSERT_TRUE(drawnFor(30000));
    shelltest::spinEvents();

    const auto& state = *canvases.displayedCanvas()->canvasState();
    const auto grid = canvas::GridLineInfo::compute(state.canvasSize(), state.viewPortTransformation().value(),
                                                    *canvases.displayedCanvas()->backgroundPaintController()->gridMaxRange());
    ASSERT_TRUE(grid);
    const QTransform& view = state.viewPortTransformation().value();
    std::vector<double> gridLines;
    for (double x = grid->gridRect.left(); x < grid->gridRect.right(); x += grid->interval) {
        gridLines.push_back(x * view.m11() + view.dx());
    }
    QWidget* ruler = nullptr;
    for (auto* candidate : root().findChildren<QWidget*>(QStringLiteral("measurementCanvas.0.horizontalRuler"))) {
        if (candidate->isVisible()) ruler = candidate;
    }
    ASSERT_NE(ruler, nullptr);
    const QImage shown = window.screen()->grabWindow(window.winId()).toImage();
    const QImage strip = shown.copy(QRect(ruler->mapTo(&window, QPoint(0, 0)), ruler->size()));
    // A label starts at a column with text after a gap wider than the one between glyphs.
    std::vector<int> starts;
    int lastText = -100;
    for (int x = 0; x < strip.width(); ++x) {
        bool text = false;
        for (int y = 0; y < strip.height() && !text; ++y) text = QColor(strip.pixel(x, y)).lightness() < 110;
        if (!text) continue;
        if (x - lastText > 6) starts.push_back(x);
        lastText = x;
    }
    EXPECT_GE(starts.size(), 5u);
    for (const int start : starts) {
        const bool onALine = std::any_of(gridLines.begin(), gridLines.end(),
                                         [start](double line) { return start >= line - 1 && start <= line + 3; });
        EXPECT_TRUE(onALine) << "a label at x " << start << " between the grid lines";
    }
}

// Ctrl+T flips the data table of the monitor; with a further key held nothing happens.
// Alt+D switches the distance trace off and stores it.
TEST_F(MenuWiringTest, ViewShortcutsReachTheCanvases) {
    root().sharedState().rootPageNotifier().setViewMode(ViewMode::monitor);
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().contentView().isSwitching(); }));
    MultiMeasurementCanvasController& canvases = root().canvasController();
    const bool table = canvases.isDataTableVisible();
    press(Qt::Key_T, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(canvases.isDataTableVisible(), table);
    press(Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(canvases.isDataTableVisible(), !table);

    ASSERT_TRUE(canvases.displayRange());
    press(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(shelltest::runUntil([&] { return !canvases.displayRange(); }));
    EXPECT_FALSE(root().preferences().displayRange().readValue());
    EXPECT_EQ(enabledItems().count("view.distance"), 1u);
}

// The table of the view menu lists the latest scan's distances and intensities, step by step.
TEST_F(MenuWiringTest, TheTableOfTheViewMenuListsTheLatestScan) {
    connectByMenu();
    ASSERT_TRUE(choose(MenuBarWidget::Menu::view, QStringLiteral("menuBar.view.table")));
    MultiMeasurementCanvasController& canvases = root().canvasController();
    ASSERT_TRUE(canvases.isDataTableVisible());
    const DataTableController& table = canvases.dataTableController();
    const qor::MeasurementDataNotifier& scans = root().sensorState().measurementDataNotifier();
    const auto cellText = [&](int row, int column) {
        return std::static_pointer_cast<const DataTableCell>(table.rows()[row].cell(column))->text();
    };
    // The table holds the scan that came last, compared while no other arrives.
    bool same = false;
    int last = 0;
    auto subscription = root().sensorState().measurementDataNotifier().listen([&] {
        const auto& range = scans.range();
        const auto& intensity = scans.intensity();
        same = !range.empty() && table.rowCount() == range.length() && intensity.size() == range.size();
        for (const int row : {0, range.length() / 2, range.length() - 1}) {
            same = same && cellText(row, 0) == QString::number(range[row]) &&
                   cellText(row, 1) == QString::number(intensity[row]);
        }
        last = range.empty() ? -1 : range[0];
    });
    EXPECT_TRUE(shelltest::runUntil([&] { return same; })) << "first distance " << last;
    shelltest::grabIfAsked(&window, QStringLiteral("monitor_table"));
}

// Sensor information by its shortcut shows the product the sensor reports.
TEST_F(MenuWiringTest, SensorInformationShowsTheReportedProduct) {
    press(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);  // not connected: nothing
    EXPECT_EQ(shelltest::waitForDialog(300), nullptr);
    connectByMenu();
    press(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    const SensorInformationKey keys;
    QDialog* info = dialogNamed(keys.dialog().value());
    ASSERT_NE(info, nullptr);
    QStringList texts;
    for (QLabel* label : info->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.join(QLatin1Char('|')).contains(QStringLiteral("KRX-62TBN"))) << texts.join(QLatin1Char('|')).toStdString();
    info->findChild<QPushButton*>(keys.exit().value())->click();
    EXPECT_TRUE(shelltest::waitForNoDialog());
}

// Write all with nothing changed asks first: no keeps everything as it was.
TEST_F(MenuWiringTest, WriteAllWithNothingChangedAsksFirst) {
    connectByMenu();
    RootPageNotifier& state = root().sharedState().rootPageNotifier();
    state.setViewMode(ViewMode::sensorParameter);
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().contentView().isSwitching(); }));

    ASSERT_TRUE(choose(MenuBarWidget::Menu::communication, QStringLiteral("menuBar.connection.writeAll")));
    QDialog* question = message();
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(shelltest::messageLines(question),
              Translations::current().message().writeToSensor().confirm().join(QLatin1Char('|')));
    EXPECT_FALSE(state.isWritingToSensor());
    ASSERT_TRUE(answer(question, false));
    ASSERT_TRUE(shelltest::waitForNoDialog());
    EXPECT_FALSE(state.isWritingToSensor());

    EXPECT_TRUE(connected());
    EXPECT_TRUE(shelltest::runUntil(
        [&] { return root().sensorState().sensorController().measurementMonitoringTask().isRunning; }));
}

// Read all with nothing edited reads without asking and restarts the measurement; a
// reboot answered with no keeps the link.
TEST_F(MenuWiringTest, ReadAllRunsAndRefusedRebootKeepsTheLink) {
    connectByMenu();
    RootPageNotifier& state = root().sharedState().rootPageNotifier();
    state.setViewMode(ViewMode::sensorParameter);
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().contentView().isSwitching(); }));
    ASSERT_TRUE(choose(MenuBarWidget::Menu::communication, QStringLiteral("menuBar.connection.readAll")));
    EXPECT_TRUE(shelltest::runUntil([&] { return state.isReadingFromSensor(); }));
    EXPECT_TRUE(shelltest::runUntil([&] {
        return !state.isReadingFromSensor() && !state.editDiscardFlag() &&
               root().sensorState().sensorController().measurementMonitoringTask().isRunning;
    }, 60000));
    EXPECT_EQ(shelltest::waitForDialog(200), nullptr);

    state.setViewMode(ViewMode::options);
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().contentView().isSwitching(); }));
    ASSERT_TRUE(choose(MenuBarWidget::Menu::communication, QStringLiteral("menuBar.connection.reboot")));
    QDialog* question = message();
    ASSERT_NE(question, nullptr);
    const ActionBarKey keys;
    auto* no = question->findChild<QPushButton*>(keys.noReboot().value());
    ASSERT_NE(no, nullptr);
    no->click();
    EXPECT_TRUE(shelltest::waitForNoDialog());
    shelltest::spinEvents(20);
    EXPECT_TRUE(connected());
}

// The strip's titles and the Communication popup's rows fit their text in English and in
// Japanese at 1280 x 720 (KO_GRAB_DIR keeps pictures of both).
TEST_F(MenuWiringTest, MenuStripAndPopupFitTheirTextsInBothLanguages) {
    const std::pair<AppLocale, QString> languages[] = {{AppLocale::en, QStringLiteral("en")},
                                                       {AppLocale::ja, QStringLiteral("ja")}};
    const MenuBarWidget::Menu menus[] = {MenuBarWidget::Menu::file, MenuBarWidget::Menu::edit,
                                         MenuBarWidget::Menu::view, MenuBarWidget::Menu::communication,
                                         MenuBarWidget::Menu::help};
    for (const auto& [locale, name] : languages) {
        delete window.takeCentralWidget();
        LocaleSettings::instance().useLocale(locale);
        makeFrame();
        ASSERT_TRUE(shelltest::runUntil([&] { return menuBar() && menuBar()->isVisible(); }));
        int right = 0;
        for (MenuBarWidget::Menu menu : menus) {
            QToolButton* title = menuBar()->titleButton(menu);
            EXPECT_FALSE(title->text().isEmpty());
            EXPECT_GE(title->width(), title->sizeHint().width()) << name.toStdString();
            EXPECT_GT(title->x(), right - 1);
            right = title->geometry().right();
        }
        EXPECT_LE(right, menuBar()->width());
        shelltest::grabIfAsked(&window, QStringLiteral("menu_window_") + name);

        QMenu* popup = menuBar()->showContextMenu(MenuBarWidget::Menu::communication);
        ASSERT_NE(popup, nullptr);
        shelltest::spinEvents();
        for (QAction* action : popup->actions()) {
            if (action->isSeparator()) continue;
            const QRect row = popup->actionGeometry(action);
            const QString label = action->text().section(QLatin1Char('\t'), 0, 0);
            EXPECT_LT(popup->fontMetrics().horizontalAdvance(label), row.width()) << label.toStdString();
            EXPECT_LE(row.right(), popup->width());
        }
        shelltest::grabIfAsked(popup, QStringLiteral("menu_popup_communication_") + name);
        popup->close();
        shelltest::spinEvents();
    }
    LocaleSettings::instance().useLocale(AppLocale::en);
}

// Read all with an edited page asks first and names the page; no leaves the edit in place
// and reads nothing.
TEST_F(MenuWiringTest, ReadAllNamesTheEditedPagesAndNoKeepsTheEdits) {
    connectByMenu();
    RootPageNotifier& state = root().sharedState().rootPageNotifier();
    state.setViewMode(ViewMode::sensorParameter);
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().contentView().isSwitching(); }));
    ParameterPageNotifier& parameters = root().editState().parameterPage();
    std::string edited;
    for (const std::string& name : parameters.keys()) {
        const auto value = parameters.editValue(name);
        if (!value) continue;
        if (const bool* flag = std::get_if<bool>(&*value)) {
            parameters.updateEditValue(name, qor::ParameterValue(!*flag));
        } else if (const std::int64_t* number = std::get_if<std::int64_t>(&*value)) {
            parameters.updateEditValue(name, qor::ParameterValue(*number == 0 ? std::int64_t(1) : *number - 1));
        } else {
            continue;
        }
        if (parameters.isEdited()) {
            edited = name;
            break;
        }
    }
    ASSERT_FALSE(edited.empty());

    press(Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QDialog* question = message();
    ASSERT_NE(question, nullptr);
    QStringList expected = Translations::current().message().readFromSensor().confirm();
    expected << QStringLiteral("- ") + parameters.getPageName();
    EXPECT_EQ(shelltest::messageLines(question), expected.join(QLatin1Char('|')));
    ASSERT_TRUE(answer(question, false));
    EXPECT_TRUE(shelltest::waitForNoDialog());
    shelltest::spinEvents(10);
    EXPECT_FALSE(state.isReadingFromSensor());
    EXPECT_TRUE(parameters.isEdited());
}

// Write all with an edited sensor parameter writes it, reads the information back, tells
// of the success and starts the measurement again; while it writes, Write all is offered
// neither in the menu nor on the tool bar.
TEST_F(MenuWiringTest, WriteAllWithAnEditedSensorParameterRestartsTheMeasurement) {
    connectByMenu();
    RootPageNotifier& state = root().sharedState().rootPageNotifier();
    state.setViewMode(ViewMode::sensorParameter);
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().contentView().isSwitching(); }));
    ParameterPageNotifier& parameters = root().editState().parameterPage();
    const std::string edited = "scan_skip_count";
    const auto value = parameters.editValue(edited);
    ASSERT_TRUE(value);
    const std::int64_t* number = std::get_if<std::int64_t>(&*value);
    ASSERT_NE(number, nullptr);
    parameters.updateEditValue(edited, qor::ParameterValue(*number + 1));
    ASSERT_TRUE(parameters.isEdited());

    sensor.clearReceivedLines();
    ASSERT_TRUE(choose(MenuBarWidget::Menu::communication, QStringLiteral("menuBar.connection.writeAll")));
    EXPECT_TRUE(state.isWritingToSensor());
    EXPECT_EQ(enabledItems().count("connection.writeAll"), 0u);
    auto* toolButton = root().findChild<QWidget*>(QStringLiteral("toolBar.sensor.writeAll"));
    ASSERT_NE(toolButton, nullptr);
    EXPECT_FALSE(toolButton->isEnabled());

    // The parameter's own notice comes first, once, then the write's success. The waits are
    // generous bounds for loaded machines, not a measure of speed.
    const QString success = Translations::current().message().writeToSensor().success();
    QStringList notices;
    QDialog* told = message();
    while (told && shelltest::messageLines(told) != success && notices.size() < 5) {
        notices << shelltest::messageLines(told);
        told->findChildren<QPushButton*>().front()->click();
        ASSERT_TRUE(shelltest::waitForNoDialog());
        told = message();
    }
    const QStringList skipping = Translations::current().vnt().option().scanSkipCount().messages();
    ASSERT_EQ(skipping.size(), 2);
    EXPECT_EQ(notices, QStringList{skipping[1]}) << notices.join(" / ").toStdString();
    ASSERT_NE(told, nullptr);
    EXPECT_EQ(shelltest::messageLines(told), success);
    std::vector<std::string> headers;
    for (const auto& line : sensor.receivedLines()) headers.push_back(line.header);
    EXPECT_NE(std::find(headers.begin(), headers.end(), "CW"), headers.end());
    EXPECT_EQ(std::count(headers.begin(), headers.end(), "RB"), 0);
    told->findChildren<QPushButton*>().front()->click();
    ASSERT_TRUE(shelltest::waitForNoDialog());
    EXPECT_TRUE(shelltest::runUntil([&] {
        return !state.isWritingToSensor() &&
               root().sensorState().sensorController().measurementMonitoringTask().isRunning;
    }));
    EXPECT_TRUE(toolButton->isEnabled());
    EXPECT_EQ(enabledItems().count("connection.writeAll"), 1u);
    EXPECT_FALSE(parameters.isEdited());
}

// Write all that fails unexpectedly on its way is not lost: the error dialog over the window
// shows the failure, and Write all gives back its busy flag, so it is offered again in the
// menu and on the tool bar and the window can be closed.
TEST_F(MenuWiringTest, WriteAllThatFailsIsShownAndOfferedAgain) {
    connectByMenu();
    RootPageNotifier& state = root().sharedState().rootPageNotifier();
    state.setViewMode(ViewMode::sensorParameter);
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().contentView().isSwitching(); }));
    ParameterPageNotifier& parameters = root().editState().parameterPage();
    const auto value = parameters.editValue("scan_skip_count");
    ASSERT_TRUE(value);
    const std::int64_t* number = std::get_if<std::int64_t>(&*value);
    ASSERT_NE(number, nullptr);
    parameters.updateEditValue("scan_skip_count", qor::ParameterValue(*number + 1));

    bool thrown = false;
    const qor::Subscription failing = state.listen([&] {
        if (!state.isWritingToSensor() || thrown) return;
        thrown = true;
        throw std::runtime_error("the pages to write could not be gathered");
    });
    ASSERT_TRUE(choose(MenuBarWidget::Menu::communication, QStringLiteral("menuBar.connection.writeAll")));
    QDialog* told = shelltest::waitForDialogNamed(UnhandledError::dialogKey(), 60000);
    ASSERT_NE(told, nullptr);
    EXPECT_TRUE(shelltest::messageLines(told).contains(QStringLiteral("the pages to write could not be gathered")))
        << shelltest::messageLines(told).toStdString();
    told->findChildren<QPushButton*>().front()->click();
    ASSERT_TRUE(shelltest::waitForNoDialog());
    EXPECT_FALSE(state.isWritingToSensor());
    EXPECT_EQ(enabledItems().count("connection.writeAll"), 1u);
    auto* toolButton = root().findChild<QWidget*>(QStringLiteral("toolBar.sensor.writeAll"));
    ASSERT_NE(toolButton, nullptr);
    EXPECT_TRUE(toolButton->isEnabled());
    EXPECT_TRUE(WindowCloseItem::isEnabled(&window));
}

// A dialog a shortcut opened takes the releases of the keys that opened it; afterwards
// the next shortcuts still fire, and the keyboard is back with the page without a click.
TEST_F(MenuWiringTest, ShortcutsFireAfterADialogAShortcutOpened) {
    root().sharedState().rootPageNotifier().setViewMode(ViewMode::monitor);
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().contentView().isSwitching(); }));
    MultiMeasurementCanvasController& canvases = root().canvasController();

    typeCombination(Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QDialog* connection = dialogNamed(QStringLiteral("connectionDialog"));
    ASSERT_NE(connection, nullptr);
    connection->findChild<QPushButton*>(ConnectionSettingsDialogKey().cancel().value())->click();
    dialogGone();
    EXPECT_TRUE(shelltest::runUntil([&] { return focusOnThePage(); }));

    ASSERT_TRUE(canvases.displayRange());
    typeCombination(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(shelltest::runUntil([&] { return !canvases.displayRange(); }));
    const bool table = canvases.isDataTableVisible();
    typeCombination(Qt::Key_T, Qt::ControlModifier);
    EXPECT_NE(canvases.isDataTableVisible(), table);

    connectByMenu();
    typeCombination(Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier);
    QDialog* info = dialogNamed(SensorInformationKey().dialog().value());
    ASSERT_NE(info, nullptr);
    info->findChild<QPushButton*>(SensorInformationKey().exit().value())->click();
    dialogGone();
    typeCombination(Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(shelltest::runUntil([&] { return !connected(); }));
}

// The operation dialog of the start closed by its window's close button: the keyboard is
// with the page at once, and a shortcut works without a click into the window.
TEST_F(MenuWiringTest, TheStartDialogClosedByTheWindowLeavesTheKeyboardWithThePage) {
    delete window.takeCentralWidget();
    shelltest::spinEvents();
    makeFrame(true);
    QDialog* start = dialogNamed(QStringLiteral("operationSelectDialog"));
    ASSERT_NE(start, nullptr);
    ASSERT_TRUE(shelltest::runUntil([&] { return start->isActiveWindow(); }));
    // The platform window closed, as by the close button of its frame.
    start->windowHandle()->close();
    dialogGone();
    EXPECT_TRUE(shelltest::runUntil([&] { return focusOnThePage(); }));

    MultiMeasurementCanvasController& canvases = root().canvasController();
    ASSERT_TRUE(canvases.displayRange());
    typeCombination(Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(shelltest::runUntil([&] { return !canvases.displayRange(); }));
}

// After the teaching dialog closes and the run begins, the keyboard is with the page and
// the view shortcuts act.
TEST_F(MenuWiringTest, TheKeyboardIsWithThePageAfterTheTeachingDialog) {
    connectByMenu();
    root().editState().editorPage().setCurrentAreaId(1);
    root().sharedState().rootPageNotifier().setViewMode(ViewMode::areaEditor);
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().contentView().isSwitching(); }));
    ASSERT_TRUE(QCoro::waitFor(root().editState().teaching().setTeachingArea()));
    QWidget* confirm = nullptr;
    ASSERT_TRUE(shelltest::runUntil([&] {
        confirm = root().findChild<QWidget*>(QStringLiteral("actionBar.setTeachingRegion"));
        return confirm && confirm->isVisible();
    }));
    QTest::mouseClick(confirm, Qt::LeftButton);
    inputs::SettingsDialog* dialog = nullptr;
    ASSERT_TRUE(shelltest::runUntil([&] {
        dialog = window.findChild<inputs::SettingsDialog*>(QStringLiteral("teachingSettings"));
        return dialog && dialog->isVisible();
    }));
    dialog->okButton()->click();
    ASSERT_TRUE(shelltest::runUntil([&] { return root().editState().editorPage().isTeaching(); }));
    dialogGone();
    EXPECT_TRUE(shelltest::runUntil([&] { return focusOnThePage(); }));

    MultiMeasurementCanvasController& canvases = root().canvasController();
    const bool intensity = canvases.displayIntensity();
    typeCombination(Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(shelltest::runUntil([&] { return canvases.displayIntensity() != intensity; }));
    root().editState().teaching().finishTeaching();
}

// Distance and intensity switched off and stored: after a start, the canvases and the
// View menu's checks show both off.
TEST_F(MenuWiringTest, StoredDisplaySwitchesHoldAfterTheStart) {
    delete window.takeCentralWidget();
    shelltest::spinEvents();
    {
        SharedPreferencesProvider stored(dir.filePath(QStringLiteral("preferences.kop")));
        ASSERT_TRUE(QCoro::waitFor(stored.displayRange().setValue(false)));
        ASSERT_TRUE(QCoro::waitFor(stored.displayIntensity().setValue(false)));
    }
    makeFrame(true);
    ASSERT_NE(dialogNamed(QStringLiteral("operationSelectDialog")), nullptr);
    MultiMeasurementCanvasController& canvases = root().canvasController();
    EXPECT_FALSE(canvases.displayRange());
    EXPECT_FALSE(canvases.displayIntensity());
    // The View menu as the user opens it.
    QMenu* popup = menuBar()->showContextMenu(MenuBarWidget::Menu::view);
    ASSERT_NE(popup, nullptr);
    for (const char* key : {"menuBar.view.distance", "menuBar.view.intensity"}) {
        auto* action = popup->findChild<QAction*>(QString::fromLatin1(key));
        ASSERT_NE(action, nullptr) << key;
        EXPECT_FALSE(action->data().toBool()) << key;  // the mark the item shows
    }
    shelltest::grabIfAsked(popup, QStringLiteral("view_menu_after_start"));
    popup->close();
}

// The process-wide drawing settings, as they were before a test that starts the program.
class PaintStateRestorer {
public:
    ~PaintStateRestorer() {
        MeasurementPaintState::instance() = _paint;
        AbstPreviewItemGenerator::setPreviewRotation(_previewRotation);
    }

private:
    MeasurementPaintState _paint = MeasurementPaintState::instance();
    double _previewRotation = AbstPreviewItemGenerator::previewRotation();
};

// One stored display preference, its value other than the default, and where a start
// must have put it.
struct StoredDisplayCase {
    const char* what;
    std::function<QCoro::Task<bool>(LocalDatabaseProvider&)> store;
    std::function<double(RootPage&)> state;
    double expected;
};

// Every stored display preference holds after a start, in the objects a change on the
// options page (or in the rotation dialog) sets.
TEST_F(MenuWiringTest, StoredDisplayPreferencesAreAppliedAtTheStart) {
    PaintStateRestorer restorer;
    // An angle within one turn either way of zero, however the canvas keeps it.
    static constexpr auto turn = [](double radians) { return std::remainder(radians, 2 * std::numbers::pi); };
    const double quarterTurnBack = -90.0 * std::numbers::pi / 180.0;
    const std::vector<StoredDisplayCase> cases = {
        {"delay for each area",
         [](LocalDatabaseProvider& p) { return p.isSetDelayForEachArea().setValue(true); },
         [](RootPage& r) -> double { return r.editState().editorPage().isSetDelayForEachArea(); }, 1},
        {"canvas rotation, stored in degrees the other way round",
         [](LocalDatabaseProvider& p) { return p.rotationAngle().setValue(90.0); },
         [](RootPage& r) { return turn(r.canvasController().rotRad()); }, quarterTurnBack},
        {"area preview rotation", nullptr,
         [](RootPage&) { return turn(AbstPreviewItemGenerator::previewRotation()); }, quarterTurnBack},
        {"two-finger rotation",
         [](LocalDatabaseProvider& p) { return p.isEnabledMultiTapRotation().setValue(false); },
         [](RootPage& r) -> double { return r.canvasController().isEnableMultiTapRotation(); }, 0},
        {"distance draw mode",
         [](LocalDatabaseProvider& p) { return p.rangeDrawMode().setValue(QStringLiteral("line")); },
         [](RootPage&) -> double { return static_cast<int>(MeasurementPaintState::instance().rangeDrawMode); },
         static_cast<int>(DrawMode::line)},
        {"intensity draw mode",
         [](LocalDatabaseProvider& p) { return p.intensityDrawMode().setValue(QStringLiteral("dot")); },
         [](RootPage&) -> double { return static_cast<int>(MeasurementPaintState::instance().intensityDrawMode); },
         static_cast<int>(DrawMode::dot)},
        {"distance dot size",
         [](LocalDatabaseProvider& p) { return p.rangeDotsize().setValue(QStringLiteral("large")); },
         [](RootPage&) { return MeasurementPaintState::instance().rangeDotSize; }, 30},
        {"intensity dot size, an unknown name being small",
         [](LocalDatabaseProvider& p) { return p.intensityDotsize().setValue(QStringLiteral("huge")); },
         [](RootPage&) { return MeasurementPaintState::instance().intensityDotSize; }, 10},
        {"distance shown",
         [](LocalDatabaseProvider& p) { return p.displayRange().setValue(false); },
         [](RootPage& r) -> double { return r.canvasController().displayRange(); }, 0},
        {"intensity shown",
         [](LocalDatabaseProvider& p) { return p.displayIntensity().setValue(false); },
         [](RootPage& r) -> double { return r.canvasController().displayIntensity(); }, 0},
        {"error distances at the maximum range",
         [](LocalDatabaseProvider& p) { return p.handleErrorAsMaxValue().setValue(false); },
         [](RootPage&) -> double { return MeasurementPaintState::instance().errorAsMaxValue; }, 0},
        {"distance only",
         [](LocalDatabaseProvider& p) { return p.useGR().setValue(true); },
         [](RootPage& r) -> double { return r.canvasController().isDistanceOnly(); }, 1},
        {"canvas grouping",
         [](LocalDatabaseProvider& p) { return p.grouping().setValue(3); },
         [](RootPage& r) -> double { return r.canvasController().grouping(); }, 3},
        {"drawn step grouping", nullptr, [](RootPage&) -> double { return MeasurementPaintState::instance().grouping; },
         3},
    };
    delete window.takeCentralWidget();
    shelltest::spinEvents();
    {
        SharedPreferencesProvider stored(dir.filePath(QStringLiteral("preferences.kop")));
        for (const auto& c : cases) {
            if (c.store) {
                ASSERT_TRUE(QCoro::waitFor(c.store(stored))) << c.what;
            }
        }
    }
    makeFrame(true);
    ASSERT_NE(dialogNamed(QStringLiteral("operationSelectDialog")), nullptr);
    for (const auto& c : cases) EXPECT_NEAR(c.state(root()), c.expected, 1e-12) << c.what;
}

// A choice on the options page reaches the objects the drawing reads.
TEST_F(MenuWiringTest, OptionsPageChoicesReachTheCanvasesAndTheDrawing) {
    PaintStateRestorer restorer;
    root().sharedState().rootPageNotifier().setViewMode(ViewMode::options);
    ASSERT_TRUE(shelltest::runUntil([&] { return !root().contentView().isSwitching(); }));
    QWidget* page = root().findChild<QWidget*>(OptionPageKey::page());
    ASSERT_NE(page, nullptr);
    auto* distanceBox = page->findChild<QCheckBox*>(OptionPageKey::displayRange());
    ASSERT_NE(distanceBox, nullptr);
    ASSERT_TRUE(shelltest::runUntil([&] { return distanceBox->isChecked(); }));  // the stored value shown
    const auto click = [page](const QString& key) {
        auto* button = page->findChild<QAbstractButton*>(key);
        ASSERT_NE(button, nullptr) << key.toStdString();
        button->click();
    };
    struct Choice {
        const char* what;
        std::function<void()> choose;
        std::function<double()> state;
        double expected;
    };
    const std::vector<Choice> choices = {
        {"distance shown", [&] { click(OptionPageKey::displayRange()); },
         [&]() -> double { return root().canvasController().displayRange(); }, 0},
        {"distance draw mode", [&] { click(OptionPageKey::drawMode(QStringLiteral("range"), QStringLiteral("line"))); },
         [] { return static_cast<int>(MeasurementPaintState::instance().rangeDrawMode); },
         static_cast<int>(DrawMode::line)},
        {"intensity draw mode",
         [&] { click(OptionPageKey::drawMode(QStringLiteral("intensity"), QStringLiteral("dot"))); },
         [] { return static_cast<int>(MeasurementPaintState::instance().intensityDrawMode); },
         static_cast<int>(DrawMode::dot)},
        {"intensity dot size",
         [&] {
             auto* size = page->findChild<inputs::DropdownBox*>(OptionPageKey::dotSize(QStringLiteral("intensity")));
             ASSERT_NE(size, nullptr);
             size->setCurrentIndex(0);  // large
             emit size->activated(0);
         },
         [] { return MeasurementPaintState::instance().intensityDotSize; }, 30},
        {"error distances at zero", [&] { click(OptionPageKey::errorAsZero()); },
         []() -> double { return MeasurementPaintState::instance().errorAsMaxValue; }, 0},
    };
    for (const auto& c : choices) {
        c.choose();
        shelltest::spinEvents();
        EXPECT_NEAR(c.state(), c.expected, 1e-12) << c.what;
    }
}
