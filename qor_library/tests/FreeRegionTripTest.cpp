// A free region travels as per-step ranges on the sensor and as an outline on the screen and in
// project files. These tests hold the ranges a sensor reports against what comes back on the way
// to the next write: through the range computation, and through a project file.
#include <cmath>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "AreaPoints/FreePoints.h"
#include "File/Plom/ConvertArea.h"
#include "File/Plom/FileAreaRecord.h"
#include "File/SerializableAreaData.h"
#include "RegionPath/CreatePath.h"
#include "RegionPath/ParseAreaPath.h"
#include "RegionPath/RegionShapeVertices.h"
#include "VntLib/Data/Area/AreaData.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

using namespace qor;

namespace {

// The area of the emulated three-layer sensor: 801 steps of 2880 a turn, from 40 to 140
// degrees, up to 10 m, nothing nearer than 10 mm.
VntInformation scannerInformation() {
    return VntInformation({{"area_max_range", ParameterType::unsignedDecimal, "10000"},
                           {"first_step", ParameterType::unsignedDecimal, "0"},
                           {"last_step", ParameterType::unsignedDecimal, "800"},
                           {"field_of_view", ParameterType::unsignedDecimal, "100"}});
}

constexpr int kEntries = 801;

RangeList farRanges(const std::function<int(int)>& far) {
    RangeList ranges;
    for (int k = 0; k < kEntries; ++k) ranges.push_back({0, far(k)});
    return ranges;
}

// A free region as the sensor's area reading makes it: the ranges, and the outline made of them.
std::shared_ptr<RegionPolygonRecord> readFromSensor(const RangeList& ranges, int id = 0) {
    RegionRecord base(RegionRecord::Fields{.id = id});
    base.setRange(ranges);
    auto region = std::make_shared<RegionPolygonRecord>(base, FreePoints::get(base, scannerInformation()));
    region->markFree();
    return region;
}

// The same outline without its ranges, as a project file written before they travelled with it.
std::shared_ptr<RegionPolygonRecord> outlineOnly(const RegionPolygonRecord& region) {
    return std::make_shared<RegionPolygonRecord>(RegionRecord(RegionRecord::Fields{.id = region.id()}),
                                                 region.cloneVertices());
}

// The ranges of a layer's regions as a write computes them.
std::vector<RangeList> written(const std::vector<RegionPtr>& regions) {
    const LayerRecord layer(0, regions);
    const auto paths = CreatePath::layer(layer, RegionShapeVertices::layer(layer), RegionShapeVertices::origins(layer));
    return ParseAreaPath::parseLayerPath(scannerInformation(), layer, paths);
}

// The steps whose ranges differ, as "step: got / expected", at most a few.
std::string differences(const RangeList& got, const RangeList& expected) {
    if (got.size() != expected.size()) {
        return std::to_string(got.size()) + " entries where " + std::to_string(expected.size()) + " were read";
    }
    std::string text;
    int shown = 0;
    int count = 0;
    for (std::size_t k = 0; k < got.size(); ++k) {
        if (got[k] == expected[k]) continue;
        ++count;
        if (shown++ < 6) {
            text += " step " + std::to_string(k) + ": " + std::to_string(got[k].first) + "/" +
                    std::to_string(got[k].second) + " for " + std::to_string(expected[k].first) + "/" +
                    std::to_string(expected[k].second) + ";";
        }
    }
    return count == 0 ? "" : std::to_string(count) + " steps differ:" + text;
}

struct FreeShape {
    const char* name;
    std::function<int(int)> far;
    // Whether the outline alone, in whole millimetres, still holds every step.
    bool outlineHoldsIt;
};

const std::vector<FreeShape>& freeShapes() {
    static const std::vector<FreeShape> shapes = {
        {"a 2500 mm band over steps 300 to 500", [](int k) { return k >= 300 && k <= 500 ? 2500 : 0; }, true},
        {"a square wave 2000/2600 mm, 10 steps each",
         [](int k) { return k >= 200 && k <= 600 ? ((k / 10) % 2 != 0 ? 2600 : 2000) : 0; }, true},
        {"every step, 1 m rising to 9 m", [](int k) { return 1000 + 10 * k; }, true},
        {"a small V near the sensor", [](int k) { return std::abs(k - 400) <= 40 ? 100 + 8 * std::abs(k - 400) : 0; },
         false},
        {"teeth: 600 mm on every other 10 steps", [](int k) { return k >= 200 && k <= 600 && (k / 10) % 2 != 0 ? 600 : 0; },
         false},
        {"a ramp from 10 mm, points of neighbouring steps coinciding",
         [](int k) { return k >= 100 && k <= 400 ? 10 + (k - 100) / 4 : 0; }, false},
        {"three steps wide", [](int k) { return k >= 399 && k <= 401 ? 3000 : 0; }, true},
        {"eight ragged steps near the sensor, too few points for a free outline",
         [](int k) { return k >= 396 && k <= 403 ? 150 + 37 * (k % 3) : 0; }, false},
        {"the edges of the field of view", [](int k) { return k <= 40 || k >= kEntries - 41 ? 5000 + 20 * (k % 7) : 0; },
         false},
        {"a sine, 2 m to 6 m", [](int k) { return 4000 + static_cast<int>(std::lround(2000 * std::sin(k / 25.0))); },
         false},
    };
    return shapes;
}

}  // namespace

