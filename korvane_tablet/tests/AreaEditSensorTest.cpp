// The area editor against the loopback sensor: reading, editing, writing and reading back, with
// the ranges the sensor stored compared to those the editor computed from what it draws, and
// writes that fail part of the way.
#include "support/ServiceFixture.h"

#include "Page/Main/ContentView/AreaDrawData/AreaEditorPageLogic.h"
#include "Page/Main/ContentView/AreaDrawData/AreaLayerRanges.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"
#include "support/AreaEditorTestServices.h"
#include "support/ShellTestSupport.h"

namespace app::test {
namespace {

qor::RegionPtr polygonRegion(int id, std::vector<qor::IntPoint> vertices) {
    return std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(id), std::move(vertices));
}

// A 40-vertex outline (a free region) around the front.
qor::RegionPtr freeRegion(int id) {
    std::vector<qor::IntPoint> points{{0, 0}};
    for (int i = 0; i < 39; ++i) {
        const double t = 0.4 + 2.34 * i / 38.0;
        points.push_back({static_cast<int>(std::lround(2500 * std::cos(t))), static_cast<int>(std::lround(2500 * std::sin(t)))});
    }
    return polygonRegion(id, points);
}

// Layers holding every shape type between them; index picks the set.
qor::LayerRecord shapes(int set, int layerId) {
    qor::RegionRecord base0(0), base1(1), base2(2);
    switch (set % 4) {
    case 0:
        return qor::LayerRecord(layerId, std::vector<qor::RegionPtr>{
                                             std::make_shared<qor::RegionArcRecord>(base0, 3000.0, 40.0, 140.0),
                                             std::make_shared<qor::RegionFanRecord>(base1, 1000),
                                             std::make_shared<qor::RegionRatioRecord>(base2, 500)});
    case 1:
        return qor::LayerRecord(layerId, std::vector<qor::RegionPtr>{
                                             std::make_shared<qor::RegionRectRecord>(base0, qor::IntPoint{-1000, 2500},
                                                                                     qor::IntPoint{1000, 500}),
                                             std::make_shared<qor::RegionStraightRecord>(base1, 3000),
                                             polygonRegion(2, {{0, 0}, {-2000, 4000}, {1500, 5000}})});
    case 2:
        return qor::LayerRecord(layerId, std::vector<qor::RegionPtr>{
                                             freeRegion(0), polygonRegion(1, {{0, 0}, {-3000, 1000}, {-2500, 6000}}),
                                             std::make_shared<qor::RegionArcRecord>(base2, 7000.0, -30.0, 200.0)});
    default: {
        // A region moved off the sensor: the wire carries near and far for it.
        auto shifted = std::make_shared<qor::RegionPolygonRecord>(
            qor::RegionRecord(0), std::vector<qor::IntPoint>{{-500, 1500}, {500, 1500}, {500, 2500}, {-500, 2500}});
        shifted->setShiftX(1000);
        return qor::LayerRecord(layerId, std::vector<qor::RegionPtr>{
                                             shifted, polygonRegion(1, {{0, 0}, {2000, 2000}, {-2000, 2000}}),
                                             std::make_shared<qor::RegionRectRecord>(base2, qor::IntPoint{200, 9000},
                                                                                     qor::IntPoint{4000, 3000})});
    }
    }
}

struct AreaEditSensorTest : ServiceFixture, ::testing::WithParamInterface<int> {
    void configureSensor() override {
        sensor.model().setInformation("max_areas", "1", "4");
        sensor.model().setInformation("number_of_layers", "1", std::to_string(GetParam()));
        sensor.model().setInformation("supports_detached", "0", "1");
        sensor.model().setInformation("supports_multi_layer", "0", GetParam() > 1 ? "1" : "0");
    }

    void SetUp() override {
        ServiceFixture::SetUp();
        model.connectHost(history);
        model.connectHost(layerClipboard);
        model.connectHost(regionClipboard);
        services.service = service.get();
        services.layers = GetParam();
        services.slotCount = 4 * GetParam();
        model.bindServices(&services);
        adoption = service->areaNotifier().listen([this] { AreaEditorPageLogic::adoptAreaData(model); });
        const auto info = service->currentInformation();
        model.initialize(info->areaMaxRange(), info->hasLaserOffArea(), info->maxAreas(),
                         info->_getValue<int>("max_regions", 3), info->_getValue<int>("number_of_layers", 1));
    }

    void TearDown() override {
        adoption.reset();
        ServiceFixture::TearDown();
    }

    // Every slot outside the laser-off area gets its own shape set.
    void editEverySlot() {
        for (int area = 1; area < 4; ++area) {
            for (int layer = 0; layer < GetParam(); ++layer) {
                model.updateEditLayer(area, layer, shapes(area + layer, layer));
            }
        }
    }

    // Multi-layer sensors take the "c" form of the area commands.
    static std::string header(const std::string& name) { return GetParam() > 1 ? "c" + name : name; }

