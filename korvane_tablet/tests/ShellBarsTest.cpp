// The bars inside the running shell: the tool bar above every page, the plot tool row
// under the monitor's canvases, the side menu switching pages, the status bar following
// the shared state, and a scan log chosen at start replayed on the monitor's canvases.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include <QCoroTask>
#include <QApplication>
#include <QAbstractButton>
#include <QDialog>
#include <QFile>
#include <QMainWindow>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "Button/CustomIconButton.h"
#include "Messenger.h"
#include "Page/Keys/LogPlayerKey.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Main/AppInfo.h"
#include "Page/Main/AppWidget.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/ContentView.h"
#include "Page/Main/ContentView/EditorMode/AreaEditorKeys.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/MultiMeasurementCanvasController.h"
#include "Page/Main/ContentView/MonitorMode/MonitorModePage.h"
#include "Page/Main/ContentView/ToolBar/PlotToolRow.h"
#include "Page/Main/RootPage.h"
#include "Page/Main/StatusLabel/StatusLabel.h"
#include "Painter/Compound/BackgroundPaintController.h"
#include "Painter/Compound/CanvasViewPort.h"
#include "Painter/Compound/MeasurementCanvas.h"
#include "i18n/LocaleSettings.h"
#include "support/ScanLogText.h"
#include "support/ShellTestSupport.h"
#include "support/TempFolderHost.h"

using namespace app;

namespace {

// The order matters. The first five keys are the buttons that are enabled together, which the
// index loop below relies on, and the buttons are pressed in this order, which fixes the expected
// list of calls.
const char* const kPlotKeys[] = {"plotTool.zoomOut", "plotTool.zoomIn", "plotTool.zoomReset",
                                 "plotTool.flip",    "plotTool.rotate", "plotTool.pause"};

// Accepts a null parent and returns null when the button is not there, so a failed lookup ends in
// a failed check and not in a crash.
inputs::CustomIconButton* buttonIn(const QWidget* parent, const QString& key) {
    return parent ? parent->findChild<inputs::CustomIconButton*>(key) : nullptr;
}

// Looks at whether the button has a press handler, not at QWidget::isEnabled(). A missing button
// counts as disabled.
bool enabled(const inputs::CustomIconButton* button) {
    return button && static_cast<bool>(button->options().onPressed);
}

}  // namespace

// --- the plot tool row on its own ---------------------------------------------------------

TEST(PlotToolRow, EnableStateTooltipsAndActionsFollowModeConnectionPauseAndMirror) {
    LocaleSettings::instance().useLocale(AppLocale::en);
    // The zoom group depends on the page alone and stays usable without a connection; pause needs
    // both a canvas page and a connection. The tooltips follow their flags even on a disabled
    // button, as the last row's "Resume" shows. The flip tooltip names the view a press leads to,
    // so a flipped canvas offers "Top View".
    const struct {
        ViewMode mode;
        bool connected;
        bool paused;
        bool flipped;
        bool zooms;        // zoom, flip and rotation enabled
        bool pauseButton;  // pause / resume enabled
        const char* pauseTip;
        const char* flipTip;
    } cases[] = {
        {ViewMode::monitor, false, false, false, true, false, "Pause", "Bottom View"},
        {ViewMode::monitor, true, false, false, true, true, "Pause", "Bottom View"},
        {ViewMode::monitor, true, true, true, true, true, "Resume", "Top View"},
        {ViewMode::areaEditor, true, false, false, true, true, "Pause", "Bottom View"},
        {ViewMode::refAreaEditor, true, false, true, true, true, "Pause", "Top View"},
        {ViewMode::ioSimulation, true, false, false, true, true, "Pause", "Bottom View"},
        {ViewMode::regionParameter, true, false, false, false, false, "Pause", "Bottom View"},
        {ViewMode::sensorParameter, true, false, false, false, false, "Pause", "Bottom View"},
        {ViewMode::options, true, true, false, false, false, "Resume", "Bottom View"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        std::vector<std::string> calls;
        PlotToolEnvironment env;
        env.viewMode = [&c] { return c.mode; };
        env.connected = [&c] { return c.connected; };
        env.isPausing = [&c] { return c.paused; };
        env.isFlip = [&c] { return c.flipped; };
        // Records the direction by its number, which is why the expected list holds "zoom1" for
        // zoom out, "zoom0" for zoom in and "zoom2" for reset.
        env.zoom = [&calls](ZoomDirection d) { calls.push_back("zoom" + std::to_string(static_cast<int>(d))); };
        // Builds an operation that only records its name, so one list shows which of the four
        // operations ran and in what order.
        const auto op = [&calls](const char* name) -> ToolOperation {
            return [&calls, name]() -> QCoro::Task<> {
                calls.emplace_back(name);
                co_return;
            };
        };
        env.flip = op("flip");
        env.rotate = op("rotate");
        env.pause = op("pause");
        env.resume = op("resume");
        PlotToolRow row(env);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(enabled(buttonIn(&row, kPlotKeys[i])), c.zooms) << kPlotKeys[i];
        }
        EXPECT_EQ(enabled(buttonIn(&row, "plotTool.pause")), c.pauseButton);
        EXPECT_EQ(buttonIn(&row, "plotTool.pause")->options().tooltip, QString::fromUtf8(c.pauseTip));
        EXPECT_EQ(buttonIn(&row, "plotTool.flip")->options().tooltip, QString::fromUtf8(c.flipTip));
        // Presses just the enabled buttons, as a disabled one has no handler to call.
        for (const char* key : kPlotKeys) {
            if (auto* button = buttonIn(&row, key); enabled(button)) button->options().onPressed();
        }
        // Gives operations that a press leaves to the event loop a chance to run before the calls
        // are compared.
        QCoreApplication::processEvents();
        // Builds the list from the two flags. The connected, paused and flipped monitor gives
        // zoom1, zoom0, zoom2, flip, rotate, resume; the region parameter page gives an empty
        // list, so a stray call fails the comparison too.
        std::vector<std::string> expected;
        if (c.zooms) expected = {"zoom1", "zoom0", "zoom2", "flip", "rotate"};
        if (c.pauseButton) expected.emplace_back(c.paused ? "resume" : "pause");
        EXPECT_EQ(calls, expected);
    }
}

