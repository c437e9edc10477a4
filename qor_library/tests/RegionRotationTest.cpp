#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "File/Plom/ConvertArea.h"
#include "File/SerializableAreaData.h"
#include "RegionPath/CreatePath.h"
#include "RegionPath/ParseAreaPath.h"
#include "RegionPath/RegionShapeVertices.h"
#include "RegionPath/StepRangeGeometry.h"
#include "VntLib/Controller/AreaCommand/RegionParser.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/IRotatable.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Utility/PointNumExtension.h"

using namespace qor;

namespace {

const RegionPolygonRecord& polygonOf(const MutableRegionPtr& r) {
    const auto* polygon = r->as<RegionPolygonRecord>();
    EXPECT_NE(polygon, nullptr);
    return *polygon;
}

// Millimetre steps of the sensor's text, 2880 steps, a maximum range of 30000.
VntInformation rotationSensor() {
    return VntInformation({{"range_resolution", ParameterType::unsignedDecimal, "1"},
                           {"area_max_range", ParameterType::unsignedDecimal, "30000"}});
}

// The per-step ranges of a layer holding the one region.
std::vector<RangeList> rangesOfTheOnly(const RegionPtr& region) {
    const LayerRecord layer(0, {region});
    const auto paths = CreatePath::layer(layer, RegionShapeVertices::layer(layer), RegionShapeVertices::origins(layer));
    return ParseAreaPath::parseLayerPath(rotationSensor(), layer, paths);
}

}  // namespace

TEST(PointNumExtension, RotatesCounterClockwiseAndRoundsEachCoordinate) {
    struct Case { IntPoint p; double theta; IntPoint expected; };
    const double quarter = 1.5707963267948966;
    const std::vector<Case> cases = {
        {{1000, 0}, quarter, {0, 1000}},
        {{0, 1000}, quarter, {-1000, 0}},
        {{3, 4}, 0.0, {3, 4}},
        {{1000, 1000}, -quarter / 2, {1414, 0}},
        {{-2000, 1000}, 2 * quarter, {2000, -1000}},
        // Each coordinate is rounded on its own, symmetric about zero.
        {{1, 0}, quarter * 2 / 3, {1, 1}},
        {{-1, 0}, quarter * 2 / 3, {-1, -1}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PointNumExtension::rotateRadAsInt(c.p, c.theta), c.expected) << c.p.toString();
    }
}

TEST(PointNumExtension, CoordinateThatComesOutAsMinusZeroIsPlusZero) {
    const double half = 3.141592653589793;
    for (const double theta : {half, -half, 3 * half}) {
        const RealPoint turned = PointNumExtension::rotateRad(RealPoint{0.0, 0.0}, theta);
        EXPECT_EQ(turned.x, 0.0);
        EXPECT_FALSE(std::signbit(turned.x)) << theta;
        EXPECT_FALSE(std::signbit(turned.y)) << theta;
    }
    // Other values keep their sign.
    EXPECT_TRUE(std::signbit(PointNumExtension::rotateRad(RealPoint{1.0, 0.0}, half).x));
}

TEST(RegionArcRotate, NotDetachedArcTurnsItsAnglesAndWrapsAt270) {
    struct Case { double start; double end; double degrees; double newStart; double newEnd; };
    const std::vector<Case> cases = {
        {0, 90, 90, 90, 180},
        {0, 90, 200, -70, 200},   // end 290 exceeds 270 → −70, then sorted
        {0, 90, -100, -10, 260},  // start −100 is below −90 → 260, then sorted
        {90, 0, 10, 10, 100},     // the clone is sorted first
        {-45, 225, 0, -45, 225},
    };
    for (const auto& c : cases) {
        auto arc = std::make_shared<RegionArcRecord>(RegionRecord(3), 1500, c.start, c.end);
        const auto turned = arc->rotate(c.degrees);
        const auto* r = turned->as<RegionArcRecord>();
        ASSERT_NE(r, nullptr);
        EXPECT_NE(turned.get(), arc.get());
        EXPECT_DOUBLE_EQ(r->startAngle(), c.newStart) << c.start << " " << c.degrees;
        EXPECT_DOUBLE_EQ(r->endAngle(), c.newEnd) << c.start << " " << c.degrees;
        EXPECT_DOUBLE_EQ(r->radius(), 1500);
        EXPECT_EQ(r->id(), 3);
        EXPECT_EQ(arc->startAngle(), c.start);  // the source is unchanged
    }
}

