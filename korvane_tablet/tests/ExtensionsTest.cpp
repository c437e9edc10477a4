/*
 * Checks the numeric, list, path, time and colour helpers of the tablet application against worked
 * results. The step-angle checks are table-driven: a row lists sensor parameters as text,
 * information() packs them into a qor::VntInformation, and three ways of turning the same step
 * into an angle are compared with degrees scaled by kDeg. The other tests build their input in
 * place and share no state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QPainterPath>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Extension/ColorThemeEx.h"
#include "Extension/ContextEx.h"
#include "Extension/DateTimeExtension.h"
#include "Extension/EditStatusExt.h"
#include "Extension/ListOffsetExtension.h"
#include "Extension/ListPointExtension.h"
#include "Extension/ListTempExtension.h"
#include "Extension/PathConvenientExtension.h"
#include "Extension/PathExtension.h"
#include "Extension/PointNumExtension.h"
#include "Extension/ScanStepAngle.h"

using namespace app;
using qor::IntPoint;
using qor::Offset;

namespace {

// Radians per degree, so the tables can be written in degrees: 90 * kDeg is pi / 2.
constexpr double kDeg = std::numbers::pi / 180.0;

// Builds sensor information from key and value text. A key that a case leaves out is absent from
// the records, so an empty list exercises the values the angle functions fall back to.
qor::VntInformation information(const std::vector<std::pair<std::string, std::string>>& values) {
    std::vector<qor::InformationRecord> records;
    for (const auto& [key, value] : values) records.push_back({key, qor::ParameterType::unsignedDecimal, value});
    return qor::VntInformation(records);
}

// ---- Step angles ------------------------------------------------------------------------------

struct StepAngleCase {
    const char* sensor;
    std::vector<std::pair<std::string, std::string>> values;
    int step;
    double fullCircleDegrees;
    double fieldOfViewDegrees;
    double areaDegrees;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of StepAngleCase; it makes a failing row readable.
void PrintTo(const StepAngleCase& c, std::ostream* os) { *os << c.sensor << " step " << c.step; }

class StepAngleConventions : public ::testing::TestWithParam<StepAngleCase> {};

// The tolerance of 1e-9 is in radians, far below the half degree that separates the closest
// differing conventions in the table.
TEST_P(StepAngleConventions, WorkedValues) {
    const StepAngleCase& c = GetParam();
    const qor::VntInformation info = information(c.values);
    EXPECT_NEAR(ScanStepAngle::fullCircleStepRad(info, c.step), c.fullCircleDegrees * kDeg, 1e-9);
    EXPECT_NEAR(ScanStepAngle::fieldOfViewStepRad(info, c.step), c.fieldOfViewDegrees * kDeg, 1e-9);
    EXPECT_NEAR(ScanStepAngle::areaStepRad(info, c.step), c.areaDegrees * kDeg, 1e-9);
}

// The default sensor: all three agree. A sensor of 1440 steps whose 240-degree field of view
// covers steps 0 to 980 around front step 490: the full circle gives 0.25 degree per step, the
// field of view 240 / 980, and the area entries 0.25 degree from round(90 - 120) = -30 degrees.
const std::vector<std::pair<std::string, std::string>> kOtherSensor = {
    {"num_steps", "1440"}, {"front_step", "490"}, {"first_step", "0"}, {"last_step", "980"}, {"field_of_view", "240"}};

// At step 0 of the other sensor the full circle gives 90 - 490 * 0.25 = -32.5 and the field of
// view 90 - 490 * 240 / 980 = -30. At step 980 the area entries give -30 + 980 * 0.25 = 215. The
// default rows run from -45 to 225 over 2160 steps, 0.125 degree each.
INSTANTIATE_TEST_SUITE_P(
    Table, StepAngleConventions,
    ::testing::Values(StepAngleCase{"default", {}, 0, -45.0, -45.0, -45.0},
                      StepAngleCase{"default", {}, 1080, 90.0, 90.0, 90.0},
                      StepAngleCase{"default", {}, 2160, 225.0, 225.0, 225.0},
                      StepAngleCase{"other", kOtherSensor, 0, -32.5, -30.0, -30.0},
                      StepAngleCase{"other", kOtherSensor, 490, 90.0, 90.0, 92.5},
                      StepAngleCase{"other", kOtherSensor, 980, 212.5, 210.0, 215.0},
                      // round(90 - 245 / 2) = round(-32.5) = -33: half a degree off the others.
                      StepAngleCase{"fov 245",
                                    {{"num_steps", "1440"}, {"front_step", "490"}, {"last_step", "980"},
                                     {"field_of_view", "245"}},
                                    0, -32.5, -32.5, -33.0}));

TEST(StepAngleConventionsEdges, NoStepCountGivesNoPerStepTerm) {
    // Both divisors are zero here: num_steps, and last_step minus first_step. The per-step values
    // must then be exactly 0, not infinite or NaN.
    const qor::VntInformation info =
        information({{"num_steps", "0"}, {"first_step", "5"}, {"last_step", "5"}, {"front_step", "5"}});
    EXPECT_EQ(ScanStepAngle::fullCircleRadPerStep(info), 0.0);
    EXPECT_EQ(ScanStepAngle::fieldOfViewRadPerStep(info), 0.0);
    EXPECT_TRUE(std::isfinite(ScanStepAngle::areaEntryRad(info, 3)));
}

// ---- Points and offsets -----------------------------------------------------------------------

TEST(PointExtensions, RoundingRotationAndMirroring) {
    // Halves round away from zero: 2.5 gives 3 and -0.5 gives -1, while 0.49 drops to 0.
    EXPECT_EQ(ListOffsetExtension::toPointList({{2.5, -2.5}, {0.49, -0.5}}),
              (std::vector<IntPoint>{{3, -3}, {0, -1}}));
    // A quarter turn maps (x, y) to (-y, x), so (1, 1) becomes (-1, 1). The cosine of pi / 2 is
    // not exactly 0 in a double, so integer equality holds through rounding.
    EXPECT_EQ(ListPointExtension::rotateRad({{1000, 0}, {1, 1}}, std::numbers::pi / 2),
              (std::vector<IntPoint>{{0, 1000}, {-1, 1}}));
    EXPECT_EQ(ListPointExtension::flipLR({{3, 4}, {-2, 0}}), (std::vector<IntPoint>{{-3, 4}, {2, 0}}));
    EXPECT_EQ(ListPointExtension::toOffsetList({{3, -4}}), (std::vector<Offset>{{3.0, -4.0}}));
    // The device library's list extension is reachable through the application's.
    EXPECT_EQ(ListOffsetExtension::indexOfWithTol({{0.0001, 0.0}}), -1);
}

// The points cover a slanted direction, the negative y axis, the negative x axis and the origin.
// The origin has no direction, and its length must still come out as exactly 0.
TEST(PointExtensions, ToCartesianKeepsDirectionAndLength) {
    const std::vector<Offset> c = ListPointExtension::toCartesian({{3, 4}, {0, -5}, {-2, 0}, {0, 0}});
    ASSERT_EQ(c.size(), 4u);
    EXPECT_NEAR(c[0].dx, 3.0, 1e-9);
    EXPECT_NEAR(c[0].dy, 4.0, 1e-9);
    EXPECT_NEAR(c[1].dx, 0.0, 1e-9);
    EXPECT_NEAR(c[1].dy, -5.0, 1e-9);
    EXPECT_NEAR(c[2].dx, -2.0, 1e-9);
    EXPECT_NEAR(c[2].dy, 0.0, 1e-9);
    EXPECT_EQ(c[3].distance(), 0.0);
}

TEST(PointExtensions, RealRotationGivesNoNegativeZero) {
    // Zero and negative zero compare equal, so the sign bit has to be tested. A plain rotation by
    // pi would compute x as 0 * -1 - 0 * sin(pi), which is -0.0.
    const qor::RealPoint r = PointNumExtension::rotateRad({0.0, 0.0}, std::numbers::pi);
    EXPECT_FALSE(std::signbit(r.x));
    EXPECT_FALSE(std::signbit(r.y));
    const qor::RealPoint q = PointNumExtension::rotateRad({1.0, 0.0}, std::numbers::pi / 2);
    EXPECT_NEAR(q.x, 0.0, 1e-12);
    EXPECT_NEAR(q.y, 1.0, 1e-12);
    EXPECT_EQ(PointNumExtension::rotateRadAsInt({1000, 0}, std::numbers::pi / 2), (IntPoint{0, 1000}));
}

TEST(ListTemp, ResizeAppendsFromGeneratorIndexZeroOrCuts) {
    std::vector<int> list{7, 8};
    std::vector<int> asked;
    // The generator receives the count of elements added so far, not the position in the list:
    // growing from 2 to 4 asks for 0 and 1, not 2 and 3.
    ListTempExtension::resize(list, 4, [&](int k) {
        asked.push_back(k);
        return 100 + k;
    });
    EXPECT_EQ(asked, (std::vector<int>{0, 1}));
    EXPECT_EQ(list, (std::vector<int>{7, 8, 100, 101}));
    ListTempExtension::resize(list, 1, [](int) { return 0; });
    EXPECT_EQ(list, std::vector<int>{7});
    // Resizing to the present size must leave the generator uncalled; a call would record a
    // failure.
    ListTempExtension::resize(list, 1, [](int) -> int { ADD_FAILURE(); return 0; });
    EXPECT_EQ(list, std::vector<int>{7});
}

TEST(Paths, ScaleAboutTheOriginAndConvenientMoves) {
    QPainterPath path;
    PathConvenientExtension::moveToPos(path, {10, 20});
    PathConvenientExtension::lineToPos(path, {-4, 6});
    // A new QPainterPath uses the odd-even rule, so the winding rule set here can be seen to
    // survive the scaling.
    path.setFillRule(Qt::WindingFill);
    const QPainterPath scaled = PathExtension::scale(path, 0.5);
    ASSERT_EQ(scaled.elementCount(), 2);
    EXPECT_EQ(QPointF(scaled.elementAt(0)), QPointF(5, 10));
    EXPECT_EQ(QPointF(scaled.elementAt(1)), QPointF(-2, 3));
    EXPECT_EQ(scaled.fillRule(), Qt::WindingFill);
}

// ---- Times ------------------------------------------------------------------------------------

TEST(DateTime, FormatForFileNames) {
    // Single digits are padded to two, and the 999 milliseconds are cut off rather than rounded up
    // to second 02.
    const QDateTime t(QDate(2024, 3, 7), QTime(9, 5, 1, 999));
    EXPECT_EQ(DateTimeExtension::format(t), "2024_03_07_09_05_01");
}

// The limit is inclusive and a started minute does not count: 9 min 59.9 s is still 9 minutes,
// while 600 s reaches 10. A limit of 0 has passed at once, and a present time before the start is
// never over a limit of 1.
TEST(DateTime, IsOverTimeCountsWholeMinutes) {
    const QDateTime start(QDate(2024, 1, 1), QTime(12, 0, 0));
    EXPECT_FALSE(DateTimeExtension::isOverTime(start, 10, start.addMSecs(9 * 60'000 + 59'900)));
    EXPECT_TRUE(DateTimeExtension::isOverTime(start, 10, start.addSecs(600)));
    EXPECT_TRUE(DateTimeExtension::isOverTime(start, 0, start));
    EXPECT_FALSE(DateTimeExtension::isOverTime(start, 1, start.addSecs(-600)));
}

// ---- Colours ----------------------------------------------------------------------------------

TEST(Colours, EditStatusAndActionBar) {
    const ThemeColorScheme scheme = ContextEx::colorTheme();
    // The literals read as alpha, red, green, blue. QColor built from such a number ignores the
    // alpha byte and is opaque.
    EXPECT_EQ(EditStatusExt::color(EditStatus::edited, scheme), QColor(0xFF00BFA5u));
    EXPECT_EQ(EditStatusExt::color(EditStatus::error, scheme), QColor(0xFFFF5252u));
    EXPECT_EQ(EditStatusExt::color(EditStatus::normal, scheme).alpha(), 0);

    const ActionBarColors bar = ColorThemeEx(scheme).actionBar();
    EXPECT_EQ(bar.highPriorityButton, QColor(0xFF009688u));
    // The pressed colour adds 30 to each channel of the button colour: 0x00, 0x96 and 0x88 become
    // 0x1E, 0xB4 and 0xA6.
    EXPECT_EQ(bar.highPriorityButtonPressed, QColor(0x1E, 0xB4, 0xA6));
    EXPECT_EQ(bar.grey, QColor(0xFF9E9E9Eu));
    EXPECT_EQ(bar.grey400, QColor(0xFFBDBDBDu));

    // The sum stops at 255 instead of wrapping: 240 + 30 and 226 + 30 both give 255, and 10 + 30
    // gives 40.
    ThemeColorScheme bright;
    bright.primary = QColor(240, 10, 226);
    EXPECT_EQ(ColorThemeEx(bright).actionBar().highPriorityButtonPressed, QColor(255, 40, 255));
}

}  // namespace