TEST(PlotToolRow, RebuildsWhenAWatchedValueChanges) {
    LocaleSettings::instance().useLocale(AppLocale::en);
    qor::Signal<> changed;
    bool connected = false;
    PlotToolEnvironment env;
    env.viewMode = [] { return ViewMode::monitor; };
    env.connected = [&connected] { return connected; };
    // A trigger takes the row's listener and returns the subscription. This is how the row learns
    // of changes, since the getters above are plain functions that announce nothing.
    env.triggers = {[&changed](std::function<void()> l) { return changed.listen(std::move(l)); }};
    env.pause = []() -> QCoro::Task<> { co_return; };
    PlotToolRow row(env);
    EXPECT_FALSE(enabled(buttonIn(&row, "plotTool.pause")));
    connected = true;
    changed.notify();
    // The button is looked up again after the notification, because a rebuild may have replaced
    // the one found before.
    EXPECT_TRUE(enabled(buttonIn(&row, "plotTool.pause")));
}

// --- the bars in the shell ---------------------------------------------------------------

namespace {

// Runs the whole shell in a real window, with preferences in a temporary folder and file dialogs
// answered by `host`. A test has to call start() or one of the startWithLog functions first:
// `frame` is null until then, and root(), page() and the label lookups go through it.
class ShellBarsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The product name is shared by the whole process while SetUp runs for each test, so it is
        // set only when it is still missing.
        if (!AppInfo::isProductNameSet()) AppInfo::setProductName(QStringLiteral("Korvane Ostrel"));
        LocaleSettings::instance().useLocale(AppLocale::en);
    }

    // Builds and shows the shell, then waits for its first page. `initialOperation` decides
    // whether the task that opens the operation dialog runs. A failed assertion here returns from
    // this function only, so callers that must not go on wrap the call in ASSERT_NO_FATAL_FAILURE.
    void start(bool initialOperation) {
        AppWidget::Setup setup;
        setup.preferenceFile = dir.filePath(QStringLiteral("preferences.kop"));
        setup.rootPage.runFirstFrameTask = initialOperation;
        frame = new AppWidget(&messenger, std::move(setup));
        // The window takes ownership of the frame; `frame` remains as a plain pointer to it.
        window.setCentralWidget(frame);
        window.resize(1280, 720);
        window.show();
        ASSERT_TRUE(shelltest::runUntil([this] { return !root().contentView().isSwitching(); }));
    }

    void TearDown() override {
        // takeCentralWidget() hands ownership back, so the shell is deleted here, before the
        // messenger and host it uses. For a test that has already removed its shell it returns
        // null, which delete accepts.
        delete window.takeCentralWidget();
        shelltest::spinEvents();
        // The locale is process-wide and some tests switch it to Japanese, so English is restored
        // for the next test.
        LocaleSettings::instance().useLocale(AppLocale::en);
    }

    RootPage& root() { return frame->rootPage(); }
    QWidget* page() { return root().contentView().currentPage(); }

    // Requests a page and waits until it is on display, returning false if that does not happen in
    // time. The mode is requested on one notifier and confirmed on another. Both conditions are
    // needed: right after the request, the view may not have started switching yet.
    bool showMode(ViewMode mode) {
        root().sharedState().rootPageNotifier().setViewMode(mode);
        return shelltest::runUntil([&] {
            return !root().contentView().isSwitching() &&
                   root().sharedState().contentViewNotifier().currentViewMode() == mode;
        });
    }

    // Starts with the operation dialog's "play log" answered with a log of these scans.
    void startWithLog(const std::vector<ScanLogScan>& scans) { startWithLogText(ScanLogText::file(scans)); }
    // Writes the text to a file and goes through the start dialog as a user would: play log, OK,
    // then the file chosen in the file dialog. On return the log is loaded, the player is idle and
    // no dialog is open.
    void startWithLogText(const QString& text) {
        const QString path = host.path(QStringLiteral("run.qlx"));
        {
            // The block ends the file's life, which closes and flushes it before the shell opens
            // the same path.
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text.toUtf8());
        }
        // The answer has to be in place before the shell starts, as accepting the operation dialog
        // leads to the request for a file.
        host.dialogAnswer = path;
        ASSERT_NO_FATAL_FAILURE(start(true));
        QDialog* dialog = nullptr;
        ASSERT_TRUE(shelltest::runUntil([&] {
            // Polls with a short wait and checks the name, so that another dialog is not mistaken
            // for the operation dialog.
            dialog = shelltest::waitForDialog(50);
            return dialog && dialog->objectName() == QStringLiteral("operationSelectDialog");
        }));
        const auto& keys = WidgetTestKeys::initialOperation();
        // The choice is made before OK, since OK acts on the radio button that is checked at that
        // moment.
        dialog->findChild<QRadioButton*>(keys.playLog().value())->click();
        dialog->findChild<QPushButton*>(keys.ok().value())->click();
        LogPlayerNotifier& player = root().recordingState().player();
        ASSERT_TRUE(shelltest::runUntil([&] { return player.isLoaded() && player.canSelectFile(); }, 15000));
        ASSERT_TRUE(shelltest::waitForNoDialog());
    }

    StatusLabel* label(const QString& key) { return root().findChild<StatusLabel*>(key); }
    // Finds a label by the beginning of its text, for labels whose text changes. It tests
    // isHidden(), so only a label that is itself hidden is skipped. Null means no such label is
    // showing, and some tests expect exactly that.
    StatusLabel* labelWithText(const QString& start) {
        for (auto* l : root().findChildren<StatusLabel*>()) {
            if (!l->isHidden() && l->text().startsWith(start)) return l;
        }
        return nullptr;
    }

    // The members are destroyed in reverse order: the window first, then the host, the messenger
    // and finally the folder, so nothing outlives what it refers to.
    QTemporaryDir dir;
    engine::Messenger messenger;
    TempFolderHost host{messenger};
    QMainWindow window;
    AppWidget* frame = nullptr;
};

}  // namespace

