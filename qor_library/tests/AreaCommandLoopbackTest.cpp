// Area read and write commands against the loopback sensor emulator: request
// texts, write-then-read of every shape type, refused regions, the commit and
// the failed-area query, and time-outs.
#include "ControllerTestFixture.h"

#include "AreaPoints/FreePoints.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace qor;
using namespace qor::testing_support;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// What one area command hands back: flags holds the awaited values, one per answered or refused
// region, while read and written hold the callback's results, one per layer.
struct Collected {
    std::vector<bool> flags;
    std::vector<ARResult> read;
    std::vector<AWResult> written;
};

// The fields shared by the shape records below. They are all non-default except the shift, so a
// field lost on the way to the sensor and back shows up as a difference; 0x123 fills all three
// digits of the on delay.
RegionRecord base(int id, int shiftX = 0, int shiftY = 0) {
    return RegionRecord(RegionRecord::Fields{.id = id, .hysteresis = 3, .offDelay = 40, .onDelay = 0x123,
                                             .range = {{0, 1500}, {0, 1600}, {0, 900}}, .shiftX = shiftX,
                                             .shiftY = shiftY});
}

// A free region: its outline is the one its ranges give.
MutableRegionPtr freeRegion(int id, const VntInformation& information) {
    RegionRecord ranged(RegionRecord::Fields{.id = id, .onDelay = 7});
    RangeList ranges;
    // The far edges run from 1000 to 1975 over forty steps. The outline is computed from them, as
    // a reader of the same ranges would have to do, so the two can be compared.
    for (int s = 0; s < 40; ++s) ranges.push_back({0, 1000 + 25 * s});
    ranged.setRange(ranges);
    return std::make_shared<RegionPolygonRecord>(ranged, FreePoints::get(ranged, information));
}

}  // namespace

// Runs area commands against the emulator with its standard geometry; the structs derived from it
// only change the sensor information.
struct SingleLayerAreas : ControllerFixture {
    Collected read() {
        Collected c;
        // waitFor returns only when the whole read is done, so the callback's reference to the
        // local c stays valid for as long as it is called.
        c.flags = QCoro::waitFor(collect(controller->readAreas([&c](const ARResult& r) { c.read.push_back(r); })));
        return c;
    }
};

TEST_F(SingleLayerAreas, EveryRegionOfEveryAreaIsRequested) {
    const Collected c = read();
    const auto requests = bodies("AR");
    // 31 areas of 3 regions make 93 requests. A body is the area in two decimal digits and then
    // the region: "010" is area 1, region 0, and "312" is area 31, region 2.
    ASSERT_EQ(requests.size(), 93u);
    EXPECT_EQ(requests.front(), "010");
    EXPECT_EQ(requests[1], "011");
    EXPECT_EQ(requests.back(), "312");
    EXPECT_EQ(c.flags.size(), 93u);
    ASSERT_EQ(c.read.size(), 31u);
    EXPECT_EQ(c.read.front().areaNumber, 1);
    EXPECT_EQ(c.read.back().areaNumber, 31);
    for (const auto& r : c.read) {
        EXPECT_FALSE(r.isTimeout);
        EXPECT_THAT(r.failedRegions, IsEmpty());
        EXPECT_EQ(r.layer.length(), 3);
        // Nothing was written beforehand, so the layers come back as default ones, yet with all
        // three regions present.
        EXPECT_TRUE(r.layer.isDefault());
    }
}

// With this setting the area commands address areas 1 and 2 only, so a full read or write is 2 × 3
// = 6 requests.
struct SmallSingleLayer : SingleLayerAreas {
    void configureSensor() override { sensor.model().setInformation("max_areas", "1", "3"); }
};

TEST_F(SmallSingleLayer, SilentRegionIsAskedThreeTimesAndEndsTheRead) {
    emulator::Fault silent;
    silent.silent = true;
    sensor.setFault("AR", silent);
    const Collected c = read();
    EXPECT_THAT(bodies("AR"), ElementsAre("010", "010", "010"));
    // The lower bound shows that an attempt waits for its reply before the next one goes out; the
    // upper bound shows that the retry is not held up for long.
    for (const long long gap : spacing("AR")) {
        EXPECT_GE(gap, 90);
        EXPECT_LT(gap, 400);
    }
    // A region that times out gives no flag at all, not a false one. Area 1 is reported once with
    // an empty layer, and neither its other regions nor area 2 are asked for.
    EXPECT_THAT(c.flags, IsEmpty());
    ASSERT_EQ(c.read.size(), 1u);
    EXPECT_TRUE(c.read[0].isTimeout);
    EXPECT_EQ(c.read[0].areaNumber, 1);
    EXPECT_EQ(c.read[0].layer.length(), 0);
}

