/*
 * Checks the data table from its controller up to its widgets. The controller tests tap, resize,
 * fill and jump with a hand-moved clock and a fake scroll position, then compare the recorded
 * taps, the notification count and the scroll requests. The layout tests compare column shares and
 * measure the header's drawn text. The view tests put a real DataTableWidget on the controller,
 * press on its rows and scroll it, to show that rows follow the controller and that a destroyed
 * view lets go of it.
 */
#include <gtest/gtest.h>

#include <QScrollArea>
#include <QScrollBar>

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Page/Main/ContentView/DataTable/DataTableCell.h"
#include "Page/Main/ContentView/DataTable/DataTableController.h"
#include "Page/Main/ContentView/DataTable/DataTableWidget.h"
#include "Page/Main/ContentView/DataTable/TableHeader.h"
#include "Page/Main/ContentView/DataTable/TableRowWidget.h"

using namespace app;
using namespace std::chrono_literals;

namespace {

// A clock the test moves by hand.
struct ManualClock {
    // Starts at the clock's zero point and moves only when a test adds to it, so the gap between
    // two taps is exact and no test has to sleep.
    std::chrono::steady_clock::time_point now{};
    // The returned function holds a pointer to this clock, so the clock has to stay in place and
    // outlive the controller that reads it.
    DataTableController::Clock function() {
        return [this] { return now; };
    }
};

struct TapEvent {
    bool isDouble;
    CellPosition position;
    bool operator==(const TapEvent&) const = default;
};

// GoogleTest finds this by the argument's type and prints a failed comparison as, for example,
// double(2,-1) instead of raw bytes.
void PrintTo(const TapEvent& e, std::ostream* os) {
    *os << (e.isDouble ? "double" : "single") << "(" << e.position.row << "," << e.position.column << ")";
}

// A controller whose taps and notifications are recorded. The clock and the event list are
// declared before the controller because its functions point to them; the subscription comes last
// and so is released first. The lambdas capture this, so the fixture must not be copied or moved.
class TableFixture {
public:
    // Without double taps an empty function is passed, which is how the controller is told to
    // report quick taps as single ones.
    explicit TableFixture(bool withDoubleTap, double cellHeight = DataTableController::defaultCellHeight)
        : controller(
              [this](CellPosition p, std::optional<QSizeF>) { events.push_back({false, p}); },
              withDoubleTap ? DataTableController::TapFunction(
                                  [this](CellPosition p, std::optional<QSizeF>) { events.push_back({true, p}); })
                            : DataTableController::TapFunction(),
              cellHeight, clock.function()) {
        subscription = controller.listen([this] { ++notifications; });
        clock.now += 1s;  // well after the table was made
    }