TEST_F(ShellBarsTest, EveryPageHasTheToolBarAndTheMonitorThePlotRowUnderItsCanvas) {
    start(false);
    // The connection is only flagged (no sensor answers), so pages switch while it is down.
    qor::ConnectingNotifier& connecting = root().sensorState().connectingNotifier();
    for (ViewMode mode : {ViewMode::monitor, ViewMode::areaEditor, ViewMode::refAreaEditor,
                          ViewMode::regionParameter, ViewMode::sensorParameter, ViewMode::ioSimulation,
                          ViewMode::options}) {
        SCOPED_TRACE(static_cast<int>(mode));
        ASSERT_TRUE(showMode(mode));
        auto* toolBar = root().findChild<QWidget*>(QStringLiteral("toolBar"));
        ASSERT_NE(toolBar, nullptr);
        EXPECT_TRUE(toolBar->isVisible());
        // Directly above the page, as wide as it.
        const QPoint pageTop = page()->mapTo(&root(), QPoint(0, 0));
        // The point at the tool bar's lower left corner, in root coordinates, must be the page's
        // upper left corner: no gap and no overlap.
        EXPECT_EQ(toolBar->mapTo(&root(), QPoint(0, toolBar->height())), pageTop);
        EXPECT_EQ(toolBar->width(), page()->width());
        // The trailing button follows the page on display.
        const bool trailing = mode == ViewMode::monitor || mode == ViewMode::areaEditor ||
                              mode == ViewMode::refAreaEditor || mode == ViewMode::regionParameter;
        EXPECT_EQ(buttonIn(toolBar, "toolBar.trailing")->options().isVisible, trailing);
        // The record button follows the page: the monitor with a sensor on a TCP link.
        EXPECT_FALSE(enabled(buttonIn(toolBar, "toolBar.measure.record")));
        // Raises the flag for this page only and lowers it again, so that the next page is also
        // checked first without a connection.
        connecting.setValue(true);
        EXPECT_EQ(enabled(buttonIn(toolBar, "toolBar.measure.record")), mode == ViewMode::monitor);
        connecting.setValue(false);
    }
    // The loop ends on the options page, which has no plot row, so the monitor is brought back for
    // the remaining checks.
    ASSERT_TRUE(showMode(ViewMode::monitor));
    connecting.setValue(true);
    auto* monitor = qobject_cast<MonitorModePage*>(page());
    ASSERT_NE(monitor, nullptr);
    auto* row = monitor->findChild<PlotToolRow*>();
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->isVisible());
    EXPECT_TRUE(enabled(buttonIn(row, "plotTool.pause")));

    // Pausing from the row pauses acquisition and turns the button to resume.
    buttonIn(row, "plotTool.pause")->options().onPressed();
    // The pause operation may finish after the press returns, so the test waits for the shared
    // state before it looks at the button and the status text.
    ASSERT_TRUE(shelltest::runUntil([&] { return root().sharedState().rootPageNotifier().isPausing(); }));
    EXPECT_EQ(buttonIn(row, "plotTool.pause")->options().tooltip, QStringLiteral("Resume"));
    EXPECT_NE(labelWithText(QStringLiteral("Acquisition is pausing")), nullptr);

    connecting.setValue(false);
    // Losing the connection disables the button even though acquisition is still marked as paused,
    // as there is no sensor left to resume.
    EXPECT_FALSE(enabled(buttonIn(row, "plotTool.pause")));
    EXPECT_FALSE(enabled(buttonIn(root().findChild<QWidget*>(QStringLiteral("toolBar")), "toolBar.measure.record")));
}

