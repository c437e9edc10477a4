// The preview list's thumbnails painted by their own controllers and generators, batched by the
// preview list's 33 ms timer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <functional>

#include "Page/Main/ContentView/AreaDrawData/AreaPreviewNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/AreaPreviewWidget.h"
#include "Page/Main/ContentView/AreaDrawData/LayerDrawRecordNotifier.h"
#include "Page/Main/ContentView/AreaDrawData/PeekClass.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "Page/Main/ContentView/MeasurementCanvas/AreaPreviewPaintController.h"
#include "Page/Main/ContentView/MeasurementCanvas/MeasurementCanvasProvider.h"
#include "Page/Main/ContentView/MeasurementCanvas/RegionPreviewItemGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/StopEmitGenerator.h"
#include "Page/Main/ContentView/MeasurementCanvas/ViewItem/TextView.h"
#include "Painter/Compound/AreaPreviewCanvasUnit.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "support/AreaEditorTestServices.h"

#include "../../two_dim_measurement_canvas/tests/support/ManualBatchTimer.h"

namespace app::test {
namespace {

// Every value goes in as text, as an information record holds it; only the layer count varies. The
// area maximum range (30000) is half the sensor's (60000), so a test can tell which of the two
// limits a fit.
std::shared_ptr<const qor::VntInformation> previewInformation(int layers) {
    std::vector<qor::InformationRecord> records;
    for (const auto& [key, value] : std::vector<std::pair<std::string, std::string>>{
             {"max_range", "60000"},
             {"area_max_range", "30000"},
             {"min_range", "0"},
             {"field_of_view", "270"},
             {"number_of_layers", std::to_string(layers)},
             {"max_outputs", "3"}}) {
        records.push_back({key, qor::ParameterType::unsignedDecimal, value});
    }
    return std::make_shared<const qor::VntInformation>(records);
}

// Despite the name, a rectangle twice as wide as its far edge is distant: it spans x from -reach
// to reach and y from reach / 2 to reach. The farthest corners are (±reach, reach), so reach 8000
// gives a largest distance of about 11314.
qor::RegionPtr square(int id, int reach) {
    return std::make_shared<qor::RegionPolygonRecord>(
        qor::RegionRecord(id), std::vector<qor::IntPoint>{{-reach, reach / 2}, {reach, reach / 2}, {reach, reach}, {-reach, reach}});
}

// Three areas of two layers (area 0 the laser-off area): six thumbnails.
struct AreaPreviewPaintTest : ::testing::Test {
    // The figures must agree with each other: 3 areas times 2 layers make the 6 slots, and 30000
    // repeats the area maximum range of the information above. The hosts and services are attached
    // before the model is initialized.
    void SetUp() override {
        services.info = previewInformation(2);
        services.layers = 2;
        services.slotCount = 6;
        model.connectHost(history);
        model.connectHost(layerClipboard);
        model.connectHost(regionClipboard);
        model.bindServices(&services);
        model.initialize(30000, true, 3, 3, 2);
        auto timerOwner = std::make_unique<canvas::test::ManualBatchTimer>();
        // The notifier takes ownership of the timer below, so the raw pointer is taken first; it
        // is valid only as long as previews lives.
        timer = timerOwner.get();
        previews = std::make_unique<AreaPreviewNotifier>(std::move(timerOwner));
        previews->initialize(true, 3, 2);
        // The painters keep a plain pointer to the model, so the model has to outlive them.
        previews->setPainterFactory(
            [this](int slot) { return std::make_shared<AreaPreviewPaintController>(slot, &model); });
    }
    // The unchecked cast holds because the factory in SetUp makes no other type of painter.
    AreaPreviewPaintController& painter(int slot) {
        return static_cast<AreaPreviewPaintController&>(*previews->painter(slot));
    }
    // Stands in for one 33 ms period. Pending show, resize and layout events are handled before
    // the timer fires, and the updates the batch causes are delivered before the caller checks
    // anything.
    void tick() {
        QApplication::processEvents();
        timer->fire();
        QApplication::processEvents();
    }