    // The per-step ranges of a stored region text: after ":" the layout mark, then per step the far
    // distance ("X") or near and far ("Y"), four hexadecimal digits each (range resolution 1).
    static std::optional<qor::RangeList> storedRanges(const std::string& text) {
        const auto colon = text.find(':');
        if (colon == std::string::npos || colon + 1 >= text.size()) return std::nullopt;
        const bool shifted = text[colon + 1] == 'Y';
        const std::size_t width = shifted ? 8 : 4;
        qor::RangeList ranges;
        for (std::size_t pos = colon + 2; pos + width <= text.size(); pos += width) {
            const int first = shifted ? std::stoi(text.substr(pos, 4), nullptr, 16) : 0;
            const int second = std::stoi(text.substr(pos + (shifted ? 4 : 0), 4), nullptr, 16);
            ranges.push_back({first, second});
        }
        return ranges;
    }

    // What the sensor can hold of a computed list: far only for a region at the sensor's origin.
    static qor::RangeList asStored(const qor::RangeList& ranges, bool detached) {
        if (detached) return ranges;
        qor::RangeList farOnly;
        for (const auto& pair : ranges) farOnly.push_back({0, pair.second});
        return farOnly;
    }

    LayerDrawRecordNotifier model;
    HistoryChannelHost<qor::LayerRecord> history;
    PeekClass<qor::ILayerRecord, qor::LayerRecord> layerClipboard;
    PeekClass<qor::RegionRecord, qor::RegionPtr> regionClipboard;
    AreaEditorTestServices services;
    qor::Subscription adoption;
};

TEST_P(AreaEditSensorTest, WrittenRangesAreTheRangesOfTheDrawnRegions) {
    ASSERT_TRUE(QCoro::waitFor(model.readFromSensor(screen.get())));
    EXPECT_FALSE(model.isDirty());
    editEverySlot();
    ASSERT_TRUE(model.isEdited());
    std::map<std::pair<int, int>, qor::LayerRecord> written;
    for (int area = 1; area < 4; ++area) {
        for (int layer = 0; layer < GetParam(); ++layer) written.emplace(std::pair{area, layer}, model.editData(area, layer));
    }

    ASSERT_TRUE(QCoro::waitFor(model.writeToSensor(screen.get())));
    EXPECT_FALSE(model.isError());
    EXPECT_EQ(bodies("AC").size(), 1u);

    // The ranges the sensor holds, straight from its store, against those computed from what the
    // editor draws.
    const auto information = service->currentInformation();
    const int steps = information->areaLastStep() - information->areaFirstStep() + 1;
    for (const auto& [slot, layer] : written) {
        const auto computed = AreaLayerRanges::ranges(*information, layer);
        for (int r = 0; r < layer.length(); ++r) {
            SCOPED_TRACE(testing::Message() << "area " << slot.first << " layer " << slot.second << " region " << r
                                            << " " << qor::regionTypeName(layer[r]->type()));
            const auto& list = computed[static_cast<std::size_t>(r)];
            ASSERT_EQ(static_cast<int>(list.size()), steps);
            const auto stored = storedRanges(areas->regionText(slot.first, slot.second, r));
            ASSERT_TRUE(stored.has_value());
            EXPECT_EQ(*stored, asStored(list, layer[r]->isDetached()));
        }
        // Something of every layer lies in the detectable area.
        bool reaches = false;
        for (const auto& list : computed) {
            for (const auto& pair : list) reaches = reaches || pair.second > 0;
        }
        EXPECT_TRUE(reaches);
    }

    // Read back: the sensor's layers become the unedited ones, of the same shape types.
    ASSERT_TRUE(QCoro::waitFor(model.readFromSensor(screen.get())));
    for (const auto& [slot, layer] : written) {
        const qor::LayerRecord back = model.originalData(slot.first, slot.second);
        ASSERT_EQ(back.length(), layer.length());
        for (int r = 0; r < layer.length(); ++r) EXPECT_EQ(back[r]->type(), layer[r]->type());
    }
    EXPECT_FALSE(model.isDirty());
}

TEST_P(AreaEditSensorTest, RefusedRegionLeavesEditsInPlaceAndMarksEverySlot) {
    ASSERT_TRUE(QCoro::waitFor(model.readFromSensor(screen.get())));
    editEverySlot();
    const qor::LayerRecord before = model.editData(2, 0);
    areas->refusedRegions = {{2, 0, 1}};
    EXPECT_FALSE(QCoro::waitFor(model.writeToSensor(screen.get())));
    EXPECT_TRUE(bodies("AC").empty());
    for (int area = 1; area < 4; ++area) {
        for (int layer = 0; layer < GetParam(); ++layer) {
            EXPECT_TRUE(model.isErrorLayer(area, layer)) << area << "," << layer;
            EXPECT_TRUE(shelltest::sameOutlines(*model[model.slotOf(area, layer)]->edit(), shapes(area + layer, layer)));
        }
    }
    EXPECT_FALSE(model.isErrorLayer(0, 0));
    EXPECT_TRUE(shelltest::sameOutlines(model.editData(2, 0), before));
    EXPECT_TRUE(model.isDirty());
    // The user's edits are not swapped for the sensor's old layers.
    EXPECT_EQ(history.undoDepth(model.slotOf(2, 0)), 1);

    // The next write sends every slot again and clears the marks.
    areas->refusedRegions.clear();
    sensor.clearReceivedLines();
    EXPECT_TRUE(QCoro::waitFor(model.writeToSensor(screen.get())));
    EXPECT_EQ(bodies(header("AW")).size(), static_cast<std::size_t>(3 * GetParam() * 3));
    EXPECT_FALSE(model.isError());
}

TEST_P(AreaEditSensorTest, RefusedCommitMarksOnlyTheLayersTheSensorNames) {
    ASSERT_TRUE(QCoro::waitFor(model.readFromSensor(screen.get())));
    model.updateEditLayer(1, 0, shapes(1, 0));
    model.updateEditLayer(3, 0, shapes(2, 0));
    areas->commitRefusal = "12";
    areas->failedAreas = {{3, 0}};
    EXPECT_FALSE(QCoro::waitFor(model.writeToSensor(screen.get())));
    // Only the named layer is in error; the other written slot and the untouched ones are clean.
    for (int area = 0; area < 4; ++area) {
        for (int layer = 0; layer < GetParam(); ++layer) {
            EXPECT_EQ(model.isErrorLayer(area, layer), area == 3 && layer == 0) << area << "," << layer;
        }
    }
    EXPECT_TRUE(shelltest::sameOutlines(model.editData(3, 0), shapes(2, 0)));
    EXPECT_TRUE(model.editData(1, 0).equals(shapes(1, 0)));

    // The next write sends the layer in error again and clears its mark.
    areas->commitRefusal.reset();
    sensor.clearReceivedLines();
    EXPECT_TRUE(QCoro::waitFor(model.writeToSensor(screen.get())));
    EXPECT_FALSE(model.isError());
    EXPECT_FALSE(bodies(header("AW")).empty());
}

TEST_P(AreaEditSensorTest, WriteAllMakesTheWrittenLayersUnedited) {
    ASSERT_TRUE(QCoro::waitFor(model.readFromSensor(screen.get())));
    editEverySlot();
    services.writing = true;
    EXPECT_TRUE(QCoro::waitFor(model.writeToSensor(screen.get(), false)));
    services.writing = false;
    EXPECT_FALSE(model.isDirty());
    EXPECT_TRUE(shelltest::sameOutlines(model.originalData(2, 0), shapes(2, 0)));
    // Every area from 1 on, every layer, never the laser-off area.
    const auto sent = bodies(header("AW"));
    EXPECT_EQ(sent.size(), static_cast<std::size_t>(3 * GetParam() * 3));
    for (const auto& body : sent) EXPECT_NE(body.substr(0, 2), "00") << body;
}

TEST_P(AreaEditSensorTest, ReadFailureMarksOnlyTheFailedSlot) {
    ASSERT_TRUE(QCoro::waitFor(model.readFromSensor(screen.get())));
    editEverySlot();
    services.reading = true;  // as within read-all: no question
    emulator::Fault refused;
    refused.status = "12";
    refused.times = 1;
    sensor.setFault(header("AR"), refused);
    EXPECT_FALSE(QCoro::waitFor(model.readFromSensor(screen.get())));
    EXPECT_TRUE(model.isErrorLayer(1, 0));
    EXPECT_TRUE(model.editData(1, 0).equals(shapes(1, 0)));
    EXPECT_FALSE(model.isErrorLayer(2, 0));
    EXPECT_FALSE(model.isEditedLayer(2, 0));
    EXPECT_TRUE(answerer->alerts.empty());
}

TEST_P(AreaEditSensorTest, ReadButtonAsksBeforeDiscardingEdits) {
    ASSERT_TRUE(QCoro::waitFor(model.readFromSensor(screen.get())));
    EXPECT_TRUE(answerer->alerts.empty());
    editEverySlot();
    answerer->alerts.clear();
    EXPECT_TRUE(QCoro::waitFor(model.readFromSensor(screen.get())));
    ASSERT_EQ(answerer->alerts.size(), 1u);
    EXPECT_EQ(answerer->alerts[0].lines,
              QStringList({"Following settings are changed.", "Do you want to discard the edit and load the settings?",
                           "- Area Settings"}));
    // Answered Yes: the read went ahead and the edits are gone.
    EXPECT_FALSE(model.isEdited());
}

INSTANTIATE_TEST_SUITE_P(Layers, AreaEditSensorTest, ::testing::Values(1, 2),
                         [](const auto& info) { return info.param == 1 ? "singleLayer" : "twoLayers"; });

}  // namespace
}  // namespace app::test