// While teaching corners are placed, the teaching strip lies over the canvas's lower edge,
// directly above the plot tool row, whose zoom, fit and flip buttons stay uncovered; at both
// window sizes.
TEST_F(ShellBarsTest, TheTeachingStripEndsAboveThePlotToolRow) {
    for (const auto& [locale, name] : {std::pair{AppLocale::en, "en"}, std::pair{AppLocale::ja, "ja"}}) {
        SCOPED_TRACE(name);
        // The language is set before the shell is built, and each language gets a shell of its
        // own.
        LocaleSettings::instance().useLocale(locale);
        ASSERT_NO_FATAL_FAILURE(start(false));
        ASSERT_TRUE(showMode(ViewMode::areaEditor));
        // Teaching is switched on through the editor's state, which shows the strip without
        // corners having to be tapped on the canvas.
        root().editState().editorPage().setIsInTeachingSetting(true);
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            SCOPED_TRACE(size.width());
            window.resize(size);
            shelltest::spinEvents();
            auto* strip = page()->findChild<QWidget*>(AreaEditorKeys::teachingStrip());
            auto* row = page()->findChild<PlotToolRow*>();
            ASSERT_TRUE(strip && row);
            ASSERT_TRUE(strip->isVisible());
            // Both rectangles are mapped to the root page, as the strip and the row may have
            // different parents and their own positions would not be comparable.
            const QRect stripRect(strip->mapTo(&root(), QPoint(0, 0)), strip->size());
            const QRect rowRect(row->mapTo(&root(), QPoint(0, 0)), row->size());
            EXPECT_FALSE(stripRect.intersects(rowRect));
            // QRect::bottom() is the last row inside the rectangle, hence the 1: a strip at top
            // 600 with height 40 has bottom 639, and the plot row must start at 640.
            EXPECT_EQ(stripRect.bottom() + 1, rowRect.top());
            EXPECT_EQ(stripRect.left(), rowRect.left());
            EXPECT_EQ(stripRect.width(), rowRect.width());
            shelltest::grabIfAsked(&window, QStringLiteral("teaching_strip_%1_%2").arg(QString::fromLatin1(name)).arg(size.width()));
        }
        root().editState().editorPage().setIsInTeachingSetting(false);
        // Removes this language's shell so that start() can put in a new one. `frame` is cleared
        // because it would otherwise point to a deleted widget.
        delete window.takeCentralWidget();
        frame = nullptr;
        shelltest::spinEvents();
    }
}

TEST_F(ShellBarsTest, SideMenuButtonsSwitchThePages) {
    start(false);
    const auto& keys = WidgetTestKeys::sideMenu();
    // A real mouse click on the side menu, so the way from the button to the page switch is
    // covered, which showMode() bypasses.
    QTest::mouseClick(root().findChild<inputs::CustomIconButton*>(keys.options().value()), Qt::LeftButton);
    ASSERT_TRUE(shelltest::runUntil([&] {
        return !root().contentView().isSwitching() &&
               root().sharedState().contentViewNotifier().currentViewMode() == ViewMode::options;
    }));
    // The space at the end is part of the title and takes part in the comparison.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Korvane Ostrel - Option Mode "));
    QTest::mouseClick(root().findChild<inputs::CustomIconButton*>(keys.monitor().value()), Qt::LeftButton);
    ASSERT_TRUE(shelltest::runUntil([&] {
        return !root().contentView().isSwitching() &&
               root().sharedState().contentViewNotifier().currentViewMode() == ViewMode::monitor;
    }));
    EXPECT_NE(qobject_cast<MonitorModePage*>(page()), nullptr);
}

