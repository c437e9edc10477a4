#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "File/Plom/ConvertArea.h"
#include "File/SerializableAreaData.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditLogic.h"
#include "Page/Main/ContentView/AreaDrawData/AreaLayerRanges.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditOperationLogic.h"
#include "Page/Main/ContentView/AreaDrawData/AreaEditorPageLogic.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordLogic.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/FeatureChannels/EditStateClient.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "RegionPath/StepRangeGeometry.h"
#include "VntLib/Controller/AreaCommand/RegionParser.h"
#include "support/AreaEditorTestServices.h"

namespace app::test {
namespace {

// The region id is the position of the region in its layer; callers have to keep the two in step.
qor::RegionPtr polygon(int id, std::vector<qor::IntPoint> vertices) {
    return std::make_shared<qor::RegionPolygonRecord>(qor::RegionRecord(id), std::move(vertices));
}

// A triangle whose tip lies at distance `reach` ahead: one distinct layer per reach.
qor::RegionPtr triangle(int id, int reach) { return polygon(id, {{0, 0}, {-500, reach}, {500, reach}}); }

qor::LayerRecord layerOf(int id, std::vector<qor::RegionPtr> regions) { return qor::LayerRecord(id, regions); }

// Layer `id` of 3 regions whose region 0 is a triangle of the given reach.
qor::LayerRecord shapedLayer(int id, int reach) {
    return layerOf(id, {triangle(0, reach), qor::RegionPolygonRecord::empty(1), qor::RegionPolygonRecord::empty(2)});
}

// Reads the y of vertex 1, which triangle() sets to the reach: triangle(0, 1000) has the vertices
// (0, 0), (-500, 1000), (500, 1000) and gives 1000. A region that is no polygon or has fewer than
// two vertices gives 0, so an emptied layer reads as 0.
int reachOf(const qor::LayerRecord& layer) {
    const auto* p = layer[0]->as<qor::RegionPolygonRecord>();
    if (!p || p->vertexCount() < 2) return 0;
    return p->vertices()[1].y;
}

// Areas are numbered from 1, leaving 0 to the laser-off area. The reach is reachBase + 100 per
// area + 10 per layer, so each layer can be told apart: with base 1000, the second layer of the
// second area gets 1000 + 100 + 10 = 1110. This holds for up to ten layers; beyond that, reaches
// would repeat between areas.
qor::AreaData areasOf(int count, int layers, int reachBase) {
    std::vector<qor::AreaRecord> areas;
    for (int a = 0; a < count; ++a) {
        std::vector<qor::LayerRecord> list;
        for (int l = 0; l < layers; ++l) list.push_back(shapedLayer(l, reachBase + a * 100 + l * 10));
        areas.emplace_back(a + 1, list);
    }
    return qor::AreaData(std::move(areas));
}

struct AreaEditModelTest : ::testing::Test {
    void SetUp() override {
        // The hosts and services are connected before any initialize or edit, because edits record
        // into the history and the logic classes ask the services for the current area and
        // selection.
        model.connectHost(history);
        model.connectHost(layerClipboard);
        model.connectHost(regionClipboard);
        model.bindServices(&services);
    }

    // areaCount areas (area 0 the laser-off area when laserOff), every slot read with a triangle.
    void setUpSensor(int areaCount, int layers, bool laserOff = true) {
        // The 3 is the number of regions in a layer, matching shapedLayer(). With a laser-off area
        // one record fewer is handed over, since nothing is read for area 0. The final true makes
        // the records replace edits as well. The services keep their own slot and layer counts,
        // which have to agree with the model's: setUpSensor(4, 2) gives 8 slots, 6 of them read.
        model.initialize(30000, laserOff, areaCount, 3, layers);
        model.setRecords(areasOf(laserOff ? areaCount - 1 : areaCount, layers, 1000), true);
        services.slotCount = areaCount * layers;
        services.layers = layers;
    }