    AreaEditorTestServices services;
    LayerDrawRecordNotifier model;
    HistoryChannelHost<qor::LayerRecord> history;
    PeekClass<qor::ILayerRecord, qor::LayerRecord> layerClipboard;
    PeekClass<qor::RegionRecord, qor::RegionPtr> regionClipboard;
    canvas::test::ManualBatchTimer* timer = nullptr;
    // Declared last so that it is destroyed first, before the model its painters point to.
    std::unique_ptr<AreaPreviewNotifier> previews;
};

TEST_F(AreaPreviewPaintTest, EditedLayersArePaintedAtTheNextTickOncePerThumbnail) {
    AreaPreviewWidget list(ViewMode::areaEditor, model, *previews);
    list.resize(260, 800);
    list.show();
    // The first paint of the new list happens here, before the counters are attached, so they
    // start from a quiet state.
    tick();
    std::vector<int> paints(6, 0);
    std::vector<qor::Subscription> subscriptions;
    // The slot is captured by value because the loop variable changes; paints is captured by
    // reference and is declared before the subscriptions, so it outlives them.
    for (int slot = 0; slot < 6; ++slot) subscriptions.push_back(painter(slot).listen([&paints, slot] { ++paints[slot]; }));

    // Area 2, layer 1 is slot 5; two requests before the tick give one repaint.
    qor::LayerRecord layer = model.editData(2, 1);
    // Slots count layer by layer within an area: area * 2 + layer, here 2 * 2 + 1 = 5. The edit is
    // made on a local layer and reaches the model only through updateEditLayer.
    layer.setRegion(0, square(0, 8000));
    model.updateEditLayer(2, 1, layer);
    previews->repaint(5);
    EXPECT_EQ(paints[5], 0) << "nothing before the tick";
    tick();
    EXPECT_EQ(paints[5], 1);
    tick();
    EXPECT_EQ(paints[5], 1) << "no request, no repaint";

    auto* generator = dynamic_cast<RegionPreviewItemGenerator*>(painter(5).currentGenerator().get());
    ASSERT_NE(generator, nullptr);
    // The farthest corners are (±8000, 8000), about 11314 from the origin; the tolerance of 30
    // leaves room for a path that is not exact.
    EXPECT_NEAR(generator->largestDistance, std::hypot(8000, 8000), 30);
    // Item 0 is the axes, item 1 the group of regions.
    const auto* group = dynamic_cast<PreviewRegionGroupView*>(painter(5).items()[1].get());
    ASSERT_NE(group, nullptr);
    // The group has a member for each of the three regions, even the empty ones: only region 0 was
    // set, so the other members have empty paths.
    ASSERT_EQ(group->group()->members().size(), 3u);
    EXPECT_FALSE(group->group()->members()[0]->model()->rawPath().isEmpty());
    EXPECT_TRUE(group->group()->members()[1]->model()->rawPath().isEmpty());
    EXPECT_FALSE(group->group()->isTappable());

    // The thumbnail of slot 5 shows the region in its output colour; slot 4 (layer 0) is empty.
    const auto units = list.findChildren<canvas::AreaPreviewCanvasUnit*>();
    canvas::AreaPreviewCanvasUnit* unit5 = nullptr;
    canvas::AreaPreviewCanvasUnit* unit4 = nullptr;
    // Units are matched by the controller they share with the notifier, so the order in which
    // findChildren returns them does not matter.
    for (auto* unit : units) {
        if (unit->controller().get() == &painter(5)) unit5 = unit;
        if (unit->controller().get() == &painter(4)) unit4 = unit;
    }
    ASSERT_TRUE(unit5 && unit4);
    const QImage image5 = unit5->grab().toImage();
    const QImage image4 = unit4->grab().toImage();
    list.grab().save(QDir::temp().filePath("area-preview-paint.png"));
    const QColor region = MeasurementCanvasProvider::regionColor(3, 0);
    // Only exact matches count, so edge pixels blended by antialiasing are left out.
    const auto countColour = [&region](const QImage& image) {
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) n += image.pixelColor(x, y) == region ? 1 : 0;
        }
        return n;
    };
    EXPECT_GT(countColour(image5), 200);
    EXPECT_EQ(countColour(image4), 0);
}

TEST_F(AreaPreviewPaintTest, TheLaserOffSlotShowsItsTextInEveryMode) {
    // The unit gives the painter something to draw for; without it the tick would leave the slot
    // dirty.
    canvas::AreaPreviewCanvasUnit unit(previews->painter(0));
    previews->setPathGenerator(ViewMode::refAreaEditor);
    previews->repaint(0);
    tick();
    // A single item: the text replaces the axes as well as the regions.
    ASSERT_EQ(painter(0).items().size(), 1u);
    EXPECT_NE(dynamic_cast<TextView*>(painter(0).items()[0].get()), nullptr);
    EXPECT_EQ(painter(0).currentGenerator(), painter(0).generatorOf(PreviewObjectKind::text));
}

