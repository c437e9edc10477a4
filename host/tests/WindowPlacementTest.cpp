#include <gtest/gtest.h>

#include "WindowPlacement.h"

using host::WindowPlacement;

TEST(WindowPlacement, KeepsTheFramedWindowInsideTheUsableScreen) {
    const QMargins frame(8, 31, 8, 8);
    const QMargins none;
    const struct {
        const char* name;
        QRect client;
        QMargins frame;
        QRect available;
        QRect expected;
    } cases[] = {
        // The program's opening size on a screen of that very size: smaller and moved to the corner.
        {"1280x720 screen", {10, 10, 1280, 720}, frame, {0, 0, 1280, 720}, {8, 31, 1264, 681}},
        // A task bar at the bottom takes its share of the height.
        {"title bar above the screen", {10, 10, 1280, 720}, frame, {0, 0, 1920, 1040}, {10, 31, 1280, 720}},
        {"fits as it is", {10, 10, 1280, 720}, none, {0, 0, 1920, 1080}, {10, 10, 1280, 720}},
        {"past the right edge", {900, 10, 1280, 720}, none, {0, 0, 1920, 1080}, {640, 10, 1280, 720}},
        {"second screen left of the first", {-100, 50, 800, 600}, none, {-1920, 0, 1920, 1080}, {-800, 50, 800, 600}},
        {"screen offset", {0, 0, 1280, 720}, none, {100, 40, 1024, 600}, {100, 40, 1024, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QRect fitted = WindowPlacement::fit(c.client, c.frame, c.available);
        EXPECT_EQ(fitted, c.expected);
        EXPECT_TRUE(c.available.contains(fitted.marginsAdded(c.frame)));
    }
    // No usable screen known: nothing to fit into.
    EXPECT_EQ(WindowPlacement::fit({10, 10, 1280, 720}, frame, QRect()), QRect(10, 10, 1280, 720));
}