    LayerDrawRecordNotifier model;
    HistoryChannelHost<qor::LayerRecord> history;
    PeekClass<qor::ILayerRecord, qor::LayerRecord> layerClipboard;
    PeekClass<qor::RegionRecord, qor::RegionPtr> regionClipboard;
    AreaEditorTestServices services;
};

TEST_F(AreaEditModelTest, SlotsRunAreaByAreaAndLaserOffAreaKeepsItsMarks) {
    setUpSensor(4, 2);
    // A slot is area * layers + layer. With two layers, slot 2 is the first layer of area 1 and
    // slot 7 the second layer of area 3. Area 2 is the second record read, hence the reach of
    // 1110.
    ASSERT_EQ(model.slotCount(), 8);
    EXPECT_EQ(model[2]->areaNumber(), 1);
    EXPECT_EQ(model[7]->areaNumber(), 3);
    EXPECT_EQ(reachOf(model.editData(2, 1)), 1000 + 100 + 10);
    EXPECT_TRUE(model.editData(0, 0).isDefault());

    // Marking everything passes over slots 0 and 1, the two layers of the laser-off area.
    model._setAllError(true);
    EXPECT_FALSE(model.isErrorLayer(0, 0));
    EXPECT_FALSE(model.isErrorLayer(0, 1));
    for (int slot = 2; slot < 8; ++slot) EXPECT_TRUE(model[slot]->isError()) << slot;
    // Beyond the list: no record, empty layers, no marks, edits ignored.
    EXPECT_EQ(model[8], nullptr);
    EXPECT_FALSE(model.isErrorLayer(9, 0));
    model.updateEditLayer(9, 0, shapedLayer(0, 5));
    EXPECT_TRUE(model.editData(9, 0).isDefault());
}

TEST_F(AreaEditModelTest, SecondInitializeKeepsLayersAndMarksButEmptiesHistory) {
    setUpSensor(3, 1);
    model.updateEditLayer(1, 0, shapedLayer(0, 4000));
    model.setError(2, 0);
    ASSERT_TRUE(history.canUndo(1));
    // The geometry is the same as before, so edited layers and error marks stay. The undo steps do
    // not: the edit to 4000 remains but can no longer be undone.
    model.initialize(30000, true, 3, 3, 1);
    EXPECT_EQ(reachOf(model.editData(1, 0)), 4000);
    EXPECT_TRUE(model.isErrorLayer(2, 0));
    EXPECT_FALSE(history.canUndo(1));
}

TEST_F(AreaEditModelTest, SetRecordsKeepsPendingEditsUnlessReplacing) {
    setUpSensor(3, 1);
    model.updateEditLayer(1, 0, shapedLayer(0, 4000));
    model.setError(2, 0);
    // With false only the unedited side takes the new data. The pending edit of 4000 now stands
    // against an original of 2000, so the slot still counts as edited and keeps its undo step.
    model.setRecords(areasOf(2, 1, 2000), false);
    EXPECT_EQ(reachOf(model.editData(1, 0)), 4000);
    EXPECT_EQ(reachOf(model.originalData(1, 0)), 2000);
    EXPECT_TRUE(model.isEditedLayer(1, 0));
    EXPECT_TRUE(model.isErrorLayer(2, 0));
    EXPECT_TRUE(history.canUndo(1));

    // With true both sides become 3000 and the history is emptied, as its steps would lead back to
    // layers of the old data. Error marks survive either way.
    model.setRecords(areasOf(2, 1, 3000), true);
    EXPECT_EQ(reachOf(model.editData(1, 0)), 3000);
    EXPECT_FALSE(model.isEditedLayer(1, 0));
    EXPECT_TRUE(model.isErrorLayer(2, 0));
    EXPECT_FALSE(history.canUndo(1));
}

TEST_F(AreaEditModelTest, SetEditRecordsSpreadsSourcesOverLayersOneUndoStepPerChangedSlot) {
    setUpSensor(3, 2);
    // A single-layer source fills both layers of each area, from area 1 on.
    model.setEditRecords(areasOf(1, 1, 7000));
    EXPECT_EQ(reachOf(model.editData(1, 0)), 7000);
    EXPECT_EQ(reachOf(model.editData(1, 1)), 7000);
    // Slots 2 and 3 are the two layers of area 1, each with its own step. Area 2 has no source and
    // keeps the 1100 it was read with.
    EXPECT_EQ(history.undoDepth(2), 1);
    EXPECT_EQ(history.undoDepth(3), 1);
    EXPECT_EQ(reachOf(model.editData(2, 0)), 1100);

    // Unchanged layers add nothing.
    model.setEditRecords(areasOf(1, 1, 7000));
    EXPECT_EQ(history.undoDepth(2), 1);
}

TEST_F(AreaEditModelTest, SetEditRecordsWithAnotherLayerCountKeepsTheSlotGeometry) {
    // Three layers from a file applied to a two-layer sensor: slots, numbering and the undo
    // slots stay those of the sensor; the third source layer has nowhere to go.
    setUpSensor(3, 2);
    // The source has the reaches 8000 + 100 per area + 10 per layer, so layer 1 of area 2 receives
    // 8110 and its undo returns to the 1110 read at first.
    model.setEditRecords(areasOf(2, 3, 8000));
    EXPECT_EQ(model.layerCount(), 2);
    EXPECT_EQ(model.slotCount(), 6);
    EXPECT_EQ(reachOf(model.editData(1, 0)), 8000);
    EXPECT_EQ(reachOf(model.editData(1, 1)), 8010);
    EXPECT_EQ(reachOf(model.editData(2, 1)), 8110);
    EXPECT_EQ(model[5]->areaNumber(), 2);
    model.undo(2, 1);
    EXPECT_EQ(reachOf(model.editData(2, 1)), 1110);

    // A one-layer-shorter source leaves the remaining layer as it was.
    setUpSensor(2, 3, false);
    // Without a laser-off area the first source record goes to area 0, even though areasOf numbers
    // it 1. Layers 0 and 1 become 9000 and 9010; layer 2 has no source and keeps 1000 + 20.
    model.setEditRecords(areasOf(1, 2, 9000));
    EXPECT_EQ(reachOf(model.editData(0, 1)), 9010);
    EXPECT_EQ(reachOf(model.editData(0, 2)), 1020);
}

TEST_F(AreaEditModelTest, SetEditRecordsCutsAndPadsRegions) {
    setUpSensor(2, 1);
    std::vector<qor::RegionPtr> four{triangle(0, 100), triangle(1, 200), triangle(2, 300), triangle(3, 400)};
    // The region count of a layer belongs to the sensor: four regions are cut to three, and a
    // single one is filled up with default regions.
    model.setEditRecords(qor::AreaData({qor::AreaRecord(1, {layerOf(0, four)})}));
    EXPECT_EQ(model.editData(1, 0).length(), 3);
    model.setEditRecords(qor::AreaData({qor::AreaRecord(1, {layerOf(0, {triangle(0, 100)})})}));
    EXPECT_EQ(model.editData(1, 0).length(), 3);
    EXPECT_TRUE(model.editData(1, 0)[2]->isDefault());
}

TEST_F(AreaEditModelTest, ExportsGroupSlotsByAreaAlsoWithoutEditedLayers) {
    LayerDrawRecordNotifier empty;
    // A model that was never initialized still exports one area, number 0 without layers, while
    // the list of dirty data is empty.
    const auto none = empty.getAllData();
    ASSERT_EQ(none.size(), 1u);
    EXPECT_EQ(none[0].areaNumber, 0);
    EXPECT_EQ(none[0].length(), 0);
    EXPECT_TRUE(empty.getDirtyData().empty());

    // Fresh slots (sized, nothing read yet) have no edited layer: they export as empty layers.
    model.initialize(30000, false, 2, 3, 2);
    const auto fresh = model.getAllData();
    ASSERT_EQ(fresh.size(), 2u);
    ASSERT_EQ(fresh[1].length(), 2);
    EXPECT_EQ(fresh[1][1].id(), 1);
    EXPECT_TRUE(fresh[1][1].isDefault());
    EXPECT_EQ(fresh[1][1].length(), 3);
    EXPECT_NO_THROW(model.serializableObject());

    setUpSensor(3, 2);
    model.updateEditLayer(2, 1, shapedLayer(1, 4321));
    model.setError(1, 0);
    // Dirty means edited or in error: area 1 is here because of its mark, area 2 because of its
    // edit. Only dirty layers are listed, so index 0 of the second entry is layer 1 of area 2;
    // positions in this export are not layer numbers.
    const auto dirty = model.getDirtyData();
    ASSERT_EQ(dirty.size(), 2u);
    EXPECT_EQ(dirty[0].areaNumber, 1);
    EXPECT_EQ(dirty[0].length(), 1);
    EXPECT_EQ(dirty[1].areaNumber, 2);
    EXPECT_EQ(reachOf(dirty[1][0]), 4321);

    // Slot (1, 0) is in error: its unedited layer; elsewhere the edited layers.
    model.updateEditLayer(1, 0, shapedLayer(0, 5555));
    // The edit to 5555 in slot (1, 0) is passed over for the 1000 read from the sensor, because
    // the slot is marked; slot (2, 1) has no mark and gives its edit.
    const auto mixed = LayerDrawRecordLogic::getErrorOriginalAndNotErrorEditData(model);
    ASSERT_EQ(mixed.size(), 3u);
    EXPECT_EQ(reachOf(mixed[1][0]), 1000);
    EXPECT_EQ(reachOf(mixed[2][1]), 4321);
}

TEST_F(AreaEditModelTest, ShiftOfARegionEmptiesItsDependentsOnlyWhenDetached) {
    setUpSensor(2, 1);
    auto fan = std::make_shared<qor::RegionFanRecord>(qor::RegionRecord(1), 500);
    auto ratio = std::make_shared<qor::RegionRatioRecord>(qor::RegionRecord(2), 300);
    // The fan and the ratio region depend on the triangle before them in the same layer, so an
    // edit of region 0 can reach regions 1 and 2.
    model.updateEditLayer(1, 0, layerOf(0, {triangle(0, 2000), fan, ratio}));
    model.updateEditRegionShift(1, 0, 0, 0, 0);
    EXPECT_EQ(model.editData(1, 0)[1]->type(), qor::RegionType::fan);
    // The earlier shift by (0, 0) left the dependents alone. This one detaches region 0 from the
    // origin, and both dependents fall back to default regions.
    model.updateEditRegionShift(1, 0, 0, 100, 50);
    const auto moved = model.editData(1, 0);
    EXPECT_EQ(moved[0]->shiftX(), 100);
    EXPECT_TRUE(moved[1]->isDefault());
    EXPECT_TRUE(moved[2]->isDefault());
}

TEST_F(AreaEditModelTest, FreeRegionCountsAsFreeNotPolygon) {
    setUpSensor(2, 1);
    std::vector<qor::IntPoint> many;
    // The record is a polygon by class, but with 31 vertices its type is reported as free. The
    // type of a region therefore cannot be told from its class alone.
    for (int i = 0; i < 31; ++i) many.push_back({i * 10, 1000 + i});
    model.updateEditLayer(1, 0, layerOf(0, {polygon(0, many), qor::RegionPolygonRecord::empty(1),
                                            qor::RegionPolygonRecord::empty(2)}));
    EXPECT_TRUE(model.hasSpecifiedRegionType(qor::RegionType::free));
    // Area 2 still holds its read triangle.
    EXPECT_TRUE(model.hasSpecifiedRegionType(qor::RegionType::polygon));
    model.updateEditLayer(1, 0, qor::LayerRecord::empty(0, 3));
    EXPECT_FALSE(model.hasSpecifiedRegionType(qor::RegionType::free));
}

// --- undo and redo across operations --------------------------------------------------------------

struct HistoryCase {
    std::string name;
    std::function<void(AreaEditModelTest&)> steps;
    int expectedReach;  // region 0 of slot (1, 0) afterwards
    int undoDepth;
    int redoDepth;
};

// Derives from the model fixture so that the steps, which receive the fixture, can use its model
// directly.
class AreaEditHistoryTest : public AreaEditModelTest, public ::testing::WithParamInterface<HistoryCase> {};

TEST_P(AreaEditHistoryTest, EachOperationIsOneStep) {
    setUpSensor(3, 1);
    // The logic calls that take only the model find their slot through the services. Area 1 is
    // made both current and selected so that they act on the slot checked below.
    services.page.setCurrentAreaId(1);
    services.selected = {1};
    GetParam().steps(*this);
    EXPECT_EQ(reachOf(model.editData(1, 0)), GetParam().expectedReach);
    EXPECT_EQ(history.undoDepth(1), GetParam().undoDepth);
    EXPECT_EQ(history.redoDepth(1), GetParam().redoDepth);
}

// The three numbers closing each case are the reach, the undo depth and the redo depth. The case
// name becomes part of the test name, so it may hold only characters GoogleTest accepts there:
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Sequences, AreaEditHistoryTest,
    ::testing::Values(
        HistoryCase{"undoRestoresPrevious",
                    [](auto& t) {
                        // The edit puts one step on the undo stack; undoing it moves that step to
                        // the redo stack and brings back 1000.
                        t.model.updateEditLayer(1, 0, shapedLayer(0, 2000));
                        AreaEditLogic::undo(t.model);
                    },
                    1000, 0, 1},
        HistoryCase{"redoRestoresNew",
                    [](auto& t) {
                        t.model.updateEditLayer(1, 0, shapedLayer(0, 2000));
                        AreaEditLogic::undo(t.model);
                        AreaEditLogic::redo(t.model);
                    },
                    2000, 1, 0},
        HistoryCase{"newChangeAfterUndoDropsRedo",
                    [](auto& t) {
                        t.model.updateEditLayer(1, 0, shapedLayer(0, 2000));
                        AreaEditLogic::undo(t.model);
                        // After the undo, the redo stack holds the way to 2000. A new edit starts
                        // another line of changes, so that step is dropped and only the one to
                        // 3000 is left.
                        t.model.updateEditLayer(1, 0, shapedLayer(0, 3000));
                    },
                    3000, 1, 0},
        HistoryCase{"unchangedUpdateRecordsNothing",
                    [](auto& t) { t.model.updateEditLayer(1, 0, shapedLayer(0, 1000)); }, 1000, 0, 0},
        HistoryCase{"deleteThenUndo",
                    [](auto& t) {
                        // The delete is a step like any other edit: the layer reads 0 in between,
                        // and the undo restores the triangle.
                        AreaEditLogic::deleteLayers(t.model);
                        AreaEditLogic::undo(t.model);
                    },
                    1000, 0, 1},
        HistoryCase{"deleteOfDefaultLayerIsPassedOver",
                    [](auto& t) {
                        AreaEditLogic::deleteLayers(t.model);
                        // The layer is already default here, so the second delete records nothing
                        // and the undo depth stays 1.
                        AreaEditLogic::deleteLayers(t.model);
                    },
                    0, 1, 0},
        HistoryCase{"pasteOfEqualLayerAddsNoStep",
                    [](auto& t) {
                        // The layer is pasted onto the slot it was copied from. As the result
                        // equals what is there, no step is added.
                        AreaEditLogic::copy(t.model, 1, 0);
                        AreaEditLogic::paste(t.model);
                    },
                    1000, 0, 0},
        HistoryCase{"pasteFromOtherArea",
                    [](auto& t) {
                        // Area 2 holds 1000 + 100. After paste, undo and redo, the pasted 1100 is
                        // back with one step to undo and none to redo.
                        AreaEditLogic::copy(t.model, 2, 0);
                        AreaEditLogic::paste(t.model);
                        AreaEditLogic::undo(t.model);
                        AreaEditLogic::redo(t.model);
                    },
                    1100, 1, 0},
        HistoryCase{"regionCutAndPasteAreTwoSteps",
                    [](auto& t) {
                        // The cut empties region 0 and the paste restores it, each as its own
                        // step. Undoing only the paste leaves the region empty, with the cut still
                        // to undo and the paste to redo.
                        AreaEditLogic::cutRegion(t.model, 1, 0, 0);
                        AreaEditLogic::pasteRegion(t.model, 1, 0, 0);
                        AreaEditLogic::undo(t.model);
                    },
                    0, 1, 1},
        HistoryCase{"typeChangeUndone",
                    [](auto& t) {
                        // An arc is no polygon and would read 0; the reach of 1000 shows that the
                        // undo restored the original triangle and not merely the region type.
                        AreaEditLogic::changeRegionType(t.model, 1, 0, 0, qor::RegionType::arc);
                        AreaEditLogic::undo(t.model);
                    },
                    1000, 0, 1},
        HistoryCase{"resetLeavesEmptyStacks",
                    [](auto& t) {
                        t.model.updateEditLayer(1, 0, shapedLayer(0, 2000));
                        t.model.updateEditLayer(1, 0, shapedLayer(0, 3000));
                        // The undo leaves one step on each stack. The reset then returns to the
                        // layer as read and must empty both, not just the undo side.
                        AreaEditLogic::undo(t.model);
                        AreaEditLogic::reset(t.model);
                    },
                    1000, 0, 0},
        HistoryCase{"blockedHistoryDropsIntermediateSteps",
                    [](auto& t) {
                        t.model.updateEditLayer(1, 0, shapedLayer(0, 2000));
                        // Neither edit made while the history is blocked leaves a step of its own.
                        // The single undo therefore goes past 2500 and 2600 straight to 1000; had
                        // both been recorded, it would have stopped at 2500.
                        t.model.blockHistory();
                        t.model.updateEditLayer(1, 0, shapedLayer(0, 2500));
                        t.model.updateEditLayer(1, 0, shapedLayer(0, 2600));
                        t.model.unblockHistory();
                        AreaEditLogic::undo(t.model);
                    },
                    1000, 0, 1},
        HistoryCase{"undoOnEmptyStackChangesNothing", [](auto& t) { AreaEditLogic::undo(t.model); }, 1000, 0, 0}),
    [](const auto& info) { return info.param.name; });

TEST_F(AreaEditModelTest, DiscardKeepsSlotsInErrorAndEmptiesAllHistory) {
    setUpSensor(3, 1);
    model.updateEditLayer(1, 0, shapedLayer(0, 2000));
    model.updateEditLayer(2, 0, shapedLayer(0, 3000));
    model.setError(2, 0);
    EXPECT_TRUE(model.isEdited());
    // Slot (1, 0) goes back to the read layer, while the marked slot keeps its 3000. Its history
    // is emptied as well, so that edit can no longer be taken back by undo.
    model.discardEditValue();
    EXPECT_EQ(reachOf(model.editData(1, 0)), 1000);
    EXPECT_EQ(reachOf(model.editData(2, 0)), 3000);
    EXPECT_FALSE(history.canUndo(1));
    EXPECT_FALSE(history.canUndo(2));
    // Edited but in error: not counted as edited, still dirty.
    EXPECT_FALSE(model.isEdited());
    EXPECT_TRUE(model.isDirty());
}

// After a file is applied every slot's history is emptied: the undo and redo
// controls listening to the history are told once, not once per slot.
TEST_F(AreaEditModelTest, EmptyingEveryHistoryTellsItsListenersOnce) {
    setUpSensor(3, 3);
    model.updateEditLayer(1, 0, shapedLayer(0, 2000));
    model.updateEditLayer(2, 2, shapedLayer(0, 3000));
    // The edits lie in slots 1 * 3 + 0 = 3 and 2 * 3 + 2 = 8 of nine. With two slots holding
    // steps, a notification for each emptied slot would be counted more than once.
    ASSERT_TRUE(history.canUndo(model.slotOf(1, 0)));
    int notes = 0;
    const qor::Subscription onHistory = history.listen([&] { ++notes; });
    model.clearAllHistory();
    EXPECT_EQ(notes, 1);
    for (int slot = 0; slot < model.slotCount(); ++slot) {
        EXPECT_FALSE(history.canUndo(slot)) << slot;
        EXPECT_FALSE(history.canRedo(slot)) << slot;
    }
}

// --- multi-slot operations ----------------------------------------------------------------------------

TEST_F(AreaEditModelTest, CutOfCurrentSlotEmptiesEverySelectedSlot) {
    setUpSensor(5, 1);
    services.page.setCurrentAreaId(2);
    services.selected = {0, 1, 2, 4};
    // The operation is a coroutine, so the test waits for it to finish before looking at the
    // result.
    QCoro::waitFor(AreaEditOperationLogic::cut(model));
    ASSERT_NE(layerClipboard.peek(), nullptr);
    // The clipboard takes only the layer of the current area, 1000 + 100 for area 2, although
    // every selected slot is emptied.
    EXPECT_EQ(reachOf(*layerClipboard.value()), 1100);
    for (int area : {1, 2, 4}) EXPECT_TRUE(model.isDefaultLayer(area, 0)) << area;
    EXPECT_FALSE(model.isDefaultLayer(3, 0));
    // After the operation the selection shrinks to the current area.
    EXPECT_EQ(services.selected, std::set<int>{2});
    // Each emptied slot has its own undo step, so area 4 can be restored alone, to 1000 + 3 * 100.
    model.undo(4, 0);
    EXPECT_EQ(reachOf(model.editData(4, 0)), 1300);
}

TEST_F(AreaEditModelTest, ResetOfSelectedSlotsRestoresUneditedLayers) {
    setUpSensor(4, 1);
    services.page.setCurrentAreaId(1);
    model.updateEditLayer(2, 0, shapedLayer(0, 2000));
    services.selected = {2, 3};
    // The reset works on the selection, areas 2 and 3, and not on the current area 1. Area 3 was
    // not edited and simply keeps its 1200.
    AreaEditOperationLogic::reset(model);
    EXPECT_EQ(reachOf(model.editData(2, 0)), 1100);
    EXPECT_EQ(reachOf(model.editData(3, 0)), 1200);
    EXPECT_FALSE(history.canUndo(2));
    EXPECT_FALSE(history.canRedo(2));
    EXPECT_EQ(services.selected, std::set<int>{1});
}

TEST_F(AreaEditModelTest, ToolBarEditsChangeNothingOutsideTheAreaEditor) {
    setUpSensor(3, 1);
    // With another view in front the delete is ignored even though areas are selected. Deselecting
    // is still carried out, as the end of the test shows.
    services.view = AreaEditorTestServices::View::regionParameter;
    services.selected = {1, 2};
    AreaEditOperationLogic::deleteLayers(model);
    EXPECT_FALSE(model.isDefaultLayer(1, 0));
    services.page.setCurrentAreaId(2);
    AreaEditOperationLogic::deselect(model);
    EXPECT_EQ(services.selected, std::set<int>{2});
}

TEST_F(AreaEditModelTest, ChangingRegionTypeResetsTheFollowingDependentRegions) {
    // Five regions without a laser-off area, set up by hand because setUpSensor() fixes the region
    // count at three. For the same reason the slot count of the services has to be set separately
    // below.
    model.initialize(30000, false, 1, 5, 1);
    auto ratio = std::make_shared<qor::RegionRatioRecord>(qor::RegionRecord(2), 300);
    auto fan = std::make_shared<qor::RegionFanRecord>(qor::RegionRecord(3), 500);
    const auto rect = std::make_shared<qor::RegionRectRecord>(qor::RegionRecord(4), qor::IntPoint{1, 2}, qor::IntPoint{300, 400});
    model.setRecords(qor::AreaData({qor::AreaRecord(0, {layerOf(0, {triangle(0, 900), triangle(1, 800), ratio, fan, rect})})}),
                     true);
    services.slotCount = 1;
    // Region 1 gets a new shape, so the dependent regions right behind it lose their reference.
    // They keep their type but their offsets, 300 and 500, go back to 0. The rectangle stands on
    // its own and stays equal.
    AreaEditLogic::changeRegionType(model, 0, 0, 1, qor::RegionType::arc);
    const auto layer = model.editData(0, 0);
    const auto* arc = layer[1]->as<qor::RegionArcRecord>();
    ASSERT_NE(arc, nullptr);
    EXPECT_EQ(layer[2]->type(), qor::RegionType::ratio);
    EXPECT_EQ(layer[2]->as<qor::RegionRatioRecord>()->offset(), 0);
    EXPECT_EQ(layer[3]->as<qor::RegionFanRecord>()->offset(), 0);
    EXPECT_TRUE(layer[4]->equals(*rect));
    // The type change and the resets it causes are a single step, so one undo takes back the whole
    // layer.
    EXPECT_EQ(history.undoDepth(0), 1);
}

TEST_F(AreaEditModelTest, RotatingAllAreasTurnsRectanglesIntoLimitedPolygons) {
    setUpSensor(2, 1);
    const int limit = services.info->areaMaxRange();
    // A square in the far front-right corner: turned by 45 degrees it would reach past the limit.
    const auto rect = std::make_shared<qor::RegionRectRecord>(qor::RegionRecord(0), qor::IntPoint{limit - 200, limit - 10},
                                                              qor::IntPoint{limit - 10, limit - 200});
    model.updateEditLayer(1, 0, layerOf(0, {rect, qor::RegionPolygonRecord::empty(1), qor::RegionPolygonRecord::empty(2)}));
    // The services answer in place of the rotation dialog; this is the angle the operation
    // receives.
    services.rotationAngle = 45.0;
    QWidget screen;
    QCoro::waitFor(AreaEditOperationLogic::rotateArea(&screen, model));
    EXPECT_TRUE(services.rotationDialogFlags.first);
    const auto turned = model.editData(1, 0);
    const auto* p = turned[0]->as<qor::RegionPolygonRecord>();
    ASSERT_NE(p, nullptr);
    // The outer corner (limit - 10, limit - 10) lies about 1.41 * limit from the origin. Turned by
    // 45 degrees onto the y axis it would pass the limit, so some vertex must end exactly on it.
    // Finding such a vertex shows that the shape was cut there and did not just happen to fit.
    bool limited = false;
    for (const auto& v : p->vertices()) {
        EXPECT_LE(std::abs(v.x), limit);
        EXPECT_LE(std::abs(v.y), limit);
        limited = limited || v.y == limit;
    }
    EXPECT_TRUE(limited);
    EXPECT_EQ(history.undoDepth(1), 2);  // the edit above and the rotation
    EXPECT_EQ(history.undoDepth(0), 0);  // the laser-off area stays as it is
}

// --- applying and defaults --------------------------------------------------------------------------

TEST_F(AreaEditModelTest, ApplyWhileConnectedEditsAndWhileDisconnectedReplacesSensorSide) {
    setUpSensor(3, 1);
    std::vector<qor::AreaRecord> file;
    // As in a project file, the laser-off area has a record too, so the records are numbered 0 to
    // 2 and area 1 gets the reach 6001.
    for (int a = 0; a < 3; ++a) file.emplace_back(a, std::vector<qor::LayerRecord>{shapedLayer(0, 6000 + a)});
    services.connected = true;
    // With a sensor connected the file is only an edit: the unedited side keeps what the sensor
    // holds, and the change can be undone.
    model.apply(nullptr, file);
    EXPECT_EQ(reachOf(model.editData(1, 0)), 6001);
    EXPECT_EQ(reachOf(model.originalData(1, 0)), 1000);
    EXPECT_EQ(history.undoDepth(1), 1);
    EXPECT_FALSE(model.hasIncompatibleData());

    services.connected = false;
    // Without a sensor the file data is published through the services' area data, and this
    // listener carries it into the model. It has to be in place before apply runs, or the unedited
    // side would not change.
    auto adopt = services.areaData.listen([this] { AreaEditorPageLogic::adoptAreaData(model); });
    model.apply(nullptr, file);
    // The published data leaves out the laser-off area: two records remain, the first numbered 1.
    ASSERT_EQ(services.areaData.value()->length(), 2);
    EXPECT_EQ(services.areaData.value()->areas[0].areaNumber, 1);
    EXPECT_EQ(reachOf(model.originalData(2, 0)), 6002);
    // The adopted data got its ranges from the shapes.
    EXPECT_FALSE((*services.areaData.value())[0][0][0]->range().empty());
}

// The area section's lines of one layer as a project file holds them under a step geometry.
std::string projectLinesOf(const qor::LayerRecord& layer, const qor::VntInformation& information) {
    // The step geometry comes from the given information and is set before serializing. Comparing
    // the resulting text checks shapes, shifts and stored ranges in one go.
    qor::SerializableAreaData file({qor::AreaRecord(0, {layer})}, false, information.areaMaxRange());
    file.setStepGeometry(information.areaTotalSteps(), information.areaFirstStep(), information.areaLastStep());
    return file.serialize("\n");
}

// A project saved from a sensor of 2161 area steps, opened without a sensor under a model whose
// own geometry has 801: saved again with no edit, it gives the same lines, its free regions
// keeping the ranges they were read with (near distances included); a sensor of the first
// geometry is then written those ranges.
TEST_F(AreaEditModelTest, AProjectOpenedWithoutASensorKeepsItsFreeRegionsRangesUntilASensorComes) {
    const qor::VntInformation saved;  // area steps 0 ... 2160 of 2880
    ASSERT_EQ(qor::StepRangeGeometry(saved).entryCount(), 2161);
    // Builds a free region as reading it from the sensor would: every step is {0, 0} except first
    // to last, and the region then passes through the parser's own merge and parse. The first
    // region below covers steps 900 to 1200, which is 301 entries of {3000, 6000}.
    const auto freeRead = [&saved](int id, int shiftX, int first, int last, int nearMm, int farMm) {
        qor::RangeList ranges(2161, {0, 0});
        for (int k = first; k <= last; ++k) ranges[static_cast<std::size_t>(k)] = {nearMm, farMm};
        const qor::RegionRecord sent({.id = id, .range = ranges, .shiftX = shiftX});
        return qor::RegionParser::parse(id, *qor::RegionParser::merge(sent, 1), saved).record;
    };
    const qor::LayerRecord sensorLayer(
        0, {freeRead(0, 1000, 900, 1200, 3000, 6000), freeRead(1, 1000, 1079, 1081, 2000, 4000),
            std::make_shared<qor::RegionArcRecord>(qor::RegionRecord({.id = 2, .shiftX = 2000, .shiftY = -1000}), 4714,
                                                   0, 64.608)});
    const std::string savedLines = projectLinesOf(sensorLayer, saved);
    // Guards the comparison further down: if the lines held no ranges, equal text would say
    // nothing about the free regions keeping theirs.
    ASSERT_NE(savedLines.find(":Ranges="), std::string::npos);

    // The open: each region line as the project reader gives it.
    std::vector<qor::RegionPtr> opened;
    // Walks the text line by line and picks out the region lines, those that start with Type=. The
    // region id is the number of regions found so far, so the ids follow the order in the text.
    for (std::size_t start = 0, end = 0; (end = savedLines.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = savedLines.substr(start, end - start);
        if (line.starts_with("Type=")) {
            opened.push_back(qor::ConvertArea::logToRecord(line, static_cast<int>(opened.size()), false));
        }
    }
    ASSERT_EQ(opened.size(), 3u);

    setUpSensor(2, 1);
    // Steps 0 to 800 give 801 entries, against the 2161 the regions were read with. Ranges
    // recomputed under this geometry could not equal the old ones even in length.
    const auto offlineModel = std::make_shared<qor::VntInformation>(std::vector<qor::InformationRecord>{
        {"first_step", qor::ParameterType::unsignedDecimal, "0"},
        {"last_step", qor::ParameterType::unsignedDecimal, "800"},
        {"num_steps", qor::ParameterType::unsignedDecimal, "1080"}});
    ASSERT_EQ(qor::StepRangeGeometry(*offlineModel).entryCount(), 801);
    services.info = offlineModel;
    services.connected = false;
    // Registered before apply, since without a sensor the model receives the data only through
    // this listener.
    auto adopt = services.areaData.listen([this] { AreaEditorPageLogic::adoptAreaData(model); });
    model.apply(nullptr, {qor::AreaRecord(0, {qor::LayerRecord::empty(0, 3)}),
                          qor::AreaRecord(1, {qor::LayerRecord(0, opened)})});
    const qor::LayerRecord held = model.editData(1, 0);
    // The offline geometry is passed in, yet the text must equal the one written under the first
    // sensor's geometry: the regions have to bring their own ranges along.
    EXPECT_EQ(projectLinesOf(held, *offlineModel), savedLines);
    for (int r = 0; r < 2; ++r) EXPECT_EQ(held[r]->range(), sensorLayer[r]->range()) << "free region " << r;

    // The sensor the project came from: what it is written is what it held.
    const auto written = AreaLayerRanges::ranges(saved, held);
    for (int r = 0; r < 2; ++r) EXPECT_EQ(written[static_cast<std::size_t>(r)], sensorLayer[r]->range()) << "free region " << r;
}

TEST_F(AreaEditModelTest, ApplyEmptiesAreasTheSensorCannotTake) {
    setUpSensor(3, 1);
    services.connected = true;
    const auto farAway = layerOf(0, {triangle(0, 90000), qor::RegionPolygonRecord::empty(1), qor::RegionPolygonRecord::empty(2)});
    std::vector<qor::RegionPtr> four{triangle(0, 100), triangle(1, 200), triangle(2, 300), triangle(3, 400)};
    model.apply(nullptr, {qor::AreaRecord(0, {qor::LayerRecord::empty(0, 3)}), qor::AreaRecord(1, {layerOf(0, four)}),
                          qor::AreaRecord(2, {farAway})});
    // The two areas are treated differently. Area 1 has one region too many and keeps its first
    // three, while area 2 reaches out to 90000 and is emptied as a whole. The flag records that
    // the file did not fit.
    EXPECT_TRUE(model.hasIncompatibleData());
    EXPECT_EQ(reachOf(model.editData(1, 0)), 100);
    EXPECT_EQ(model.editData(1, 0).length(), 3);
    EXPECT_TRUE(model.isDefaultLayer(2, 0));
}

TEST_F(AreaEditModelTest, SetDefaultIsUndoableOnlyWhileConnected) {
    setUpSensor(3, 1);
    services.connected = true;
    // While connected, the defaults are an edit like any other: one undo step, with the sensor's
    // 1000 kept on the unedited side.
    model.setDefault(nullptr);
    EXPECT_TRUE(model.isDefault());
    EXPECT_EQ(history.undoDepth(1), 1);
    EXPECT_EQ(reachOf(model.originalData(1, 0)), 1000);

    services.connected = false;
    auto adopt = services.areaData.listen([this] { AreaEditorPageLogic::adoptAreaData(model); });
    services.discardFlag = true;
    // Without a sensor the defaults are published and adopted through the listener above. The
    // unedited side becomes default too, so nothing counts as edited afterwards.
    model.setDefault(nullptr);
    EXPECT_TRUE(model.originalData(1, 0).isDefault());
    EXPECT_FALSE(model.isEdited());
}

// --- page state -----------------------------------------------------------------------------------------

TEST(EditorModePageNotifierTest, SettersNotifyAsTheirGroupSays) {
    struct Case {
        const char* name;
        std::function<void(EditorModePageNotifier&)> set;
        int notifications;
    };
    // The cases named Same set the value a fresh notifier already holds. Area, layer, teaching,
    // delay and polygon mode notify even then; region, vertex and vertex moving notify only on a
    // change. The public fields are plain members, so writing them tells nobody.
    const std::vector<Case> cases{
        {"areaSame", [](auto& p) { p.setCurrentAreaId(0); }, 1},
        {"layerSame", [](auto& p) { p.setCurrentLayerId(0); }, 1},
        {"teachingSame", [](auto& p) { p.setIsTeaching(false); }, 1},
        {"delaySame", [](auto& p) { p.setIsSetDelayForEachArea(false); }, 1},
        {"modeSame", [](auto& p) { p.setPolygonEditMode(PolygonEditMode::point); }, 1},
        {"regionSame", [](auto& p) { p.setCurrentRegionId(0); }, 0},
        {"vertexSame", [](auto& p) { p.setCurrentVertex(0); }, 0},
        {"movingSame", [](auto& p) { p.setIsVertexMoving(false); }, 0},
        {"regionChanged", [](auto& p) { p.setCurrentRegionId(2); }, 1},
        {"directFields", [](auto& p) {
             p.inDeleteRangeVertices = {1, 2};
             p.moveableRange = MoveableRange{};
         }, 0},
    };
    for (const Case& c : cases) {
        // Each case gets a new notifier, so its count cannot depend on values set by the case
        // before.
        EditorModePageNotifier page;
        int count = 0;
        auto sub = page.listen([&] { ++count; });
        c.set(page);
        EXPECT_EQ(count, c.notifications) << c.name;
    }
}

TEST(EditorModePageNotifierTest, EditStateChannelReadsCurrentLayerAtEachCall) {
    EditorModePageNotifier page;
    EditStateClient client;
    page.connectClient(client);
    page.setCurrentLayerId(2);
    // The client asks the page at every call and keeps no copy: after one connect it gives first 2
    // and then 1.
    EXPECT_EQ(client.currentLayerId(), 2);
    page.setCurrentLayerId(1);
    EXPECT_EQ(client.currentLayerId(), 1);

    HistoryChannelClient<qor::LayerRecord> other;
    // Connecting a client of another channel does nothing and leaves it unbound, so a caller can
    // offer a client without knowing its channel.
    page.connectClient(other);
    EXPECT_FALSE(other.isBound());
    // The argument tells whether the sensor has a laser-off area. The current area is still 0,
    // which is the laser-off area only when there is one.
    EXPECT_TRUE(page.isLaserOffArea(true));
    EXPECT_FALSE(page.isLaserOffArea(false));
}

}  // namespace
}  // namespace app::test