TEST_F(AreaPreviewPaintTest, AThumbnailNotLaidOutYetIsPaintedOnceItIs) {
    previews->repaint(3);
    tick();
    EXPECT_TRUE(painter(3).isDirty()) << "no context yet: asked again at the next tick";
    // No second repaint request is made: the dirty flag left by the first one is enough for the
    // next tick.
    canvas::AreaPreviewCanvasUnit unit(previews->painter(3));
    tick();
    EXPECT_FALSE(painter(3).isDirty());
    EXPECT_EQ(painter(3).items().size(), 2u) << "axes and regions";
}

TEST(AreaPreviewFit, TheFarthestPointLandsAt90PercentOfTheHalfWidth) {
    StopEmitGenerator generator(nullptr);
    generator.largestDistance = 4000;
    // Half the width is 50, and 90 % of it is 45, so a point at 4000 needs a scale of 45 / 4000 =
    // 0.01125.
    generator.fit(QSizeF(100, 100), 60000);
    EXPECT_DOUBLE_EQ(generator.scale, 0.9 * 50 / 4000);
    // The scale was 0.01125 after the fit above, so this shows it going back to 1.
    generator.fit(QSizeF(100, 100), 0.5);
    EXPECT_EQ(generator.scale, 1) << "a maximum range below 1 keeps the scale";
    // With no distance to fit there is nothing to divide by, and the scale is 1 again.
    generator.largestDistance = 0;
    generator.fit(QSizeF(100, 100), 60000);
    EXPECT_EQ(generator.scale, 1);
}

TEST_F(AreaPreviewPaintTest, ARegionBeyondTheAreaMaximumRangeFitsAsIfItEndedThere) {
    RegionPreviewItemGenerator generator(3, &model);  // area 1, layer 1
    qor::LayerRecord layer = model.editData(1, 1);
    // The near edge at y = 25000 is inside the limit of 30000 while the far corners are about
    // 70711 away, so the region crosses the limit. The lower bound below shows that it is cut
    // there, not dropped.
    layer.setRegion(0, square(0, 50000));
    model.updateEditLayer(1, 1, layer);
    generator.generateObjects(nullptr, true);
    EXPECT_LE(generator.largestDistance, 30000);
    EXPECT_GT(generator.largestDistance, 29000);
}

}  // namespace
}  // namespace app::test

