/*
 * Tests the action bar with real notifiers for the teaching flags, the connection and the view
 * mode. The fixture's three actions log their names and change the flags, so a click runs in a
 * circle: button, action, flag, bar. The tests set a notifier or press a button and then read the
 * bar's shown buttons, its hidden state or its geometry.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include "Dialog/LibraryStyle.h"
#include "Page/Main/ActionBar/ActionBarButton.h"
#include "Page/Main/ActionBar/ActionBarWidget.h"
#include "Page/Main/ContentView/EditorMode/EditorModePageNotifier.h"
#include "Page/Main/RootPageNotifier.h"
#include "VntLib/State/ConnectingNotifier.h"
#include "i18n/LocaleSettings.h"

using namespace app;

namespace {

// The notifiers are declared before the canvas and so are destroyed after it. The actions capture
// `this`, so the fixture has to stay where it was built for as long as the bar can call them.
struct ActionBarFixture {
    EditorModePageNotifier editor;
    qor::ConnectingNotifier connecting;
    RootPageNotifier root;
    std::vector<std::string> ran;
    QWidget canvas;
    ActionBarWidget* bar = nullptr;

    ActionBarFixture() {
        // Buttons are looked up by their English texts, so the language is fixed before the bar is
        // built.
        LocaleSettings::instance().useLocale(AppLocale::en);
        root.setViewMode(ViewMode::areaEditor);
        ActionBarActions actions;
        // The area editor's operations: cancel and finish clear the flags, confirming
        // the teaching settings turns the placing into a run.
        actions.cancelTeaching = [this] {
            ran.push_back("cancel");
            editor.setIsInTeachingSetting(false);
            editor.setIsTeaching(false);
        };
        actions.finishTeaching = [this] {
            ran.push_back("finish");
            editor.setIsTeaching(false);
        };
        actions.startTeaching = [this] {
            ran.push_back("start");
            // Between these two calls both flags are false; the tests look at the bar only after
            // the second.
            editor.setIsInTeachingSetting(false);
            editor.setIsTeaching(true);
        };
        bar = new ActionBarWidget(ActionBarWidget::setupFrom(editor, connecting, root, std::move(actions)));
        canvas.resize(800, 400);
        bar->anchorOver(&canvas);
        canvas.show();
    }

    // The texts of the shown buttons, in row order.
    QStringList shown() const {
        QStringList texts;
        // A button's isHidden() does not reflect a hidden parent, so the bar has to be asked
        // first, or buttons in a hidden bar would count as shown.
        if (bar->isHidden()) return texts;
        for (ActionBarButton* button : bar->buttons()) {
            if (!button->isHidden()) texts << button->text();
        }
        return texts;
    }

    // Gives null when no shown button has the text. The tests use the result directly, so ask only
    // for a button that should be on show.
    ActionBarButton* button(const QString& text) const {
        for (ActionBarButton* b : bar->buttons()) {
            if (b->text() == text && !b->isHidden()) return b;
        }
        return nullptr;
    }
};

}  // namespace

// Cancel needs a connection, while confirming the region is offered offline as well. A view mode
// other than the area editor offers no button, whatever the flags say.
TEST(ActionBar, ButtonsFollowTeachingFlagsAndConnection) {
    const struct {
        const char* name;
        bool placing, teaching, connected;
        ViewMode mode;
        QStringList expected;
    } cases[] = {
        {"not teaching", false, false, true, ViewMode::areaEditor, {}},
        {"placing, connected", true, false, true, ViewMode::areaEditor, {"Cancel", "Confirm Teaching Region"}},
        {"placing, offline", true, false, false, ViewMode::areaEditor, {"Confirm Teaching Region"}},
        {"teaching run", false, true, true, ViewMode::areaEditor, {"Finish Teaching"}},
        {"other view mode", true, false, true, ViewMode::monitor, {}},
    };
    for (const auto& c : cases) {
        // A new fixture for each case keeps flags from carrying over.
        ActionBarFixture f;
        f.connecting.setValue(c.connected);
        f.root.setViewMode(c.mode);
        f.editor.setIsTeaching(c.teaching);
        f.editor.setIsInTeachingSetting(c.placing);
        EXPECT_EQ(f.shown(), c.expected) << c.name;
        // The bar itself depends on the two flags alone: in the "other view mode" case it is not
        // hidden, although it has no button to show.
        EXPECT_EQ(f.bar->isHidden(), !(c.placing || c.teaching)) << c.name;
    }
}

TEST(ActionBar, ColoursKeysAndPlacementOverTheCanvas) {
    ActionBarFixture f;
    f.connecting.setValue(true);
    f.editor.setIsInTeachingSetting(true);
    EXPECT_FALSE(f.button("Cancel")->isHighPriority());
    EXPECT_TRUE(f.button("Confirm Teaching Region")->isHighPriority());
    EXPECT_EQ(f.button("Cancel")->objectName(), "actionBar.cancelTeaching");
    // Full width, directly above the 48-pixel plot tool row.
    EXPECT_EQ(f.bar->geometry(), QRect(0, 400 - 48 - (38 + 16), 800, 38 + 16));
    f.canvas.resize(1000, 500);
    // Lets pending resize and layout events run before the geometry is read.
    QApplication::processEvents();
    // The top moves from 400 - 48 - 54 = 298 to 500 - 48 - 54 = 398, and the width follows the
    // canvas from 800 to 1000.
    EXPECT_EQ(f.bar->geometry(), QRect(0, 500 - 48 - 54, 1000, 54));
    // The row is pushed to the right end.
    QApplication::processEvents();
    // The position is taken relative to the bar, so a value above 500 lies in the right half of
    // its 1000 pixels.
    EXPECT_GT(f.button("Confirm Teaching Region")->mapTo(f.bar, QPoint()).x(), 500);
}

// The checks follow the clicks without a turn of the event loop, so the action, the flag change
// and the bar's update must all happen within the click.
TEST(ActionBar, PressingRunsTheOperationAndTheBarFollows) {
    ActionBarFixture f;
    f.connecting.setValue(true);
    f.editor.setIsInTeachingSetting(true);
    // Confirming the region switches to the run in one step.
    f.button("Confirm Teaching Region")->click();
    EXPECT_EQ(f.shown(), QStringList{"Finish Teaching"});
    f.button("Finish Teaching")->click();
    EXPECT_TRUE(f.bar->isHidden());
    // Placing starts afresh here, as the run before it has ended.
    f.editor.setIsInTeachingSetting(true);
    f.button("Cancel")->click();
    EXPECT_TRUE(f.bar->isHidden());
    // One entry per click, in click order, shows that each button ran its own action exactly once.
    EXPECT_EQ(f.ran, (std::vector<std::string>{"start", "finish", "cancel"}));
    // A connection lost while placing leaves no stale cancel button.
    f.editor.setIsInTeachingSetting(true);
    // The placing flag stays set, so the bar remains up and only the Cancel button goes.
    f.connecting.setValue(false);
    EXPECT_EQ(f.shown(), QStringList{"Confirm Teaching Region"});
    QApplication::processEvents();  // the replaced buttons go
}