TEST(FreeRegionTrip, RangesReadFromTheSensorAreWrittenBackAsTheyWere) {
    for (const FreeShape& shape : freeShapes()) {
        const RangeList read = farRanges(shape.far);
        const auto region = readFromSensor(read);
        EXPECT_EQ(differences(written({region})[0], read), "") << shape.name;
    }
}

TEST(FreeRegionTrip, AnOutlineWithoutItsRangesKeepsEveryStepItCanHold) {
    for (const FreeShape& shape : freeShapes()) {
        const RangeList read = farRanges(shape.far);
        const auto alone = outlineOnly(*readFromSensor(read));
        // Without its ranges an outline of 30 points or fewer is a polygon like any other.
        if (alone->type() == RegionType::polygon) continue;
        const RangeList fromOutline = written({alone})[0];
        if (shape.outlineHoldsIt) {
            EXPECT_EQ(differences(fromOutline, read), "") << shape.name;
            continue;
        }
        // Near the sensor whole millimetres cannot tell neighbouring steps apart, and a gap
        // closes where the outline crosses it; still no step of the region is left unguarded.
        for (int k = 0; k < kEntries; ++k) {
            if (read[static_cast<std::size_t>(k)].second > 0) {
                EXPECT_GT(fromOutline[static_cast<std::size_t>(k)].second, 0) << shape.name << ", step " << k;
            }
        }
    }
}

TEST(FreeRegionTrip, AnOutlineChangedSinceItWasReadGivesItsOwnRanges) {
    // The band, its vertex straight ahead (step 400) moved out to 4 m, as teaching or a drag
    // leaves it: the ranges read before no longer describe the region.
    const RangeList read = farRanges(freeShapes()[0].far);
    const auto region = readFromSensor(read);
    const auto& vertices = region->vertices();
    const auto ahead = std::find(vertices.begin(), vertices.end(), IntPoint{0, 2500});
    ASSERT_NE(ahead, vertices.end());
    MutableRegionPtr moved = region->clone();
    moved->modifyVertex(ModifyOperation::replace, static_cast<int>(ahead - vertices.begin()), IntPoint{0, 4000});

    const RangeList ranges = written({moved})[0];
    EXPECT_EQ(ranges[400], (RangePair{0, 4000}));
    EXPECT_EQ(ranges[399], (RangePair{0, 2500}));
    EXPECT_EQ(ranges[300], (RangePair{0, 2500}));
    EXPECT_EQ(ranges[500], (RangePair{0, 2500}));
    EXPECT_EQ(ranges[299], (RangePair{0, 0}));
    EXPECT_EQ(ranges[501], (RangePair{0, 0}));
}

