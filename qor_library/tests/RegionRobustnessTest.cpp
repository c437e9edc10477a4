/*
 * Feeds randomly generated regions to the vertex, limit, editing and rotation code, and mostly
 * checks that it copes instead of comparing exact results. Source supplies the input, mixing
 * ordinary numbers with extreme ones. The first test passes a layer to CreateRegionVertex and
 * hands the resulting lists on to LayerMeta for the limits, while the second works on clones of
 * single regions. Each test owns one seeded engine shared by all its draws, so adding, removing or
 * reordering a draw changes the inputs that follow it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <stdexcept>
#include <vector>

#include "AreaPoints/CreateRegionVertex.h"
#include "AreaPoints/FreePoints.h"
#include "AreaPoints/LayerMeta.h"
#include "AreaPoints/LayerMetaUtility.h"
#include "VntLib/Data/Type/Region/IRotatable.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"
#include "VntLib/Utility/ListPairExtension.h"
#include "VntLib/Utility/VntLibUtility.h"

using namespace qor;

namespace {

constexpr int kMax = std::numeric_limits<int>::max();
constexpr int kMin = std::numeric_limits<int>::min();

// Values a file or a sensor may deliver: ordinary millimetres, zero, and extremes.
class Source {
public:
    explicit Source(unsigned seed) : _engine(seed) {}

    int integer() {
        static const std::vector<int> extremes = {0, 1, -1, 30000, -30000, 600000, kMax, kMin, kMax - 1};
        // One call in four returns an entry of the table; the others are uniform over -40000 to
        // 40000, both ends included.
        if (pick(4) == 0) return extremes[pick(extremes.size())];
        return std::uniform_int_distribution<int>(-40000, 40000)(_engine);
    }
    double real() {
        static const std::vector<double> extremes = {0.0, 1e300, -1e300, std::numeric_limits<double>::infinity(),
                                                     std::numeric_limits<double>::quiet_NaN(), 359.9999};
        if (pick(5) == 0) return extremes[pick(extremes.size())];
        return std::uniform_real_distribution<double>(-400.0, 40000.0)(_engine);
    }
    IntPoint point() { return {integer(), integer()}; }
    // Returns an index from 0 to n - 1. n must be at least 1, because n - 1 would wrap to the
    // largest size_t for zero.
    std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(_engine); }

    MutableRegionPtr region(int id) {
        // Each shift is drawn separately and stays 0 in about two regions of three, so attached
        // and shifted regions both occur.
        RegionRecord base({.id = id, .hysteresis = integer(), .shiftX = pick(3) == 0 ? integer() : 0,
                           .shiftY = pick(3) == 0 ? integer() : 0});
        switch (pick(6)) {
            case 0: {
                // 0 to 39 points, which includes the empty polygon.
                std::vector<IntPoint> points(pick(40));
                for (auto& p : points) p = point();
                return std::make_shared<RegionPolygonRecord>(base, points);
            }
            // The corners are independent draws, so they come in no particular order and may
            // coincide.
            case 1: return std::make_shared<RegionRectRecord>(base, point(), point());
            case 2: return std::make_shared<RegionArcRecord>(base, real(), real(), real());
            case 3: return std::make_shared<RegionStraightRecord>(base, integer());
            case 4: return std::make_shared<RegionFanRecord>(base, integer());
            default: return std::make_shared<RegionRatioRecord>(base, integer());
        }
    }

private:
    std::mt19937 _engine;
};

}  // namespace

// Layers as files and sensors may deliver them (dependent regions first, empty
// polygons, coincident points, extreme numbers) give lists and limits, never a
// crash or undefined behaviour; limits are never negative.
TEST(RegionRobustness, ArbitraryLayersGiveListsAndNonNegativeLimits) {
    Source source(20261214);
    for (int round = 0; round < 1500; ++round) {
        std::vector<RegionPtr> layer;
        const std::size_t count = source.pick(6);
        for (std::size_t i = 0; i < count; ++i) layer.push_back(source.region(static_cast<int>(i)));
        // Half the rounds use an ordinary range; the others may get zero, a negative number or an
        // extreme.
        const int maxRange = source.pick(2) == 0 ? 30000 : source.integer();
        for (const bool clamp : {true, false}) {
            const auto lists = CreateRegionVertex::layer(maxRange, layer, clamp);
            // Has to stop the test on a mismatch, since the loop below indexes lists by the
            // positions of layer.
            ASSERT_EQ(lists.size(), layer.size());
            for (std::size_t n = 0; n < layer.size(); ++n) {
                if (!isDependentType(layer[n]->type())) continue;
                for (const auto& p : lists[n]) EXPECT_GE(p.y, 0);
                const LayerMeta meta(maxRange, static_cast<int>(n), layer, lists);
                EXPECT_GE(LayerMetaUtility::maxDependentOffset(meta), 0);
            }
        }
        (void)CreateRegionVertex::isOverRange(layer, maxRange);
    }
}

TEST(RegionRobustness, ArbitraryRegionsCloneCompareShiftEditAndRotate) {
    Source source(7);
    for (int round = 0; round < 3000; ++round) {
        const auto region = source.region(round);
        const auto copy = region->clone();
        (void)copy->equals(*region);
        copy->setShiftX(source.integer());
        copy->setShiftY(source.integer());
        const auto op = static_cast<ModifyOperation>(source.pick(3));
        try {
            // The index runs from -1 to 4, so it can lie before the first vertex or past the last
            // one.
            copy->modifyVertex(op, static_cast<int>(source.pick(6)) - 1, source.point());
        } catch (const std::logic_error&) {
            // The arc refuses remove and indices other than 0 and 1, by design.
            EXPECT_EQ(copy->type(), RegionType::arc);
        }
        // The cast gives null for regions that cannot rotate, such as a fan. The others may also
        // be turned by infinity or NaN.
        if (auto* rotatable = copy->as<IRotatable>()) {
            const auto turned = rotatable->rotate(source.real());
            ASSERT_NE(turned, nullptr);
        }
        // 0 to 49 copies of a single pair, whose second value may be negative.
        const auto ranges = RangeList(source.pick(50), RangePair{0, source.integer()});
        (void)ListPairExtension::toXY(ranges, source.integer(), source.integer(), source.integer());
        (void)VntLibUtility::toPoint(source.integer(), source.integer(), source.real(), source.integer());
    }
}
