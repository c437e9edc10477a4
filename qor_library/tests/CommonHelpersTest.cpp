/*
 * Checks small helpers that other code builds on: rounding, the bounds check, the listener list
 * and the observable value. The listener tests work through subscriptions: listen() returns one,
 * and resetting it ends the calls, even in the middle of a notification. The cases centre on edges
 * such as exact halves, an empty range and a signal that dies before its subscriptions.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/IndexOutOfRangeError.h"
#include "Common/ObservableValue.h"
#include "Common/Rounding.h"
#include "Common/Signal.h"

using namespace qor;

TEST(Rounding, HalvesGoAwayFromZeroAndTruncationGoesTowardZero) {
    struct Case { double in; long long rounded; long long truncated; };
    const std::vector<Case> cases = {
        {0.5, 1, 0},   {-0.5, -1, 0},  {1.5, 2, 1},    {2.5, 3, 2},   {-2.5, -3, -2},
        {2.4999, 2, 2}, {-2.51, -3, -2}, {7.0, 7, 7},  {-0.0, 0, 0},  {1e9 + 0.5, 1000000001, 1000000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(roundHalfAway(c.in), c.rounded) << c.in;
        EXPECT_EQ(truncateTowardZero(c.in), c.truncated) << c.in;
        EXPECT_EQ(roundToInt(c.in), static_cast<int>(c.rounded)) << c.in;
    }
}

TEST(IndexOutOfRangeError, CarriesTheFixedTextAndChecksBounds) {
    EXPECT_NO_THROW(IndexOutOfRangeError::check(0, 1));
    // With size 1 only index 0 is valid: -1 lies below the range, 1 is the first index past it and
    // 5 is well beyond.
    for (int bad : {-1, 1, 5}) {
        try {
            IndexOutOfRangeError::check(bad, 1);
            FAIL() << bad;
        } catch (const std::out_of_range& e) {
            EXPECT_STREQ(e.what(), "The specified index is out of range.");
        }
    }
    // An empty range has no valid index, not even 0.
    EXPECT_THROW(IndexOutOfRangeError::check(0, 0), IndexOutOfRangeError);
}

TEST(Signal, CallsListenersInOrderAndStopsAfterUnsubscribe) {
    Signal<int> signal;
    std::vector<std::string> calls;
    auto a = signal.listen([&](int v) { calls.push_back("a" + std::to_string(v)); });
    auto b = signal.listen([&](int v) { calls.push_back("b" + std::to_string(v)); });
    signal.notify(1);
    a.reset();
    signal.notify(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_EQ(signal.listenerCount(), 1u);
}

TEST(Signal, ListenerRemovedDuringNotificationIsNotCalledLater) {
    Signal<> signal;
    std::vector<int> calls;
    // Declared before the first listener, which captures it by reference, and filled only
    // afterwards.
    Subscription second;
    auto first = signal.listen([&] { calls.push_back(1); second.reset(); });
    second = signal.listen([&] { calls.push_back(2); });
    signal.notify();
    signal.notify();
    // The second listener is missing even from the first round, because it was removed before its
    // turn came.
    EXPECT_EQ(calls, (std::vector<int>{1, 1}));
}

TEST(Signal, SubscriptionMayOutliveTheSignalAndListenerMayDestroyIt) {
    Subscription kept;
    {
        Signal<> signal;
        kept = signal.listen([] {});
    }
    kept.reset();  // no crash on a dead signal
    EXPECT_FALSE(kept.active());

    auto owned = std::make_unique<Signal<>>();
    int calls = 0;
    // The first listener destroys the signal while notify() is still running; the second must
    // still be called, so the count reaches 2.
    auto sub1 = owned->listen([&] { owned.reset(); ++calls; });
    auto sub2 = owned->listen([&] { ++calls; });
    owned->notify();
    EXPECT_EQ(calls, 2);
}

TEST(ObservableValue, SetComparesBeforeStorePublishAlwaysNotifies) {
    ObservableValue<int> value(3);
    int notified = 0;
    auto sub = value.listen([&] { ++notified; });
    EXPECT_FALSE(value.set(3));
    EXPECT_EQ(notified, 0);
    EXPECT_TRUE(value.set(4));
    EXPECT_EQ(notified, 1);
    value.publish(4);
    EXPECT_EQ(notified, 2);
    // Stores 9 without telling the listeners, so the count stays at 2.
    value.assignSilently(9);
    EXPECT_EQ(notified, 2);
    EXPECT_EQ(value.value(), 9);
}