TEST(FreeRegionTrip, AProjectFileCarriesTheRangesAndTheyComeBackForTheWrite) {
    // Three layers: the V near the sensor (which its outline cannot hold), teeth with gaps, and
    // a shifted free region whose near distances the sensor reported.
    RangeList nearFar = farRanges([](int k) { return k >= 350 && k <= 450 ? 3000 : 0; });
    for (int k = 350; k <= 450; ++k) nearFar[static_cast<std::size_t>(k)].first = 1200 + k;
    RegionRecord shiftedBase(RegionRecord::Fields{.id = 0, .shiftX = 300, .shiftY = -200});
    shiftedBase.setRange(nearFar);
    const auto shifted = std::make_shared<RegionPolygonRecord>(shiftedBase, FreePoints::get(shiftedBase, scannerInformation()));
    ASSERT_EQ(shifted->type(), RegionType::free);
    const std::vector<RegionPtr> layers[] = {
        // The eight steps make an outline of so few points that it reads as a polygon.
        {readFromSensor(farRanges(freeShapes()[3].far)), readFromSensor(farRanges(freeShapes()[7].far), 1)},
        {readFromSensor(farRanges(freeShapes()[4].far)), RegionPolygonRecord::empty(1)},
        {shifted, RegionPolygonRecord::empty(1)},
    };
    std::vector<AreaRecord> areas;
    areas.emplace_back(0, std::vector<LayerRecord>{LayerRecord(0, layers[0]), LayerRecord(1, layers[1]),
                                                   LayerRecord(2, layers[2])});
    SerializableAreaData file(areas, true, 10000);
    const VntInformation information = scannerInformation();
    file.setStepGeometry(information.areaTotalSteps(), information.areaFirstStep(), information.areaLastStep());
    const std::string text = file.serialize("\n");

    // The file read back, ranges completed as opening a project completes them.
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::vector<LayerRecord> read;
    std::vector<RegionPtr> regions;
    for (const std::string& line : lines) {
        if (line.starts_with("Type=")) regions.push_back(ConvertArea::logToRecord(line, static_cast<int>(regions.size()), true));
        if (line.empty() && !regions.empty()) {
            read.emplace_back(static_cast<int>(read.size()), regions);
            regions.clear();
        }
    }
    ASSERT_EQ(read.size(), 3u);
    const AreaData opened(std::vector<AreaRecord>{AreaRecord(0, read)});
    const auto completed = ParseAreaPath::calcAreaRange(opened, scannerInformation());
    ASSERT_TRUE(completed.has_value());
    ASSERT_LE(layers[0][1]->as<RegionPolygonRecord>()->vertexCount(), RegionPolygonRecord::maxPolygonVertices);
    for (int layer = 0; layer < 3; ++layer) {
        const LayerRecord again = (*completed)[0].layers[static_cast<std::size_t>(layer)];
        const std::vector<RangeList> ranges = written(again.readOnlyRegions());
        for (std::size_t r = 0; r < 2; ++r) {
            const auto& sent = *layers[layer][r];
            if (sent.range().empty()) continue;
            const auto& got = *again[static_cast<int>(r)];
            EXPECT_TRUE(got.equals(sent)) << "layer " << layer << ", region " << r << ": the outline comes back";
            EXPECT_EQ(differences(got.range(), sent.range()), "") << "layer " << layer << ", region " << r << " as completed";
            EXPECT_EQ(differences(ranges[r], sent.range()), "") << "layer " << layer << ", region " << r << " as written";
        }
    }
}