    ManualClock clock;
    std::vector<TapEvent> events;
    int notifications = 0;
    DataTableController controller;
    qor::Subscription subscription;
};

// ---- Double tap ------------------------------------------------------------------------------

struct TwoTapCase {
    const char* name;
    bool withDoubleTap;
    std::chrono::milliseconds gap;
    std::vector<TapEvent> expected;
};

void PrintTo(const TwoTapCase& c, std::ostream* os) { *os << c.name; }

class TwoTaps : public ::testing::TestWithParam<TwoTapCase> {};

TEST_P(TwoTaps, FirstOnOneCellThenOnAnother) {
    const TwoTapCase& c = GetParam();
    TableFixture f(c.withDoubleTap);
    f.controller.tap({1, 0});
    f.clock.now += c.gap;
    f.controller.tap({2, -1});
    EXPECT_EQ(f.events, c.expected);
    // The last expected event decides which index has to hold the cell. The two exclude each
    // other: a double tap clears the tapped index, and a single tap leaves no double-tapped one.
    if (!c.expected.empty() && c.expected.back().isDouble) {
        EXPECT_EQ(f.controller.doubleTappedIndex(), (CellPosition{2, -1}));
        EXPECT_FALSE(f.controller.tappedIndex().has_value());
    } else {
        EXPECT_EQ(f.controller.tappedIndex(), (CellPosition{2, -1}));
        EXPECT_FALSE(f.controller.doubleTappedIndex().has_value());
    }
}

// The 199 and 200 ms rows pin the limit: a tap counts as double only when less than 200 ms have
// passed. The cell does not matter, because a tap on (2,-1) is double after one on (1,0).
INSTANTIATE_TEST_SUITE_P(
    Table, TwoTaps,
    ::testing::Values(
        TwoTapCase{"without a double-tap function quick taps are single", false, 10ms,
                   {{false, {1, 0}}, {false, {2, -1}}}},
        TwoTapCase{"199 ms apart: the second is a double tap on its own cell", true, 199ms,
                   {{false, {1, 0}}, {true, {2, -1}}}},
        TwoTapCase{"200 ms apart: two single taps", true, 200ms, {{false, {1, 0}}, {false, {2, -1}}}},
        TwoTapCase{"0 ms apart: a double tap", true, 0ms, {{false, {1, 0}}, {true, {2, -1}}}}));

TEST(DataTableTap, EachTapRestartsTheWindow) {
    TableFixture f(true);
    // Taps come at 0, 150 and 300 ms. Measured from the first, the third would be too late;
    // measured from the second it is 150 ms, so it is double as well, even though the second was
    // itself a double tap.
    f.controller.tap({0, 0});
    f.clock.now += 150ms;
    f.controller.tap({0, 0});
    f.clock.now += 150ms;  // 300 ms after the first, 150 ms after the second
    f.controller.tap({0, 1});
    EXPECT_EQ(f.events, (std::vector<TapEvent>{{false, {0, 0}}, {true, {0, 0}}, {true, {0, 1}}}));
}

TEST(DataTableTap, TheTappedCellNotifiesAlsoWhenUnchanged) {
    TableFixture f(false);
    f.controller.setTappedIndex(CellPosition{3, 1});
    f.controller.setTappedIndex(CellPosition{3, 1});
    EXPECT_EQ(f.notifications, 2);
    // Nothing was double-tapped here, and clearing still notifies, just as setting the same tapped
    // cell twice does.
    f.controller.clearDoubleTapped();
    EXPECT_EQ(f.notifications, 3);
}

// ---- Rows -------------------------------------------------------------------------------------

QString cellText(const DataTableController& c, int row, int column) {
    // A cell can be another kind of element, such as the LabelCell below, so the cast may give
    // null; the marker text then makes the comparison fail instead of crashing the test.
    const auto* cell = dynamic_cast<const DataTableCell*>(c.rows()[row].cell(column).get());
    return cell ? cell->text() : QStringLiteral("<not a text cell>");
}

TEST(DataTableRows, ResizeAndClear) {
    TableFixture f(false);
    // With true the new rows get one cell each, without it two, as the second resize shows. Labels
    // count from 0 and cell texts start empty.
    f.controller.resize(3, true);
    ASSERT_EQ(f.controller.rowCount(), 3);
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(f.controller.rows()[r].label(), QString::number(r));
        ASSERT_EQ(f.controller.rows()[r].cellCount(), 1);
        EXPECT_EQ(cellText(f.controller, r, 0), QString());
    }
    f.controller.resize(2);
    EXPECT_EQ(f.controller.rows()[1].cellCount(), 2);

    f.controller.updateTable({RowElement({DataTableCell::text("512"), DataTableCell::text("77")}, "9")});
    // Clearing does not leave an empty table but one row labelled 0 with two empty cells, so row 0
    // can still be read afterwards.
    f.controller.clear();
    ASSERT_EQ(f.controller.rowCount(), 1);
    EXPECT_EQ(f.controller.rows()[0].label(), "0");
    EXPECT_EQ(cellText(f.controller, 0, 0), QString());
    EXPECT_EQ(cellText(f.controller, 0, 1), QString());
    // One notification for each change: two resizes, one updateTable and one clear.
    EXPECT_EQ(f.notifications, 4);
}

TEST(DataTableRows, UpdateTableTapsTheGivenRowOnlyWhenItExists) {
    TableFixture f(false);
    f.controller.setTappedIndex(CellPosition{0, 1});
    std::vector<RowElement> rows(3, RowElement({DataTableCell::text("1")}, "x"));
    // Three rows have the indices 0 to 2, so 3 is ignored and the earlier tapped cell (0,1) stays.
    // Index 2 exists and is tapped at column 0.
    f.controller.updateTable(rows, 3);
    EXPECT_EQ(f.controller.tappedIndex(), (CellPosition{0, 1}));
    f.controller.updateTable(rows, 2);
    EXPECT_EQ(f.controller.tappedIndex(), (CellPosition{2, 0}));
    EXPECT_TRUE(f.events.empty()) << "no tap function is called";
}

