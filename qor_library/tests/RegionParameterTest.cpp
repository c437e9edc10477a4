/*
 * Checks how a notifier stores parameter values per area and region, and which listeners hear of
 * each kind of change. Tests that store values first size the grid with initializeData and then
 * register definitions, because a value is kept only under a defined name. Listeners counts from
 * the moment it is attached, so setup calls made before it leave its counters at zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Common/IndexOutOfRangeError.h"
#include "VntLib/Data/Notifier/RegionParameterNotifier.h"

using namespace qor;
using RegionParameterPT = ParameterType;

namespace {

// The label entry is the one text parameter, which lets a test offer a defined name whose value is
// not an integer.
std::vector<ParameterDefinition> regionDefinitions() {
    return {{"on_delay", RegionParameterPT::unsignedHexadecimal, 4, AccessType::user},
            {"hysteresis", RegionParameterPT::unsignedHexadecimal, 2, AccessType::user},
            {"label", RegionParameterPT::asciiString, 4, AccessType::user}};
}

struct Listeners {
    // The callbacks capture this, so an instance must stay where it was built; a copy or move
    // would leave them counting in the old object.
    explicit Listeners(RegionParameterNotifier& notifier)
        : own(notifier.listen([this] { ++changes; })),
          entry(notifier.lastEntry().listen([this] { ++entries; })),
          definitions(notifier.definitionsNotifier().listen([this] { ++definitionChanges; })) {}
    // Declared ahead of the subscriptions so that the counters are initialized before a callback
    // can run and are destroyed after the subscriptions.
    int changes = 0, entries = 0, definitionChanges = 0;
    Subscription own, entry, definitions;
};

}  // namespace

TEST(RegionParameterDetail, TextFormPadsTheAreaToTwoDigits) {
    // Area comes first, then region: area 3 and region 1 give 03 and 1, hence 031.
    EXPECT_EQ(RegionParameterDetail("on_delay", "0A", 3, 1).toString(), "031,on_delay=0A");
    EXPECT_EQ(RegionParameterDetail("x", "1", 12, 0).toString(), "120,x=1");
    EXPECT_EQ(RegionParameterDetail("x", "1", 0, 2).toString(), "002,x=1");
}

TEST(RegionParameterNotifier, InitializeDataSizesSilently) {
    RegionParameterNotifier notifier;
    Listeners listeners(notifier);
    notifier.initializeData(32, 3);
    EXPECT_EQ(listeners.changes, 0);
    // Fatal assertions on the lengths stop the test before the loops index a grid of the wrong
    // size.
    ASSERT_EQ(notifier.areaData().length(), 32);
    for (int a = 0; a < 32; ++a) {
        ASSERT_EQ(notifier.areaData()[a].length(), 3);
        for (int r = 0; r < 3; ++r) {
            const auto& record = notifier.areaData()[a][r];
            EXPECT_EQ(record.areaIndex, a);
            EXPECT_EQ(record.regionIndex, r);
            EXPECT_TRUE(record.parameters.empty());
        }
    }
    // Indices start at zero, so 32 and 3 are each one past the end.
    EXPECT_THROW(notifier.areaData()[32], IndexOutOfRangeError);
    EXPECT_THROW(notifier.areaData()[0][3], IndexOutOfRangeError);
    EXPECT_EQ(notifier.lastEntry().value(), RegionParameterEntry("", 0, 0, 0));
}

TEST(RegionParameterNotifier, StoredValuesArePublishedOnTheEntryOnly) {
    RegionParameterNotifier notifier;
    notifier.initializeData(4, 3);
    notifier.setDefinitions(regionDefinitions());
    Listeners listeners(notifier);

    notifier.setDetail(RegionParameterDetail("hysteresis", "40", 2, 1));
    EXPECT_EQ(listeners.changes, 0);
    EXPECT_EQ(listeners.entries, 1);
    // The entry carries the parsed number, hexadecimal 40 = 4 * 16 = 64, while the grid keeps the
    // original text.
    EXPECT_EQ(notifier.lastEntry().value(), RegionParameterEntry("hysteresis", 64, 2, 1));
    EXPECT_EQ(*notifier.areaData()[2][1].parameters.find("hysteresis"), (ParameterDetail{"hysteresis", "40"}));

    notifier.setDetail(RegionParameterDetail("undefined", "1", 0, 0));
    notifier.setDetail(RegionParameterDetail("label", "AB", 0, 0));  // not an integer
    EXPECT_EQ(listeners.entries, 1);
    EXPECT_TRUE(notifier.areaData()[0][0].parameters.empty());

    // The grid has areas 0 to 3; area 4 throws before an entry is published.
    EXPECT_THROW(notifier.setDetail(RegionParameterDetail("hysteresis", "1", 4, 0)), IndexOutOfRangeError);
    EXPECT_EQ(listeners.entries, 1);
}

TEST(RegionParameterNotifier, DefinitionsAccumulateWhileValuesAreEmptied) {
    RegionParameterNotifier notifier;
    notifier.initializeData(2, 2);
    Listeners listeners(notifier);
    notifier.setDefinitions({{"on_delay", RegionParameterPT::unsignedHexadecimal, 4, AccessType::user}});
    notifier.setDetail(RegionParameterDetail("on_delay", "1F4", 1, 1));
    notifier.setDefinitions({{"off_delay", RegionParameterPT::unsignedDecimal, 4, AccessType::user}});
    // One change per setDefinitions call; the setDetail between them adds none.
    EXPECT_EQ(listeners.changes, 2);
    EXPECT_EQ(listeners.definitionChanges, 2);
    EXPECT_TRUE(notifier.definitions().contains("on_delay"));
    EXPECT_TRUE(notifier.definitions().contains("off_delay"));
    // The definitions notifier holds a single definition after two calls, whereas definitions()
    // has gathered both.
    EXPECT_EQ(notifier.definitionsNotifier().value()->size(), 1u);
    EXPECT_TRUE(notifier.areaData()[1][1].parameters.empty());
}

TEST(RegionParameterNotifier, BulkSettersSkipUndefinedNamesAndKeepWhatWasStored) {
    RegionParameterNotifier notifier;
    notifier.initializeData(2, 2);
    notifier.setDefinitions(regionDefinitions());
    Listeners listeners(notifier);

    notifier.setDetailForAllRegion({"undefined", "1"});
    EXPECT_EQ(listeners.entries, 0);
    notifier.setDetailForAllRegion({"on_delay", "0010"});
    // One entry per cell, 2 areas * 2 regions = 4, ending at area 1, region 1.
    EXPECT_EQ(listeners.entries, 4);
    EXPECT_EQ(notifier.lastEntry().value(), RegionParameterEntry("on_delay", 16, 1, 1));

    RegionParameterNotifier source;
    source.initializeData(3, 2);  // one area more than the target holds
    source.setDefinitions({{"hysteresis", RegionParameterPT::unsignedHexadecimal, 2, AccessType::user},
                           {"other", RegionParameterPT::unsignedDecimal, 2, AccessType::user}});
    source.setDetailForAllRegion({"hysteresis", "05"});
    source.setDetail(RegionParameterDetail("other", "7", 0, 0));
    // Areas 0 and 1 are already copied when area 2 throws, and nothing is rolled back, so
    // hysteresis is found afterwards. The name other is skipped because the target does not define
    // it.
    EXPECT_THROW(notifier.setDetailValues(source.areaData()), IndexOutOfRangeError);
    EXPECT_EQ(*notifier.areaData()[1][1].parameters.find("hysteresis"), (ParameterDetail{"hysteresis", "05"}));
    EXPECT_FALSE(notifier.areaData()[0][0].parameters.contains("other"));
    EXPECT_EQ(listeners.changes, 0);
}