TEST_F(SmallSingleLayer, LateRepliesOfATimedOutReadDoNotLeakIntoTheNext) {
    emulator::Fault late;
    // Far beyond the three attempts' windows, so no attempt can take a late reply
    // even when the machine is slow; they arrive between the two reads.
    late.delay = std::chrono::milliseconds(700);
    // The three delayed replies belong to the three attempts of the first read, so that read uses
    // up the fault.
    late.times = 3;
    sensor.setFault("AR", late);
    const Collected first = read();
    ASSERT_EQ(first.read.size(), 1u);
    ASSERT_TRUE(first.read[0].isTimeout);
    settle(1200);  // the late replies arrive now
    sensor.clearFaults();
    const Collected second = read();
    ASSERT_EQ(second.read.size(), 2u);
    for (const auto& r : second.read) {
        // The stale replies carry the same header as the new ones. Full layers without failed
        // regions show that the second read was neither confused nor cut short by them.
        EXPECT_EQ(r.layer.length(), 3) << "area " << r.areaNumber;
        EXPECT_THAT(r.failedRegions, IsEmpty());
    }
}

TEST_F(SmallSingleLayer, RefusedAndBrokenRegionsAreReported) {
    emulator::Fault refused;
    refused.status = "12";
    // Only the first request is refused, so area 1 fails in region 0 alone and its other regions
    // are still read.
    refused.times = 1;
    sensor.setFault("AR", refused);
    // The key is area, layer and region, so the broken text sits in area 2, region 1.
    areas->store[{2, 0, 1}] = "00000000";  // no ":": the reply does not parse
    const Collected c = read();
    // A flag tells whether the sensor accepted the request, not whether its text parsed: the
    // broken region at index 4 still gives true, and its failure shows only in failedRegions.
    EXPECT_THAT(c.flags, ElementsAre(false, true, true, true, true, true));
    ASSERT_EQ(c.read.size(), 2u);
    EXPECT_THAT(c.read[0].failedRegions, ElementsAre(0));
    // A region text that does not parse drops the slot's layer: all its regions failed.
    EXPECT_THAT(c.read[1].failedRegions, ElementsAre(0, 1, 2));
    EXPECT_TRUE(c.read[1].layer.isDefault());
}

TEST_F(SmallSingleLayer, RegionWithAFieldTooWideIsNeverSent) {
    const auto information = controller->_info();
    auto layer = LayerRecord::empty(0, 3);
    // 70000 is 11170 in hexadecimal, one digit more than the four of a coordinate field, so region
    // 1 has no valid write text.
    layer.setRegion(1, std::make_shared<RegionRectRecord>(base(1), IntPoint{0, 0}, IntPoint{70000, 10}));
    Collected c;
    c.flags = QCoro::waitFor(collect(controller->writeAreas(
        {{1, LayerRecord::empty(0, 3)}, {2, layer}}, [&c](const AWResult& r) { c.written.push_back(r); })));
    EXPECT_THAT(bodies("AW"), IsEmpty());
    // All texts are built before the first is sent. One that cannot be built holds back the whole
    // write, so the intact area 1 gives false flags too, while failedRegions names only the region
    // at fault.
    EXPECT_THAT(c.flags, ElementsAre(false, false, false, false, false, false));
    ASSERT_EQ(c.written.size(), 2u);
    EXPECT_THAT(c.written[0].failedRegions, IsEmpty());
    EXPECT_THAT(c.written[1].failedRegions, ElementsAre(1));
    // Nothing was sent, so this must not look like a sensor that failed to answer.
    EXPECT_FALSE(c.written[1].isTimeout);
}

struct SingleLayerWithHugeResolution : SingleLayerAreas {
    void configureSensor() override {
        sensor.model().setInformation("max_areas", "1", "3");
        sensor.model().setInformation("range_resolution", "1", "50000");
    }
};