TEST(DataTableRows, AssignCellOutsideTheRowRaisesTheRowError) {
    TableFixture f(false);
    // The resized row has two cells, so column 2 is the first one outside. The exception is caught
    // by hand because its text is compared too.
    f.controller.resize(1);
    const int before = f.notifications;
    try {
        f.controller.assignCell({0, 2}, DataTableCell::text("x"));
        FAIL() << "no error";
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "The index is over the array size, which is defined in RowElement.");
    }
    // The refused cell must not notify, since listeners would redraw for a change that did not
    // happen.
    EXPECT_EQ(f.notifications, before);
    f.controller.assignCell({0, 1}, DataTableCell::text("x"));
    EXPECT_EQ(cellText(f.controller, 0, 1), "x");
    EXPECT_EQ(f.notifications, before + 1);
    EXPECT_THROW(f.controller.assignRow(1, RowElement()), std::out_of_range);
}

// ---- Jumping ----------------------------------------------------------------------------------

class FakeScroll : public TableScrollPosition {
public:
    // The offset stays where the test puts it: jumpTo and animateTo only record what they were
    // asked for, so the controller's choice can be read afterwards.
    double offset() const override { return current; }
    void jumpTo(double o) override { jumps.push_back(o); }
    void animateTo(double o, std::chrono::milliseconds d) override { animations.push_back({o, d}); }

    double current = 0.0;
    std::vector<double> jumps;
    std::vector<std::pair<double, std::chrono::milliseconds>> animations;
};

struct JumpCase {
    double offset;
    int row;
    std::optional<std::chrono::milliseconds> animation;  // none: jumps at once
    double target;
};

class DataTableJump : public ::testing::TestWithParam<JumpCase> {};

TEST_P(DataTableJump, JumpsOrAnimatesOneMillisecondPerRow) {
    const JumpCase& c = GetParam();
    TableFixture f(false);
    FakeScroll scroll;
    scroll.current = c.offset;
    f.controller.attachScrollPosition(&scroll);
    // Counted after attaching, so only a notification from jumpTo itself could make the final
    // comparison fail.
    const int before = f.notifications;
    f.controller.jumpTo(c.row);
    if (c.animation) {
        ASSERT_EQ(scroll.animations.size(), 1u);
        EXPECT_DOUBLE_EQ(scroll.animations[0].first, c.target);
        EXPECT_EQ(scroll.animations[0].second, *c.animation);
        EXPECT_TRUE(scroll.jumps.empty());
    } else {
        EXPECT_EQ(scroll.jumps, std::vector<double>{c.target});
        EXPECT_TRUE(scroll.animations.empty());
    }
    EXPECT_EQ(f.notifications, before) << "jumpTo does not notify";
}

// Rows are 40 pixels high here, so row 10 lies at 400 and row 250 at 10000. The duration is the
// number of whole rows travelled: 10000 pixels make 250 ms, 79 pixels make 1 ms, and 20 pixels
// make none, which means a direct jump.
INSTANTIATE_TEST_SUITE_P(Table, DataTableJump,
                         ::testing::Values(JumpCase{420.0, 10, std::nullopt, 400.0},  // half a row away
                                           JumpCase{400.0, 10, std::nullopt, 400.0},
                                           JumpCase{0.0, 250, 250ms, 10000.0},
                                           JumpCase{10000.0, 0, 250ms, 0.0},
                                           JumpCase{79.0, 0, 1ms, 0.0}));

TEST(DataTableJumpWithoutView, DoesNothing) {
    TableFixture f(false);
    // No view is attached yet, so the request has to be dropped without touching a scroll
    // position. The second call checks the same after a detach.
    f.controller.jumpTo(5);
    FakeScroll scroll;
    f.controller.attachScrollPosition(&scroll);
    f.controller.detachScrollPosition(&scroll);
    f.controller.jumpTo(5);
    EXPECT_TRUE(scroll.jumps.empty());
}

// ---- Layout -----------------------------------------------------------------------------------

TEST(DataTableLayout, ColumnShares) {
    EXPECT_EQ(TableHeader::columnShares(2), (std::vector<int>{1, 4}));
    EXPECT_EQ(TableHeader::columnShares(3), (std::vector<int>{1, 2, 2}));
    EXPECT_EQ(TableHeader::columnShares(5), (std::vector<int>{1, 2, 2, 2, 2}));
    // The header counts the label column among its titles while a row counts only its cells. Three
    // titles and two cells therefore give the same shares, 1, 2 and 2, which keeps header and rows
    // aligned.
    EXPECT_EQ(TableRowWidget::columnShares(1), (std::vector<int>{1, 4}));
    EXPECT_EQ(TableRowWidget::columnShares(2), (std::vector<int>{1, 2, 2}));
}