namespace app::test {
namespace {

// The list redraws a thumbnail when its slot's regions changed, by whatever route, and leaves
// the others alone: after a drag as the canvas makes it (points moved between ticks, then at its
// end the start put back and the final region set as one undo step), after undo and redo, after
// a drag that ends where it started, each thumbnail on screen is what a new painter of its slot
// paints; a thumbnail whose slot did not change is not painted again.
TEST_F(AreaPreviewPaintTest, ThumbnailsShowTheEndOfEveryChangeAndOnlyChangedSlotsRepaint) {
    AreaPreviewWidget list(ViewMode::areaEditor, model, *previews);
    list.resize(260, 800);
    list.show();
    qor::LayerRecord layer = model.editData(1, 0);
    // Region 1 is an L with a shift of its own, so a thumbnail that ignored the shift would differ
    // from a fresh one. Its vertex 3, the inner corner, is the one dragged below.
    layer.setRegion(0, square(0, 6000));
    layer.setRegion(1, std::make_shared<qor::RegionPolygonRecord>(
                           qor::RegionRecord({.id = 1, .shiftX = 2000, .shiftY = -1000}),
                           std::vector<qor::IntPoint>{{-3000, 3000}, {3000, 3000}, {3000, 5000}, {-1000, 5000},
                                                      {-1000, 9000}, {-3000, 9000}}));
    model.updateEditLayer(1, 0, layer);
    model.updateEditLayer(2, 1, qor::LayerRecord(1, {square(0, 4000), qor::RegionPolygonRecord::empty(1),
                                                     qor::RegionPolygonRecord::empty(2)}));
    // The set-up edits must not be undo steps, so that the undo below takes back the drag.
    model.clearAllHistory();
    for (int i = 0; i < 3; ++i) tick();
    constexpr int kSlot = 2;   // area 1, layer 0
    constexpr int kOther = 5;  // area 2, layer 1
    std::vector<int> paints(6, 0);
    std::vector<qor::Subscription> subscriptions;
    for (int slot = 0; slot < 6; ++slot) subscriptions.push_back(painter(slot).listen([&paints, slot] { ++paints[slot]; }));

    const auto paintOf = [](const canvas::AbstAreaPreviewPaintController& controller) {
        QImage image(canvas::AreaPreviewCanvasUnit::kSize, canvas::AreaPreviewCanvasUnit::kSize,
                     QImage::Format_ARGB32_Premultiplied);
        // A new QImage has undefined pixels; without the fill two equal paintings could compare as
        // different.
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        controller.paint(p, QSizeF(image.size()));
        return image;
    };
    // What the slot's thumbnail paints, drawn by the batch already, against a new painter's.
    const auto expectShowsItsSlot = [&](int slot) {
        SCOPED_TRACE(slot);
        ASSERT_FALSE(painter(slot).isDirty()) << "the batch has drawn the change";
        // The fresh painter is outside the notifier's batch, so it gets its own unit and is
        // repainted by hand.
        canvas::AreaPreviewCanvasUnit fresh(std::make_shared<AreaPreviewPaintController>(slot, &model));
        static_cast<AreaPreviewPaintController&>(*fresh.controller()).repaint(false);
        const QImage shown = paintOf(painter(slot));
        EXPECT_EQ(shown, paintOf(*fresh.controller()));
        // Slot 3 (area 1, layer 1) never gets a region here. Comparing with it rules out a match
        // between two blank images.
        EXPECT_NE(shown, paintOf(painter(3))) << "the slot shows its regions, unlike an empty one";
    };
    const auto moved = [&](int x) {
        // Works on a clone, so the region held as the start of the drag keeps its old points.
        qor::MutableRegionPtr copy = model.editData(1, 0)[1]->clone();
        copy->modifyVertex(qor::ModifyOperation::replace, 3, qor::IntPoint{x, 7000});
        return qor::RegionPtr(copy);
    };
    const auto drag = [&](const std::vector<int>& xs) {
        const qor::RegionPtr start = model.editData(1, 0)[1];
        model.beginDragEdit();
        for (int x : xs) {
            model._updateEditRegion(1, 0, 1, moved(x));
            tick();
        }
        // The end has to be read before the start is put back, or it would be lost.
        const qor::RegionPtr end = model.editData(1, 0)[1];
        model._updateEditRegion(1, 0, 1, start);
        model.endDragEdit();
        model._updateEditRegion(1, 0, 1, end);
        tick();
    };

    struct Step {
        const char* name;
        std::function<void()> run;
    };
    // The steps build on each other. The first drag leaves vertex 3 at x = 4000, undo returns it
    // to -1000, redo brings 4000 back, and the last drag passes 3000 and -2000 before it ends at
    // 4000 again.
    const Step steps[] = {
        {"a drag", [&] { drag({-500, 0, 1500, 2500, 4000}); }},
        {"undo", [&] { model.undo(1, 0); }},
        {"redo", [&] { model.redo(1, 0); }},
        {"a drag that ends where it started", [&] { drag({3000, -2000, 4000}); }},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        const int otherPaints = paints[kOther];
        step.run();
        // Undo and redo do not tick by themselves, so their change is drawn here.
        tick();
        expectShowsItsSlot(kSlot);
        expectShowsItsSlot(kOther);
        EXPECT_EQ(paints[kOther], otherPaints) << "a slot that did not change is not painted again";
    }

    // The other slot changes: it is painted again and shows it.
    const int slotPaints = paints[kSlot];
    model.updateEditLayer(2, 1, qor::LayerRecord(1, {square(0, 9000), qor::RegionPolygonRecord::empty(1),
                                                     qor::RegionPolygonRecord::empty(2)}));
    tick();
    // The loop has shown that this count stayed at its initial 0, so any value above it comes from
    // this edit.
    EXPECT_GT(paints[kOther], 0);
    expectShowsItsSlot(kOther);
    EXPECT_EQ(paints[kSlot], slotPaints);
}

}  // namespace
}  // namespace app::test
