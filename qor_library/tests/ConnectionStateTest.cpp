// The shared connection flag and the sensor state holder.
#include <gmock/gmock.h>

#include "VntLib/State/ConnectingNotifier.h"
#include "VntLib/State/SensorStateNotifier.h"

using namespace qor;

TEST(ConnectingNotifierTest, BlockedFlagIgnoresWritesUntilUnblocked) {
    ConnectingNotifier flag;
    int told = 0;
    auto s = flag.listen([&] { ++told; });
    flag.block();
    // setValue reports whether the write took effect; while blocked it returns false and the flag
    // keeps its value.
    EXPECT_FALSE(flag.setValue(true));
    EXPECT_FALSE(flag.value());
    EXPECT_EQ(told, 0);
    flag.unblock();
    // The refused write is dropped, not saved up: unblocking neither applies it nor tells anyone.
    EXPECT_EQ(told, 0);
    EXPECT_TRUE(flag.setValue(true));
    EXPECT_TRUE(flag.value());
    EXPECT_EQ(told, 1);
    flag.setValue(true);
    // Writing the value it already has does not notify again.
    EXPECT_EQ(told, 1);
}

TEST(SensorStateTest, OnlyExactStateTextsMatch) {
    EXPECT_EQ(toSensorState("protection mode"), SensorState::protectionMode);
    EXPECT_EQ(toSensorState("no-protection mode"), SensorState::noProtectionMode);
    EXPECT_EQ(toSensorState("error"), SensorState::error);
    // Matching is by exact text: a capital letter here, or the trailing space in the last case, is
    // enough to give unknown.
    EXPECT_EQ(toSensorState("Protection mode"), SensorState::unknown);
    EXPECT_EQ(toSensorState("unknown state"), SensorState::unknown);
    EXPECT_EQ(toSensorState(""), SensorState::unknown);
    EXPECT_EQ(toSensorState("protection mode "), SensorState::unknown);
}

TEST(SensorStateNotifierTest, RepeatedStateIsToldOnce) {
    SensorStateNotifier state;
    EXPECT_EQ(state.value(), SensorState::unknown);
    int told = 0;
    auto s = state.listen([&] { ++told; });
    state.update("no-protection mode");
    state.update("no-protection mode");
    EXPECT_EQ(told, 1);
    EXPECT_EQ(state.value(), SensorState::noProtectionMode);
    // Text that is not recognised replaces the earlier state with unknown, and as that is a change
    // the listener is told.
    state.update("garbage");
    EXPECT_EQ(told, 2);
    EXPECT_EQ(state.value(), SensorState::unknown);
}