TEST(RegionArcRotate, DetachedArcTurnsItsOriginAndKeepsItsSweep) {
    // Origin (0, 1000), radius 1000, from 0 to 90 degrees, turned by 100 degrees:
    // a turn larger than the sweep must not mix the new start with the old end.
    auto arc = std::make_shared<RegionArcRecord>(RegionRecord({.id = 0, .shiftX = 1000}), 1000, 0, 90);
    const auto turned = arc->rotate(100);
    const auto* r = turned->as<RegionArcRecord>();
    ASSERT_NE(r, nullptr);
    // The origin (0, 1000) turned by 100 degrees is (−985, −174).
    EXPECT_EQ(r->shiftOrigin(), (IntPoint{-985, -174}));
    EXPECT_EQ(r->shiftX(), -174);
    EXPECT_EQ(r->shiftY(), 985);
    EXPECT_NEAR(r->startAngle(), 100, 0.1);
    EXPECT_NEAR(r->endAngle(), 190, 0.1);
    EXPECT_NEAR(r->radius(), 1000, 1);

    // A small turn of the same arc.
    const auto smallTurn = arc->rotate(30);
    const auto* small = smallTurn->as<RegionArcRecord>();
    EXPECT_NEAR(small->startAngle(), 30, 0.1);
    EXPECT_NEAR(small->endAngle(), 120, 0.1);
}

// A detached arc turned (as a whole area is turned) holds what the sensor's text and the project
// file hold of it: whole millimetres and thousandths of a degree. Reading either text back then
// gives an equal arc with the very same per-step ranges, so what is drawn and written is what
// a later session reads.
TEST(RegionArcRotate, TurnedDetachedArcHoldsWhatItsTextsHold) {
    struct Case {
        double radius;
        double start;
        double end;
        int shiftX;
        int shiftY;
        double degrees;
    };
    const std::vector<Case> cases = {
        {3000, 0, 90, 500, -300, 7.3},
        {2500, 30, 150, -700, 400, -12.5},
        {1800, -45, 60, 1200, 900, 100.1},  // ends below 0 degrees: sent as the angle plus 360
        {4321, 10, 200, 0, 650, 0.1},
    };
    for (const auto& c : cases) {
        const auto arc = std::make_shared<RegionArcRecord>(
            RegionRecord({.id = 0, .shiftX = c.shiftX, .shiftY = c.shiftY}), c.radius, c.start, c.end);
        ASSERT_TRUE(arc->isDetached());
        const auto turned = arc->rotate(c.degrees);
        const auto* r = turned->as<RegionArcRecord>();
        ASSERT_NE(r, nullptr);
        const std::string name = std::to_string(c.radius) + " by " + std::to_string(c.degrees);
        EXPECT_EQ(r->radius(), std::round(r->radius())) << name;
        EXPECT_EQ(r->startAngle(), std::round(r->startAngle() * 1000) / 1000) << name;
        EXPECT_EQ(r->endAngle(), std::round(r->endAngle() * 1000) / 1000) << name;
        const auto ranges = rangesOfTheOnly(turned);

        const auto sensorText = RegionParser::merge(*r, 1);
        ASSERT_TRUE(sensorText) << name;
        const auto fromSensor = RegionParser::parse(0, *sensorText, rotationSensor());
        ASSERT_TRUE(fromSensor.ok) << name;
        EXPECT_TRUE(fromSensor.record->equals(*turned)) << name;
        EXPECT_EQ(rangesOfTheOnly(fromSensor.record), ranges) << name;

        // The project file's area text: "Area=0", the region's line, an empty line.
        std::vector<AreaRecord> areas;
        areas.emplace_back(0, std::vector<LayerRecord>{LayerRecord(0, {turned})});
        const std::string areaText = SerializableAreaData(areas, false, 30000).serialize("\n");
        const std::size_t lineStart = areaText.find('\n') + 1;
        const std::string fileLine = areaText.substr(lineStart, areaText.find('\n', lineStart) - lineStart);
        const auto fromFile = ConvertArea::logToRecord(fileLine, 0, false);
        ASSERT_NE(fromFile, nullptr) << fileLine;
        const auto* fileArc = fromFile->as<RegionArcRecord>();
        ASSERT_NE(fileArc, nullptr) << fileLine;
        EXPECT_EQ(fileArc->radius(), r->radius()) << fileLine;
        EXPECT_EQ(fileArc->startAngle(), r->startAngle()) << fileLine;
        EXPECT_EQ(fileArc->endAngle(), r->endAngle()) << fileLine;
        EXPECT_EQ(rangesOfTheOnly(fromFile), ranges) << fileLine;
    }
}