// The header's titles keep one size: a title too wide for its cell sets all of them smaller,
// not only itself; without a colour of its own the header is the theme's heading grey.
TEST(DataTableLayout, HeaderTitlesShareOneSizeOnTheHeadingGrey) {
    // The wide title repeats the word of its neighbours, so at an equal font size all three cells
    // have dark pixels of the same height.
    const QString wide = QStringLiteral("Step Step Step Step Step Step Step");
    // At 500 pixels the shares 1, 2 and 2 give cells of about 100, 200 and 200 pixels; the long
    // title has to fit into one of the 200-pixel cells.
    TableHeader header(HeaderInfo{{QStringLiteral("Step"), wide, QStringLiteral("Step")}, std::nullopt});
    header.resize(500, TableHeader::height);
    const QImage image = header.grab().toImage();
    const std::vector<QRectF> cells = TableRowWidget::cellRects(TableHeader::columnShares(3), QRectF(header.rect()));
    ASSERT_EQ(cells.size(), 3u);
    // The height of the dark pixels inside a cell (its frame left out).
    const auto inkHeight = [&image](const QRectF& cell) {
        // -1 means that no dark pixel has been found yet; a cell without any gives height 0.
        int top = -1;
        int bottom = -1;
        const QRect inside = cell.toRect().adjusted(3, 3, -4, -3);
        for (int y = inside.top(); y <= inside.bottom(); ++y) {
            for (int x = inside.left(); x <= inside.right(); ++x) {
                if (qGray(image.pixel(x, y)) < 128) {
                    if (top < 0) top = y;
                    bottom = y;
                }
            }
        }
        return top < 0 ? 0 : bottom - top + 1;
    };
    const int step = inkHeight(cells[0]);
    // Guards the comparisons below: if no text were drawn, all heights would be 0 and still be
    // equal.
    EXPECT_GT(step, 4);
    EXPECT_EQ(inkHeight(cells[1]), step);
    EXPECT_EQ(inkHeight(cells[2]), step);
    EXPECT_EQ(image.pixelColor(cells[0].toRect().left() + 4, 4), QColor(0xE0, 0xE0, 0xE0));
}

// ---- The view ---------------------------------------------------------------------------------

void pressAt(QWidget* w, QPointF point) {
    // Sent straight to the widget, so the press is handled before the call returns and needs
    // neither an event loop nor an active window.
    QMouseEvent press(QEvent::MouseButtonPress, point, w->mapToGlobal(point), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(w, &press);
}

// A cell that brings its own widget.
class LabelCell : public DataTableCellElement {
public:
    // The label is created with the given parent, which then owns and deletes it.
    QWidget* createWidget(QWidget* parent) const override {
        auto* label = new QLabel(QStringLiteral("edit"), parent);
        label->setObjectName(QStringLiteral("test.editor"));
        return label;
    }
};

TEST(DataTableView, RowsFollowTheControllerAndPressesReportTheirCell) {
    TableFixture f(true, 38.0);
    f.controller.resize(3);
    auto view = std::make_unique<DataTableWidget>(f.controller, HeaderInfo{{"Step", "X", "Y"}, std::nullopt});
    view->resize(300, 400);
    view->show();
    ASSERT_EQ(view->rowWidgetCount(), 3);
    TableRowWidget* row = view->rowWidget(1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->objectName(), "dataTable.row.1");
    EXPECT_EQ(row->height(), 38);

    const double w = row->width();
    // The shares 1, 2 and 2 put the label at 0 to 0.2 of the width, cell 0 at 0.2 to 0.6 and cell
    // 1 at 0.6 to 1. So 0.1 reports column -1 and 0.9 column 1; the clock stands still between the
    // presses, which makes the second a double tap.
    pressAt(row, {w * 0.1, 10});  // label: 1 of 5 shares
    pressAt(view->rowWidget(2), {w * 0.9, 10});
    EXPECT_EQ(f.events, (std::vector<TapEvent>{{false, {1, -1}}, {true, {2, 1}}}));

    // Moves past the double-tap limit, so the next press is a single one and marks its row as
    // tapped.
    f.clock.now += 1s;
    pressAt(row, {w * 0.5, 10});
    EXPECT_TRUE(row->isTappedRow());
    EXPECT_FALSE(view->rowWidget(2)->isTappedRow());

    // A cell with a widget keeps it while other changes repaint the row.
    f.controller.assignCell({1, 0}, std::make_shared<LabelCell>());
    // The pointer is kept and compared after another change. A widget made anew on each
    // notification would lose what the user was doing in it.
    QWidget* editor = row->findChild<QWidget*>("test.editor");
    ASSERT_NE(editor, nullptr);
    f.controller.setTappedIndex(CellPosition{0, 0});
    EXPECT_EQ(row->findChild<QWidget*>("test.editor"), editor);

    f.controller.resize(5, true);
    EXPECT_EQ(view->rowWidgetCount(), 5);

    EXPECT_EQ(f.controller.scrollPosition() != nullptr, true);
    // Destroying the view has to detach its scroll position from the controller, which lives on;
    // the jumpTo below would otherwise go through a dangling pointer.
    view.reset();
    EXPECT_EQ(f.controller.scrollPosition(), nullptr) << "a discarded view no longer scrolls";
    f.controller.jumpTo(3);
}

}  // namespace