TEST_F(SingleLayerWithHugeResolution, AreasAreNotWrittenWithHeldInformation) {
    // The resolution is held at its limit for display, but an area written
    // with it would not be the area drawn: nothing goes out.
    EXPECT_EQ(controller->_info()->rangeResolution(), 100);
    Collected c;
    c.flags = QCoro::waitFor(collect(controller->writeAreas(
        {{1, LayerRecord::empty(0, 3)}}, [&c](const AWResult& r) { c.written.push_back(r); })));
    EXPECT_THAT(bodies("AW"), IsEmpty());
    EXPECT_THAT(c.flags, ElementsAre(false, false, false));
    ASSERT_EQ(c.written.size(), 1u);
    // Here no single field is at fault, so the result names all three regions, unlike the write
    // with one field too wide, which names just that region.
    EXPECT_THAT(c.written[0].failedRegions, ElementsAre(0, 1, 2));
}

TEST_F(SmallSingleLayer, WriteOfAShortLayerIsACallerError) {
    std::vector<std::pair<int, LayerRecord>> shortLayer{{1, LayerRecord::empty(0, 2)}};
    // The exception comes from the call itself, before anything is awaited: the sensor has three
    // regions per layer and the layer passed has two. A caller must therefore be ready for it at
    // the call, not in the results.
    EXPECT_THROW(controller->writeAreas(shortLayer, {}), std::out_of_range);
    EXPECT_THAT(bodies("AW"), IsEmpty());
}

TEST_F(SmallSingleLayer, CommitAndFailedAreaQuery) {
    EXPECT_EQ(QCoro::waitFor(controller->commitArea()), std::optional<bool>(true));
    areas->commitRefusal = "01";
    // A pair is the area number and the layer id; on a sensor with a single layer the id is 0.
    areas->failedAreas = {{2, 0}};
    EXPECT_EQ(QCoro::waitFor(controller->commitArea()), std::optional<bool>(false));
    EXPECT_EQ(QCoro::waitFor(controller->checkFailureArea()), (std::set<FailedArea>{{2, 0}}));

    // Any other status names every area a write addresses.
    emulator::Fault refused;
    refused.status = "01";
    refused.times = 1;
    sensor.setFault("AF", refused);
    EXPECT_EQ(QCoro::waitFor(controller->checkFailureArea()), (std::set<FailedArea>{{1, 0}, {2, 0}}));

    // Data that does not match the geometry gives none.
    areas->failureDataOverride = "00000";
    // No value means that the failed areas are unknown, which a caller must not confuse with an
    // empty set, where no area failed.
    EXPECT_EQ(QCoro::waitFor(controller->checkFailureArea()), std::nullopt);

    emulator::Fault silent;
    silent.silent = true;
    sensor.setFault("AC", silent);
    // A commit has three outcomes: true when accepted, false when refused, and no value when none
    // of the three attempts is answered.
    EXPECT_EQ(QCoro::waitFor(controller->commitArea()), std::nullopt);
    EXPECT_EQ(sensor.linesWithHeader("AC").size(), 5u);  // two answered, then three attempts
}

// Two areas of two layers with three regions make 12 requests. On such a sensor the commands use
// the headers cAR, cAW and cAF, and the addresses gain a layer digit.
struct MultiLayerAreas : SingleLayerAreas {
    void configureSensor() override {
        sensor.model().setInformation("max_areas", "1", "3");
        sensor.model().setInformation("number_of_layers", "1", "2");
        sensor.model().setInformation("supports_multi_layer", "0", "1");
    }
};