TEST(FreeRegionTrip, RangesFieldsThatAreNotNumbersAreLeftAside) {
    struct Case {
        std::string field;
        std::optional<RangeList> ranges;
    };
    const std::vector<Case> cases = {
        {"Ranges=0,2500,0", RangeList{{0, 0}, {0, 2500}, {0, 0}}},
        {"Ranges=1200/3000,-5", RangeList{{1200, 3000}, {0, -5}}},
        {"Ranges=", std::nullopt},
        {"Ranges=1,,2", std::nullopt},
        {"Ranges=1,x", std::nullopt},
        {"Ranges=5/", std::nullopt},
        {"Ranges=/5", std::nullopt},
        {"Ranges=1/2/3", std::nullopt},
        {"Ranges=99999999999", std::nullopt},
        {"Shape=1,2", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FileAreaRecord::fromLine("Type=3:Shift=0,0:Points=0,0|0,100:" + c.field).ranges, c.ranges) << c.field;
    }
    // A region whose ranges cannot be used is completed from its outline alone.
    const auto band = readFromSensor(farRanges(freeShapes()[0].far));
    std::string line = "Type=3:Id=0:Shift=0,0:Points=";
    for (const IntPoint& p : band->vertices()) line += std::to_string(p.x) + "," + std::to_string(p.y) + "|";
    line.pop_back();
    for (const char* ranges : {":Ranges=1,x", ":Ranges=2500"}) {
        const auto region = ConvertArea::logToRecord(line + ranges, 0, false);
        ASSERT_EQ(region->type(), RegionType::free);
        EXPECT_EQ(differences(written({region})[0], band->range()), "") << ranges;
    }
}

TEST(FreeRegionTrip, AnAreaWithoutStepsGivesNoRangesWhateverTheRegionHolds) {
    // Sensor information is outside input: an area whose last step lies before its first leaves
    // nothing to compute, for a region with its ranges and for its outline alone.
    const auto band = readFromSensor(farRanges(freeShapes()[0].far));
    const LayerRecord layer(0, std::vector<RegionPtr>{band, outlineOnly(*band)});
    const VntInformation reversed({{"first_step", ParameterType::unsignedDecimal, "800"},
                                   {"last_step", ParameterType::unsignedDecimal, "0"}});
    const auto paths = CreatePath::layer(layer, RegionShapeVertices::layer(layer), RegionShapeVertices::origins(layer));
    for (const RangeList& ranges : ParseAreaPath::parseLayerPath(reversed, layer, paths)) {
        EXPECT_TRUE(ranges.empty());
    }
}

TEST(FreeRegionTrip, AProjectFileLeavesOutRangesTheOutlineNoLongerHolds) {
    // The band as read, and the same band with a vertex moved since (teaching keeps the ranges
    // of the region it replaces): only the first still has the outline its ranges make. The band
    // read keeps its ranges whatever the step geometry at hand; the moved one is judged by it.
    const auto band = readFromSensor(farRanges(freeShapes()[0].far));
    MutableRegionPtr moved = band->clone();
    moved->modifyVertex(ModifyOperation::replace, 0, IntPoint{0, 4000});
    std::vector<AreaRecord> areas;
    areas.emplace_back(0, std::vector<LayerRecord>{LayerRecord(0, std::vector<RegionPtr>{band, moved})});
    const auto regionLines = [](const SerializableAreaData& file) {
        std::vector<std::string> lines;
        const std::string text = file.serialize("\n");
        std::size_t start = 0;
        for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
            if (text.compare(start, 5, "Type=") == 0) lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    };
    SerializableAreaData file(areas, false, 10000);
    EXPECT_NE(regionLines(file)[0].find(":Ranges=0,0,"), std::string::npos) << "read so, without a step geometry";
    EXPECT_EQ(regionLines(file)[1].find(":Ranges="), std::string::npos) << "moved, without a step geometry";
    const VntInformation information = scannerInformation();
    file.setStepGeometry(information.areaTotalSteps(), information.areaFirstStep(), information.areaLastStep());
    const auto lines = regionLines(file);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find(":Ranges=0,0,"), std::string::npos);
    EXPECT_EQ(lines[1].find(":Ranges="), std::string::npos);
}