TEST(RegionRectRotate, DropsTheCornerNearestTheOriginWhenItHidesBehindTheOthers) {
    auto rect = std::make_shared<RegionRectRecord>(RegionRecord(2), IntPoint{1000, 1000}, IntPoint{2000, 3000});
    const auto same = rect->rotate(0);
    EXPECT_EQ(same->type(), RegionType::polygon);
    EXPECT_EQ(same->id(), 2);
    EXPECT_EQ(polygonOf(same).vertices(),
              (std::vector<IntPoint>{{2000, 3000}, {1000, 3000}, {2000, 1000}, {0, 0}}));
    EXPECT_EQ(polygonOf(rect->rotate(90)).vertices(),
              (std::vector<IntPoint>{{-3000, 2000}, {-3000, 1000}, {-1000, 2000}, {0, 0}}));
}

TEST(RegionRectRotate, KeepsAllFivePointsWhenTheCornersSpanQuadrantsAroundTheOrigin) {
    auto rect = std::make_shared<RegionRectRecord>(RegionRecord(0), IntPoint{-1000, 1000}, IntPoint{1000, 3000});
    EXPECT_EQ(polygonOf(rect->rotate(0)).vertices(),
              (std::vector<IntPoint>{{-1000, 1000}, {1000, 3000}, {-1000, 3000}, {1000, 1000}, {0, 0}}));
}

TEST(RegionRectRotate, KeepsAllFivePointsWhenACornerIsTheOrigin) {
    auto rect = std::make_shared<RegionRectRecord>(RegionRecord(0), IntPoint{0, 0}, IntPoint{1000, 3000});
    EXPECT_EQ(polygonOf(rect->rotate(0)).vertexCount(), 5u);
}

TEST(RegionRectRotate, DetachedRectangleMeasuresFromItsShiftedOrigin) {
    // Shifted origin (−500, 2000); corners around it in one quadrant of the plane.
    auto rect = std::make_shared<RegionRectRecord>(RegionRecord({.id = 0, .shiftX = 2000, .shiftY = 500}),
                                                   IntPoint{0, 2500}, IntPoint{1000, 4000});
    const auto turned = rect->rotate(0);
    const auto& polygon = polygonOf(turned);
    // (0, 2500) is nearest to (−500, 2000) and is dropped; the origin is last.
    EXPECT_EQ(polygon.vertices(),
              (std::vector<IntPoint>{{1000, 4000}, {0, 4000}, {1000, 2500}, {-500, 2000}}));
    EXPECT_EQ(polygon.shiftX(), 2000);
    EXPECT_EQ(polygon.shiftY(), 500);
}

TEST(RegionPolygonRotate, TurnsEveryVertexAndTheShiftOrigin) {
    auto polygon = std::make_shared<RegionPolygonRecord>(RegionRecord({.id = 0, .shiftX = 1000}),
                                                         std::vector<IntPoint>{{0, 1000}, {500, 2000}, {-500, 2000}});
    const auto turned = polygon->rotate(90);
    EXPECT_EQ(polygonOf(turned).vertices(), (std::vector<IntPoint>{{-1000, 0}, {-2000, 500}, {-2000, -500}}));
    EXPECT_EQ(turned->shiftX(), 0);
    EXPECT_EQ(turned->shiftY(), 1000);
    EXPECT_EQ(polygon->vertices(), (std::vector<IntPoint>{{0, 1000}, {500, 2000}, {-500, 2000}}));
    EXPECT_EQ(polygon->shiftX(), 1000);
}

