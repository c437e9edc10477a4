/*
 * Tests the reference mode without its canvas, mainly against an emulated sensor: the edit model
 * with undo, clipboard and applied records, then writing, reading and generating, then adding,
 * removing, dragging and table editing of vertices. A layer goes in through updateEditLayer(), the
 * page or a logic class works on it, and layer() gives the result. Within a test the undo history
 * carries on from step to step, so an expected depth counts the edits made earlier. Coroutines are
 * run to their end with QCoro::waitFor() before their effects are checked.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <numbers>
#include <tuple>

#include "Common/Rounding.h"

#include "Page/Main/ContentView/ReferenceMode/ReferenceDataTableLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferencePageLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceRegionLogic.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexDrag.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "VntLib/Utility/VntLibUtility.h"
#include "support/ReferenceModeFixture.h"

namespace app::test {
namespace {

using ::testing::ElementsAre;
using qor::ComStatus;
using qor::ReferenceVertexState;

// Gives only the steps that are vertices. The steps filled in between carry ranges too but are not
// listed, so tests look at those by index.
std::vector<int> referenceModeVerticesOf(const qor::ReferenceLayerRecord& layer) {
    return layer.editedIndices().indices();
}

// --- edit model -----------------------------------------------------------------------------------

struct ReferenceEditModel : ReferenceModeFixture {};

TEST_F(ReferenceEditModel, EachChangedLayerIsOneUndoStepAndEqualRangesRecordNothing) {
    const auto before = page->layer(EditableObjectType::edit, 0);
    int notifications = 0;
    auto listening = page->listen([&] { ++notifications; });
    const auto first = layerWith(0, {2, 6});
    const auto second = layerWith(0, {2, 6, 9});
    page->updateEditLayer(0, first);
    // Equality goes by the ranges and not by the id: 7 in place of 0 makes no new layer, so there
    // is neither an undo step nor a notification.
    page->updateEditLayer(0, qor::ReferenceLayerRecord(7, first.ranges()));  // same ranges, other id
    EXPECT_EQ(history.undoDepth(0), 1);
    EXPECT_EQ(notifications, 1);
    page->updateEditLayer(0, second);
    EXPECT_TRUE(page->isEdited());

    // The two undos take back second and then first, and the redo brings first again. The edit
    // after that drops what could still be redone.
    page->undo(0);
    page->undo(0);
    EXPECT_EQ(page->layer(EditableObjectType::edit, 0), before);
    page->redo(0);
    EXPECT_EQ(page->layer(EditableObjectType::edit, 0), first);
    page->updateEditLayer(0, second);
    EXPECT_FALSE(history.canRedo(0));
}

TEST_F(ReferenceEditModel, DeleteKeepsTheStepCountCutCopiesAndPasteReappliesTheTolerance) {
    page->updateEditLayer(0, layerWith(0, {2, 6}));
    page->setCurrentVertex(2);
    page->cut(0);
    // The steps are emptied and not taken away, so the layer's length goes on matching the
    // sensor's step count.
    EXPECT_EQ(page->layer(EditableObjectType::edit, 0).length(), kSteps);
    EXPECT_TRUE(page->layer(EditableObjectType::edit, 0).isEmpty());
    EXPECT_FALSE(page->currentVertex());

    page->updateEditParameter("tolerance", 250);
    page->paste(0);
    const auto pasted = page->layer(EditableObjectType::edit, 0);
    EXPECT_THAT(referenceModeVerticesOf(pasted), ElementsAre(2, 6));
    EXPECT_EQ(pasted[4].min, 750);  // 1000 − 250 from the tolerance, not the copied 900
    EXPECT_EQ(pasted[4].max, 1250);
}

TEST_F(ReferenceEditModel, SensorLayersReplaceEditsOnlyWhenDiscardingOrWhenTheCountChanges) {
    const auto edited = layerWith(0, {3, 8});
    page->updateEditLayer(0, edited);
    const auto fromSensor = layerWith(0, {1, 4});
    // With the same number of layers and no discarding, only the original side takes the sensor's
    // layer; the edit and its undo step remain.
    page->setAreas({fromSensor}, false);
    EXPECT_EQ(page->layer(EditableObjectType::edit, 0), edited);
    EXPECT_EQ(page->layer(EditableObjectType::original, 0), fromSensor);
    EXPECT_EQ(history.undoDepth(0), 1);

    // Two layers where there was one: the edits are replaced although discarding was not asked
    // for.
    page->setAreas({fromSensor, fromSensor}, false);
    EXPECT_EQ(page->layer(EditableObjectType::edit, 0), fromSensor);
    // Discarding also clears the undo history, and both sides are equal afterwards, so nothing
    // counts as edited.
    page->setAreas({edited, edited}, true);
    EXPECT_EQ(page->layer(EditableObjectType::edit, 1), edited);
    EXPECT_FALSE(page->isEdited());
    EXPECT_EQ(history.undoDepth(0), 0);
}

TEST_F(ReferenceEditModel, DirtyDataHoldsErrorItemsAndChangedParameters) {
    // Each item gets in for a different reason: layer 0 and off_delay by their error marks alone,
    // on_delay by its changed value alone. tolerance has neither and stays out.
    page->setLayerError(0, true);
    page->updateEditParameter("on_delay", 5);
    page->setParameterError("off_delay", true);
    const auto dirty = page->getDirtyData();
    EXPECT_EQ(dirty.length(), 1);
    EXPECT_THAT(dirty.keys(), ElementsAre("on_delay", "off_delay"));
    EXPECT_FALSE(dirty.isError());  // copies carry no marks
    // Only one layer exists, so index 5 names no slot. The question then becomes whether some
    // layer has an error, and layer 0 does.
    EXPECT_TRUE(page->isError(GetReferenceLayerState(5)));  // beyond the slots: any layer
    EXPECT_FALSE(page->isError(GetReferenceParameterStateCommand("tolerance")));
}

TEST_F(ReferenceEditModel, WithoutAToleranceTheBoundsStayAsTheyAre) {
    // A notifier of its own, without the fixture's parameters, so no tolerance is known. It needs
    // the resize to have a layer of kSteps steps to edit.
    ReferencePageNotifier bare;
    bare.resize(1, kSteps);
    const auto layer = layerWith(0, {2, 6});
    bare.updateEditLayer(0, layer);
    bare.resetParam();  // re-applies the tolerance, which is not known yet
    EXPECT_EQ(bare.layer(EditableObjectType::edit, 0), layer);
}

TEST_F(ReferenceEditModel, ApplyLimitsParametersAndKeepsLayersOverTheLimitOut) {
    ReferenceParameterRecord parameters;
    parameters.setParamModels(plugin->referenceSettings());
    // Below the model minimum of 50, so apply() has to raise it.
    parameters.find("tolerance")->initialize(20);
    auto far = layerWith(0, {2, 6}, 40000);
    ReferenceAreaEditRecord record({far}, parameters);
    page->apply(screen.get(), record);
    EXPECT_EQ(page->parameter(EditableObjectType::edit, "tolerance"), 50);  // model minimum
    EXPECT_TRUE(page->hasIncompatibleData());
    // A layer beyond the range limit is left out as a whole; unlike the tolerance it is not
    // clamped.
    EXPECT_TRUE(page->layer(EditableObjectType::edit, 0).isEmpty());

    const auto near = layerWith(0, {2, 6});
    // The mark for data that did not fit goes by the latest apply(), so a record that fits clears
    // it.
    page->apply(screen.get(), ReferenceAreaEditRecord({near}, ReferenceParameterRecord()));
    EXPECT_FALSE(page->hasIncompatibleData());
    EXPECT_THAT(referenceModeVerticesOf(page->layer(EditableObjectType::edit, 0)), ElementsAre(2, 6));
}

// A layer of another step count (a file saved from a sensor of another reach) is none of this
// sensor's: the page keeps the sensor's own layer there and says the file did not fit.
TEST_F(ReferenceEditModel, ApplyKeepsTheSensorsLayerWhereTheFilesHasAnotherStepCount) {
    const auto sensorLayer = page->layer(EditableObjectType::original, 0);
    ASSERT_EQ(sensorLayer.length(), kSteps);
    for (const int steps : {kSteps - 1, kSteps + 40}) {
        auto other = qor::ReferenceLayerRecord::empty(0, steps);
        other.setRange(3, {qor::ReferenceVertexState::edit, 1000, 900, 1100});
        // An edit is put in first. Otherwise a page that kept its current edit and one that went
        // back to the sensor's layer could not be told apart.
        page->updateEditLayer(0, layerWith(0, {2, 6}));
        page->apply(screen.get(), ReferenceAreaEditRecord({other}, ReferenceParameterRecord()));
        EXPECT_TRUE(page->hasIncompatibleData()) << steps;
        EXPECT_EQ(page->layer(EditableObjectType::edit, 0), sensorLayer) << steps;
    }
}

// --- sensor --------------------------------------------------------------------------------------------

struct ReferenceSensor : ReferenceModeFixture {
    // dirtyOnly defaults to true: what is unchanged is not sent, which is why the round trip below
    // sees no ZW.
    QCoro::Task<bool> write(bool dirtyOnly = true) { return page->writeToSensor(screen.get(), dirtyOnly); }
};

TEST_F(ReferenceSensor, EditWriteAndReadBackRoundTrip) {
    ReferenceRegionLogic logic(*page, screen.get());
    logic.addVertex();  // first vertex at step 0, minimum range
    page->setCurrentVertex(0);
    auto layer = page->layer(EditableObjectType::edit, 0);
    // Step 8 is set on a copy; the page, and with it the undo history, changes only with
    // updateEditLayer().
    ReferenceVertexUtility::setRange(layer, ReferenceVertexState::edit, 8, 2000, 100, *page->information());
    page->updateEditLayer(0, layer);
    EXPECT_TRUE(page->isEdited());

    EXPECT_TRUE(QCoro::waitFor(write()));
    EXPECT_EQ(bodies("YW").size(), 1u);
    EXPECT_TRUE(bodies("ZW").empty());  // parameters unchanged: not written
    EXPECT_EQ(history.undoDepth(0), 0);
    const auto written = page->layer(EditableObjectType::edit, 0);

    page->updateEditLayer(0, layerWith(0, {1, 2}));  // lost when reading
    EXPECT_TRUE(QCoro::waitFor(page->readFromSensor(screen.get())));
    EXPECT_EQ(page->layer(EditableObjectType::edit, 0), written);
    EXPECT_EQ(page->layer(EditableObjectType::original, 0), written);
    EXPECT_FALSE(page->isDirty());
    EXPECT_THAT(answerer->progressTitles(),
                ElementsAre("Writing reference regions to the sensor...", "Reading reference parameters from the sensor...",
                            "Reading reference regions from the sensor..."));
}

TEST_F(ReferenceSensor, RefusedWritesAreFailuresAndKeepTheirEdits) {
    writingAll = true;  // applies go to the sensor side: what was written becomes unedited
    page->updateEditLayer(0, layerWith(0, {2, 6}));
    page->updateEditParameter("tolerance", 200);
    page->updateEditParameter("on_delay", 3);
    // The edits are made once, before the loop. That works because a refused item stays edited and
    // is sent again in the next round, whichever of these statuses came back.
    for (const std::string refusal : {"12", "25", "26", "11"}) {
        emulator::Fault fault;
        fault.status = refusal;
        sensor.setFault("YW", fault);
        sensor.setHandler("ZW", [](const std::string& body) {
            // Refuses the tolerance alone and accepts the rest, so one write has both outcomes:
            // on_delay reaches the original side as 3, while the original tolerance stays at 100.
            const bool tolerance = body.find("tolerance") != std::string::npos;
            return emulator::EmulatorReply{tolerance ? "12" : "00", std::nullopt, false, false};
        });
        EXPECT_FALSE(QCoro::waitFor(write())) << refusal;
        EXPECT_TRUE(page->isError(GetReferenceLayerState(0))) << refusal;
        EXPECT_TRUE(page->isEdited(GetReferenceLayerState(0))) << refusal;
        EXPECT_TRUE(page->isError(GetReferenceParameterStateCommand("tolerance"))) << refusal;
        EXPECT_EQ(page->parameter(EditableObjectType::original, "tolerance"), 100) << refusal;
        EXPECT_EQ(page->parameter(EditableObjectType::original, "on_delay"), 3) << refusal;
    }
    sensor.clearFaults();
    sensor.setHandler("ZW", [](const std::string&) { return emulator::EmulatorReply{}; });
    EXPECT_TRUE(QCoro::waitFor(write()));
    EXPECT_FALSE(page->isDirty());
}

TEST_F(ReferenceSensor, ReadingWhileTheSensorStillGeneratesFails) {
    emulator::Fault fault;
    fault.status = "25";
    sensor.setFault("YR", fault);
    EXPECT_FALSE(QCoro::waitFor(page->readFromSensor(screen.get())));
    EXPECT_TRUE(page->isError(GetReferenceLayerState(0)));
    sensor.clearFaults();
    EXPECT_TRUE(QCoro::waitFor(page->readFromSensor(screen.get())));
    // A read that succeeds takes away the error mark of the failed one.
    EXPECT_FALSE(page->isError());
}

TEST_F(ReferenceSensor, ATimeOutWhileWritingStopsAndDisconnects) {
    page->updateEditParameter("tolerance", 200);
    page->updateEditParameter("on_delay", 3);
    page->updateEditLayer(0, layerWith(0, {2, 6}));
    int calls = 0;
    sensor.setHandler("ZW", [&calls](const std::string&) {
        ++calls;
        return emulator::EmulatorReply{};
    });
    emulator::Fault fault;
    fault.silent = true;
    sensor.setFault("ZW", fault);
    EXPECT_FALSE(QCoro::waitFor(write()));
    // Parameters go out before layers, so a sensor that is silent on ZW ends the write before the
    // first YW. The time-out also drops the connection.
    EXPECT_TRUE(bodies("YW").empty());
    EXPECT_FALSE(service->isConnecting());
}

struct ReferenceGeneration : ReferenceModeFixture {
    void SetUp() override {
        ReferenceModeFixture::SetUp();
        // Short waits, so that even the case of ten passes below takes little time.
        timing.tick = std::chrono::milliseconds(2);
        timing.checkPause = std::chrono::milliseconds(2);
    }
    // Layer reads answer the given statuses in turn, then success with the generated layer.
    void answerReads(std::vector<std::string> statuses) {
        // The handler owns its copy of the statuses and its position n, and mutable lets n advance
        // from call to call. Each answerReads() starts a new list at 0, but reads goes on counting
        // until a test resets it. The request body is the layer's id.
        sensor.setHandler("YR", [this, statuses, n = std::size_t{0}](const std::string& body) mutable {
            ++reads;
            if (n < statuses.size()) return emulator::EmulatorReply{statuses[n++], std::nullopt, false, false};
            const int id = std::stoi(body);
            return emulator::EmulatorReply{"00", generated(id).toCommand(), false, false};
        });
    }
    static qor::ReferenceLayerRecord generated(int id) { return layerWith(id, {0, 20}, 3000); }

    ReferenceGenerationTiming timing;
    int reads = 0;
};

TEST_F(ReferenceGeneration, GeneratedLayersBecomeUneditedAfterTheSensorFinishes) {
    sensor.model().setInformation("scan_skip_count", "1", "2");
    ASSERT_TRUE(QCoro::waitFor(controller->loadInformation()));
    // An edit that the generated layer must replace, followed by a changed parameter that has to
    // be on the sensor before it generates.
    page->updateEditLayer(0, layerWith(0, {2, 6}));
    page->updateEditParameter("on_delay", 4);
    // Two replies of 25 make the check go round again; the third read gets the layer, hence reads
    // is 3.
    answerReads({"25", "25"});
    ReferenceRegionLogic logic(*page, screen.get(), timing);
    QCoro::waitFor(logic.generateArea());

    EXPECT_EQ(reference->generateCount, 1);
    EXPECT_EQ(reads, 3);
    EXPECT_EQ(page->layer(EditableObjectType::edit, 0), generated(0));
    EXPECT_FALSE(page->isDirty());
    EXPECT_EQ(history.undoDepth(0), 0);
    EXPECT_THAT(bodies("ZW"), ElementsAre(",on_delay=0004"));
    // The flag is raised for the run and lowered at its end, once each.
    EXPECT_THAT(discardFlagHistory, ElementsAre(true, false));
    EXPECT_THAT(answerer->progressTitles(),
                ElementsAre("Writing reference parameters to the sensor...", "Generating reference area...",
                            "Generating reference area..."));
    EXPECT_TRUE(answerer->alerts.empty());
}

// After a 25 the check reads again, up to ten times; a 12 or 26 ends it at once. So 25 and then 26
// take two reads. In the ten-pass case an eleventh read would have succeeded, as the handler would
// have no statuses left, so a count of 10 shows that the check gave up.
TEST_F(ReferenceGeneration, ACheckThatEndsWithoutSuccessMarksEveryLayer) {
    struct Case {
        std::vector<std::string> reads;
        int expectedReads;
    };
    const std::vector<Case> cases = {
        {{"12"}, 1},                                             // refused at once
        {std::vector<std::string>(10, "25"), 10},                // still generating after ten passes
        {{"25", "26"}, 2},                                       // generation failed on the sensor
    };
    for (const auto& c : cases) {
        // The page and the answerer live through all cases, so the count, alerts and error marks
        // of the case before have to go.
        reads = 0;
        answerer->alerts.clear();
        page->resetAllError();
        answerReads(c.reads);
        ReferenceRegionLogic logic(*page, screen.get(), timing);
        QCoro::waitFor(logic.generateArea());
        EXPECT_EQ(reads, c.expectedReads);
        EXPECT_TRUE(page->isError(GetReferenceLayerState(0)));
        ASSERT_EQ(answerer->alerts.size(), 1u);
        EXPECT_EQ(answerer->alerts[0].lines.join(""), "Failed to generate reference area.");
        EXPECT_FALSE(discardFlag);
    }
}

TEST_F(ReferenceGeneration, ARefusedParameterStopsBeforeGenerating) {
    page->updateEditParameter("tolerance", 300);
    sensor.setHandler("ZW", [](const std::string&) { return emulator::EmulatorReply{"12", std::nullopt, false, false}; });
    ReferenceRegionLogic logic(*page, screen.get(), timing);
    QCoro::waitFor(logic.generateArea());
    // The changed parameters are written first, and a refusal ends the run before the generate
    // command goes out. The alert names the parameters and not the generation.
    EXPECT_EQ(reference->generateCount, 0);
    ASSERT_EQ(answerer->alerts.size(), 1u);
    EXPECT_EQ(answerer->alerts[0].lines.join(""), "Failed to write the reference parameters.");
}

// --- vertices ---------------------------------------------------------------------------------------------

struct ReferenceVertices : ReferenceModeFixture {
    qor::ReferenceLayerRecord edit() const { return page->layer(EditableObjectType::edit, 0); }
};

TEST_F(ReferenceVertices, AddPlacesTheNewVertexNextToTheCurrentOne) {
    ReferenceRegionLogic logic(*page, screen.get());
    logic.addVertex();
    EXPECT_THAT(referenceModeVerticesOf(edit()), ElementsAre(0));
    EXPECT_EQ(edit()[0].distance, 10);  // the minimum range
    // With a tolerance of 100 the lower bound would be 10 - 100 = -90; it is raised to the minimum
    // range of 10, while the upper one is 110.
    EXPECT_EQ(edit()[0].min, 10);
    EXPECT_EQ(edit()[0].max, 110);

    page->updateEditLayer(0, layerWith(0, {2, 10}));
    page->setCurrentVertex(2);
    // Halfway between the current vertex and the next: (2 + 10) / 2 = 6. The new vertex becomes
    // the current one.
    logic.addVertex();
    EXPECT_THAT(referenceModeVerticesOf(edit()), ElementsAre(2, 6, 10));
    EXPECT_EQ(page->currentVertex(), 6);

    page->updateEditLayer(0, layerWith(0, {4, 5, 6}));
    page->setCurrentVertex(6);
    logic.addVertex();  // every step of the run is a vertex: the run grows by one step
    EXPECT_THAT(referenceModeVerticesOf(edit()), ElementsAre(4, 5, 6, 7));
    EXPECT_EQ(edit()[7].distance, 1000);
    EXPECT_GT(previewRepaints, 0);
}

TEST_F(ReferenceVertices, DeleteTrimsOrReDerivesTheRun) {
    ReferenceRegionLogic logic(*page, screen.get());
    auto layer = layerWith(0, {2, 6, 10});
    // Vertex 6 sticks out to 3000 mm, so the line left after its removal, near 1000 mm, is easy to
    // tell from it.
    ReferenceVertexUtility::setRange(layer, ReferenceVertexState::edit, 6, 3000, 100, *page->information());
    page->updateEditLayer(0, layer);
    page->setCurrentVertex(6);
    logic.removeVertex();  // inner vertex: the run keeps its extent, along the line 2–10
    EXPECT_THAT(referenceModeVerticesOf(edit()), ElementsAre(2, 10));
    EXPECT_EQ(page->currentVertex(), 10);
    EXPECT_LT(edit()[6].distance, 1100);
    EXPECT_FALSE(edit()[6].isEmpty());

    // At the end of a run the steps back to the vertex before it are emptied, not re-derived, and
    // the current vertex moves back to 2.
    logic.removeVertex();  // last vertex of the run
    EXPECT_THAT(referenceModeVerticesOf(edit()), ElementsAre(2));
    EXPECT_TRUE(edit()[3].isEmpty());
    EXPECT_EQ(page->currentVertex(), 2);
    logic.removeVertex();
    EXPECT_TRUE(edit().isEmpty());
    EXPECT_FALSE(page->currentVertex());
    // One step for the layer set above and one for each of the three removals.
    EXPECT_EQ(history.undoDepth(0), 4);
}

TEST(ReferenceVertexUtilityTest, BoundsFollowTheToleranceWithinTheSensorLimits) {
    qor::VntInformation info;  // minimum range 10, area maximum range 60000
    auto layer = qor::ReferenceLayerRecord::empty(0, 4);
    ReferenceVertexUtility::setRange(layer, ReferenceVertexState::edit, 0, 1000, 50, info);
    // 40 - 50 would be -10, and 59980 + 50 on the next line would be 60030; the bounds stop at 10
    // and 60000.
    ReferenceVertexUtility::setRange(layer, ReferenceVertexState::edit, 1, 40, 50, info);
    ReferenceVertexUtility::setRange(layer, ReferenceVertexState::edit, 2, 59980, 50, info);
    EXPECT_EQ(layer[0], (qor::ReferenceRange{ReferenceVertexState::edit, 1000, 950, 1050}));
    EXPECT_EQ(layer[1].min, 10);
    EXPECT_EQ(layer[2].max, 60000);
}


// --- dragging and the table ------------------------------------------------------------------------------

struct ReferenceDrag : ReferenceModeFixture {
    qor::ReferenceLayerRecord edit() const { return page->layer(EditableObjectType::edit, 0); }
    // The sensor-frame point of a step at a distance (scan geometry).
    qor::RealPoint at(int step, int distance) const {
        return qor::VntLibUtility::toXY(distance, step, ReferenceVertexUtility::radPerStep(*page->information()),
                                        page->information()->frontStep());
    }
};

TEST_F(ReferenceDrag, ADragIsOneUndoStepAndUndoRestoresTheStart) {
    auto start = layerWith(0, {2, 6, 10});
    // Needed for the second half: a drag re-derives the steps along the chords, so start must
    // already lie on them if coming back is to give exactly the same layer.
    ReferenceVertexUtility::adjustAllRange(*page->information(), 100, start);  // steps on the chords
    page->updateEditLayer(0, start);
    const int before = history.undoDepth(0);
    ReferenceVertexDrag drag;
    page->setCurrentVertex(6);
    drag.dragStart(*page, 6);
    // From dragStart() to dragEnd() the history is blocked, so the positions on the way leave no
    // undo steps.
    EXPECT_TRUE(history.isBlocked());
    EXPECT_TRUE(page->isVertexMoving());
    drag.dragging(*page, at(7, 1500));
    drag.dragging(*page, at(8, 1800));
    drag.dragEnd(*page, at(8, 2000));
    EXPECT_FALSE(history.isBlocked());
    EXPECT_FALSE(page->isVertexMoving());
    EXPECT_EQ(history.undoDepth(0), before + 1);
    // Towards higher steps inside the run the vertex lands one step before the pointer.
    EXPECT_EQ(page->currentVertex(), 7);
    EXPECT_THAT(referenceModeVerticesOf(edit()), ElementsAre(2, 7, 10));
    EXPECT_EQ(edit()[7].distance, 2000);
    page->undo(0);
    EXPECT_EQ(edit(), start);

    // A drag that ends where it started records nothing.
    page->setCurrentVertex(6);
    drag.dragStart(*page, 6);
    drag.dragging(*page, at(4, 1300));
    drag.dragEnd(*page, at(6, 1000));
    EXPECT_EQ(edit(), start);
    EXPECT_EQ(history.undoDepth(0), before);
}

TEST_F(ReferenceDrag, DraggingTheLastVertexBeforeTheRunJoinsItToTheRunStart) {
    page->updateEditLayer(0, layerWith(0, {8, 12}));
    page->setCurrentVertex(12);
    ReferenceVertexDrag drag;
    drag.dragStart(*page, 12);
    // The pointer ends beyond the run's other end. Vertex 12 becomes vertex 4, the steps after 8
    // are emptied and those from 4 to 8 are filled, so the run now goes from 4 to 8.
    drag.dragEnd(*page, at(4, 1000));
    EXPECT_THAT(referenceModeVerticesOf(edit()), ElementsAre(4, 8));
    EXPECT_TRUE(edit()[9].isEmpty());
    EXPECT_FALSE(edit()[6].isEmpty());
    EXPECT_EQ(history.undoDepth(0), 2);
}

TEST_F(ReferenceDrag, PointerBeyondTheLimitsIsSnappedAndARightTapRemoves) {
    page->updateEditLayer(0, layerWith(0, {2, 6}));
    page->setCurrentVertex(6);
    ReferenceVertexDrag drag;
    drag.dragStart(*page, 6);
    drag.dragEnd(*page, at(6, 90000));  // beyond the area maximum range
    EXPECT_EQ(edit()[6].distance, page->information()->areaMaxRange());
    // Works without a drag. Vertex 2 began the run, so the steps between it and 6 are emptied.
    ReferenceVertexDrag::removeVertex(*page, 2);
    EXPECT_THAT(referenceModeVerticesOf(edit()), ElementsAre(6));
    EXPECT_TRUE(edit()[3].isEmpty());
}

TEST_F(ReferenceDrag, ATableEditIsOneUndoStepWhateverTheNumberOfValues) {
    const auto start = layerWith(0, {2, 6, 10});
    page->updateEditLayer(0, start);
    const int before = history.undoDepth(0);
    ReferenceDataTableLogic table(*page);
    // The second argument picks the coordinate; false gives y, as the comparison below shows. The
    // last two are the rotation and the mirroring, matching those passed to
    // calcXYWithRotAndFlip().
    const auto shown = table.openEditor(6, false, 0.0, false);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, qor::roundToInt(ReferenceDataTableLogic::calcXYWithRotAndFlip(1000, 6, *page->information(), 0, false).y));
    // Both values belong to one edit, which losing the focus closes; only then is the history free
    // again.
    table.onChangedVertexPosition(*shown + 300, 6, false, 0.0, false);
    table.onChangedVertexPosition(*shown + 500, 6, false, 0.0, false);
    table.onFocusChanged(false);
    EXPECT_EQ(history.undoDepth(0), before + 1);
    EXPECT_FALSE(history.isBlocked());
    page->undo(0);
    EXPECT_EQ(edit(), start);
    EXPECT_FALSE(table.openEditor(15, true, 0.0, false));  // in no run: no editor
}

TEST_F(ReferenceDrag, TheTableShowsMirroredThenRotatedCoordinates) {
    const qor::VntInformation info;  // 270° over steps 0..2160, front step 1080
    const double quarter = std::numbers::pi / 2;
    // Step 360 lies at -90° from the front: sensor-frame (500, 0).
    const auto plain = ReferenceDataTableLogic::calcXYWithRotAndFlip(500, 360, info, -quarter, false);
    EXPECT_EQ(qor::roundToInt(plain.x), 0);
    EXPECT_EQ(qor::roundToInt(plain.y), -500);
    // Mirroring x first gives (-500, 0), which the turn takes to (0, 500). In the other order the
    // result would stay (0, -500), so this value fixes the order.
    const auto mirrored = ReferenceDataTableLogic::calcXYWithRotAndFlip(500, 360, info, -quarter, true);
    EXPECT_EQ(qor::roundToInt(mirrored.x), 0);
    EXPECT_EQ(qor::roundToInt(mirrored.y), 500);
}

TEST(ReferenceFill, SegmentsAlongAStepRayFillWithoutDividingByZero) {
    // Anchor at the sensor and a new point straight to the right (the side step, where the ray's
    // tangent is zero) and straight ahead (the front step): every filled distance stays finite.
    qor::VntInformation info;
    // Each case is the old point's step, the new point's step and the new distance. The layer
    // starts empty, so the old point has no range of its own.
    for (const auto& [a, b, c] : std::vector<std::tuple<int, int, int>>{{800, 360, 1000}, {1200, 1080, 1000}, {300, 360, 0}}) {
        auto layer = qor::ReferenceLayerRecord::empty(0, 2161);
        ReferenceDataTableLogic::setRangeBetweenOldPointAndNewPoint(layer, a, b, c, 50, info);
        for (const auto& range : layer.ranges()) {
            EXPECT_GE(range.distance, 0);
            EXPECT_LE(range.max, info.areaMaxRange());
        }
        EXPECT_EQ(layer[b].state, ReferenceVertexState::edit);
        EXPECT_EQ(layer[b].distance, c);
    }
    // A horizontal segment fills its steps as vertices at the line's distance.
    auto layer = qor::ReferenceLayerRecord::empty(0, 2161);
    ReferenceVertexUtility::setRange(layer, ReferenceVertexState::edit, 1200, 1000, 50, info);
    // Step 1200 is 120 steps, or 15 degrees, past the front, so y is 1000 * cos(15°), rounded to
    // 966 mm. Step 960 lies as far before the front and has the same y at the same distance.
    const int y = qor::roundToInt(1000 * std::sin(std::numbers::pi / 2 + 120 * 2 * std::numbers::pi / 2880));
    const int newStep = 960;  // mirror of 1200 about the front: same y
    ReferenceDataTableLogic::setRangeBetweenOldPointAndNewPoint(layer, 1100, newStep, 1000, 50, info);
    EXPECT_EQ(layer[1080].state, ReferenceVertexState::edit);
    EXPECT_EQ(layer[1080].distance, y);
}

}  // namespace
}  // namespace app::test
