/*
 * Checks small controls one at a time: the row that picks a save folder, the "do not show again"
 * checkbox, the icon button and the delayed tooltip. There is no fixture; the tests create the
 * widgets they need and drive them with clicks, keys or hand-made events. Results are read from
 * the widget's state, from values its callbacks collect, or from grabbed pixels. Where an answer
 * arrives later, as with the folder choice, the event loop has to be turned before the result is
 * checked.
 */
#include <array>
#include <chrono>

#include <QApplication>
#include <QCheckBox>
#include <QCoro/QCoroTimer>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QHoverEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QToolButton>
#include <QtTest/QTest>
#include <gtest/gtest.h>

#include "Button/CustomIconButton.h"
#include "Button/DelayedToolTip.h"
#include "Dialog/Element/NotShowDialogCheckbox.h"
#include "Dialog/Element/SaveDestination.h"
#include "Dialog/LibraryStyle.h"
#include "support/DialogTestHelpers.h"

using namespace inputs;
using namespace std::chrono_literals;

namespace {

// Takes the text by value so that the coroutine keeps its own copy while it sleeps. The delay
// makes the answer arrive in a later turn of the event loop, after the click that asked for it has
// returned.
QCoro::Task<QString> answerAfter(QString answer) {
    co_await QCoro::sleepFor(5ms);
    co_return answer;
}

// A black 16 by 16 square centred in a transparent 24 by 24 pixmap, so the icon has a known size
// without loading a file.
QIcon squareIcon() {
    QPixmap pixmap(24, 24);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.fillRect(QRect(4, 4, 16, 16), Qt::black);
    return QIcon(pixmap);
}

TEST(SaveDestinationTest, AChoiceReplacesThePathAndAnEmptyOneKeepsIt) {
    struct Case { QString start; QString chosen; QString shown; };
    // The second case stands for a choice that was given up: an empty answer keeps /data/logs, and
    // the callback is still told that path.
    const Case cases[] = {{"/data/logs", "/mnt/usb", "/mnt/usb"}, {"/data/logs", "", "/data/logs"}};
    for (const auto& c : cases) {
        // Declared before the window, so it outlives the row whose callback writes to it.
        std::vector<QString> told;
        QWidget window;
        auto* row = new SaveDestination(c.start, [&](const QString& p) { told.push_back(p); },
                                        [&c] { return answerAfter(c.chosen); }, &window);
        window.show();
        row->selectButton()->click();
        ASSERT_TRUE(inputs::test::runUntil([&] { return !told.empty(); }));
        EXPECT_EQ(row->path(), c.shown);
        EXPECT_EQ(row->pathText()->text(), c.shown);
        // Comparing the whole list also shows that one click reports exactly one path.
        EXPECT_EQ(told, std::vector<QString>({c.shown}));
    }
}

TEST(SaveDestinationTest, AnEmptyPathShowsOnlyTheLabelAndTheButton) {
    QWidget window;
    auto* row = new SaveDestination("", nullptr, [] { return answerAfter(""); }, &window);
    window.show();
    EXPECT_FALSE(row->pathText()->isVisible());
    EXPECT_TRUE(row->selectButton()->isVisible());
    EXPECT_EQ(row->selectButton()->size(), QSize(32, 32));
    EXPECT_EQ(row->selectButton()->toolTip(), "Select a file storage location");
    // The path text is hidden only while there is no path; setting one later must bring it back.
    row->setPath("/data");
    EXPECT_TRUE(row->pathText()->isVisible());
}

TEST(SaveDestinationTest, TheRowGoingAwayDuringTheChoiceIsQuiet) {
    int told = 0;
    // On the heap, so that the test can destroy the window and its row while the choice is still
    // pending.
    auto* window = new QWidget;
    auto* row = new SaveDestination("/a", [&](const QString&) { ++told; }, [] { return answerAfter("/b"); }, window);
    row->selectButton()->click();
    delete window;
    // The condition is never true, so this simply turns the event loop for 50 ms. The answer is
    // due after 5 ms and therefore arrives when the row is already gone; it must not reach the
    // callback.
    inputs::test::runUntil([] { return false; }, 50);
    EXPECT_EQ(told, 0);
}

TEST(NotShowDialogCheckboxTest, FollowsAndSetsTheObservable) {
    // Starts without a value, which the checkbox shows as unchecked. The test then goes both ways:
    // a click writes true into the observable, and set() from outside changes the box.
    auto value = std::make_shared<NotShowDialogCheckbox::Value>(std::nullopt);
    QWidget window;
    auto* box = new NotShowDialogCheckbox(value, &window);
    EXPECT_FALSE(box->checkBox()->isChecked());
    EXPECT_EQ(box->checkBox()->text(), "Do not show the dialog next time");
    box->checkBox()->click();
    EXPECT_EQ(value->value(), std::optional<bool>(true));
    value->set(false);
    EXPECT_FALSE(box->checkBox()->isChecked());
    value->set(true);
    EXPECT_TRUE(box->checkBox()->isChecked());
}

TEST(CustomIconButtonTest, SizeFromFieldsAndLabel) {
    // A 0 in fixed marks a side that follows from the content; it is not compared, and the
    // matching FromContent flag selects a looser check instead.
    struct Case { const char* name; std::optional<double> w; std::optional<double> h; std::optional<QString> label;
                  LabelDirection dir; bool widthFromContent; bool heightFromContent; QSize fixed; };
    const std::vector<Case> cases = {
        {"plain", {}, {}, {}, LabelDirection::bottom, false, false, {48, 48}},
        {"given", 60.0, 40.0, {}, LabelDirection::bottom, false, false, {60, 40}},
        {"label right", {}, {}, QString("Connect"), LabelDirection::right, true, false, {0, 48}},
        {"label below", {}, {}, QString("Monitor"), LabelDirection::bottom, false, true, {48, 0}},
    };
    for (const auto& c : cases) {
        CustomIconButtonOptions o;
        o.icon = squareIcon();
        o.width = c.w;
        o.height = c.h;
        o.label = c.label;
        o.labelDirection = c.dir;
        CustomIconButton button(o);
        if (c.widthFromContent) {
            // The exact width depends on the font, so only a lower bound is checked: the 24 pixel
            // icon plus the first three letters of "Connect".
            EXPECT_GT(button.width(), 24 + QFontMetrics(button.font()).horizontalAdvance("Con")) << c.name;
        } else {
            EXPECT_EQ(button.width(), c.fixed.width()) << c.name;
        }
        if (c.heightFromContent) {
            EXPECT_GT(button.height(), 24) << c.name;
            // Differing from 48 shows that the default height was not simply kept when the label
            // went below the icon.
            EXPECT_NE(button.height(), 48) << c.name;
        } else {
            EXPECT_EQ(button.height(), c.fixed.height()) << c.name;
        }
    }
}

TEST(CustomIconButtonTest, WithoutAnActionItIsDisabledGreyAndIgnoresClicks) {
    CustomIconButtonOptions o;
    o.icon = squareIcon();
    // Selected and without an action at once: the grey of the disabled state must win over the
    // selection colour.
    o.isSelected = true;
    CustomIconButton button(o);
    EXPECT_FALSE(button.isEnabled());
    EXPECT_EQ(button.iconColor(), LibraryStyle::grey400());

    int presses = 0;
    o.onPressed = [&] { ++presses; };
    // The same button takes new options: with an action the selection colour appears, and without
    // the selection it turns to the dark grey.
    button.setOptions(o);
    EXPECT_EQ(button.iconColor(), LibraryStyle::primary());
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    o.isSelected = false;
    button.setOptions(o);
    EXPECT_EQ(button.iconColor(), LibraryStyle::grey800());
}

// An owner that rebuilds the button from inside its own action (the action changes the state
// the button follows) replaces the action while it runs; the rest of the action still runs.
TEST(CustomIconButtonTest, AnActionMayReplaceItselfWhileItRuns) {
    CustomIconButtonOptions o;
    o.icon = squareIcon();
    CustomIconButton button(o);
    std::vector<QString> seen;
    const std::array<QString, 4> words{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"),
                                       QStringLiteral("fourth")};
    // Captures too large for the function's inline storage: the action lives on the heap.
    o.onPressed = [&button, &seen, words] {
        // A separate set of options, changed and handed back while the button is still inside this
        // very action.
        CustomIconButtonOptions next = button.options();
        next.onPressed = [&seen] { seen.push_back(QStringLiteral("replaced")); };
        button.setOptions(next);
        // Runs after the replacement and still reads words and seen from the closure's captures,
        // so the button has to keep the running action alive until it returns.
        for (const QString& word : words) seen.push_back(word);
    };
    // The action refers to the button, so it can be set only once the button exists.
    button.setOptions(o);
    QTest::mouseClick(&button, Qt::LeftButton);
    // The first click runs the original action and adds the four words; this one runs its
    // replacement and adds "replaced".
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(seen, (std::vector<QString>{QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("third"),
                                          QStringLiteral("fourth"), QStringLiteral("replaced")}));
}

TEST(CustomIconButtonTest, BadgeAndVisibility) {
    CustomIconButtonOptions o;
    o.icon = squareIcon();
    o.key = QStringLiteral("SideMenuMonitor");
    EXPECT_TRUE(CustomIconButton(o).badgeRect().isEmpty());
    o.badgeColor = QColor(Qt::red);
    // The badge sits 4 pixels from the top and right edges: on the default width of 48 with a
    // badge of 16, x is 48 - 16 - 4 = 28.
    EXPECT_EQ(CustomIconButton(o).badgeRect(), QRectF(28, 4, 16, 16));
    o.badgeSize = 8;
    o.width = 80;
    // The same rule with the given width: 80 - 8 - 4 = 68.
    EXPECT_EQ(CustomIconButton(o).badgeRect(), QRectF(68, 4, 8, 8));
    o.width.reset();
    o.label = QStringLiteral("Connect");
    o.labelDirection = LabelDirection::right;
    o.height = 40;
    // With a label on the right, the badge stays at the icon and does not move to the far edge of
    // the text: x is 40 - 8 - 4 = 28, counted from the height of 40 and not from the whole width.
    EXPECT_EQ(CustomIconButton(o).badgeRect(), QRectF(28, 4, 8, 8));

    QWidget window;
    o.isVisible = false;
    auto* hidden = new CustomIconButton(o, &window);
    // Showing a window also shows its children, except those hidden explicitly; the button must be
    // one of these.
    window.show();
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(hidden->objectName(), "SideMenuMonitor");
}

// The button that has the keyboard shows it with a ring inside its own box: the button keeps
// its size and place, and loses the ring with the focus.
TEST(CustomIconButtonTest, TheKeyboardFocusIsMarkedInsideTheButton) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    // Created before the button, because Qt's default tab order follows creation: Tab in this
    // field then leads to the button.
    auto* field = new QLineEdit(&window);
    row->addWidget(field);
    CustomIconButtonOptions o;
    o.icon = squareIcon();
    o.onPressed = [] {};
    auto* button = new CustomIconButton(o, &window);
    row->addWidget(button);
    window.show();
    QApplication::setActiveWindow(&window);
    field->setFocus();
    inputs::test::spin();
    const QRect place = button->geometry();
    // The picture without the focus, compared twice: it must differ while the button has the
    // keyboard and match again afterwards.
    const QImage plain = button->grab().toImage();
    QTest::keyClick(field, Qt::Key_Tab);
    inputs::test::spin();
    ASSERT_TRUE(button->hasFocus());
    const QImage marked = button->grab().toImage();
    EXPECT_EQ(button->geometry(), place);
    EXPECT_NE(marked, plain);
    // The ring runs along the edge, in the colour of the other focus marks.
    const QPoint edge(marked.width() / 2, 1);
    EXPECT_EQ(QColor(marked.pixel(edge * marked.devicePixelRatio())).rgb(), LibraryStyle::primary().rgb());
    field->setFocus();
    inputs::test::spin();
    EXPECT_EQ(button->grab().toImage(), plain);
}

