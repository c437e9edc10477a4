// The reference thumbnail over a reference page wired to the loopback sensor.
#include <gtest/gtest.h>

#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/MeasurementCanvas/ReferencePreviewPathGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/PreviewRegionGroupView.h"
#include "Page/Main/ContentView/ReferenceMode/ReferenceVertexUtility.h"
#include "support/AreaEditorTestServices.h"
#include "support/ReferenceModeFixture.h"

namespace app::test {
namespace {

using ReferencePreviewThumbnail = ReferenceModeFixture;

// Asks one generator for its preview objects twice, before and after a reference layer is stored
// in the page. The generator takes the page's address at construction, so the second call picks up
// the new layer without a rebuild. Both times the second object is cast unchecked to the region
// group, which relies on the generator's order.
TEST_F(ReferencePreviewThumbnail, TheThumbnailShowsTheEditedReferenceRun) {
    AreaEditorTestServices services;
    services.info = page->information();
    LayerDrawRecordNotifier model;
    model.bindServices(&services);
    ReferencePreviewPathGenerator generator(0, &model, page.get());
    const auto empty = generator.generateObjects(nullptr, true);
    ASSERT_EQ(empty.size(), 2u);
    EXPECT_TRUE(static_cast<PreviewRegionGroupView&>(*empty[1]).group()->members().empty()) << "no reference yet";

    // The tolerance is worked into the layer before it is stored: 2000 plus 100 gives the 2100
    // expected as largest distance below.
    auto layer = layerWith(0, {4, 10, 16}, 2000);
    ReferenceVertexUtility::adjustAllRange(*page->information(), 100, layer);
    page->updateEditLayer(0, layer);
    const auto items = generator.generateObjects(nullptr, true);
    const auto& members = static_cast<PreviewRegionGroupView&>(*items[1]).group()->members();
    ASSERT_EQ(members.size(), 1u) << "one run, one outline";
    EXPECT_EQ(members[0]->model()->fillPaint.color, QColor::fromRgba(0xFFA5D6A7));
    EXPECT_NEAR(generator.largestDistance, 2100, 1) << "the maximum distances of the run";
}

}  // namespace
}  // namespace app::test