TEST(RegionPolygonRotate, FreeRegionIsReturnedItself) {
    std::vector<IntPoint> points;
    for (int i = 0; i < 31; ++i) points.push_back({i, 100});
    auto free = std::make_shared<RegionPolygonRecord>(RegionRecord(0), points);
    EXPECT_EQ(free->rotate(45).get(), free.get());
    EXPECT_EQ(free->vertices(), points);
}

// A free region as the sensor gives it: steps first..last with near and far; few steps give an
// outline of few points, read as free all the same.
RegionPtr rotationFreeRead(int shiftX, int first, int last, int nearMm, int farMm) {
    const VntInformation information = rotationSensor();
    RangeList ranges(static_cast<std::size_t>(StepRangeGeometry(information).entryCount()), {0, 0});
    for (int k = first; k <= last; ++k) ranges[static_cast<std::size_t>(k)] = {nearMm, farMm};
    const RegionRecord sent({.id = 0, .range = ranges, .shiftX = shiftX});
    return RegionParser::parse(0, *RegionParser::merge(sent, 1), information).record;
}

// A free region is left as it is by any turn (turned through its outline it became a polygon
// through the origin, near distances 0), and a turn by 0 leaves an arc or a polygon as it is,
// however often it is repeated (a detached arc went through its end points and lost a millimetre each time).
TEST(IRotatable, FreeRegionsAndTurnsByZeroLeaveTheRegionAsItIs) {
    struct Case {
        const char* name;
        RegionPtr region;
        double degrees;
    };
    const RegionPtr fewSteps = rotationFreeRead(1000, 1079, 1081, 2000, 4000);
    const RegionPtr manySteps = rotationFreeRead(1000, 900, 1200, 3000, 6000);
    ASSERT_EQ(fewSteps->type(), RegionType::free);
    ASSERT_LE(polygonOf(fewSteps->clone()).vertexCount(), RegionPolygonRecord::maxPolygonVertices);
    const std::vector<Case> cases = {
        {"free region of few steps", fewSteps, 7.3},
        {"free region of few steps", fewSteps, 0.1},
        {"free region of few steps", fewSteps, 0.0},
        {"free region of many steps", manySteps, -13.7},
        {"attached arc", std::make_shared<RegionArcRecord>(RegionRecord(0), 1800, 20, 160), 0.0},
        {"detached arc", std::make_shared<RegionArcRecord>(RegionRecord({.id = 0, .shiftX = 500, .shiftY = 300}), 1800, 20, 160), 0.0},
        {"detached arc", std::make_shared<RegionArcRecord>(RegionRecord({.id = 0, .shiftX = -700, .shiftY = 2000}), 7000, -30.5, 200.25), 0.0},
        {"shifted polygon", std::make_shared<RegionPolygonRecord>(RegionRecord({.id = 0, .shiftX = 1000}),
                                                                  std::vector<IntPoint>{{0, 1000}, {500, 2000}, {-500, 2000}}), 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " by " + std::to_string(c.degrees));
        MutableRegionPtr turned = c.region->clone();
        for (int time = 0; time < 5; ++time) {
            turned = dynamic_cast<IRotatable&>(*turned).rotate(c.degrees);
        }
        ASSERT_EQ(turned->type(), c.region->type());
        EXPECT_TRUE(turned->equals(*c.region));
        EXPECT_EQ(turned->range(), c.region->range());
        if (const auto* arc = c.region->as<RegionArcRecord>()) {
            const auto* t = turned->as<RegionArcRecord>();
            EXPECT_EQ(t->radius(), arc->radius());
            EXPECT_EQ(t->startAngle(), arc->startAngle());
            EXPECT_EQ(t->endAngle(), arc->endAngle());
        }
        EXPECT_EQ(rangesOfTheOnly(turned), rangesOfTheOnly(c.region));
    }
}

TEST(IRotatable, OnlyRectanglePolygonAndArcRotate) {
    const std::vector<MutableRegionPtr> regions = {
        RegionRectRecord::empty(0), RegionPolygonRecord::empty(0), RegionArcRecord::empty(0),
        RegionFanRecord::empty(0), std::make_shared<RegionRecord>(0)};
    const std::vector<bool> rotatable = {true, true, true, false, false};
    for (std::size_t i = 0; i < regions.size(); ++i) {
        EXPECT_EQ(dynamic_cast<IRotatable*>(regions[i].get()) != nullptr, rotatable[i]) << i;
    }
}
