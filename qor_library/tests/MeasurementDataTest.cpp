/*
 * Checks the value that carries one scan and the notifier that passes it to listeners. A scan
 * takes over the lists it is built from and its copies share them, so handing it on does not
 * duplicate the measured points. The notifier reports updates without comparing them, and it holds
 * a separate flag that clear resets along with the scan.
 */
#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "VntLib/Data/Notifier/MeasurementDataNotifier.h"

using namespace qor;

TEST(MeasurementData, DefaultStandsForNoScan) {
    const MeasurementData scan;
    EXPECT_EQ(scan.type, MeasurementType::unknown);
    EXPECT_EQ(scan.timestamp, 0);
    EXPECT_EQ(scan.areaNumber, 0);
    EXPECT_EQ(scan.layer, 0);
    EXPECT_EQ(scan.detection, 0);
    EXPECT_TRUE(scan.range.empty());
    EXPECT_TRUE(scan.intensity.empty());
}

TEST(MeasurementData, ListsAreHandedOverAndReadOnly) {
    std::vector<int> distances = {1000, 2000, 3000};
    const int* buffer = distances.data();
    const MeasurementData scan{.type = MeasurementType::distance, .timestamp = 1234, .areaNumber = 2,
                               .range = std::move(distances)};
    std::vector<int> scratch;
    // The scratch vector is there for lists that need converting; a list already held as int is
    // returned as it is and leaves scratch empty.
    EXPECT_EQ(scan.range.ints(scratch).data(), buffer);  // not copied
    EXPECT_EQ(scan.range[1], 2000);
    EXPECT_EQ(scan.range.length(), 3);
    const MeasurementData copy = scan;
    EXPECT_EQ(copy.range.ints(scratch).data(), buffer);  // copies share the list
    EXPECT_TRUE(scratch.empty());
    // Indexing yields an int by value, so a reader cannot write into the shared list.
    static_assert(std::is_same_v<decltype(scan.range[0]), int>);
}

TEST(MeasurementDataNotifier, UpdateNotifiesEveryTime) {
    MeasurementDataNotifier notifier;
    int calls = 0;
    auto subscription = notifier.listen([&] { ++calls; });
    const MeasurementData scan{.type = MeasurementType::distanceIntensity, .layer = 1, .detection = 5,
                               .range = std::vector<int>{10}, .intensity = std::vector<int>{99}};
    notifier.update(scan);
    // An equal scan still counts as a new measurement, hence two calls.
    notifier.update(scan);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(notifier.type(), MeasurementType::distanceIntensity);
    EXPECT_EQ(notifier.layerId(), 1);
    EXPECT_EQ(notifier.detection(), 5);
    EXPECT_EQ(notifier.range()[0], 10);
    EXPECT_EQ(notifier.intensity()[0], 99);
}

TEST(MeasurementDataNotifier, ClearNotifiesTheFlagOnlyWhenItWasSet) {
    MeasurementDataNotifier notifier(MeasurementData{.timestamp = 9});
    int calls = 0, flagCalls = 0;
    auto s1 = notifier.listen([&] { ++calls; });
    auto s2 = notifier.areaStateUnknown().listen([&] { ++flagCalls; });
    notifier.clear();
    EXPECT_EQ(calls, 1);
    // The flag was already false, so clearing it is no change and its listeners stay silent.
    EXPECT_EQ(flagCalls, 0);
    EXPECT_EQ(notifier.value().timestamp, 0);

    notifier.areaStateUnknown().set(true);
    EXPECT_EQ(flagCalls, 1);
    notifier.clear();
    EXPECT_EQ(calls, 2);
    // One call came from setting the flag and one from clear resetting it.
    EXPECT_EQ(flagCalls, 2);
    EXPECT_FALSE(notifier.areaStateUnknown().value());
}