// Makes no checks of its own; it lays the variants out side by side so that pictures can be
// grabbed on request.
TEST(CustomIconButtonTest, LooksRight) {
    QWidget window;
    auto* row = new QHBoxLayout(&window);
    const QIcon icon = window.style()->standardIcon(QStyle::SP_DialogSaveButton);
    // Takes the options by value, so setting the icon here leaves the caller's set unchanged for
    // the variants derived from it.
    auto add = [&](CustomIconButtonOptions o) {
        o.icon = icon;
        row->addWidget(new CustomIconButton(o, &window));
    };
    CustomIconButtonOptions plain;
    plain.onPressed = [] {};
    add(plain);
    CustomIconButtonOptions selected = plain;
    selected.isSelected = true;
    selected.badgeColor = QColor(Qt::red);
    selected.badgeSize = 8;
    add(selected);
    // Built from scratch and not from plain, so it has no action and shows the disabled look.
    CustomIconButtonOptions disabled;
    add(disabled);
    CustomIconButtonOptions right = plain;
    right.label = QStringLiteral("Connect");
    right.labelDirection = LabelDirection::right;
    add(right);
    CustomIconButtonOptions below = plain;
    below.label = QStringLiteral("Monitor");
    below.width = 64;
    add(below);
    window.show();
    inputs::test::spin();
    inputs::test::grabIfAsked(&window, "icon_buttons");
    auto value = std::make_shared<NotShowDialogCheckbox::Value>(true);
    QWidget controls;
    auto* column = new QVBoxLayout(&controls);
    column->addWidget(new NotShowDialogCheckbox(value));
    // Neither a callback nor a chooser is given, as the row is only drawn and not clicked.
    column->addWidget(new SaveDestination("/home/operator/korvane/logs/2026-12-14", nullptr, nullptr));
    controls.resize(460, 100);
    controls.show();
    inputs::test::spin();
    inputs::test::grabIfAsked(&controls, "small_controls");
}

TEST(DelayedToolTipTest, WaitsForThePointerToRestAndIgnoresThePlatformsTiming) {
    QWidget window;
    auto* target = new QWidget(&window);
    target->setToolTip("Connect");
    auto* tip = new DelayedToolTip(target, 1000);
    window.show();
    QHelpEvent platformTip(QEvent::ToolTip, QPoint(1, 1), target->mapToGlobal(QPoint(1, 1)));
    // sendEvent returns true because the event was handled, although no tooltip is due yet.
    EXPECT_TRUE(QApplication::sendEvent(target, &platformTip));  // swallowed
    QHoverEvent enter(QEvent::HoverEnter, QPointF(2, 2), QPointF(2, 2), QPointF(-1, -1));
    QApplication::sendEvent(target, &enter);
    // Checked right after the pointer enters, long before the 1000 ms are over, so the test sees
    // the waiting state without sitting through the delay.
    EXPECT_TRUE(tip->isPending());
    QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(2, 2));
    QApplication::sendEvent(target, &leave);
    // Leaving before the delay is over must drop the waiting tooltip.
    EXPECT_FALSE(tip->isPending());
}

}  // namespace