TEST_F(ShellBarsTest, StatusBarFollowsRecordingMirrorAndConnection) {
    start(false);
    const auto& keys = WidgetTestKeys::statusLabel();
    EXPECT_NE(label(keys.offline().value()), nullptr);
    EXPECT_EQ(label(keys.model().value())->text(), QStringLiteral("Model : Not set"));
    // The recording label may be missing or merely hidden when nothing is recorded, and the test
    // accepts both.
    EXPECT_TRUE(label(keys.rec().value()) == nullptr || label(keys.rec().value())->isHidden());
    EXPECT_NE(labelWithText(QStringLiteral("View : Top View")), nullptr);

    // The label has to appear as soon as recording is requested, before any scan has been stored.
    root().recordingState().notifier().setState(LoggingState::receivedRequest);
    ASSERT_NE(label(keys.rec().value()), nullptr);
    EXPECT_FALSE(label(keys.rec().value())->isHidden());
    root().recordingState().notifier().setState(LoggingState::stopped);
    EXPECT_TRUE(label(keys.rec().value()) == nullptr || label(keys.rec().value())->isHidden());

    root().canvasController().flip();
    EXPECT_NE(labelWithText(QStringLiteral("View : Bottom View")), nullptr);

    root().sensorState().connectingNotifier().setValue(true);
    EXPECT_NE(label(keys.online().value()), nullptr);
    root().sensorState().connectingNotifier().setValue(false);
    ASSERT_TRUE(showMode(ViewMode::options));
    // The view label belongs to pages with a canvas, so on the options page no label starting with
    // "View : " may be showing.
    EXPECT_EQ(labelWithText(QStringLiteral("View : ")), nullptr);
}

TEST_F(ShellBarsTest, AScanLogChosenAtStartIsReplayedOnTheMonitorCanvases) {
    std::vector<ScanLogScan> scans;
    // The detection value is i / 4 in whole numbers: 0 for scans 0 to 3, 1 for 4 to 7, 2 for 8 to
    // 11. The first change of output is therefore at index 4.
    for (int i = 0; i < 12; ++i) scans.push_back({.timestamp = 1000 + 25 * i, .detection = i / 4});
    ASSERT_NO_FATAL_FAILURE(startWithLog(scans));
    LogPlayerNotifier& player = root().recordingState().player();
    EXPECT_EQ(player.data().length(), 12);
    ASSERT_NE(root().sharedState().rootPageNotifier().sensorModel(), nullptr);
    EXPECT_EQ(root().editState().selectedModel()->information().modelName(), "KRX-62TBN");

    auto* monitor = qobject_cast<MonitorModePage*>(page());
    ASSERT_NE(monitor, nullptr);
    EXPECT_TRUE(monitor->showsLogPlayer());
    auto* panel = monitor->findChild<QWidget*>(LogPlayerKey::panel());
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    // The plot tool row sits right under the canvas, with no empty strip between.
    auto* canvasWidget = monitor->findChild<canvas::MeasurementCanvas*>();
    auto* row = monitor->findChild<PlotToolRow*>();
    ASSERT_TRUE(canvasWidget && row);
    // The row's top must equal the y of the canvas's lower edge, both in root coordinates.
    EXPECT_EQ(row->mapTo(&root(), QPoint(0, 0)).y(), canvasWidget->mapTo(&root(), QPoint(0, canvasWidget->height())).y());

    // A playback step publishes the record as the latest scan, which the canvases draw
    // the way they draw a live one.
    const auto records = ScanLogText::records(scans);
    int published = 0;
    // Listening begins after the log is loaded, so scans published while loading are not counted.
    auto subscription = root().sensorState().measurementDataNotifier().listen([&] { ++published; });
    QWidget* next = panel->findChild<QWidget*>(LogPlayerKey::toOutputChange());
    ASSERT_NE(next, nullptr);
    QTest::mouseClick(next, Qt::LeftButton);
    // The button skips to the next scan whose output differs, which is index 4, not index 1.
    ASSERT_TRUE(shelltest::runUntil([&] { return player.currentIndex() == 4; }));
    // At least one publication is required and more are allowed, as the number of notifications
    // per step is not what is being tested.
    EXPECT_GE(published, 1);
    const auto& latest = root().sensorState().measurementDataNotifier();
    const auto& recorded = records[4].measurementData.range;
    // Both ranges are copied into vectors of int, so that they compare by value whatever container
    // or element type each side uses.
    EXPECT_EQ(std::vector<int>(latest.range().begin(), latest.range().end()),
              std::vector<int>(recorded.begin(), recorded.end()));
    EXPECT_GE(root().canvasController().canvasCount(), 1);
    shelltest::grabIfAsked(&window, QStringLiteral("log_player_monitor"));
}

