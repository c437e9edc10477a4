// The reference-area editor's rubber band over a reference page wired to the loopback sensor.
#include <gtest/gtest.h>

#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/ReferencePreviewPathGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/DeleteReferenceSelectionService.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PreviewRegionGroupView.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "support/AreaEditorTestServices.h"
#include "support/ReferenceModeFixture.h"

namespace app::test {
namespace {

// Drives the deletion band through a right-button press, move and release, and checks its effect
// on the page's vertices, the undo history and the preview repaints. Bands are built around a
// step's own position, so a test decides by step and distance what is caught. A second test feeds
// a stored layer to the preview generator and reads the resulting outline and largest distance.
struct ReferenceRubberBand : ReferenceModeFixture {
    // A band (local millimetres) around the point of a step at a distance.
    std::pair<QPointF, QPointF> around(int step, int distance) const {
        // The service's own conversion gives the point, so the band is placed in the same
        // coordinates the service uses.
        const QPointF p = DeleteReferenceSelectionService::stepPoint(*page->information(), step, distance);
        // Opposite corners of a square 100 wide with the point in its middle.
        return {p - QPointF(50, 50), p + QPointF(50, 50)};
    }
    std::vector<int> vertices() const { return page->vertexList(0).indices(); }
};

TEST_F(ReferenceRubberBand, TheVerticesInsideAreRemovedAsOneUndoStep) {
    auto start = layerWith(0, {4, 10, 16});
    ReferenceVertexUtility::adjustAllRange(*page->information(), 100, start);
    page->updateEditLayer(0, start);
    // The vertex about to be removed is made current, so that the fallback to vertex 4 is
    // exercised too.
    page->setCurrentVertex(10);
    // Storing the start layer may already have added undo steps, so depth is compared with this
    // baseline.
    const int before = history.undoDepth(0);
    const int previewsBefore = previewRepaints;

    auto band = std::make_shared<DeleteReferenceSelectionService>(std::make_shared<RectSelectionModel>(), page.get());
    EXPECT_EQ(band->findTap({}, canvas::ButtonKind::right), nullptr) << "no drag button yet";
    // The band answers a tap only for a button enabled here.
    band->setDragButton(canvas::ButtonKind::right, true);
    ASSERT_NE(band->findTap({}, canvas::ButtonKind::right), nullptr);
    const auto [from, to] = around(10, 1000);
    band->dragStart(nullptr, from, {}, canvas::ButtonKind::right);
    band->dragging(nullptr, to, {}, canvas::ButtonKind::right);
    // The move already marks the covered step in the page; the release must empty this set again.
    EXPECT_EQ(page->inDeleteRangeVertices(), std::set<int>{10});
    band->dragEnd(nullptr, to, {}, canvas::ButtonKind::right);

    EXPECT_EQ(vertices(), (std::vector<int>{4, 16}));
    EXPECT_TRUE(page->inDeleteRangeVertices().empty());
    EXPECT_EQ(page->currentVertex(), 4) << "the removed current vertex gives way to the first one";
    EXPECT_EQ(history.undoDepth(0), before + 1);
    EXPECT_GT(previewRepaints, previewsBefore);
    // One undo has to bring vertex 10 back, which shows the removal was a single step.
    page->undo(0);
    EXPECT_EQ(vertices(), (std::vector<int>{4, 10, 16}));

    // A band over nothing changes nothing.
    const auto [emptyFrom, emptyTo] = around(10, 5000);
    // Same step, but at distance 5000 instead of 1000, so the square misses the restored vertex
    // 10.
    band->dragStart(nullptr, emptyFrom, {}, canvas::ButtonKind::right);
    band->dragEnd(nullptr, emptyTo, {}, canvas::ButtonKind::right);
    EXPECT_EQ(vertices(), (std::vector<int>{4, 10, 16}));
}

TEST_F(ReferenceRubberBand, TheThumbnailShowsTheEditedReferenceRun) {
    AreaEditorTestServices services;
    services.info = page->information();
    LayerDrawRecordNotifier model;
    model.bindServices(&services);
    ReferencePreviewPathGenerator generator(0, &model, page.get());
    const auto empty = generator.generateObjects(nullptr, true);
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_TRUE(static_cast<PreviewRegionGroupView&>(*empty[1]).group()->members().empty()) << "no reference yet";

    auto layer = layerWith(0, {4, 10, 16}, 2000);
    ReferenceVertexUtility::adjustAllRange(*page->information(), 100, layer);
    page->updateEditLayer(0, layer);
    const auto items = generator.generateObjects(nullptr, true);
    // This reference points into the group of the second item, so the items must outlive it.
    const auto& members = static_cast<PreviewRegionGroupView&>(*items[1]).group()->members();
    ASSERT_EQ(members.size(), 1u) << "one run, one outline";
    EXPECT_EQ(members[0]->model()->fillPaint.color, QColor::fromRgba(0xFFA5D6A7));
    EXPECT_NEAR(generator.largestDistance, 2100, 1) << "the maximum distances of the run";
}

}  // namespace
}  // namespace app::test
