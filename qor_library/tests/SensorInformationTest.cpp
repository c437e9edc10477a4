/*
 * Builds sensor settings from lists of key, type and text records and checks what each reading
 * gives: a default, a parsed number, a scaled range or a value held at its limit. VntInformation
 * takes the records and answers through its getters. ListInformationRecordExt reads the same kind
 * of list by other rules, and SensorInformationNotifier holds the current VntInformation as a
 * shared object. The notifier's checks run as one sequence, because the count of calls carries
 * over from step to step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "VntLib/Data/Information/ListInformationRecordExt.h"
#include "VntLib/Data/Information/VntInformation.h"
#include "VntLib/Data/Notifier/SensorInformationNotifier.h"

using namespace qor;
using SensorInformationPT = ParameterType;

namespace {

InformationRecord dec(std::string key, std::string value) {
    return {std::move(key), SensorInformationPT::unsignedDecimal, std::move(value)};
}
InformationRecord bin(std::string key, std::string value) {
    return {std::move(key), SensorInformationPT::binDigit, std::move(value)};
}
InformationRecord sensorInformationText(std::string key, std::string value) {
    return {std::move(key), SensorInformationPT::asciiString, std::move(value)};
}

}  // namespace

// The step defaults fit together: 2880 steps for a full turn are 8 a degree, so 270 degrees span
// 2160 steps and the front lies halfway, at 1080. Likewise 32 areas go with 5 inputs, as 2 to the
// power 5 is 32.
TEST(VntInformation, EmptyInformationGivesEveryDefault) {
    const VntInformation info;
    EXPECT_EQ(info.frontStep(), 1080);
    EXPECT_EQ(info.totalSteps(), 2880);
    EXPECT_EQ(info.firstStep(), 0);
    EXPECT_EQ(info.lastStep(), 2160);
    EXPECT_EQ(info.areaFrontStep(), 1080);
    EXPECT_EQ(info.areaTotalSteps(), 2880);
    EXPECT_EQ(info.areaLastStep(), 2160);
    EXPECT_EQ(info.rangeResolution(), 1);
    EXPECT_EQ(info.minRange(), 10);
    EXPECT_EQ(info.maxRange(), 60000);
    EXPECT_EQ(info.areaMaxRange(), 60000);
    EXPECT_EQ(info.fieldOfView(), 270);
    EXPECT_EQ(info.motorSpeed(), 2400);
    EXPECT_EQ(info.maxAreas(), 32);
    EXPECT_EQ(info.maxOutputs(), 3);
    EXPECT_EQ(info.maxInputs(), 5);
    EXPECT_TRUE(info.hasLaserOffArea());
    EXPECT_FALSE(info.supportsMultiLayer());
    EXPECT_FALSE(info.supportsBluetooth());
    EXPECT_EQ(info.productName(), "Not set");
    EXPECT_EQ(info.serialNumber(), "Not set");
    EXPECT_EQ(info.currentState(), "unknown state");
    EXPECT_TRUE(info.auxiliaryOutputs().empty());
    EXPECT_EQ(info._getValue("number_of_layers", 1), 1);
    // Reading a default does not store it: frontStep() gave 1080, yet the key is still absent.
    EXPECT_FALSE(info.containsKey("front_step"));
}

TEST(VntInformation, LaterRecordOfAKeyWinsAtTheFirstPosition) {
    const VntInformation info({dec("front_step", "1000"), dec("num_steps", "1440"), dec("front_step", "1100")});
    EXPECT_EQ(info.frontStep(), 1100);
    // The second front_step overwrites the value in place; appending it instead would put
    // num_steps first.
    EXPECT_EQ(info.records(), (std::vector<InformationRecord>{dec("front_step", "1100"), dec("num_steps", "1440")}));
}

TEST(VntInformation, WrongTypesAndUnparsableTextsGiveDefaults) {
    const VntInformation info({
        dec("supports_multi_layer", "1"),  // only a binary digit counts for a flag
        bin("supports_detached", "1"),
        bin("supports_reference_area", "2"),
        dec("supports_laser_off_area", "0"),         // not a binary digit: default true
        sensorInformationText("front_step", "900"),  // text type: default
        dec("num_steps", " 1440 "),                  // blanks around the digits are ignored
        {"first_step", SensorInformationPT::unsignedHexadecimal, "1A"},
        dec("last_step", "12x"),
        {"motor_speed", SensorInformationPT::unknown, "3000"},
    });
    EXPECT_FALSE(info.supportsMultiLayer());
    EXPECT_TRUE(info.supportsDetached());
    EXPECT_FALSE(info.supportsReferenceArea());
    EXPECT_TRUE(info.hasLaserOffArea());
    EXPECT_EQ(info.frontStep(), 1080);
    EXPECT_EQ(info.totalSteps(), 1440);
    // The declared type picks the base: "1A" as hexadecimal is 1 * 16 + 10 = 26.
    EXPECT_EQ(info.firstStep(), 26);
    EXPECT_EQ(info.lastStep(), 2160);
    // "3000" would parse, but a record of unknown type is not read as a number.
    EXPECT_EQ(info.motorSpeed(), 2400);
}

// Range values count in units of the resolution, and the defaults are multiplied too: 60000 * 10 =
// 600000 and 10 * 10 = 100. An area range of 3000 becomes 3000 * 10 = 30000.
TEST(VntInformation, RangesScaleWithTheResolution) {
    VntInformation info({dec("range_resolution", "10")});
    EXPECT_EQ(info.maxRange(), 600000);
    EXPECT_EQ(info.areaMaxRange(), 600000);
    EXPECT_EQ(info.minRange(), 100);
    info = VntInformation({dec("range_resolution", "10"), dec("area_max_range", "3000")});
    EXPECT_EQ(info.areaMaxRange(), 30000);
    info = VntInformation({dec("range_resolution", "2"), dec("area_max_range", "bad")});
    EXPECT_EQ(info.areaMaxRange(), 60000);  // present but unparsable: 30000 times the resolution
}

TEST(VntInformation, ValuesBeyondTheirLimitsAreHeldAndNamed) {
    struct Case {
        InformationRecord record;
        int (VntInformation::*getter)() const;
        int held;
    };
    // FFFFFFFF is 4294967295, more than an int holds, so it has to be limited before it is
    // narrowed; a cast to -1 would end at the lower limit 1 instead of 100.
    const InformationRecord hexHuge{"range_resolution", SensorInformationPT::unsignedHexadecimal, "FFFFFFFF"};
    // Numbers too large for an int, such as 99999999999, are held at the nearest limit and not
    // treated as unparsable. num_steps and range_resolution stop at 1, so neither reads as zero.
    const std::vector<Case> cases = {
        {dec("last_step", "2147483647"), &VntInformation::lastStep, 65535},
        {{"first_step", SensorInformationPT::signedDecimal, "-2147483648"}, &VntInformation::firstStep, 0},
        {dec("num_steps", "0"), &VntInformation::totalSteps, 1},
        {dec("num_steps", "99999999999"), &VntInformation::totalSteps, 65536},
        {hexHuge, &VntInformation::rangeResolution, 100},
        {dec("range_resolution", "0"), &VntInformation::rangeResolution, 1},
        {dec("field_of_view", "100000"), &VntInformation::fieldOfView, 360},
        {dec("max_areas", "1000"), &VntInformation::maxAreas, 99},
        {dec("max_regions", "40"), &VntInformation::maxRegions, 16},
        {dec("number_of_layers", "300"), &VntInformation::numberOfLayers, 16},
        {dec("area_max_range", "1000000"), &VntInformation::areaMaxRange, 65535},
        {dec("min_range", "70000"), &VntInformation::minRange, 65535},
    };
    for (const auto& c : cases) {
        const VntInformation info({c.record});
        // The parentheses are needed, since a call binds tighter than .* does.
        EXPECT_EQ((info.*c.getter)(), c.held) << c.record.key << "=" << c.record.value;
        EXPECT_EQ(info.keysOutOfLimits(), std::vector<std::string>{c.record.key}) << c.record.key;
    }
    // At the limits nothing is held, and products stay within int.
    const VntInformation edge({dec("range_resolution", "100"), dec("max_range", "65535"), dec("min_range", "65535"),
                               dec("last_step", "65535"), dec("first_step", "0")});
    EXPECT_TRUE(edge.keysOutOfLimits().empty());
    // The limit applies to the record's value before the multiplication, not to the product: 65535
    // * 100 = 6553500.
    EXPECT_EQ(edge.maxRange(), 6553500);
    EXPECT_EQ(edge.minRange(), 6553500);
    // Values that do not parse are not out of limits: they read as the default.
    EXPECT_TRUE(VntInformation({dec("last_step", "x")}).keysOutOfLimits().empty());
}

// With the flag absent or "0" the getter gives first_step, 44, and passes over the 100 in
// area_first_step; with "1" it gives 100.
TEST(VntInformation, AreaStepsNeedVariableResolutionAndTheKey) {
    const std::vector<InformationRecord> base = {dec("first_step", "44"), dec("area_first_step", "100")};
    EXPECT_EQ(VntInformation(base).areaFirstStep(), 44);
    auto withFlag = base;
    withFlag.push_back(bin("supports_variable_resolution", "0"));
    EXPECT_EQ(VntInformation(withFlag).areaFirstStep(), 44);
    withFlag.back() = bin("supports_variable_resolution", "1");
    const VntInformation info(withFlag);
    EXPECT_EQ(info.areaFirstStep(), 100);
    EXPECT_EQ(info.areaLastStep(), 2160);  // flag set but key absent: last_step
}

TEST(VntInformation, InputAndOutputCounts) {
    struct Case { std::vector<InformationRecord> records; int inputs; int outputs; };
    // Without max_inputs the inputs are the bits needed to number the areas: 16 gives 4, 33 gives
    // 6 because 5 bits reach only 32, and 1 or less gives 0. A readable max_inputs goes first: 2
    // despite 64 areas. An unreadable max_outputs gives 3 without trying max_regions, which says
    // 4.
    const std::vector<Case> cases = {
        {{dec("max_areas", "16")}, 4, 3},
        {{dec("max_areas", "33")}, 6, 3},
        {{dec("max_areas", "1")}, 0, 3},
        {{dec("max_areas", "0")}, 0, 3},
        {{dec("max_areas", "-4")}, 0, 3},
        {{dec("max_inputs", "2"), dec("max_areas", "64")}, 2, 3},
        {{dec("max_inputs", "x")}, 5, 3},
        {{dec("max_regions", "4")}, 5, 4},
        {{dec("max_outputs", "x"), dec("max_regions", "4")}, 5, 3},
        {{dec("max_outputs", "6"), dec("max_regions", "4")}, 5, 6},
    };
    for (const auto& c : cases) {
        const VntInformation info(c.records);
        EXPECT_EQ(info.maxInputs(), c.inputs) << c.records.front().key << "=" << c.records.front().value;
        EXPECT_EQ(info.maxOutputs(), c.outputs) << c.records.front().key << "=" << c.records.front().value;
    }
}

TEST(VntInformation, TextGettersBluetoothAndAuxiliaryOutputs) {
    const VntInformation info({
        dec("product_name", "KV-1"),  // text getters ignore the type
        sensorInformationText("comm_interfaces", "LAN;BLUETOOTH"),
        sensorInformationText("auxiliary_outputs", ";;AUX1;;AUX2;"),
    });
    EXPECT_EQ(info.productName(), "KV-1");
    EXPECT_TRUE(info.supportsBluetooth());
    // Empty pieces from leading, doubled and trailing semicolons are dropped.
    EXPECT_EQ(info.auxiliaryOutputs(), (std::vector<std::string>{"AUX1", "AUX2"}));
    EXPECT_FALSE(VntInformation({sensorInformationText("comm_interfaces", "lan;bluetooth")}).supportsBluetooth());
}

TEST(VntInformation, UpdateReplacesOnlyPresentKeys) {
    VntInformation info({sensorInformationText("current_state", "booting"), dec("front_step", "1000")});
    info.update({sensorInformationText("current_state", "protection mode"), dec("new_key", "1")});
    EXPECT_EQ(info.currentState(), "protection mode");
    // update() changes values but adds no keys, so the count stays at 2.
    EXPECT_FALSE(info.containsKey("new_key"));
    EXPECT_EQ(info.records().size(), 2u);
    EXPECT_EQ(info.records().front().key, "current_state");
}

// Two rules differ from VntInformation: the first of two equal keys counts, and the text is read
// as hexadecimal even when the type says decimal, so "10" gives 16. The second argument comes back
// when the key is absent or the text does not parse.
TEST(ListInformationRecordExt, FirstRecordWinsAndReadsHexadecimal) {
    const std::vector<InformationRecord> records = {dec("max_areas", "10"), dec("max_areas", "20"), dec("bad", "zz")};
    EXPECT_EQ(ListInformationRecordExt::gets(records, 2, "max_areas"), 16);
    EXPECT_EQ(ListInformationRecordExt::gets(records, 3, "number_of_layers"), 3);
    EXPECT_EQ(ListInformationRecordExt::gets(records, 5, "bad"), 5);
}

TEST(SensorInformationNotifier, PublishesNewObjectsAndMergesStatusSilently) {
    SensorInformationNotifier notifier;
    int calls = 0;
    // Registering does not call the callback by itself: the count is 1 only after the first update
    // below.
    auto subscription = notifier.listen([&] { ++calls; });
    EXPECT_EQ(notifier.value()->frontStep(), 1080);

    notifier.update({sensorInformationText("current_state", "booting")});
    EXPECT_EQ(calls, 1);
    // Keeps the published object alive, so the steps below can tell a change inside it from a
    // replacement.
    const auto first = notifier.value();

    notifier.partialUpdate({sensorInformationText("current_state", "protection mode")});
    EXPECT_EQ(calls, 0 + 1);
    EXPECT_EQ(first->currentState(), "protection mode");  // changed in place
    EXPECT_EQ(notifier.value(), first);

    notifier.validityUpdate();  // nothing changed, still a new object
    EXPECT_EQ(calls, 2);
    EXPECT_NE(notifier.value(), first);
    EXPECT_EQ(notifier.value()->records(), first->records());

    // value() hands out a pointer to const; the cast yields a pointer to the same object, so
    // setValue() sees nothing new and calls nobody.
    auto same = std::const_pointer_cast<VntInformation>(notifier.value());
    notifier.setValue(same);
    EXPECT_EQ(calls, 2);
    notifier.setValue(std::make_shared<VntInformation>());
    EXPECT_EQ(calls, 3);
    // An empty list still publishes: listeners are called and the getters give defaults.
    notifier.update({});
    EXPECT_EQ(calls, 4);
    EXPECT_EQ(notifier.value()->productName(), "Not set");
}