// A table of a whole scan: only the rows in sight are shown, and a row that comes into sight
// shows the table as it is then, however often the table changed meanwhile.
TEST(DataTableView, ALongTableShowsTheRowsInSightAndEachRowAsItIsWhenItComesIntoSight) {
    TableFixture f(false, 20.0);
    // Shown empty first, as the monitor shows it before the first scan.
    auto view = std::make_unique<DataTableWidget>(f.controller, HeaderInfo{{"Step", "Distance"}, std::nullopt});
    view->resize(300, 400);
    view->show();
    QApplication::processEvents();
    f.controller.resize(2880, true);
    QApplication::processEvents();
    // The count covers all 2880 rows of the table, whether in sight or not; visibility is checked
    // per row further down.
    ASSERT_EQ(view->rowWidgetCount(), 2880);
    // Refills the whole table with texts such as a0 or b2000. The prefix tells which fill a row
    // widget shows.
    const auto fill = [&](const QString& prefix) {
        std::vector<RowElement> rows;
        for (int i = 0; i < 2880; ++i) {
            rows.emplace_back(std::vector<CellElement>{DataTableCell::text(prefix + QString::number(i))},
                              QString::number(i));
        }
        f.controller.updateTable(std::move(rows));
        QApplication::processEvents();
    };
    const auto shown = [&](int row) {
        // Reads what the row widget holds, not what the controller holds, so a row left behind
        // shows its old prefix. The static cast is valid because fill puts only text cells into
        // the table.
        const RowElement& element = view->rowWidget(row)->shownElement();
        return element.cellCount() == 1 ? std::static_pointer_cast<const DataTableCell>(element.cell(0))->text()
                                        : QString();
    };
    fill(QStringLiteral("a"));
    EXPECT_TRUE(view->rowWidget(0)->isVisible());
    EXPECT_EQ(shown(0), "a0");
    EXPECT_EQ(shown(5), "a5");
    EXPECT_FALSE(view->rowWidget(2000)->isVisible());
    int shownRows = 0;
    for (int r = 0; r < view->rowWidgetCount(); ++r) shownRows += view->rowWidget(r)->isVisible() ? 1 : 0;
    // 400 pixels hold at most 20 full rows of 20 pixels; the bound of 40 leaves room for partly
    // visible rows and a margin.
    EXPECT_LT(shownRows, 40) << "a 400-pixel view of 20-pixel rows";
    // With the scroll bar shown, the header's columns still end where the rows' columns end.
    const auto* header = view->findChild<QWidget*>(QStringLiteral("dataTable.header"));
    ASSERT_NE(header, nullptr);
    ASSERT_TRUE(view->scrollArea()->verticalScrollBar()->isVisible());
    // The scroll bar takes width from the rows, so the header has to give up the same width or its
    // columns would run past theirs.
    EXPECT_EQ(header->contentsRect().width(), view->rowWidget(0)->width());

    // Row 2000 is out of sight during this fill and is then scrolled to at 2000 * 20 = 40000
    // pixels. It has to come up with b2000, not with the older a2000.
    fill(QStringLiteral("b"));
    view->scrollArea()->verticalScrollBar()->setValue(2000 * 20);
    QApplication::processEvents();
    EXPECT_TRUE(view->rowWidget(2000)->isVisible());
    EXPECT_FALSE(view->rowWidget(0)->isVisible());
    EXPECT_EQ(shown(2000), "b2000");
    EXPECT_EQ(view->rowWidget(2000)->geometry().top(), 2000 * 20);

    // Row 2000 is in sight this time, so it has to change without any scrolling.
    fill(QStringLiteral("c"));
    EXPECT_EQ(shown(2000), "c2000");
    view->scrollArea()->verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    // Row 3 was last in sight with the prefix a and missed two fills; on its return it has to show
    // the latest one.
    EXPECT_EQ(shown(3), "c3");
}
