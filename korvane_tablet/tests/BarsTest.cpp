/*
 * Drives the real side menu and status bar widgets through environments made of lambdas, then
 * checks which buttons and labels they show and which side effects they request. In each fixture
 * `readState` merges a plain `values` struct with live notifiers into one snapshot, and `triggers`
 * hooks the widget's listener to those notifiers. A notifier change therefore reaches the widget
 * by itself, while a write to `values` after construction needs `valuesChanged.notify()`. Fixtures
 * have to outlive their widgets, since the lambdas point back into them. Buttons are found by
 * translated tooltip and labels compared by text, so such tests force a locale before building the
 * widget.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QVBoxLayout>

#include <set>

#include "Button/CustomIconButton.h"
#include "Common/Signal.h"
#include "Dialog/LibraryStyle.h"
#include "Page/Keys/WidgetTestKeys.h"
#include "Page/Logger/LoggerNotifier.h"
#include "Page/Main/Icons/MaterialIcon.h"
#include "Page/Main/BarRebuildBatch.h"
#include "Page/Main/RootPageNotifier.h"
#include "Page/Main/SideMenu/SideMenuLogic.h"
#include "Page/Main/SideMenu/SideMenuNotifier.h"
#include "Page/Main/SideMenu/SideMenuWidget.h"
#include "Page/Main/StatusLabel/StatusBarWidget.h"
#include "Page/Main/StatusLabel/StatusLabel.h"
#include "VntLib/State/ConnectingNotifier.h"
#include "i18n/LocaleSettings.h"
#include "support/ShellTestSupport.h"

using namespace app;

namespace {

// Switches the shared LocaleSettings instance for one scope and puts the old locale back in the
// destructor, so it is restored even when an ASSERT leaves the test early. Declare it before the
// widget, whose texts are then built in the forced language.
class BarsForcedLocale {
public:
    // The initializer reads the current locale before the body replaces it; assigning `_previous`
    // after `useLocale` would save the forced locale and restore nothing.
    explicit BarsForcedLocale(AppLocale locale) : _previous(LocaleSettings::instance().currentLocale()) {
        LocaleSettings::instance().useLocale(locale);
    }
    ~BarsForcedLocale() { LocaleSettings::instance().useLocale(_previous); }

private:
    AppLocale _previous;
};

// The shared state the side menu reads: real notifiers for the root, the expanded flag,
// the recorder and the connection; plain values (with one change signal) for the rest.
struct SideMenuFixture {
    RootPageNotifier root;
    SideMenuNotifier menu;
    LoggerNotifier logger;
    qor::ConnectingNotifier connecting;
    SideMenuState values;  // everything but the view mode, the connection and the expanded flag
    // Has to be notified by hand after a write to `values` that an existing menu should pick up.
    qor::Signal<> valuesChanged;

    // What the confirmation did.
    std::vector<QStringList> questions;
    // Parallel to `questions`: `confirm` appends one entry to both, so equal indexes belong to the
    // same question.
    std::vector<SideMenuEnvironment::ButtonKeys> questionKeys;
    // What `confirm` will return; set it before the mode change that asks.
    bool answer = true;
    // Side effects in the order they were requested. Tests compare the whole vector, so a wrong
    // order, an extra call and a missing call all fail; clear it between two steps of one test.
    std::vector<std::string> calls;
    bool recording = false;
    bool canSelectLogFile = true;
    bool logPlaying = false;
    bool allPreviewSelected = false;
    bool inTeachingSetting = false;
    bool teaching = false;
    // The expected strings "selectSinglePreview 7" and "selectSingleArea 2" come from these three
    // defaults, so changing one means changing those tests.
    int area = 2;
    int layer = 1;
    int layers = 3;

    // Its closures capture `this`, so they work only while the fixture stays at its address. Build
    // the fixture in place, and before the widget that receives `env`, so that the widget is
    // destroyed first.
    SideMenuEnvironment env;

    SideMenuFixture() {
        // The menu starts with a model chosen, because without one the area and sensor buttons are
        // hidden and most tests would find nothing to press.
        values.sensorModelSelected = true;
        env.rootPageNotifier = &root;
        env.sideMenuNotifier = &menu;
        env.logger = &logger;
        // Starts from a copy of `values` and overwrites three fields from the live notifiers, so
        // whatever a test writes to `viewMode`, `connected` or `expanded` inside `values` has no
        // effect. Change the notifiers instead.
        env.readState = [this] {
            SideMenuState s = values;
            s.viewMode = root.viewMode();
            s.connected = connecting.value();
            s.expanded = menu.isExpanded();
            return s;
        };
        // Each entry takes the widget's listener, registers it with one source and returns what
        // `listen` gives back. The logger is not among them: its state is not part of the menu's
        // snapshot, and a recorder change alone does not rebuild the menu.
        env.triggers = {[this](auto l) { return root.listen(std::move(l)); },
                        [this](auto l) { return menu.listen(std::move(l)); },
                        [this](auto l) { return connecting.listen(std::move(l)); },
                        [this](auto l) { return valuesChanged.listen(std::move(l)); }};
        // Records the call and also moves the logger to `stopped`, so code that looks at the
        // recorder afterwards sees the recording ended.
        env.stopRecording = [this] {
            calls.push_back("stopRecording");
            logger.setState(LoggingState::stopped);
        };
        env.canSelectLogFile = [this] { return canSelectLogFile; };
        env.isLogPlaying = [this] { return logPlaying; };
        env.pauseLog = [this] { calls.push_back("pauseLog"); };
        env.playLog = [this] { calls.push_back("playLog"); };
        // A coroutine that finishes without suspending, so a mode change need not wait for a
        // dialog. The parameters are taken by value and live in the coroutine frame; the captured
        // `this` lives in the closure, which must therefore stay alive while the task runs.
        env.confirm = [this](QStringList lines, SideMenuEnvironment::ButtonKeys keys) -> QCoro::Task<bool> {
            questions.push_back(lines);
            questionKeys.push_back(keys);
            co_return answer;
        };
        env.isAllPreviewSelected = [this] { return allPreviewSelected; };
        env.selectSinglePreview = [this](int slot) { calls.push_back("selectSinglePreview " + std::to_string(slot)); };
        env.selectSingleArea = [this](int a) { calls.push_back("selectSingleArea " + std::to_string(a)); };
        env.currentArea = [this] { return area; };
        env.currentLayer = [this] { return layer; };
        env.numberOfLayers = [this] { return layers; };
        env.isInTeachingSetting = [this] { return inTeachingSetting; };
        // Like `finishTeaching` below, resets the flag its query reads as well as logging the
        // call, so a second look in the same mode change sees the new state.
        env.clearInTeachingSetting = [this] {
            calls.push_back("clearInTeachingSetting");
            inTeachingSetting = false;
        };
        env.isTeaching = [this] { return teaching; };
        env.finishTeaching = [this] {
            calls.push_back("finishTeaching");
            teaching = false;
        };
        env.isConnected = [this] { return connecting.value(); };
        env.resetCanvasCurrentArea = [this] { calls.push_back("resetCanvasCurrentArea"); };
        env.repaintAreaLayers = [this] { calls.push_back("repaintAreaLayers"); };
        env.keepReferenceVertexValid = [this] { calls.push_back("keepReferenceVertexValid"); };
    }

    // Runs the confirmation coroutine to its end and returns its result, which lets a plain test
    // body check it. It bypasses the menu widget: nothing here changes `root`, so the view mode
    // stays as it was.
    bool confirm(ViewMode current, ViewMode target) {
        return QCoro::waitFor(SideMenuLogic::confirmChangeMode(QPointer<QWidget>(&screen), &env, current, target));
    }

    // Stands for the screen the confirmation belongs to and is handed over as a QPointer. Being a
    // QWidget, it needs a QApplication to exist before a fixture is built.
    QWidget screen;
};

// The side menu's button of a mode, found by its key and its tooltip (two keys are shared).
inputs::CustomIconButton* modeButton(QWidget& menu, const QString& label) {
    for (auto* button : menu.findChildren<inputs::CustomIconButton*>()) {
        if (button->toolTip() == label) return button;
    }
    return nullptr;
}

// Asks `isHidden()` and not `isVisible()`: the menu is usually never shown in these tests, and a
// child of an unshown parent is not visible even if nobody hid it. The expand button is left out
// by its key because it is no mode.
std::set<QString> visibleModes(QWidget& menu) {
    std::set<QString> labels;
    for (auto* button : menu.findChildren<inputs::CustomIconButton*>()) {
        if (!button->isHidden() && button->objectName() != WidgetTestKeys::sideMenu().expand().value()) {
            labels.insert(button->toolTip());
        }
    }
    return labels;
}

}  // namespace

TEST(MaterialIcon, NamesOfTheBarsResolveToOneGlyph) {
    for (const char* name : {"monitor", "edit", "tune", "construction", "fact_check", "settings",
                             "keyboard_double_arrow_left", "keyboard_double_arrow_right", "wifi", "wifi_off", "warning",
                             "lock_reset"}) {
        EXPECT_TRUE(MaterialIcon::hasGlyph(QString::fromLatin1(name))) << name;
    }
    EXPECT_FALSE(MaterialIcon::hasGlyph(QStringLiteral("no_such_icon_name")));
    // The glyph is drawn, not scaled from a small bitmap: a large request has ink.
    const QImage large = MaterialIcon::icon(QStringLiteral("settings")).pixmap(QSize(96, 96)).toImage();
    // Counts pixels more than half opaque. Of 96 × 96 = 9216 pixels more than 1152 must be inked;
    // a 24 × 24 bitmap returned unscaled has only 576 pixels and would fail even if completely
    // filled.
    int inked = 0;
    for (int y = 0; y < large.height(); ++y) {
        for (int x = 0; x < large.width(); ++x) inked += qAlpha(large.pixel(x, y)) > 128 ? 1 : 0;
    }
    EXPECT_GT(inked, 96 * 96 / 8);
}

TEST(SideMenu, ModeButtonsFollowModelInformationConnectionAndSensorState) {
    BarsForcedLocale english(AppLocale::en);
    const QString monitor = "Monitor", area = "Area Edit", ref = "Reference Area Edit", region = "Region Setting",
                  sensor = "Sensor Setting", io = "I/O Simulation", option = "Option";
    // Each row sets the inputs and the complete set of visible buttons, so an extra button fails
    // as well as a missing one. Without a model the capabilities do not matter. With `maxAreas` at
    // 0 the reference editor goes too, although it is supported. A sensor error removes the
    // simulation despite the connection, but leaves the editors and the sensor settings.
    struct Case {
        const char* name;
        bool model;
        int maxAreas;
        bool reference;
        bool multiLayer;
        bool connected;
        bool error;
        std::set<QString> expected;
    } cases[] = {
        {"no model", false, 32, true, true, true, false, {monitor, option}},
        {"model, offline", true, 32, false, false, false, false, {monitor, area, sensor, option}},
        {"every capability, online", true, 32, true, true, true, false, {monitor, area, ref, region, sensor, io, option}},
        {"no areas", true, 0, true, true, true, false, {monitor, region, sensor, io, option}},
        {"sensor in error", true, 32, true, false, true, true, {monitor, area, ref, sensor, option}},
    };
    // A new fixture and menu for each row keep one row's state out of the next. The state is set
    // before the menu is built, and the notification makes it read the same state once more, so a
    // rebuild must not alter the result.
    for (const Case& c : cases) {
        SideMenuFixture f;
        f.values.sensorModelSelected = c.model;
        f.values.maxAreas = c.maxAreas;
        f.values.supportsReferenceArea = c.reference;
        f.values.supportsMultiLayer = c.multiLayer;
        f.values.sensorStateError = c.error;
        f.connecting.setValue(c.connected);
        SideMenuWidget menu(f.env);
        f.valuesChanged.notify();
        EXPECT_EQ(visibleModes(menu), c.expected) << c.name;
    }
}

TEST(SideMenu, DisconnectingHidesSimulationAtOnce) {
    BarsForcedLocale english(AppLocale::en);
    SideMenuFixture f;
    f.connecting.setValue(true);
    SideMenuWidget menu(f.env);
    EXPECT_FALSE(modeButton(menu, "I/O Simulation")->isHidden());
    // The connection is a trigger of its own, so no `valuesChanged.notify()` is needed. The button
    // is hidden and not deleted, which is why the next lookup still finds it.
    f.connecting.setValue(false);
    EXPECT_TRUE(modeButton(menu, "I/O Simulation")->isHidden());
}

TEST(SideMenu, PressingAModeSetsItSelectsItsButtonAndNotifiesAlsoForTheSameMode) {
    BarsForcedLocale english(AppLocale::en);
    SideMenuFixture f;
    f.values.supportsReferenceArea = true;
    f.values.supportsMultiLayer = true;
    SideMenuWidget menu(f.env);
    int notified = 0;
    auto sub = f.root.listen([&] { ++notified; });

    // The results are checked straight after `click()` with no event processing between, so the
    // whole change, confirmation included, has to complete within the click.
    modeButton(menu, "Area Edit")->click();
    EXPECT_EQ(f.root.viewMode(), ViewMode::areaEditor);
    EXPECT_TRUE(modeButton(menu, "Area Edit")->options().isSelected);
    EXPECT_FALSE(modeButton(menu, "Monitor")->options().isSelected);
    EXPECT_EQ(modeButton(menu, "Area Edit")->objectName(), WidgetTestKeys::sideMenu().editor().value());
    // Offline, the area layers are repainted.
    EXPECT_EQ(f.calls, std::vector<std::string>{"repaintAreaLayers"});

    f.calls.clear();
    // The mode stays the same, yet listeners are told again: one notification per click makes two.
    // No question is asked either, since the fixture is neither teaching nor placing.
    modeButton(menu, "Area Edit")->click();
    EXPECT_EQ(notified, 2);
    EXPECT_TRUE(f.questions.empty());

    f.calls.clear();
    // The order matters here: the layers are repainted first, then the reference vertex is
    // checked. Plain area editing above logs only the repaint.
    modeButton(menu, "Reference Area Edit")->click();
    EXPECT_EQ(f.root.viewMode(), ViewMode::refAreaEditor);
    EXPECT_EQ(f.calls, (std::vector<std::string>{"repaintAreaLayers", "keepReferenceVertexValid"}));

    f.calls.clear();
    // Entering the monitor resets the canvas area and does not repaint the layers, although the
    // fixture is still offline.
    modeButton(menu, "Monitor")->click();
    EXPECT_EQ(f.calls, std::vector<std::string>{"resetCanvasCurrentArea"});
}

TEST(SideMenu, ExpandButtonWidensTheColumnAndShowsLabels) {
    BarsForcedLocale english(AppLocale::en);
    SideMenuFixture f;
    SideMenuWidget menu(f.env);
    EXPECT_EQ(menu.width(), SideMenuWidget::kCollapsedWidth);
    // The label is an optional that stays empty while the column is collapsed; the text is then
    // available only as the tooltip, which `modeButton` uses.
    EXPECT_FALSE(modeButton(menu, "Monitor")->options().label);
    auto* expand = menu.findChild<inputs::CustomIconButton*>(WidgetTestKeys::sideMenu().expand().value());
    ASSERT_NE(expand, nullptr);
    expand->click();
    EXPECT_TRUE(f.menu.isExpanded());
    EXPECT_GE(menu.width(), SideMenuWidget::kExpandedWidth);
    // `value_or` turns a missing label into an ordinary mismatch instead of reading an empty
    // optional.
    EXPECT_EQ(modeButton(menu, "Monitor")->options().label.value_or(QString()), "Monitor");
    expand->click();
    EXPECT_EQ(menu.width(), SideMenuWidget::kCollapsedWidth);
}

// Expanded, the column is 190 wide in both languages: a label longer than its room wraps, and
// the "REF" mark stays clear of the reference editor's label.
TEST(SideMenu, ExpandedColumnKeepsItsWidthAndTheRefMarkClearOfItsLabel) {
    for (AppLocale locale : {AppLocale::en, AppLocale::ja}) {
        BarsForcedLocale forced(locale);
        SideMenuFixture f;
        f.values.supportsReferenceArea = true;
        f.values.supportsMultiLayer = true;
        f.connecting.setValue(true);
        // Toggled before the menu exists, so the menu is built expanded and the test does not
        // depend on the expand button.
        f.menu.toggle();
        SideMenuWidget menu(f.env);
        // Only the height is changed; the width must remain the one the menu chose, as it is
        // checked below.
        menu.resize(menu.width(), 700);
        menu.show();
        // Geometry is settled only once the shown widget has processed its layout events; reading
        // it earlier could give sizes from before the layout.
        shelltest::spinEvents();
        EXPECT_EQ(menu.width(), SideMenuWidget::kExpandedWidth) << static_cast<int>(locale);
        for (auto* button : menu.findChildren<inputs::CustomIconButton*>()) {
            if (!button->isHidden()) {
                // `QRect::right()` is inclusive, x + width - 1, so in a column 190 wide the last
                // allowed pixel column is 189.
                EXPECT_LE(button->geometry().right(), menu.width() - 1);
            }
        }

        // The tooltip is taken from the current translations and not written out, because the loop
        // runs in two languages.
        auto* reference = modeButton(menu, LocaleSettings::instance().currentTranslations().common().sideMenu().refAreaEdit());
        ASSERT_NE(reference, nullptr);
        // A copy, so that parts can be removed for the comparison pictures without touching the
        // button in the menu.
        const inputs::CustomIconButtonOptions options = reference->options();
        // Where each part paints: the mark is what the button paints beyond the same button without
        // it, the label what a button without icon and mark paints beyond a bare one.
        const auto render = [&](inputs::CustomIconButtonOptions o) {
            // Paints a separate button outside the menu at the size it gives itself. The image is
            // filled with white first, so pixels the button leaves alone are equal in every
            // picture and a difference can only come from the option that was changed.
            inputs::CustomIconButton button(std::move(o));
            QImage image(button.size(), QImage::Format_ARGB32);
            image.fill(Qt::white);
            button.render(&image);
            return image;
        };
        const QImage whole = render(options);
        shelltest::grabIfAsked(&menu, QStringLiteral("sideMenuExpanded-%1").arg(static_cast<int>(locale)));
        inputs::CustomIconButtonOptions noMark = options;
        noMark.overlay = nullptr;
        const QImage withoutMark = render(noMark);
        inputs::CustomIconButtonOptions labelOnly = noMark;
        labelOnly.icon = QIcon();
        const QImage label = render(labelOnly);
        inputs::CustomIconButtonOptions blankOptions = labelOnly;
        blankOptions.label.reset();
        const QImage blank = render(blankOptions);
        // Start values that mean nothing found yet: the mark's right edge begins left of the
        // picture and the label's left edge just past it, so the first differing pixel replaces
        // them.
        int markRight = -1;
        int labelLeft = whole.width();
        for (int y = 0; y < whole.height(); ++y) {
            for (int x = 0; x < whole.width(); ++x) {
                // The same pass measures both parts: the furthest right pixel that the mark
                // changes and the furthest left pixel that the label changes.
                if (whole.pixel(x, y) != withoutMark.pixel(x, y)) markRight = std::max(markRight, x);
                if (label.pixel(x, y) != blank.pixel(x, y)) labelLeft = std::min(labelLeft, x);
            }
        }
        // Still -1 if adding the mark changed no pixel, in which case the distance would be
        // meaningless. For the distance itself: a mark ending in column 40 and a label starting in
        // column 45 differ by 5 and leave columns 41 to 44 clear.
        ASSERT_GE(markRight, 0);
        // At least four clear columns between the two.
        EXPECT_GE(labelLeft - markRight, 5) << static_cast<int>(locale);

        // The pencil and the mark, each painted alone, stay a pixel apart: neither covers the other.
        inputs::CustomIconButtonOptions markOnly = options;
        markOnly.icon = QIcon();
        markOnly.label.reset();
        inputs::CustomIconButtonOptions pencilOnly = options;
        pencilOnly.overlay = nullptr;
        pencilOnly.label.reset();
        const QImage mark = render(markOnly);
        const QImage pencil = render(pencilOnly);
        // The loops below use coordinates of `blank` to read all three pictures, so their sizes
        // must agree or `pixel()` would be asked for points outside an image.
        ASSERT_EQ(mark.size(), blank.size());
        ASSERT_EQ(pencil.size(), blank.size());
        int markPixels = 0;
        int pencilPixels = 0;
        // Counts pairs of a mark pixel and a pencil pixel in the 3 × 3 square around it, so one
        // pixel may count several times; only zero matters. With a mark pixel at (10, 10), a
        // pencil pixel at (10, 10) or (11, 11) counts, while one at (12, 10) does not.
        int touching = 0;
        for (int y = 0; y < blank.height(); ++y) {
            for (int x = 0; x < blank.width(); ++x) {
                const bool inMark = mark.pixel(x, y) != blank.pixel(x, y);
                markPixels += inMark ? 1 : 0;
                pencilPixels += pencil.pixel(x, y) != blank.pixel(x, y) ? 1 : 0;
                if (!inMark) continue;
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const QPoint near(x + dx, y + dy);
                        // The bounds check comes first because the neighbours of an edge pixel lie
                        // partly outside the picture.
                        if (blank.rect().contains(near) && pencil.pixel(near) != blank.pixel(near)) ++touching;
                    }
                }
            }
        }
        // Without these two checks an icon or mark that was not painted at all would pass with
        // zero touching pixels.
        EXPECT_GT(markPixels, 0);
        EXPECT_GT(pencilPixels, 0);
        EXPECT_EQ(touching, 0) << static_cast<int>(locale);
    }
}

TEST(SideMenu, BadgesShowErrorsAndEdits) {
    SideMenuFixture f;
    f.values.supportsReferenceArea = true;
    // The first flag is the error and the second the edit, as the colours below show. The error
    // wins when both are displayed: the reference editor with {true, true} is marked edited while
    // offline and in error once connected. The sensor settings with {true, false} have no edit to
    // fall back to and show no badge offline.
    f.values.areaEditor = {true, true};
    f.values.refAreaEditor = {true, true};
    f.values.sensorParameter = {true, false};
    BarsForcedLocale english(AppLocale::en);
    SideMenuWidget menu(f.env);
    // Offline: the area editor's error still shows; the others fall back to their edit mark.
    EXPECT_EQ(modeButton(menu, "Area Edit")->options().badgeColor, inputs::LibraryStyle::error());
    EXPECT_EQ(modeButton(menu, "Reference Area Edit")->options().badgeColor, inputs::LibraryStyle::edited());
    EXPECT_EQ(modeButton(menu, "Sensor Setting")->options().badgeColor, std::nullopt);
    // Rebuilds the menu through the connection trigger, so the badges are looked up again without
    // a separate notification.
    f.connecting.setValue(true);
    EXPECT_EQ(modeButton(menu, "Reference Area Edit")->options().badgeColor, inputs::LibraryStyle::error());
    EXPECT_EQ(modeButton(menu, "Sensor Setting")->options().badgeColor, inputs::LibraryStyle::error());
    EXPECT_EQ(modeButton(menu, "Monitor")->options().badgeColor, std::nullopt);
}

TEST(SideMenuConfirm, LeavingTheMonitorWhileRecording) {
    for (bool yes : {false, true}) {
        SideMenuFixture f;
        // A recording that has merely been requested already counts as recording. The target below
        // is the region parameter mode on purpose for this check: entering it normally logs
        // "selectSingleArea 2", so its absence shows that the answer came early.
        f.logger.setState(LoggingState::receivedRequest);
        f.answer = yes;
        EXPECT_EQ(f.confirm(ViewMode::monitor, ViewMode::regionParameter), yes);
        // An ASSERT, since the next check reads element 0. The keys are in the order yes, then no.
        ASSERT_EQ(f.questionKeys.size(), 1u);
        EXPECT_EQ(f.questionKeys[0],
                  (SideMenuEnvironment::ButtonKeys{WidgetTestKeys::sideMenu().stopLogIsYes().value(),
                                                   WidgetTestKeys::sideMenu().stopLogIsNo().value()}));
        // Yes stops the recording and answers at once, without the region-parameter selection.
        EXPECT_EQ(f.calls, (yes ? std::vector<std::string>{"stopRecording"} : std::vector<std::string>{}));
    }
}

TEST(SideMenuConfirm, LeavingTheMonitorDuringAReplayPausesAndResumesOnNo) {
    for (bool yes : {false, true}) {
        SideMenuFixture f;
        f.logPlaying = true;
        f.answer = yes;
        EXPECT_EQ(f.confirm(ViewMode::monitor, ViewMode::options), yes);
        EXPECT_EQ(f.questions.size(), 1u);
        // The replay is paused before the question appears, so "pauseLog" is logged for both
        // answers. Only a No, which stays on the monitor, adds "playLog" to resume it.
        EXPECT_EQ(f.calls, (yes ? std::vector<std::string>{"pauseLog"} : std::vector<std::string>{"pauseLog", "playLog"}));
    }
    SideMenuFixture loading;
    // While a log file cannot be selected, leaving the monitor is refused outright: the result is
    // false although `answer` is true, and no question is recorded.
    loading.canSelectLogFile = false;
    EXPECT_FALSE(loading.confirm(ViewMode::monitor, ViewMode::options));
    EXPECT_TRUE(loading.questions.empty());
    // Staying on the monitor asks nothing.
    SideMenuFixture same;
    same.logPlaying = true;
    EXPECT_TRUE(same.confirm(ViewMode::monitor, ViewMode::monitor));
    EXPECT_TRUE(same.questions.empty());
}

TEST(SideMenuConfirm, LeavingTheAreaEditorEndsTeachingAndFixesTheSelection) {
    SideMenuFixture placing;
    // Placing alone, with `teaching` still false, is ended without asking. Because all previews
    // are selected, one slot is chosen first; then the placing flag is cleared and teaching
    // finished, in that order.
    placing.inTeachingSetting = true;
    placing.allPreviewSelected = true;
    EXPECT_TRUE(placing.confirm(ViewMode::areaEditor, ViewMode::monitor));
    EXPECT_TRUE(placing.questions.empty());
    // slot = area 2 × 3 layers + layer 1
    EXPECT_EQ(placing.calls,
              (std::vector<std::string>{"selectSinglePreview 7", "clearInTeachingSetting", "finishTeaching"}));

    for (bool yes : {false, true}) {
        SideMenuFixture run;
        // Running teaching does ask. A No must leave everything as it was, hence the empty call
        // list. `allPreviewSelected` is false here, and no slot selection is logged.
        run.teaching = true;
        run.answer = yes;
        EXPECT_EQ(run.confirm(ViewMode::areaEditor, ViewMode::sensorParameter), yes);
        EXPECT_EQ(run.questions.size(), 1u);
        EXPECT_EQ(run.calls, (yes ? std::vector<std::string>{"finishTeaching"} : std::vector<std::string>{}));
    }
}

TEST(SideMenuConfirm, RegionParameterSelection) {
    SideMenuFixture leave;
    // Leaving the region parameters picks the single slot 2 × 3 + 1 = 7 even though
    // `allPreviewSelected` is false, unlike leaving the area editor.
    EXPECT_TRUE(leave.confirm(ViewMode::regionParameter, ViewMode::areaEditor));
    EXPECT_EQ(leave.calls, std::vector<std::string>{"selectSinglePreview 7"});
    SideMenuFixture enter;
    // Current and target are the same mode, so nothing is being left and no slot is chosen; having
    // this mode as the target is enough to select the area.
    EXPECT_TRUE(enter.confirm(ViewMode::regionParameter, ViewMode::regionParameter));
    EXPECT_EQ(enter.calls, std::vector<std::string>{"selectSingleArea 2"});
}

namespace {

// The status bar's counterpart of the side menu fixture, under the same rule: closures capture
// `this`, so it must stay in place and outlive the bar.
struct StatusFixture {
    RootPageNotifier root;
    LoggerNotifier logger;
    qor::ConnectingNotifier connecting;
    StatusBarState values;  // all but the view mode, pause flag, logging state and connection
    qor::Signal<> valuesChanged;
    StatusBarEnvironment env;

    StatusFixture() {
        // Four fields come from the notifiers and replace what `values` holds for them; a test
        // sets the view mode, pause, logging state and connection through their notifiers.
        env.readState = [this] {
            StatusBarState s = values;
            s.viewMode = root.viewMode();
            s.isPausing = root.isPausing();
            s.loggingState = logger.state();
            s.connected = connecting.value();
            return s;
        };
        // Here the logger is a trigger, because the REC label depends on its state.
        env.triggers = {[this](auto l) { return root.listen(std::move(l)); },
                        [this](auto l) { return logger.listen(std::move(l)); },
                        [this](auto l) { return connecting.listen(std::move(l)); },
                        [this](auto l) { return valuesChanged.listen(std::move(l)); }};
    }
};

// The texts of the shown labels, left to right ("[icon]" for a label without text).
QStringList shownLabels(StatusBarWidget& bar) {
    QStringList shown;
    for (auto* label : bar.findChildren<StatusLabel*>()) {
        if (label->isHidden()) continue;
        shown << (label->text().isEmpty() ? "[" + label->iconName() + "]" : label->text());
    }
    return shown;
}

// `change` is applied to a fixture whose bar already exists. It may write to `values` freely,
// because the tests notify `valuesChanged` after calling it.
struct StatusCase {
    const char* name;
    std::function<void(StatusFixture&)> change;
    QStringList expected;
};

// State changes and the labels the bar shows after them (English texts).
const std::vector<StatusCase>& statusCases() {
    static const StatusCase cases[] = {
        {"at start", [](StatusFixture&) {}, {"Model : Not set", "[wifi_off]", "View : Top View"}},
        {"connected, named",
         [](StatusFixture& f) {
             f.values.productName = "KRX-62";
             f.connecting.setValue(true);
         },
         {"Model : KRX-62", "[wifi]", "View : Top View"}},
        {"recording requested", [](StatusFixture& f) { f.logger.setState(LoggingState::receivedRequest); },
         {"Model : Not set", "[wifi_off]", "REC", "View : Top View"}},
        {"teaching in the area editor, mirrored, rotation locked",
         [](StatusFixture& f) {
             // Three independent labels at once: teaching, the lock icon that appears when
             // two-finger rotation is off, and the view text, which turns from Top to Bottom when
             // mirrored.
             f.values.isTeaching = true;
             f.values.isFlip = true;
             f.values.twoFingerRotation = false;
             f.root.setViewMode(ViewMode::areaEditor);
         },
         {"Model : Not set", "[wifi_off]", "Teaching", "[lock_reset]", "View : Bottom View"}},
        {"single layer mode needs the connection and an editor",
         [](StatusFixture& f) {
             // The same values as the monitor case that follows; only the view mode differs, which
             // isolates it as the reason the label shows or not.
             f.values.supportsMultiLayer = true;
             f.values.layerMode = 2;
             f.connecting.setValue(true);
             f.root.setViewMode(ViewMode::refAreaEditor);
         },
         {"Model : Not set", "[wifi]", "Single layer mode", "View : Top View"}},
        {"single layer mode hidden in the monitor",
         [](StatusFixture& f) {
             f.values.supportsMultiLayer = true;
             f.values.layerMode = 2;
             f.connecting.setValue(true);
         },
         {"Model : Not set", "[wifi]", "View : Top View"}},
        {"paused, sensor parameters",
         [](StatusFixture& f) {
             // Besides adding the pause text, this mode drops the view label, as the options mode
             // does further down.
             f.root.setIsPausing(true);
             f.root.setViewMode(ViewMode::sensorParameter);
         },
         {"Model : Not set", "[wifi_off]", "Acquisition is pausing"}},
        {"grouping over TCP is not shown",
         [](StatusFixture& f) {
             // `bluetoothLink` stays false, so the connected bar looks the same as without
             // grouping. The following case sets that one flag and gains "Group steps:4".
             f.values.stepGrouping = 4;
             f.connecting.setValue(true);
         },
         {"Model : Not set", "[wifi]", "View : Top View"}},
        {"grouping over Bluetooth in a canvas mode",
         [](StatusFixture& f) {
             f.values.stepGrouping = 4;
             f.values.bluetoothLink = true;
             f.connecting.setValue(true);
         },
         {"Model : Not set", "[wifi]", "Group steps:4", "View : Top View"}},
        {"grouping over Bluetooth hidden in the options",
         [](StatusFixture& f) {
             f.values.stepGrouping = 4;
             f.values.bluetoothLink = true;
             f.connecting.setValue(true);
             f.root.setViewMode(ViewMode::options);
         },
         {"Model : Not set", "[wifi]"}},
        {"a loaded log's grouping shows everywhere",
         [](StatusFixture& f) {
             // A loaded log lifts both limits on the grouping label: it shows here without a
             // connection and in the options mode, where the live grouping above was hidden.
             f.values.stepGrouping = 3;
             f.values.logLoaded = true;
             f.root.setViewMode(ViewMode::options);
         },
         {"Model : Not set", "[wifi_off]", "Group steps:3"}},
    };
    static const std::vector<StatusCase> all(std::begin(cases), std::end(cases));
    return all;
}

}  // namespace

TEST(StatusBar, LabelsFollowTheState) {
    BarsForcedLocale english(AppLocale::en);
    for (const StatusCase& c : statusCases()) {
        StatusFixture f;
        StatusBarWidget bar(f.env);
        // Changed after the bar is built, so the case tests updating and not just the first build.
        // The notification afterwards covers cases that touched only `values`.
        c.change(f);
        f.valuesChanged.notify();
        EXPECT_EQ(shownLabels(bar), c.expected) << c.name;
    }
}

// Inside a batch the bar keeps what it showed; when the batch closes it shows exactly what
// it would have shown had it rebuilt on every change.
TEST(BarRebuildBatch, ABarRebuiltAtTheEndShowsWhatEveryChangeWouldHaveShown) {
    BarsForcedLocale english(AppLocale::en);
    for (const StatusCase& c : statusCases()) {
        StatusFixture f;
        StatusBarWidget bar(f.env);
        // The labels of an untouched fixture, to compare with what is shown while the batch is
        // open.
        const QStringList before = shownLabels(bar);
        {
            // The batch lasts as long as this object, so it needs a name; an unnamed temporary
            // would end within its own statement. The inner braces close it before the final
            // expectation.
            const BarRebuildBatch batch;
            c.change(f);
            f.valuesChanged.notify();
            EXPECT_EQ(shownLabels(bar), before) << c.name;
        }
        EXPECT_EQ(shownLabels(bar), c.expected) << c.name;
    }
}

TEST(BarRebuildBatch, EachBarRebuildsOnceWhenTheOutermostBatchCloses) {
    BarsForcedLocale english(AppLocale::en);
    StatusFixture f;
    int statusReads = 0;
    // A copy of the original function, taken before the member is replaced; calling
    // `f.env.readState` from inside the new lambda would call itself without end. The wrapper is
    // installed before the bar is built from `env`, so each state read made by that bar is
    // counted.
    const auto read = f.env.readState;
    f.env.readState = [&] {
        ++statusReads;
        return read();
    };
    StatusBarWidget status(f.env);
    SideMenuFixture m;
    int menuReads = 0;
    const auto readMenu = m.env.readState;
    m.env.readState = [&] {
        ++menuReads;
        return readMenu();
    };
    SideMenuWidget menu(m.env);
    // Outside a batch every change rebuilds at once.
    statusReads = menuReads = 0;
    f.connecting.setValue(true);
    m.connecting.setValue(true);
    EXPECT_EQ(statusReads, 1);
    EXPECT_EQ(menuReads, 1);

    statusReads = menuReads = 0;
    {
        const BarRebuildBatch outer;
        f.root.setViewMode(ViewMode::areaEditor);
        m.root.setViewMode(ViewMode::areaEditor);
        {
            // Nested batches: closing this inner one rebuilds nothing, as the zero counts after it
            // show. The connection change that follows is still held back by the outer batch.
            const BarRebuildBatch inner;
            f.logger.setState(LoggingState::receivedRequest);
            f.root.setIsPausing(true);
            m.menu.toggle();
        }
        EXPECT_EQ(statusReads, 0);
        EXPECT_EQ(menuReads, 0);
        f.connecting.setValue(false);
    }
    // Four changes to the status fixture and two to the menu fixture end in a single read each,
    // made when the outer batch closes.
    EXPECT_EQ(statusReads, 1);
    EXPECT_EQ(menuReads, 1);
    // The one rebuild shows the final state: both the recording and the pause set in the inner
    // batch, and the disconnection made after it, hence "[wifi_off]".
    EXPECT_EQ(shownLabels(status),
              (QStringList{"Model : Not set", "[wifi_off]", "REC", "Acquisition is pausing", "View : Top View"}));
    EXPECT_EQ(menu.width(), SideMenuWidget::kExpandedWidth);
}

// A bar deleted while its rebuild waits for the batch's end is left out.
TEST(BarRebuildBatch, ABarDeletedInsideTheBatchIsSkipped) {
    StatusFixture f;
    int reads = 0;
    const auto read = f.env.readState;
    f.env.readState = [&] {
        ++reads;
        return read();
    };
    // Held by unique_ptr so that one bar can be destroyed in the middle of the batch.
    auto kept = std::make_unique<StatusBarWidget>(f.env);
    auto dropped = std::make_unique<StatusBarWidget>(f.env);
    // Both bars count into the same variable, and building them has already added to it.
    reads = 0;
    {
        const BarRebuildBatch batch;
        f.connecting.setValue(true);
        // Deleted after the connection change, when its rebuild is already waiting. The expected
        // count of 1 is the read of the kept bar; a rebuild of the deleted one would make it 2, on
        // an object that no longer exists.
        dropped.reset();
    }
    EXPECT_EQ(reads, 1);
}

// A product name longer than "Not set" that arrives while the bar is hidden (a
// project opened from the start screen) is shown whole, not cut to the width the
// old text had.
namespace {

// The picture of a label's mark.
QImage markImage(StatusLabel& label) {
    // Takes the first QLabel child as the mark, so it depends on the label creating its mark
    // before its text. `value(0)` gives null for an empty list, where indexing would be out of
    // range.
    QLabel* mark = label.findChildren<QLabel*>().value(0);
    return mark ? mark->pixmap().toImage() : QImage();
}

// The arguments of `StatusLabel::set` apart from the text; `icon` is empty for marks that use
// none.
struct MarkSetting {
    StatusLabel::Mark mark;
    const char* icon;
    QColor colour;
};

}  // namespace

// The bars set every label on each rebuild: a label set again shows what a label set so
// at once shows, whichever of its mark, icon and colour changed.
TEST(StatusLabel, AMarkSetAgainShowsWhatAFreshLabelShows) {
    const QColor red(0xF4, 0x43, 0x36), grey(0x9E, 0x9E, 0x9E);
    // Each pair is a first and a second setting. The first five change the colour, the icon name
    // or the kind of mark; the last repeats the same setting, where the picture must simply stay.
    const std::vector<std::pair<MarkSetting, MarkSetting>> cases = {
        {{StatusLabel::Mark::dot, "", red}, {StatusLabel::Mark::dot, "", grey}},
        {{StatusLabel::Mark::icon, "wifi", grey}, {StatusLabel::Mark::icon, "wifi_off", grey}},
        {{StatusLabel::Mark::icon, "wifi", grey}, {StatusLabel::Mark::icon, "wifi", red}},
        {{StatusLabel::Mark::dot, "", red}, {StatusLabel::Mark::icon, "warning", red}},
        {{StatusLabel::Mark::icon, "warning", red}, {StatusLabel::Mark::none, "", red}},
        {{StatusLabel::Mark::icon, "warning", red}, {StatusLabel::Mark::icon, "warning", red}},
    };
    for (const auto& [first, second] : cases) {
        SCOPED_TRACE(std::string(first.icon) + " then " + second.icon);
        StatusLabel label;
        // The texts "a" and "b" differ in every case, so even the pair with equal marks is not an
        // identical call.
        label.set(first.mark, first.icon, QStringLiteral("a"), first.colour);
        label.set(second.mark, second.icon, QStringLiteral("b"), second.colour);
        StatusLabel fresh;
        fresh.set(second.mark, second.icon, QStringLiteral("b"), second.colour);
        EXPECT_EQ(label.findChildren<QLabel*>().value(0)->isHidden(),
                  fresh.findChildren<QLabel*>().value(0)->isHidden());
        // With no mark only the hidden flag is compared, because the picture held by a hidden mark
        // is never seen.
        if (second.mark != StatusLabel::Mark::none) {
            EXPECT_EQ(markImage(label), markImage(fresh));
        }
        // And back: the first picture again.
        label.set(first.mark, first.icon, QStringLiteral("a"), first.colour);
        StatusLabel again;
        again.set(first.mark, first.icon, QStringLiteral("a"), first.colour);
        if (first.mark != StatusLabel::Mark::none) {
            EXPECT_EQ(markImage(label), markImage(again));
        }
        // The settings of each case tell their pictures apart.
        const bool same = first.mark == second.mark && QString(first.icon) == second.icon && first.colour == second.colour;
        // Guards the comparisons above: if all settings gave the same picture, the equality checks
        // would pass without proving anything. The icon names are compared as QString so that the
        // characters count and not the pointers.
        if (!same && first.mark != StatusLabel::Mark::none && second.mark != StatusLabel::Mark::none) {
            EXPECT_NE(markImage(fresh), markImage(again));
        }
    }
}

TEST(StatusBar, ALongerProductNameIsShownWhole) {
    BarsForcedLocale english(AppLocale::en);
    StatusFixture f;
    StatusBarWidget bar(f.env);
    // Wide enough for the longer name, so a cut text would come from a width left over and not
    // from lack of room.
    bar.resize(900, bar.height());
    bar.show();
    shelltest::spinEvents();
    // The sequence is the point: the first show lays the labels out for "Not set", the name
    // changes while the bar is hidden, and only the second show can give the label its new width.
    bar.hide();
    f.values.productName = "KRX-62TBN";
    f.valuesChanged.notify();
    bar.show();
    shelltest::spinEvents();
    auto* model = bar.findChild<StatusLabel*>(WidgetTestKeys::statusLabel().model().value());
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->text(), QStringLiteral("Model : KRX-62TBN"));
    QLabel* text = nullptr;
    // The text part is recognised by its content, which skips the label that holds the mark.
    for (auto* label : model->findChildren<QLabel*>()) {
        if (label->text() == model->text()) text = label;
    }
    ASSERT_NE(text, nullptr);
    // The size hint is the width the text asks for, so anything narrower would cut it. The next
    // check makes sure the whole label also ends inside its parent.
    EXPECT_GE(text->width(), text->sizeHint().width());
    EXPECT_TRUE(model->geometry().right() < model->parentWidget()->width());
}

TEST(StatusBar, ConnectionLabelKeyAndColourFollowTheConnection) {
    BarsForcedLocale english(AppLocale::en);
    StatusFixture f;
    StatusBarWidget bar(f.env);
    const StatusLabelKey& keys = WidgetTestKeys::statusLabel();
    // The object name carries the state: exactly one of the two keys can be found at a time, and
    // the lookup is repeated after the connection changes.
    EXPECT_NE(bar.findChild<StatusLabel*>(keys.offline().value()), nullptr);
    EXPECT_EQ(bar.findChild<StatusLabel*>(keys.online().value()), nullptr);
    f.connecting.setValue(true);
    auto* online = bar.findChild<StatusLabel*>(keys.online().value());
    ASSERT_NE(online, nullptr);
    // QColor built from a QRgb ignores the leading alpha byte; the colour is red 0x7C, green 0xB3,
    // blue 0x42.
    EXPECT_EQ(online->colour(), QColor(0xFF7CB342u));
    EXPECT_NE(bar.findChild<StatusLabel*>(keys.model().value()), nullptr);
    f.logger.setState(LoggingState::running);
    // The REC label can be found in either state and is merely hidden, so these lines check its
    // visibility and not its existence.
    EXPECT_FALSE(bar.findChild<StatusLabel*>(keys.rec().value())->isHidden());
    f.logger.setState(LoggingState::stopped);
    EXPECT_TRUE(bar.findChild<StatusLabel*>(keys.rec().value())->isHidden());
}

TEST(StatusBar, JapaneseTexts) {
    BarsForcedLocale japanese(AppLocale::ja);
    StatusFixture f;
    // Set before the bar is built, whose first read already includes it; no notification is
    // needed.
    f.values.isFlip = true;
    StatusBarWidget bar(f.env);
    EXPECT_EQ(shownLabels(bar), (QStringList{"型式 : 未設定", "[wifi_off]", "ビュー : ボトムビュー"}));
}

// Pictures of the bars in every view mode, both languages and both window sizes, for a
// look by eye (written only when KO_GRAB_DIR is set), with every mode button and every
// label on. Whatever the size, the column's buttons lie inside the column.
TEST(BarsPictures, EveryModeAtBothSizesInBothLanguages) {
    const struct {
        AppLocale locale;
        const char* name;
    } locales[] = {{AppLocale::en, "en"}, {AppLocale::ja, "ja"}};
    const QSize sizes[] = {{1280, 720}, {1920, 1080}};
    for (const auto& locale : locales) {
        BarsForcedLocale forced(locale.locale);
        for (const QSize& size : sizes) {
            // With two languages, two sizes and both column widths, each view mode is built eight
            // times, each time from new fixtures.
            for (bool expanded : {false, true}) {
                for (ViewMode mode : kAllViewModes) {
                    SideMenuFixture menuState;
                    menuState.values.supportsReferenceArea = true;
                    menuState.values.supportsMultiLayer = true;
                    menuState.values.areaEditor = {false, true};
                    menuState.values.sensorParameter = {true, false};
                    menuState.connecting.setValue(true);
                    menuState.menu.setExpanded(expanded);
                    menuState.root.setViewMode(mode);
                    StatusFixture statusState;
                    statusState.values.productName = "KRX-62TBN";
                    statusState.values.isTeaching = true;
                    statusState.values.supportsMultiLayer = true;
                    statusState.values.layerMode = 1;
                    statusState.values.stepGrouping = 4;
                    statusState.values.logLoaded = true;
                    statusState.values.twoFingerRotation = false;
                    statusState.connecting.setValue(true);
                    statusState.logger.setState(LoggingState::running);
                    statusState.root.setIsPausing(true);
                    statusState.root.setViewMode(mode);

                    // Declared after both fixtures, so it is destroyed before them and takes the
                    // menu and the bar along while their notifiers still exist. The layouts hand
                    // both widgets to this host, which is why they are created with plain `new`.
                    QWidget host;
                    auto* column = new QVBoxLayout(&host);
                    column->setContentsMargins(0, 0, 0, 0);
                    column->setSpacing(0);
                    auto* row = new QHBoxLayout;
                    auto* menu = new SideMenuWidget(menuState.env);
                    row->addWidget(menu);
                    // The stretch takes the spare width, so the menu keeps its own and stays at
                    // the left edge. The factor 1 on the next line gives the row the height the
                    // status bar does not use.
                    row->addStretch(1);
                    column->addLayout(row, 1);
                    column->addWidget(new StatusBarWidget(statusState.env));
                    host.resize(size);
                    host.show();
                    // Lets the layout run before the button positions are read and the picture is
                    // taken.
                    QApplication::processEvents();
                    for (auto* button : menu->findChildren<inputs::CustomIconButton*>()) {
                        if (button->isHidden()) continue;
                        EXPECT_LE(button->geometry().bottom(), menu->height()) << button->toolTip().toStdString();
                        EXPECT_LE(button->geometry().right(), menu->width()) << button->toolTip().toStdString();
                    }
                    // Language, size, column state and mode number all go into the name, for
                    // example "bars_ja_1920x1080_collapsed_" and then the mode, so different
                    // combinations do not overwrite each other's picture.
                    const QString name = QStringLiteral("bars_%1_%2x%3_%4_%5")
                                             .arg(QString::fromLatin1(locale.name))
                                             .arg(size.width())
                                             .arg(size.height())
                                             .arg(QString::fromLatin1(expanded ? "expanded" : "collapsed"))
                                             .arg(static_cast<int>(mode));
                    shelltest::grabIfAsked(&host, name);
                }
            }
        }
    }
}