// A log recorded from a sensor of a wider field of view than the model's own replays in
// the wedge its header's steps span: a point well to the sensor's right lies inside it.
TEST_F(ShellBarsTest, AReplayedLogShowsTheFieldOfViewOfItsSteps) {
    std::vector<ScanLogScan> scans;
    for (int i = 0; i < 3; ++i) scans.push_back({.timestamp = 1000 + 25 * i});
    QString text = ScanLogText::file(scans);
    // Widens the log by editing its header. 800 steps cover the model's 100 degrees, so 2160 steps
    // cover 2160 / 800 * 100 = 270 degrees. The front step moves from 400 to 1080 and so stays in
    // the middle.
    for (const auto& [from, to] : {std::pair{"[endStep]\r\n800\r\n", "[endStep]\r\n2160\r\n"},
                                   std::pair{"[frontStep]\r\n400\r\n", "[frontStep]\r\n1080\r\n"}}) {
        // QString::replace() does nothing when the text is not found, so a changed header format
        // would otherwise leave the log narrow without a hint.
        ASSERT_TRUE(text.contains(QString::fromLatin1(from))) << from;
        text.replace(QString::fromLatin1(from), QString::fromLatin1(to));
    }
    ASSERT_NO_FATAL_FAILURE(startWithLogText(text));
    EXPECT_EQ(root().sensorState().sensorInformationNotifier().value()->fieldOfView(), 270);

    auto* monitor = qobject_cast<MonitorModePage*>(page());
    ASSERT_NE(monitor, nullptr);
    auto* canvasWidget = monitor->findChild<canvas::MeasurementCanvas*>();
    ASSERT_NE(canvasWidget, nullptr);
    // The canvas carries out repaint requests on its next tick: wait for the log's to be done.
    ASSERT_TRUE(shelltest::runUntil([&] { return canvasWidget->controller()->pendingCount() == 0; }, 5000));
    QWidget* viewPort = canvasWidget->viewPort();
    QImage image(viewPort->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is cleared before the view is drawn into it.
    image.fill(Qt::transparent);
    {
        // The painter goes out of scope, and so finishes, before the pixels are read.
        QPainter painter(&image);
        viewPort->render(&painter);
    }
    // The colour most pixels of a small patch have, so a grid line through it does not count.
    const auto patch = [&image](QPointF centre) {
        // Counts the colours of a 7 by 7 patch, 49 pixels, and returns the most frequent one.
        std::map<QRgb, int> counts;
        for (int dx = -3; dx <= 3; ++dx) {
            for (int dy = -3; dy <= 3; ++dy) ++counts[image.pixel(centre.toPoint() + QPoint(dx, dy))];
        }
        return std::max_element(counts.begin(), counts.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; })
            ->first;
    };
    const auto& state = *canvasWidget->controller()->canvasState();
    const QPointF c = state.center();
    // The distance from the centre to the nearer of the left and top edges. Points at 60 % of it
    // stay inside the image in any direction.
    const double r = std::min(c.x(), c.y());
    // A point at 60 % of the reach, `degrees` clockwise from the front, on the screen.
    const auto at = [&](double degrees) {
        // Screen y grows downwards, so the cosine is negated: 0 degrees is straight up, 90 is to
        // the right, and negative angles are to the left.
        const double a = degrees * std::numbers::pi / 180;
        // The point is worked out in canvas coordinates and then mapped through the view's
        // transformation, because the image was taken from the view port on screen.
        return state.viewPortTransformation().value().map(c + QPointF(0.6 * r * std::sin(a), -0.6 * r * std::cos(a)));
    };
    // 80 degrees right of the front and 125 degrees to the left: outside the model's
    // 100-degree wedge, inside the log's 270 degrees; nearly behind stays outside.
    const QRgb inside = canvas::BackgroundPaintController::kFieldOfViewColor;
    // A wedge of 270 degrees reaches 135 to each side of the front, one of 100 degrees only 50. So
    // 80 and -125 are covered by the log's wedge alone, and 172 by neither.
    EXPECT_EQ(patch(at(80)), inside);
    EXPECT_EQ(patch(at(-125)), inside);
    EXPECT_NE(patch(at(172)), inside);
    for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
        window.resize(size);
        shelltest::spinEvents();
        shelltest::grabIfAsked(&window, QStringLiteral("log_player_wide_field_of_view_%1").arg(size.width()));
    }
}

