/*
 * Repaint requests are batched here: a layer asks for a repaint, the scheduler keeps the request,
 * and the next timer tick carries it out by calling the layer's repaint with the merged force
 * flag. The ticks are fired by hand, so no test waits for real time. The first tests drive a bare
 * scheduler with recording layers; two later ones send the same path through a whole CanvasRig,
 * where a missing drawing context is what makes a layer refuse. The last test needs no scheduler
 * and checks how services are collected from a layer's items.
 */
#include <QWidget>
#include <gtest/gtest.h>

#include "Model/AbstRepaintScheduler.h"
#include "support/CanvasTestKit.h"

using namespace canvas;
using namespace canvas::test;

namespace {

// A layer that paints only while it is allowed to and records every repaint.
class Layer : public Drawable2DObjectNotifier, public RepaintDelegateMixin {
public:
    // The flag is recorded before the hook runs and before the answer is given, so a refused
    // repaint counts as a call too. Returning false tells the scheduler to keep the request for a
    // later tick.
    bool repaint(bool force) override {
        calls.push_back(force);
        if (onRepaint) onRepaint();
        return canPaint;
    }
    std::vector<bool> calls;
    bool canPaint = true;
    std::function<void()> onRepaint;
};

// The scheduler takes ownership of the timer, so the raw pointer is fetched before the move and
// stays valid only as long as the scheduler lives.
struct Batch {
    Batch() {
        auto t = std::make_unique<ManualBatchTimer>();
        timer = t.get();
        scheduler = std::make_unique<AbstRepaintScheduler>(std::move(t));
    }
    ManualBatchTimer* timer;
    std::unique_ptr<AbstRepaintScheduler> scheduler;
};

TEST(RepaintBatchingTest, RequestsOfOneTickMergeIntoOneRepaintForcedWhenAnyWas) {
    struct Case { std::vector<bool> requests; std::vector<bool> repaints; };
    const Case cases[] = {
        {{false, false, false, false, true, false, false, false, false, false}, {true}},
        {{false, false}, {false}},
        {{true, false}, {true}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        Batch b;
        Layer layer;
        b.scheduler->subscribe(layer);
        for (bool f : c.requests) layer.request(f);
        // Requests alone must not paint: the ten requests of the first case reach the layer as a
        // single forced call, and only once the timer fires.
        EXPECT_TRUE(layer.calls.empty());
        b.timer->fire();
        EXPECT_EQ(layer.calls, c.repaints);
        b.timer->fire();
        EXPECT_EQ(layer.calls, c.repaints) << "a flushed request is not carried out twice";
    }
}

TEST(RepaintBatchingTest, TheTimerRunsEvery33MsFromConstructionUntilRelease) {
    Batch b;
    EXPECT_EQ(b.timer->interval, 33);
    EXPECT_TRUE(b.timer->active);
    Layer layer;
    b.scheduler->subscribe(layer);
    layer.request(true);
    b.scheduler->release();
    EXPECT_FALSE(b.timer->active);
    // Flushed directly, because a stopped ManualBatchTimer ignores fire() and would hide a request
    // that had survived the release.
    b.scheduler->flush();
    layer.request(false);
    b.scheduler->flush();
    EXPECT_TRUE(layer.calls.empty());
}

TEST(RepaintBatchingTest, ARequestBeforeSubscriptionIsKeptAndCarriedOutAtTheNextTick) {
    Batch b;
    Layer layer;
    layer.request(false);
    layer.request(true);
    // This tick comes before the subscription and reaches no layer, yet it must not use up the
    // request, which has already merged false and true into true.
    b.timer->fire();
    EXPECT_TRUE(layer.calls.empty());
    b.scheduler->subscribe(layer);
    b.timer->fire();
    EXPECT_EQ(layer.calls, std::vector<bool>({true}));
}

TEST(RepaintBatchingTest, ALayerThatCannotPaintIsAskedAgainWithItsForceFlag) {
    Batch b;
    Layer waiting;
    Layer ready;
    b.scheduler->subscribe(waiting);
    b.scheduler->subscribe(ready);
    waiting.canPaint = false;
    waiting.request(true);
    ready.request(false);
    // Two ticks with painting refused give two forced calls. The third tick merges true with false
    // into true and succeeds, so the fourth adds nothing; the ready layer is served once, at the
    // first tick.
    b.timer->fire();
    b.timer->fire();
    waiting.canPaint = true;
    waiting.request(false);  // merges with the kept request: still forced
    b.timer->fire();
    b.timer->fire();
    EXPECT_EQ(waiting.calls, std::vector<bool>({true, true, true}));
    EXPECT_EQ(ready.calls, std::vector<bool>({false}));
}

TEST(RepaintBatchingTest, RequestsMadeDuringAFlushWaitForTheNextTick) {
    Batch b;
    Layer first;
    Layer second;
    b.scheduler->subscribe(first);
    b.scheduler->subscribe(second);
    // The hook runs inside the flush. Even the second layer, which has not been called yet, must
    // wait for the next tick rather than join the running one.
    first.onRepaint = [&] { second.request(true); first.request(false); };
    first.request(false);
    b.timer->fire();
    EXPECT_EQ(first.calls.size(), 1u);
    EXPECT_TRUE(second.calls.empty());
    first.onRepaint = nullptr;
    b.timer->fire();
    EXPECT_EQ(second.calls, std::vector<bool>({true}));
    EXPECT_EQ(first.calls, std::vector<bool>({false, false}));
}

TEST(RepaintBatchingTest, ADestroyedLayerIsDroppedFromThePendingRequests) {
    Batch b;
    auto layer = std::make_unique<Layer>();
    Layer other;
    b.scheduler->subscribe(*layer);
    b.scheduler->subscribe(other);
    layer->request(true);
    other.request(false);
    // The layer dies with a forced request pending; the tick must skip it and still serve the
    // other layer.
    layer.reset();
    b.timer->fire();
    EXPECT_EQ(other.calls, std::vector<bool>({false}));
}

TEST(RepaintBatchingTest, ALayerWithoutContextPaintsAtTheFirstTickAfterItsContextArrives) {
    CanvasRig rig;
    rig.controller->repaintArea(true);
    rig.controller->repaintMeasurement(false);
    // Without a context each tick calls repaint(true) and gets false, so two flushes record two
    // forced calls and generate no items.
    rig.flush();
    rig.flush();
    EXPECT_EQ(rig.area->repaints, std::vector<bool>({true, true}));
    EXPECT_TRUE(rig.area->items().empty());
    QWidget context;
    rig.area->setDrawingContext(&context);
    rig.area->generator->items = {std::make_shared<RectView>(nullptr, QRectF(0, 0, 10, 10), Qt::red)};
    rig.flush();
    EXPECT_EQ(rig.area->repaints, std::vector<bool>({true, true, true}));
    // The force flag of the original request survives both refusals and reaches the generator.
    EXPECT_TRUE(rig.area->generator->lastForce);
    EXPECT_EQ(rig.area->items().size(), 1u);
    rig.flush();
    EXPECT_EQ(rig.area->repaints.size(), 3u);
}

TEST(RepaintBatchingTest, AReleasedControllerFlushesNothingMore) {
    CanvasRig rig;
    QWidget context;
    rig.area->setDrawingContext(&context);
    rig.controller->repaintArea(false);
    // The rig's destructor calls release() again, so releasing twice has to be harmless.
    rig.controller->release();
    rig.flush();
    rig.controller->repaintArea(true);
    rig.flush();
    // The layer records a call before it checks its context, so an empty list proves that repaint
    // was never reached.
    EXPECT_TRUE(rig.area->repaints.empty());
    EXPECT_FALSE(rig.timer->active);
}

TEST(RepaintBatchingTest, FilterObjectsGivesTheServicesInItemOrder) {
    CallLog log;
    Layer layer;
    EXPECT_TRUE(layer.filterObjects([](const AbstViewItemService&) { return true; }).empty());
    auto a = std::make_shared<RectService>("a", QRectF(), log);
    auto b = std::make_shared<RectService>("b", QRectF(), log);
    b->setIsEnable(false);
    // The middle view has no service and must be skipped, since the predicate takes a reference.
    layer.setItems({std::make_shared<RectView>(a, QRectF(), Qt::red), std::make_shared<RectView>(nullptr, QRectF(), Qt::red),
                    std::make_shared<RectView>(b, QRectF(), Qt::red)});
    EXPECT_EQ(layer.filterObjects([](const AbstViewItemService&) { return true; }),
              (std::vector<AbstViewItemService::Ptr>{a, b}));
    EXPECT_EQ(layer.filterObjects([](const AbstViewItemService& s) { return s.isEnable(); }),
              (std::vector<AbstViewItemService::Ptr>{a}));
}

}  // namespace