TEST_F(MultiLayerAreas, EveryShapeTypeIsWrittenAndReadBackIdentical) {
    const auto information = controller->_info();
    // The entries stand in the order in which a read returns them, area first and then layer, so
    // the results can be compared index by index further down. The value 65535 is FFFF, the
    // largest that four digits hold, and the arc of radius 0 covers the other end.
    const std::vector<std::pair<int, LayerRecord>> layers = {
        {1, LayerRecord(0, std::vector<MutableRegionPtr>{
                               std::make_shared<RegionRectRecord>(base(0), IntPoint{-100, 200}, IntPoint{300, 400}),
                               std::make_shared<RegionStraightRecord>(base(1), 250),
                               std::make_shared<RegionFanRecord>(base(2), 4000)})},
        {1, LayerRecord(1, std::vector<MutableRegionPtr>{
                               std::make_shared<RegionPolygonRecord>(
                                   base(0, 120, -80), std::vector<IntPoint>{{0, 0}, {500, 900}, {-700, 1200}}),
                               std::make_shared<RegionArcRecord>(base(1, 50, 60), 1000.0, -45.0, 45.0),
                               std::make_shared<RegionRatioRecord>(base(2), 65535)})},
        {2, LayerRecord(0, std::vector<MutableRegionPtr>{freeRegion(0, *information),
                                                         std::make_shared<RegionFanRecord>(base(1), 10),
                                                         std::make_shared<RegionArcRecord>(base(2), 0.0, 0.0, 90.0)})},
        {2, LayerRecord::empty(1, 3)},
    };
    // Checks the setup: if this region were not recognised as free, the round trip would pass
    // without covering that type.
    ASSERT_EQ(layers[2].second[0]->type(), RegionType::free);

    Collected written;
    written.flags = QCoro::waitFor(
        collect(controller->writeAreas(layers, [&written](const AWResult& r) { written.written.push_back(r); })));
    EXPECT_EQ(written.flags, std::vector<bool>(12, true));
    const auto writes = bodies("cAW");
    ASSERT_EQ(writes.size(), 12u);
    // The region runs fastest, then the layer, then the area: "0100" is area 1, layer 0, region 0,
    // and the sixth write, "0112", is area 1, layer 1, region 2.
    EXPECT_EQ(writes[0].substr(0, 4), "0100");
    EXPECT_EQ(writes[5].substr(0, 4), "0112");
    ASSERT_EQ(written.written.size(), 4u);
    EXPECT_EQ(written.written[1].areaNumber, 1);
    EXPECT_EQ(written.written[1].layerId, 1);

    const Collected c = read();
    const auto reads = bodies("cAR");
    ASSERT_EQ(reads.size(), 12u);
    EXPECT_EQ(reads[0], "0100");
    EXPECT_EQ(reads[5], "0112");
    ASSERT_EQ(c.read.size(), 4u);
    for (std::size_t i = 0; i < layers.size(); ++i) {
        EXPECT_EQ(c.read[i].areaNumber, layers[i].first);
        EXPECT_EQ(c.read[i].layer.id(), layers[i].second.id());
        EXPECT_THAT(c.read[i].failedRegions, IsEmpty());
        ASSERT_EQ(c.read[i].layer.length(), 3);
        for (int r = 0; r < 3; ++r) {
            // The regions are compared by content, since the read builds new objects; a mismatch
            // prints the text the emulator holds, which tells a wrong write from a wrong read.
            EXPECT_TRUE(c.read[i].layer[r]->equals(*layers[i].second[r]))
                << "area " << layers[i].first << " layer " << layers[i].second.id() << " region " << r << ": "
                << areas->regionText(layers[i].first, layers[i].second.id(), r);
        }
    }
}

TEST_F(MultiLayerAreas, RefusedRegionIsReportedAndTheRestIsWritten) {
    areas->refusedRegions = {{2, 1, 1}};
    Collected c;
    c.flags = QCoro::waitFor(collect(controller->writeAreas(
        {{2, LayerRecord::empty(0, 3)}, {2, LayerRecord::empty(1, 3)}},
        [&c](const AWResult& r) { c.written.push_back(r); })));
    // Index 4 is region 1 of the second layer. A refusal by the sensor does not stop the write,
    // unlike a field that does not fit, so region 2 after it is still sent.
    EXPECT_THAT(c.flags, ElementsAre(true, true, true, true, false, true));
    ASSERT_EQ(c.written.size(), 2u);
    EXPECT_THAT(c.written[0].failedRegions, IsEmpty());
    EXPECT_THAT(c.written[1].failedRegions, ElementsAre(1));
    EXPECT_EQ(bodies("cAW").size(), 6u);
    // The emulator keeps no text for the refused region but does hold the one that followed it.
    EXPECT_FALSE(areas->store.count({2, 1, 1}));
    EXPECT_TRUE(areas->store.count({2, 1, 2}));
}

TEST_F(MultiLayerAreas, FailedAreaQueryUsesTheLayerCommand) {
    areas->failedAreas = {{1, 1}, {2, 0}};
    EXPECT_EQ(QCoro::waitFor(controller->checkFailureArea()), (std::set<FailedArea>{{1, 1}, {2, 0}}));
    // One query covers both layers, and the single-layer command is not sent as well.
    EXPECT_EQ(bodies("cAF").size(), 1u);
    EXPECT_THAT(bodies("AF"), IsEmpty());
}