// Connecting while a scan log plays pauses it and asks first: "no" lets it play on and
// connects nothing; "yes" leaves it paused, clears the replayed scan and goes on to the
// connection dialog.
TEST_F(ShellBarsTest, ConnectingWhileALogPlaysAsksWhetherToEndTheReplay) {
    std::vector<ScanLogScan> scans;
    // Sixty scans with stamps 1000 apart, against 25 in the other tests, so the replay is still
    // running when the question appears.
    for (int i = 0; i < 60; ++i) scans.push_back({.timestamp = 1000 + 1000 * i, .detection = i % 2});
    ASSERT_NO_FATAL_FAILURE(startWithLog(scans));
    LogPlayerNotifier& player = root().recordingState().player();
    const auto& actionKeys = WidgetTestKeys::actionBar();
    // Presses the connect button and returns the dialog that opens. It returns null if the button
    // is missing or disabled, or if no dialog shows, so the caller needs only one check.
    const auto askConnect = [&]() -> QDialog* {
        auto* connect = root().findChild<QAbstractButton*>(QStringLiteral("toolBar.sensor.connect"));
        if (!connect || !connect->isEnabled()) return nullptr;
        connect->click();
        QDialog* dialog = shelltest::waitForDialog();
        return dialog && dialog->isVisible() ? dialog : nullptr;
    };

    // "No" comes first because it keeps the replay, which the second round needs; "yes" clears the
    // replayed scan.
    for (const bool consent : {false, true}) {
        SCOPED_TRACE(consent ? "yes" : "no");
        auto* play = root().findChild<QWidget*>(LogPlayerKey::play());
        ASSERT_NE(play, nullptr);
        ASSERT_TRUE(shelltest::runUntil([&] { return play->isVisible() && play->isEnabled(); }));
        QTest::mouseClick(play, Qt::LeftButton);
        ASSERT_TRUE(shelltest::runUntil([&] { return player.state() == LogPlayerState::playing; }))
            << play->isVisible() << play->isEnabled() << static_cast<int>(player.state());
        QDialog* question = askConnect();
        ASSERT_NE(question, nullptr);
        EXPECT_EQ(shelltest::messageLines(question),
                  QStringLiteral("While replaying log, you can't connect to sensor.|Do you want to stop replaying log?"));
        // The replay is already paused while the question is open, before any answer is given.
        EXPECT_EQ(player.state(), LogPlayerState::ready);
        const QString answer = consent ? actionKeys.yesFinishLogPlay().value() : actionKeys.noFinishLogPlay().value();
        auto* button = question->findChild<QAbstractButton*>(answer);
        ASSERT_NE(button, nullptr) << answer.toStdString();
        button->click();
        if (!consent) {
            ASSERT_TRUE(shelltest::waitForNoDialog());
            // Refusing resumes playback without another press of play.
            EXPECT_TRUE(shelltest::runUntil([&] { return player.state() == LogPlayerState::playing; }));
            // Pauses by hand, so that the "yes" round starts from the same idle player and can
            // press play again.
            QTest::mouseClick(root().findChild<QWidget*>(LogPlayerKey::pause()), Qt::LeftButton);
            ASSERT_TRUE(shelltest::runUntil([&] { return player.state() == LogPlayerState::ready; }));
            continue;
        }
        QDialog* connection = nullptr;
        ASSERT_TRUE(shelltest::runUntil([&] {
            connection = shelltest::waitForDialog(50);
            return connection && connection->objectName() == QStringLiteral("connectionDialog");
        }));
        EXPECT_EQ(player.state(), LogPlayerState::ready);
        // The replayed scan is gone before the connection dialog is answered, so it cannot be
        // taken for a live one.
        EXPECT_TRUE(root().sensorState().measurementDataNotifier().range().empty());
        // Closes the dialog without connecting; the test needs only to see that it opened.
        connection->reject();
        ASSERT_TRUE(shelltest::waitForNoDialog());
    }
}

// The region parameter page has the preview list beside its tables; a tap on an area's
// entry makes that area current and selects its previews.
TEST_F(ShellBarsTest, RegionParametersShowThePreviewListWhoseEntryTapSelectsTheArea) {
    // Loading a log also selects a sensor model, which gives the page areas to list.
    ASSERT_NO_FATAL_FAILURE(startWithLog({{.timestamp = 1000}, {.timestamp = 1025}}));
    ASSERT_TRUE(showMode(ViewMode::regionParameter));
    QWidget* entry = nullptr;
    ASSERT_TRUE(shelltest::runUntil([&] {
        entry = page()->findChild<QWidget*>(AreaEditorKeys::previewEntry(1));
        return entry && entry->isVisible();
    }));
    QTest::mouseClick(entry, Qt::LeftButton);
    shelltest::spinEvents();
    EXPECT_EQ(root().editState().editorPage().currentAreaId(), 1);
    AreaPreviewNotifier& previews = root().editState().previews();
    // The previews are numbered area by area, so area 1 starts at the number of layers per area:
    // index 1 with one layer, index 2 with two. Index 0 belongs to the entry before it and must
    // stay unselected. A layer count of 0 is treated as 1.
    const int layers = static_cast<int>(std::max<std::int64_t>(1, previews.numLayers()));
    EXPECT_TRUE(previews.isSelected(layers));
    EXPECT_FALSE(previews.isSelected(0));
}

