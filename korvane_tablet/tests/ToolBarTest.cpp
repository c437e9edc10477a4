/*
 * Runs the tool bar against a plain state and operations that only record their names, so no
 * sensor is needed. ToolBarFixture builds the bar in a host widget and hands it callbacks that
 * read the fixture's own members. A test changes the state through set(), which notifies the bar,
 * then presses buttons and compares the names collected in ran. Operations named in failing throw
 * after a short wait, which lets a test follow the failure into the error dialog. The fixture
 * switches the process-wide language to English when built, so another language has to be chosen
 * after that.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCoroTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <chrono>
#include <set>
#include <stdexcept>

#include "Button/CustomIconButton.h"
#include "Common/Signal.h"
#include "Page/Logger/LoggerNotifier.h"
#include "Page/Main/ContentView/ToolBar/ToolBarWidget.h"
#include "Page/Main/UnhandledError.h"
#include "i18n/LocaleSettings.h"

using namespace app;

namespace {

struct ToolBarFixture {
    ToolOperationState state;
    qor::Signal<> changed;
    LoggerNotifier logger;
    bool bluetooth = false;
    std::vector<std::string> ran;
    ToolBarWidget* bar = nullptr;
    // Owns bar as its parent. It is declared after state, changed and logger, so it is destroyed
    // before them, and the bar goes while the things it was given still exist.
    QWidget host;

    // Operations named in `failing` fail after their first wait, as a sensor operation does.
    ToolOperation recorder(std::string name) {
        // Makes an operation that logs its name before any wait, so a click has been recorded by
        // the time it returns. The returned lambda is a coroutine that reads its captured name
        // again after the wait, so the stored operation must live until the coroutine ends.
        return [this, name]() -> QCoro::Task<> {
            ran.push_back(name);
            // Looked up on each run, not when the operation is made, so a test can let the same
            // button fail once and succeed later.
            if (failing.count(name) != 0) {
                co_await QCoro::sleepFor(std::chrono::milliseconds(1));
                throw std::runtime_error(name + " failed on its way");
            }
        };
    }
    std::set<std::string> failing;

    ToolBarFixture() {
        LocaleSettings::instance().useLocale(AppLocale::en);
        ToolOperationContext context;
        context.state = [this] { return state; };
        context.listen = [this](std::function<void()> l) { return changed.listen(std::move(l)); };
        // A reference into context, so the targets must be filled before context is moved into the
        // bar.
        auto& t = context.targets;
        t.connectToSensor = recorder("connect");
        t.disconnectSensor = recorder("disconnect");
        t.showSensorInfo = recorder("info");
        t.rebootSensor = recorder("reboot");
        t.readAllSetting = recorder("readAll");
        t.writeAllSetting = recorder("writeAll");
        t.createNew = recorder("createNew");
        t.open = recorder("open");
        t.save = recorder("save");
        t.saveAs = recorder("saveAs");
        t.areaUndo = recorder("undo");
        t.areaRedo = recorder("redo");
        t.areaCopy = recorder("copy");
        t.areaCut = recorder("cut");
        t.areaPaste = recorder("paste");
        t.areaDelete = recorder("delete");
        t.areaReset = recorder("reset");
        t.areaRotate = recorder("areaRotate");
        t.selectAll = recorder("selectAll");
        t.deselect = recorder("deselect");
        // Records "table", the same name as toggleDataTable below, so ran does not tell which of
        // the two was called.
        t.toggleVisibleTable = recorder("table");
        ToolBarExtras extras;
        extras.logger = &logger;
        // Reads the member at the time of the call. A test sets bluetooth first and then calls
        // set(), whose notification makes the bar look again.
        extras.bluetoothLink = [this] { return bluetooth; };
        extras.sensorStateError = [] { return false; };
        extras.startLogging = recorder("startLogging");
        extras.stopLogging = recorder("stopLogging");
        extras.toggleDataTable = recorder("table");
        extras.togglePreviewExpanded = recorder("preview");
        bar = new ToolBarWidget(std::move(context), std::move(extras), &host);
        host.resize(1280, 48);
        bar->resize(1280, 48);
    }

    // The change comes before the notification, because listeners read the state through the
    // callback and would otherwise see the old values.
    void set(std::function<void(ToolOperationState&)> change) {
        change(state);
        changed.notify();
    }

    // The key is the full object name, such as "toolBar.sensor.connect". An unknown key gives a
    // null pointer.
    inputs::CustomIconButton* button(const char* key) const {
        return bar->findChild<inputs::CustomIconButton*>(QString::fromLatin1(key));
    }

    std::set<std::string> enabled() const {
        std::set<std::string> keys;
        for (auto* b : bar->findChildren<inputs::CustomIconButton*>()) {
            // mid(8) drops the "toolBar." prefix, so "toolBar.sensor.info" becomes "sensor.info".
            // isHidden() is asked because isVisible() is false for all children of a host that has
            // not been shown.
            if (b->isEnabled() && !b->isHidden()) keys.insert(b->objectName().mid(8).toStdString());
        }
        return keys;
    }
};

}  // namespace

TEST(ToolBar, EnabledButtonsPerModeAndConnection) {
    const struct {
        // The rows show what takes buttons away: Bluetooth drops measure.record, teaching leaves
        // just the trailing button, and the options page has no trailing button at all.
        const char* name;
        ViewMode mode;
        bool connected;
        bool bluetooth;
        bool teaching;
        std::set<std::string> expected;
    } cases[] = {
        {"offline monitor", ViewMode::monitor, false, false, false, {"sensor.connect", "trailing"}},
        {"online monitor", ViewMode::monitor, true, false, false,
         {"sensor.disconnect", "sensor.info", "measure.record", "trailing"}},
        {"online monitor over Bluetooth", ViewMode::monitor, true, true, false,
         {"sensor.disconnect", "sensor.info", "trailing"}},
        {"online area editor", ViewMode::areaEditor, true, false, false,
         {"sensor.disconnect", "sensor.info", "sensor.readAll", "sensor.writeAll", "file.createNew", "file.open",
          "file.save", "file.saveAs", "edit.selectAll", "edit.areaRotate", "trailing"}},
        {"teaching in the area editor", ViewMode::areaEditor, true, false, true, {"trailing"}},
        {"online options", ViewMode::options, true, false, false, {"sensor.disconnect", "sensor.info"}},
    };
    for (const auto& c : cases) {
        // A new fixture for each row keeps the state of one case out of the next.
        ToolBarFixture f;
        f.bluetooth = c.bluetooth;
        f.set([&](ToolOperationState& s) {
            s.viewMode = c.mode;
            s.connected = c.connected;
            s.teaching = c.teaching;
        });
        const std::set<std::string> got = f.enabled();
        // The edit group follows the edit operations' own rules; only these are fixed here.
        std::set<std::string> compared;
        for (const auto& key : got) {
            // rfind with position 0 tests for a prefix. A key such as "edit.copy" is left out,
            // while "edit.selectAll", "edit.areaRotate" and keys of other groups are kept.
            if (key.rfind("edit.", 0) != 0 || key == "edit.selectAll" || key == "edit.areaRotate") compared.insert(key);
        }
        EXPECT_EQ(compared, c.expected) << c.name;
    }
}

TEST(ToolBar, RecordButtonSwitchesToStopWhileRecording) {
    ToolBarFixture f;
    f.set([](ToolOperationState& s) { s.connected = true; });
    auto* record = f.button("toolBar.measure.record");
    EXPECT_EQ(record->toolTip(), "Save Log");
    record->click();
    // The recorded operation does not touch the logger, so the test moves its state on by hand. A
    // received request is already enough to turn the same button into Stop.
    f.logger.setState(LoggingState::receivedRequest);
    EXPECT_EQ(record->toolTip(), "Stop Log");
    record->click();
    EXPECT_EQ(f.ran, (std::vector<std::string>{"startLogging", "stopLogging"}));
}

TEST(ToolBar, PressingRunsTheMenuOperationAndTrailingButtonFollowsThePage) {
    ToolBarFixture f;
    f.button("toolBar.sensor.connect")->click();
    f.button("toolBar.trailing")->click();
    EXPECT_EQ(f.ran, (std::vector<std::string>{"connect", "table"}));
    EXPECT_EQ(f.button("toolBar.trailing")->toolTip(), QStringLiteral("Data Table（Ctrl+T）"));
    // The trailing button depends on the view mode: the data table in the mode the fixture starts
    // with, the preview in the area editor, hidden on the sensor parameter page.
    f.set([](ToolOperationState& s) { s.viewMode = ViewMode::areaEditor; });
    EXPECT_EQ(f.button("toolBar.trailing")->toolTip(), "Preview");
    f.set([](ToolOperationState& s) { s.viewMode = ViewMode::sensorParameter; });
    EXPECT_TRUE(f.button("toolBar.trailing")->isHidden());
}

// A button whose operation fails: the error dialog over the window shows the failure, and the
// button starts the operation again afterwards.
TEST(ToolBar, AButtonWhoseOperationFailsIsShownInTheErrorDialog) {
    ToolBarFixture f;
    f.host.show();
    // A click on a disabled button does nothing, so the state is set to a connected sensor
    // parameter page before writeAll is pressed.
    f.set([](ToolOperationState& s) {
        s.viewMode = ViewMode::sensorParameter;
        s.connected = true;
    });
    f.failing = {"writeAll"};
    // Searches the top-level widgets anew on each call, so no pointer to a closed dialog is kept;
    // null means that none is showing.
    const auto errorDialog = [] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (w->isVisible() && w->objectName() == UnhandledError::dialogKey()) return qobject_cast<QDialog*>(w);
        }
        return static_cast<QDialog*>(nullptr);
    };
    f.button("toolBar.sensor.writeAll")->click();
    // The operation fails after its wait, when click() has already returned, so the dialog has to
    // be waited for. The time is an upper limit; the wait ends as soon as the dialog is found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return errorDialog() != nullptr; }, 60000));
    QStringList lines;
    for (const QLabel* label : errorDialog()->findChildren<QLabel*>(QStringLiteral("messageLine"))) lines << label->text();
    EXPECT_TRUE(lines.contains(QStringLiteral("writeAll failed on its way"))) << lines.join('|').toStdString();
    errorDialog()->findChild<QAbstractButton*>()->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return !UnhandledError::isShowing(); }, 60000));
    // Lets the second press succeed. The two entries in ran then prove that the button started the
    // operation again after the failure.
    f.failing.clear();
    f.button("toolBar.sensor.writeAll")->click();
    EXPECT_EQ(f.ran, (std::vector<std::string>{"writeAll", "writeAll"}));
}

// Pictures of the bar in every view mode, both languages, at both window widths, for a
// look by eye (written only when KO_GRAB_DIR is set).
TEST(ToolBar, Pictures) {
    const QByteArray dir = qgetenv("KO_GRAB_DIR");
    if (dir.isEmpty()) GTEST_SKIP() << "KO_GRAB_DIR not set";
    for (AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        for (int width : {1280, 1920}) {
            for (ViewMode mode : kAllViewModes) {
                ToolBarFixture f;
                // Must follow the fixture, whose constructor sets English.
                LocaleSettings::instance().useLocale(locale);
                f.host.resize(width, 48);
                f.bar->resize(width, 48);
                f.set([&](ToolOperationState& s) {
                    s.viewMode = mode;
                    s.connected = true;
                });
                f.host.show();
                // Handles pending layout and paint events before the picture is taken.
                QApplication::processEvents();
                // The name holds language, width and the mode's number, so no picture overwrites
                // another: the first width in English gives names starting with
                // "toolbar_en_1280_".
                f.host.grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/toolbar_%1_%2_%3.png")
                                                                      .arg(locale == AppLocale::en ? "en" : "ja")
                                                                      .arg(width)
                                                                      .arg(static_cast<int>(mode)));
            }
        }
    }
    // The loop ends in Japanese, so English is restored for the tests that follow.
    LocaleSettings::instance().useLocale(AppLocale::en);
}

// Tab brings the keyboard to the first enabled button: the buttons stay where they are.
TEST(ToolBar, TabReachesTheButtonsWithoutMovingThem) {
    ToolBarFixture f;
    f.set([](ToolOperationState& s) { s.viewMode = ViewMode::areaEditor; });
    // Gives the Tab key a known starting point: the field holds the focus and the tab order leads
    // from it to the bar.
    auto* field = new QLineEdit(&f.host);
    field->setGeometry(0, 0, 10, 10);
    QWidget::setTabOrder(field, f.bar);
    f.bar->move(0, 20);
    f.host.resize(1280, 80);
    f.host.show();
    QApplication::setActiveWindow(&f.host);
    field->setFocus();
    QApplication::processEvents();
    std::vector<QPoint> before;
    const auto buttons = f.bar->findChildren<inputs::CustomIconButton*>();
    // Positions are taken relative to the host, so a shift of a container between the bar and its
    // buttons counts as movement too.
    for (auto* b : buttons) before.push_back(b->mapTo(&f.host, QPoint()));
    QTest::keyClick(field, Qt::Key_Tab);
    QApplication::processEvents();
    auto* focused = qobject_cast<inputs::CustomIconButton*>(QApplication::focusWidget());
    // The cast gives null when the focus went to another kind of widget or nowhere, and the next
    // check needs a real button.
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(f.bar->isAncestorOf(focused));
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(buttons[i]->mapTo(&f.host, QPoint()), before[static_cast<std::size_t>(i)]) << buttons[i]->objectName().toStdString();
    }
}
