/*
 * Exercises the channels through which a page reaches state owned elsewhere: undo history per
 * slot, a clipboard, repainting, and canvas, editor and sensor values. A host's connectClient
 * binds a client; from then on calls on the client act on that host, and calling an unbound client
 * throws. The history is driven in two ways: HistoryFixture replays scripted steps and counts
 * notifications, and EditedSlot behaves like an editor to show that a drag adds at most one undo
 * step. The last tests connect a page with several clients to several hosts and check which pairs
 * bind.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "Page/Main/ContentView/FeatureChannels/AbstMultiChannelBase.h"
#include "Page/Main/ContentView/FeatureChannels/CanvasStateHost.h"
#include "Page/Main/ContentView/FeatureChannels/ChannelClientHolder.h"
#include "Page/Main/ContentView/FeatureChannels/CopyChannelHost.h"
#include "Page/Main/ContentView/FeatureChannels/EditStateHost.h"
#include "Page/Main/ContentView/FeatureChannels/HistoryChannelHost.h"
#include "Page/Main/ContentView/FeatureChannels/SensorInformationHost.h"
#include "VntLib/Data/Area/LayerRecord.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"

using namespace app;

namespace {

// ---- History: one table of operation sequences ------------------------------------------------

enum class Op { commit, undo, redo, clear, clearAll, resize, block, unblock };

// One scripted call with its expected outcome. An empty expectedResult fits the operations that
// return nothing as well as an undo or redo that has nothing to give.
struct Step {
    Op op;
    int slot = 0;   // slot, or the count for resize
    int value = 0;  // committed value, or the current value handed to undo/redo
    std::optional<int> expectedResult = std::nullopt;  // what undo/redo give
    // True means exactly one notification during the step, false means none.
    bool expectNotified = false;
};

// Stack depths once the last step has run. The length of the list in a case is also the expected
// slot count, so an empty list means that no slot is left.
struct SlotDepth {
    int undo;
    int redo;
};

struct FeatureChannelsHistoryCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<SlotDepth> finalDepths;  // per slot, in slot order
};

// A plain object rather than a GoogleTest fixture: a test creates its own, so stacks, the blocked
// state and the counter start afresh.
class HistoryFixture {
public:
    HistoryFixture() {
        host.connectClient(client);
        // The listener captures this, so the fixture must stay where it was constructed for as
        // long as it listens.
        subscription = host.listen([this] { ++notifications; });
    }

    // Performs one step through the client, so the binding is exercised along with the host.
    // Results of undo and redo are passed back for comparison; the remaining operations yield
    // nullopt.
    std::optional<int> run(const Step& s) {
        switch (s.op) {
        case Op::commit: client.commit(s.slot, s.value); return std::nullopt;
        case Op::undo: return client.undo(s.slot, s.value);
        case Op::redo: return client.redo(s.slot, s.value);
        case Op::clear: client.clear(s.slot); return std::nullopt;
        case Op::clearAll: client.clearAll(); return std::nullopt;
        // For resize the slot field carries the number of slots.
        case Op::resize: client.resize(s.slot); return std::nullopt;
        // The return values of block and unblock are checked here because they are bool and do not
        // fit the int result: true after blocking, false after unblocking.
        case Op::block: EXPECT_TRUE(client.block()); return std::nullopt;
        case Op::unblock: EXPECT_FALSE(client.unblock()); return std::nullopt;
        }
        return std::nullopt;
    }

    HistoryChannelHost<int> host;
    HistoryChannelClient<int> client;
    int notifications = 0;
    // Members are destroyed in reverse order, so the subscription goes first, while the counter,
    // the client and the host still exist. Keep it last when adding members.
    qor::Subscription subscription;
};

// The builders below keep the table rows short. They expect a notification by default, so a row
// spells out false where the call must stay silent.
Step commit(int slot, int v, bool notified = true) { return {Op::commit, slot, v, std::nullopt, notified}; }
Step undo(int slot, int current, std::optional<int> result, bool notified = true) {
    return {Op::undo, slot, current, result, notified};
}
Step redo(int slot, int current, std::optional<int> result, bool notified = true) {
    return {Op::redo, slot, current, result, notified};
}
Step clear(int slot, bool notified = true) { return {Op::clear, slot, 0, std::nullopt, notified}; }
// Expects a notification in every case, even on a host without slots, as the first row of the
// table shows.
Step clearAll() { return {Op::clearAll, 0, 0, std::nullopt, true}; }
Step resize(int n) { return {Op::resize, n, 0, std::nullopt, false}; }
// Leaves expectNotified at false: blocking and unblocking tell no listener.
Step block() { return {Op::block}; }
Step unblock() { return {Op::unblock}; }

struct DragCase {
    const char* name;
    std::vector<int> moves;  // intermediate values; the last one is where the drag ends
    int expectedSteps;       // undo steps the drag adds
};

// Undo takes the current value, moves it to the redo stack and returns the popped one; redo does
// the reverse. In the second row, commits of 1 and 2 followed by undo with 3 give 2 and leave 3
// for redo; undo with 2 gives 1. The two redos then return 2 and 3, which ends at depths 2 and 0.
// The table is built on the first call, so it does not depend on the initialisation order of
// globals.
const std::vector<FeatureChannelsHistoryCase>& historyCases() {
    static const std::vector<FeatureChannelsHistoryCase> cases = {
        {"a new host has no slot: nothing happens and nobody is told",
         {commit(0, 1, false), undo(0, 2, std::nullopt, false), redo(0, 2, std::nullopt, false), clear(0, false),
          clearAll()},
         {}},
        {"undo and redo walk the stack and swap the current value across",
         {resize(1), commit(0, 1), commit(0, 2), undo(0, 3, 2), undo(0, 2, 1), redo(0, 1, 2), redo(0, 2, 3)},
         {{2, 0}}},
        {"undo of an empty stack gives none, pushes nothing and still notifies",
         {resize(1), undo(0, 7, std::nullopt), redo(0, 7, std::nullopt)},
         {{0, 0}}},
        {"a commit while blocked is dropped and the redo stack keeps its entries",
         {resize(1), commit(0, 1), undo(0, 2, 1), block(), commit(0, 9, false), unblock(), redo(0, 1, 2)},
         {{1, 0}}},
        {"undo and redo while blocked change nothing (they are told, as every undo is)",
         {resize(1), commit(0, 1), commit(0, 2), undo(0, 3, 2), block(), undo(0, 50, std::nullopt),
          redo(0, 50, std::nullopt), unblock(), undo(0, 2, 1), redo(0, 1, 2)},
         {{1, 1}}},
        {"a commit after an undo empties that slot's redo stack, other slots keep theirs",
         {resize(2), commit(0, 1), commit(1, 10), undo(0, 2, 1), undo(1, 11, 10), commit(0, 3)},
         {{1, 0}, {0, 1}}},
        {"clear empties one slot and notifies; clearAll empties all and keeps the slots",
         {resize(3), commit(0, 1), commit(1, 2), commit(2, 3), undo(2, 4, 3), clear(1), clear(5, false), clearAll()},
         {{0, 0}, {0, 0}, {0, 0}}},
        {"clear and clearAll work while blocked",
         {resize(2), commit(0, 1), commit(1, 2), block(), clear(0), unblock()},
         {{0, 0}, {1, 0}}},
        {"resize to the same count discards every stack without telling anyone",
         {resize(2), commit(0, 1), commit(1, 1), undo(1, 2, 1), resize(2)},
         {{0, 0}, {0, 0}}},
        {"slots outside the stacks do nothing",
         {resize(2), commit(-1, 1, false), commit(2, 1, false), undo(-1, 1, std::nullopt, false),
          redo(2, 1, std::nullopt, false), clear(-1, false)},
         {{0, 0}, {0, 0}}},
        {"a negative count leaves no slot", {resize(2), resize(-3), commit(0, 1, false)}, {}},
    };
    return cases;
}

void PrintTo(const FeatureChannelsHistoryCase& c, std::ostream* os) { *os << c.name; }
void PrintTo(const DragCase& c, std::ostream* os) { *os << c.name; }

class HistoryOperations : public ::testing::TestWithParam<FeatureChannelsHistoryCase> {};

// Compares the result and the change in the notification count after every step, so a failure
// names the step that caused it; the depths are compared once at the end.
TEST_P(HistoryOperations, Sequence) {
    HistoryFixture f;
    const FeatureChannelsHistoryCase& c = GetParam();
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
        const Step& s = c.steps[i];
        const int before = f.notifications;
        const std::optional<int> result = f.run(s);
        EXPECT_EQ(result, s.expectedResult) << "step " << i;
        EXPECT_EQ(f.notifications - before, s.expectNotified ? 1 : 0) << "notifications at step " << i;
    }
    // Stops here on a wrong slot count, because the loop below takes its slot numbers from the
    // expected list.
    ASSERT_EQ(f.host.slotCount(), static_cast<int>(c.finalDepths.size()));
    for (std::size_t slot = 0; slot < c.finalDepths.size(); ++slot) {
        const int s = static_cast<int>(slot);
        EXPECT_EQ(f.host.undoDepth(s), c.finalDepths[slot].undo) << "slot " << slot;
        EXPECT_EQ(f.host.redoDepth(s), c.finalDepths[slot].redo) << "slot " << slot;
        EXPECT_EQ(f.host.canUndo(s), c.finalDepths[slot].undo > 0);
        EXPECT_EQ(f.host.canRedo(s), c.finalDepths[slot].redo > 0);
    }
    // The slot just past the end and slot -1 must answer false rather than fail.
    EXPECT_FALSE(f.host.canUndo(static_cast<int>(c.finalDepths.size())));
    EXPECT_FALSE(f.host.canUndo(-1));
    EXPECT_FALSE(f.host.canRedo(-1));
}

// Test names may hold only letters, digits and underscores, and the case names are whole
// sentences. The index serves as the name, and PrintTo still shows the sentence on a failure.
INSTANTIATE_TEST_SUITE_P(Table, HistoryOperations, ::testing::ValuesIn(historyCases()),
                         [](const ::testing::TestParamInfo<FeatureChannelsHistoryCase>& info) {
                             return "case" + std::to_string(info.index);
                         });

// The commits store 0 to 999, so undoing from 1000 yields 999 down to 0. Each undo hands its
// current value to the redo stack, which therefore ends with 1000 entries.
TEST(HistoryChannel, AThousandCommitsAreAllKeptAndUndoneInReverse) {
    HistoryFixture f;
    f.client.resize(1);
    for (int i = 0; i < 1000; ++i) f.client.commit(0, i);
    int current = 1000;
    for (int i = 999; i >= 0; --i) {
        const std::optional<int> previous = f.client.undo(0, current);
        // Must be fatal: the next line dereferences the optional, which would be undefined if undo
        // gave nothing.
        ASSERT_EQ(previous, i);
        current = *previous;
    }
    EXPECT_FALSE(f.host.canUndo(0));
    EXPECT_EQ(f.host.redoDepth(0), 1000);
}

// ---- One undo step per drag -------------------------------------------------------------------

// The edited value of one slot as an editor holds it: storing a different value commits the
// previous one; undo and redo put back what the history gives.
class EditedSlot {
public:
    // Keeps a reference to the client, which has to outlive this object.
    explicit EditedSlot(HistoryChannelClient<int>& history, int value) : _history(history), _value(value) {}

    // An unchanged value adds no undo step. Otherwise the old value is committed before it is
    // overwritten; while the history is blocked that commit is dropped, but the value still
    // changes.
    void update(int value) {
        if (value == _value) return;
        _history.commit(0, _value);
        _value = value;
    }
    void undo() {
        // An empty or blocked history gives nullopt, and the value then stays as it is.
        if (auto v = _history.undo(0, _value)) _value = *v;
    }
    void redo() {
        if (auto v = _history.redo(0, _value)) _value = *v;
    }
    int value() const { return _value; }

    // What a dragging service does: block at the start, store every intermediate value, then put
    // back the start value (still blocked), unblock and store the final value once.
    void drag(const std::vector<int>& moves, const std::function<void()>& duringDrag = {}) {
        const int start = _value;
        _history.block();
        for (std::size_t i = 0; i < moves.size(); ++i) {
            update(moves[i]);
            // Runs once, after the first move, when the history is blocked and the value already
            // differs from the start.
            if (i == 0 && duringDrag) duringDrag();
        }
        // Without this the final update would find the last move already stored and return early,
        // leaving no undo step. With start 10 and moves up to 14, the value returns to 10
        // unrecorded, and update(14) then commits 10. It has to come before unblock, or going back
        // would itself be committed.
        update(start);
        _history.unblock();
        // A drag that ends on its start value adds nothing, since update sees no difference. The
        // check for empty moves is needed because back() on an empty vector is undefined.
        if (!moves.empty()) update(moves.back());
    }

private:
    HistoryChannelClient<int>& _history;
    int _value;
};

class OneStepPerDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(OneStepPerDrag, DragAddsAtMostOneStepHoldingTheStartValue) {
    HistoryFixture f;
    f.client.resize(1);
    EditedSlot slot(f.client, 0);
    slot.update(10);  // one ordinary edit before the drag: 0 -> 10
    const DragCase& c = GetParam();

    slot.drag(c.moves);

    // The ordinary edit from 0 to 10 accounts for the 1.
    EXPECT_EQ(f.host.undoDepth(0), 1 + c.expectedSteps);
    EXPECT_EQ(f.host.redoDepth(0), 0);
    EXPECT_FALSE(f.host.isBlocked());
    const int end = slot.value();
    slot.undo();
    // If the drag added a step, undo takes back the drag and gives 10. If it added none, undo
    // takes back the earlier edit and gives 0.
    EXPECT_EQ(slot.value(), c.expectedSteps == 1 ? 10 : 0) << "one undo goes back to before the drag";
    slot.redo();
    EXPECT_EQ(slot.value(), end);
}

INSTANTIATE_TEST_SUITE_P(Table, OneStepPerDrag,
                         ::testing::Values(DragCase{"many moves", {11, 12, 13, 14}, 1},
                                           DragCase{"one move", {20}, 1},
                                           DragCase{"ends where it started", {11, 12, 10}, 0},
                                           DragCase{"no move at all", {}, 0}));

TEST(OneStepPerDragMend, UndoPressedDuringADragLeavesTheHistoryIntact) {
    HistoryFixture f;
    f.client.resize(1);
    EditedSlot slot(f.client, 0);
    slot.update(10);
    slot.update(20);  // history: 0, 10; value 20

    // The undo gets nullopt, so the slot stays at 21 and the drag goes on. At the end 20 is put
    // back and committed, which makes the history 0, 10, 20 with 23 as the value.
    slot.drag({21, 22, 23}, [&] { slot.undo(); });  // pressed while the pointer is held: refused

    EXPECT_EQ(slot.value(), 23);
    EXPECT_EQ(f.host.undoDepth(0), 3);
    EXPECT_EQ(f.host.redoDepth(0), 0);
    for (int expected : {20, 10, 0}) {
        slot.undo();
        EXPECT_EQ(slot.value(), expected);
    }
    // The redo stack was filled by the three undos with 23, 20 and 10, and gives them back in
    // reverse order.
    for (int expected : {10, 20, 23}) {
        slot.redo();
        EXPECT_EQ(slot.value(), expected);
    }
}

TEST(OneStepPerDragMend, RedoPressedDuringADragLeavesTheHistoryIntact) {
    HistoryFixture f;
    f.client.resize(1);
    EditedSlot slot(f.client, 0);
    slot.update(10);
    slot.update(20);
    slot.undo();  // value 10, redo holds 20

    // The refused redo leaves 20 on its stack until the closing update commits 10, which empties
    // that stack. The history is then 0, 10 with value 12, so two undos reach 0.
    slot.drag({11, 12}, [&] { slot.redo(); });

    EXPECT_EQ(slot.value(), 12);
    slot.undo();
    EXPECT_EQ(slot.value(), 10);
    slot.undo();
    EXPECT_EQ(slot.value(), 0);
    EXPECT_FALSE(f.host.canUndo(0));
}

// ---- Clipboard --------------------------------------------------------------------------------

TEST(CopyChannel, PasteGivesNoneBeforeTheFirstCopyThenTheStoredValueEachTime) {
    CopyChannelHost<qor::LayerRecord> host;
    CopyChannelClient<qor::LayerRecord> client;
    host.connectClient(client);
    int notifications = 0;
    auto sub = host.listen([&] { ++notifications; });

    // Before the first copy both the client and the host report an empty optional rather than a
    // default value.
    EXPECT_FALSE(client.paste().has_value());
    EXPECT_FALSE(host.value().has_value());
    client.copy(qor::LayerRecord::empty(3, 2));
    EXPECT_EQ(notifications, 1);
    const auto first = client.paste();
    const auto second = client.paste();
    // Must be fatal, as both optionals are dereferenced below.
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->id(), 3);
    EXPECT_EQ(*first, *second);
    EXPECT_EQ(notifications, 1) << "paste does not notify";
    // A second copy replaces the stored layer and notifies again; the clipboard holds one value,
    // not a list.
    client.copy(qor::LayerRecord::empty(4, 1));
    EXPECT_EQ(client.paste()->id(), 4);
    EXPECT_EQ(notifications, 2);
}

// The value type is a pointer here, so the clipboard shares the region: the pasted pointer has the
// same address, and a change to the region would be seen by every holder.
TEST(CopyChannel, RegionsAreStoredThemselvesNotCopied) {
    CopyChannelHost<qor::RegionPtr> host;
    CopyChannelClient<qor::RegionPtr> client;
    host.connectClient(client);
    qor::RegionPtr region = qor::RegionRecord::empty(2, qor::RegionType::polygon);
    client.copy(region);
    EXPECT_EQ(client.paste()->get(), region.get());
}

// ---- Binding ----------------------------------------------------------------------------------

class FakeCanvasController : public CanvasStateHost<AbstMultiChannelBase> {
public:
    void repaintArea(bool forceRepaint) override { repaints.push_back(forceRepaint); }
    bool isFlip() const override { return flip; }
    double rotRad() const override { return rotation; }

    std::vector<bool> repaints;
    bool flip = false;
    double rotation = 0.0;
};

class FakeEditorPageState : public EditStateHost<> {
public:
    int currentLayerId() const override { return layer; }
    int layer = 0;
};

// Hands out a shared pointer that a test can replace, so tests can compare which object is
// returned instead of its contents.
class FakeSensorService : public SensorInformationHost<> {
public:
    std::shared_ptr<const qor::VntInformation> currentSensorInformation() const override { return information; }
    std::shared_ptr<const qor::VntInformation> information = std::make_shared<qor::VntInformation>();
};

// A page that holds one client of every kind and is itself a sensor-information client.
class FakeReferencePage : public ChannelClientHolder, public SensorInformationClient {
public:
    HistoryChannelClient<int> history;
    CopyChannelClient<int> clipboard;
    CopyChannelClient<std::string> textClipboard;
    RepaintClient repaint;
    EditStateClient editState;
    CanvasStateClient canvasState;
    // Counts the calls of createChannelClients, to show that the list is built once for all hosts.
    int listsBuilt = 0;

protected:
    std::vector<IChannelClient*> createChannelClients() override {
        ++listsBuilt;
        // These pointers lead into this page and are reused for later hosts, so the page must not
        // be moved or copied once it has been connected. The sensor-information client is the page
        // itself and is not in the list.
        return {&history, &clipboard, &textClipboard, &repaint, &editState, &canvasState};
    }
};

TEST(ChannelBinding, EveryClientIsBoundOnlyByTheHostOfItsTypeAndValueType) {
    HistoryChannelHost<int> history;
    HistoryChannelHost<std::string> otherHistory;
    CopyChannelHost<int> clipboard;
    FakeCanvasController canvases;
    FakeEditorPageState pageState;
    FakeSensorService service;
    FakeReferencePage page;

    // The string history comes first and must leave the int client alone; otherHistory keeping
    // zero slots further down confirms that the calls went to the int host.
    for (IChannelSource* host : std::vector<IChannelSource*>{&otherHistory, &history, &clipboard, &canvases, &pageState}) {
        page.connectHost(*host);
    }
    // The page is passed directly, because it is itself the client of this service.
    service.connectClient(page);

    EXPECT_EQ(page.listsBuilt, 1) << "the list is built once and reused";
    EXPECT_TRUE(page.history.isBound());
    EXPECT_TRUE(page.clipboard.isBound());
    EXPECT_FALSE(page.textClipboard.isBound()) << "a clipboard of another value type does not bind it";
    EXPECT_TRUE(page.repaint.isBound());
    EXPECT_TRUE(page.editState.isBound());
    EXPECT_TRUE(page.canvasState.isBound());
    EXPECT_TRUE(page.isSensorInformationBound());

    // The functions reach the hosts, read their values at each call.
    page.history.resize(1);
    page.history.commit(0, 5);
    EXPECT_TRUE(history.canUndo(0));
    EXPECT_EQ(otherHistory.slotCount(), 0);
    // Called without an argument, repaintArea passes false for the force flag.
    page.repaint.repaintArea();
    page.repaint.repaintArea(true);
    EXPECT_EQ(canvases.repaints, (std::vector<bool>{false, true}));
    EXPECT_DOUBLE_EQ(page.canvasState.rotRad(), 0.0);
    // Changed after binding: the client must show the new values, so it may not keep a copy from
    // the time of connection.
    canvases.rotation = 1.5;
    canvases.flip = true;
    EXPECT_DOUBLE_EQ(page.canvasState.rotRad(), 1.5);
    EXPECT_TRUE(page.canvasState.isFlip());
    pageState.layer = 2;
    EXPECT_EQ(page.editState.currentLayerId(), 2);
    // Holding the old pointer keeps that object alive, so the new one cannot get the same address
    // and the inequality below means something.
    const auto before = page.vntInfo();
    service.information = std::make_shared<qor::VntInformation>();
    EXPECT_EQ(page.vntInfo(), service.information);
    EXPECT_NE(page.vntInfo(), before);
}

// Connecting a bound client to another host redirects it: the copied 7 reaches the second
// clipboard, and the first one stays empty.
TEST(ChannelBinding, TheLastBindingWins) {
    CopyChannelHost<int> first;
    CopyChannelHost<int> second;
    CopyChannelClient<int> client;
    first.connectClient(client);
    second.connectClient(client);
    client.copy(7);
    EXPECT_FALSE(first.value().has_value());
    EXPECT_EQ(second.value(), 7);
}

// Covers all six client kinds. An unbound call has to throw std::logic_error instead of being
// ignored, so that a forgotten connection shows up at once.
TEST(ChannelBinding, CallingAnUnboundClientIsAProgrammingError) {
    HistoryChannelClient<int> history;
    CopyChannelClient<int> clipboard;
    RepaintClient repaint;
    CanvasStateClient canvasState;
    EditStateClient editState;
    SensorInformationClient information;
    EXPECT_THROW(history.commit(0, 1), std::logic_error);
    EXPECT_THROW(history.block(), std::logic_error);
    EXPECT_THROW(clipboard.paste(), std::logic_error);
    EXPECT_THROW(repaint.repaintArea(), std::logic_error);
    EXPECT_THROW(canvasState.rotRad(), std::logic_error);
    EXPECT_THROW(editState.currentLayerId(), std::logic_error);
    EXPECT_THROW(information.vntInfo(), std::logic_error);
}

// The base offers no channel of its own, so connecting a client to it is allowed but leaves the
// client unbound.
TEST(ChannelBinding, AMultiChannelBaseAloneBindsNothing) {
    AbstMultiChannelBase base;
    RepaintClient repaint;
    base.connectClient(repaint);
    EXPECT_FALSE(repaint.isBound());
}

}  // namespace