// Every mode's page inside the shell at both window sizes and in both languages, with a
// scan log loaded so that a model is chosen: no page shows a sideways scroll bar of its
// own, and the bars keep inside the window. Pictures go to $KO_GRAB_DIR when it is set.
TEST_F(ShellBarsTest, EveryModeFitsTheWindowInBothLanguagesAndSizes) {
    std::vector<ScanLogScan> scans;
    for (int i = 0; i < 8; ++i) scans.push_back({.timestamp = 1000 + 25 * i, .detection = i / 2});
    const QString path = host.path(QStringLiteral("pictures.qlx"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(ScanLogText::file(scans).toUtf8());
    }
    const struct {
        AppLocale locale;
        const char* name;
    } locales[] = {{AppLocale::en, "en"}, {AppLocale::ja, "ja"}};
    for (const auto& locale : locales) {
        SCOPED_TRACE(locale.name);
        LocaleSettings::instance().useLocale(locale.locale);
        // Set again for each language, before the log is requested from the new shell.
        host.dialogAnswer = path;
        start(false);
        LogPlayerNotifier& player = root().recordingState().player();
        // The log is loaded directly through the extractor, since this shell was started without
        // the operation dialog.
        QCoro::waitFor(root().recordingState().logExtractor().loadAndApply(player));
        ASSERT_TRUE(player.isLoaded());
        for (const QSize size : {QSize(1280, 720), QSize(1920, 1080)}) {
            window.resize(size);
            for (ViewMode mode : {ViewMode::monitor, ViewMode::areaEditor, ViewMode::refAreaEditor,
                                  ViewMode::regionParameter, ViewMode::sensorParameter, ViewMode::ioSimulation,
                                  ViewMode::options}) {
                SCOPED_TRACE(static_cast<int>(mode));
                ASSERT_TRUE(showMode(mode));
                shelltest::spinEvents();
                for (auto* area : page()->findChildren<QScrollArea*>()) {
                    // An area whose policy is always on shows its bar whether or not the content
                    // fits, so it says nothing about the page's width and is left out.
                    if (!area->isVisible() || area->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn) continue;
                    EXPECT_FALSE(area->horizontalScrollBar()->isVisible())
                        << area->objectName().toStdString() << " " << size.width();
                }
                for (const char* name : {"toolBar", "plotTool"}) {
                    auto* bar = root().findChild<QWidget*>(QString::fromLatin1(name));
                    // Not every page has a plot row, so a bar that is missing or hidden is passed
                    // over.
                    if (!bar || !bar->isVisible()) continue;
                    // Compares the x of the bar's right edge, in root coordinates, with the root's
                    // width, so a bar pushed out to the right fails even if its own width would
                    // fit.
                    EXPECT_LE(bar->mapTo(&root(), QPoint(bar->width(), bar->height())).x(), root().width()) << name;
                }
                shelltest::grabIfAsked(&window, QStringLiteral("shell_%1_%2x%3_%4")
                                                    .arg(QString::fromLatin1(locale.name))
                                                    .arg(size.width())
                                                    .arg(size.height())
                                                    .arg(static_cast<int>(mode)));
            }
        }
        // Each language gets a new shell, so the old one is deleted and its pointer cleared before
        // the next start().
        delete window.takeCentralWidget();
        frame = nullptr;
        shelltest::spinEvents();
    }
    LocaleSettings::instance().useLocale(AppLocale::en);
}

TEST_F(ShellBarsTest, TheKeyboardFollowsThePageShownAndSkipsTheBarsStrips) {
    start(false);
    // Qt reports a focus widget only for an active window, so without this focusWidget() could be
    // null however well the pages behave.
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(shelltest::runUntil([&] { return window.isActiveWindow(); }));
    ASSERT_TRUE(showMode(ViewMode::options));
    auto* field = page()->findChild<QWidget*>(QStringLiteral("ipText"));
    ASSERT_NE(field, nullptr);
    // Puts the keyboard into a field of the page that is about to go, the case in which focus
    // could be lost or stay behind.
    field->setFocus();
    ASSERT_TRUE(showMode(ViewMode::monitor));
    const QWidget* focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    // Either the page itself or something inside it may hold the focus; the class name in the
    // message shows where it went instead.
    EXPECT_TRUE(focused == page() || page()->isAncestorOf(focused)) << focused->metaObject()->className();

    // A mode chosen from the side menu hands the keyboard to its page.
    root().findChild<QWidget*>(WidgetTestKeys::sideMenu().options().value())->setFocus();
    ASSERT_TRUE(showMode(ViewMode::options));
    focused = QApplication::focusWidget();
    ASSERT_NE(focused, nullptr);
    EXPECT_TRUE(focused == page() || page()->isAncestorOf(focused)) << focused->metaObject()->className();

    // Tab walks controls, never the scrolling strips of the tool bar, the plot row or the status bar.
    for (const char* name : {"toolBar.scroll", "plotTool.scroll"}) {
        EXPECT_EQ(root().findChild<QWidget*>(QString::fromLatin1(name))->focusPolicy(), Qt::NoFocus) << name;
    }
    for (auto* area : root().findChildren<QScrollArea*>()) {
        // The status bar's scroll area is recognised by its parent's class. inherits() compares
        // the full name with its namespace, so renaming or moving that class would make this loop
        // check nothing.
        if (area->parentWidget() && area->parentWidget()->inherits("app::StatusBarWidget")) {
            EXPECT_EQ(area->focusPolicy(), Qt::NoFocus);
        }
    }
}
