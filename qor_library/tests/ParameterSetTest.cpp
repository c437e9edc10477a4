/*
 * Follows a sensor parameter from its text form to a typed value and back. The conversions by type
 * come first, then the definition that joins a name, type and width, then the sets that store text
 * under defined names, and last the notifiers that report changes to those sets. Definitions have
 * to be set before values, because a value whose name is not defined is refused. Values are kept
 * as text and converted when read, so the definition decides what a reader gets.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "VntLib/Data/Notifier/ReferenceParameterNotifier.h"
#include "VntLib/Data/Notifier/SensorParameterNotifier.h"
#include "VntLib/Data/Parameter/ParameterDefinition.h"
#include "VntLib/Data/Parameter/ParameterType.h"

using namespace qor;
using PT = ParameterType;

// The default of -99 is no expected reading of any text here, so it marks the inputs that were
// refused. Integers may have blanks around them and a sign, but a stray letter, a 0x prefix or an
// overflow refuses the whole text. A binary digit works differently: "2" gives 0 and not the
// default.
TEST(ParameterTypeToValue, ReadsIntegersWithSignBlanksAndRadix) {
    struct Case { std::string text; ParameterType type; std::int64_t expected; };
    const std::vector<Case> cases = {
        {"1F4", PT::unsignedHexadecimal, 500},
        {"1f4", PT::unsignedHexadecimal, 500},
        {"-1F4", PT::signedHexadecimal, -500},
        {"+12", PT::unsignedDecimal, 12},
        {"  42 ", PT::signedDecimal, 42},     // padded with blanks
        {"\t-7\n", PT::signedDecimal, -7},
        {"12a", PT::unsignedDecimal, -99},    // trailing letter: default
        {"", PT::unsignedDecimal, -99},
        {"-", PT::signedDecimal, -99},
        {"0x10", PT::unsignedHexadecimal, -99},
        {"10", PT::unsignedHexadecimal, 16},
        {"99999999999999999999", PT::unsignedDecimal, -99},  // does not fit
        {"5", PT::unknown, -99},
        {"5", PT::asciiString, -99},
        {"1", PT::binDigit, 1},
        {"2", PT::binDigit, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PT::toValue<std::int64_t>(c.text, c.type, -99), c.expected) << c.text << " type " << int(c.type);
    }
    // An int that cannot hold the number falls back to its default.
    EXPECT_EQ(PT::toValue<int>("FFFFFFFF", PT::unsignedHexadecimal, 7), 7);
    // The number is 4294967295, which fits 64 bits, so here the text is read and the default of 7
    // is not used.
    EXPECT_EQ(PT::toValue<std::int64_t>("FFFFFFFF", PT::unsignedHexadecimal, 7), 0xFFFFFFFFLL);
}

TEST(ParameterTypeToValue, BinaryDigitAndTextFollowTheAskedKind) {
    EXPECT_TRUE(PT::toValue<bool>("1", PT::binDigit, false));
    EXPECT_FALSE(PT::toValue<bool>("0", PT::binDigit, true));
    // Blanks are not trimmed for a binary digit: " 1" is not exactly "1" and reads as false, even
    // though the default is true.
    EXPECT_FALSE(PT::toValue<bool>(" 1", PT::binDigit, true));
    EXPECT_TRUE(PT::toValue<bool>("1", PT::unsignedDecimal, true));  // not a binary digit: default
    EXPECT_FALSE(PT::toValue<bool>("1", PT::unsignedDecimal, false));
    EXPECT_EQ(PT::toValue<std::string>("abc", PT::asciiString, "d"), "abc");
    EXPECT_EQ(PT::toValue<std::string>("12", PT::unsignedDecimal, "d"), "d");
    // A binary digit does not turn into a real number, so the caller gets its default.
    EXPECT_EQ(PT::toValue<double>("1", PT::binDigit, 2.5), 2.5);
}

// The width is a minimum number of digits and leaves the sign out: -7 at width 3 becomes -007,
// four characters. A longer number is kept whole, as 70000 is 11170 in hexadecimal and stays five
// digits at width 4. An unsigned type drops the sign, and text is upper-cased but not cut. A value
// that does not match its type gives empty text.
TEST(ParameterTypeToParamStr, PadsSignsUpperCasesAndNeverCuts) {
    struct Case { ParameterValue value; ParameterType type; int width; std::string expected; };
    const std::vector<Case> cases = {
        {std::int64_t{500}, PT::unsignedHexadecimal, 4, "01F4"},
        {std::int64_t{-7}, PT::signedDecimal, 3, "-007"},
        {std::int64_t{-500}, PT::signedHexadecimal, 4, "-01F4"},
        {std::int64_t{-3}, PT::unsignedDecimal, 2, "03"},
        {std::int64_t{70000}, PT::unsignedHexadecimal, 4, "11170"},
        {std::int64_t{0}, PT::unsignedDecimal, 0, "0"},
        {true, PT::binDigit, 1, "1"},
        {false, PT::binDigit, 1, "0"},
        {std::int64_t{1}, PT::binDigit, 1, ""},      // only a bool is a binary digit here
        {std::string("abc-x"), PT::asciiString, 2, "ABC-X"},
        {std::string("12"), PT::unsignedDecimal, 4, ""},
        {2.5, PT::unsignedDecimal, 4, ""},
        {std::int64_t{5}, PT::unknown, 4, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PT::toParamStr(c.value, c.type, c.width), c.expected) << c.expected;
    }
}

TEST(ParameterType, CodesMapBothWays) {
    // The loop needs the enumerators to run without gaps from 0 to asciiString as the last one. A
    // type added after it would not be covered.
    for (int i = 0; i <= static_cast<int>(PT::asciiString); ++i) {
        const ParameterType type = static_cast<PT::Value>(i);
        EXPECT_EQ(PT::fromCode(type.code()), type);
    }
    EXPECT_EQ(PT::fromCode("2"), PT::unsignedHexadecimal);
    EXPECT_EQ(PT::fromCode("6"), PT::unknown);
    EXPECT_EQ(PT::fromCode(""), PT::unknown);
}

TEST(ParameterDefinition, ConvertsValuesToWireTextAndBack) {
    const ParameterDefinition hex{"on_delay", PT::unsignedHexadecimal, 4, AccessType::user};
    const ParameterDefinition bin{"flag", PT::binDigit, 1, AccessType::user};
    const ParameterDefinition text{"name", PT::asciiString, 8, AccessType::developer};
    const ParameterDefinition unknown{"x", PT::unknown, 2, AccessType::unknown};

    EXPECT_EQ(hex._getValueStr(ParameterValue{std::int64_t{500}}), "01F4");
    // Passed straight to toParamStr, an integer would give empty text for a binary digit; the
    // definition accepts it as a truth value.
    EXPECT_EQ(bin._getValueStr(ParameterValue{std::int64_t{2}}), "1");  // non-zero is true
    EXPECT_EQ(bin._getValueStr(ParameterValue{std::int64_t{0}}), "0");
    EXPECT_EQ(text._getValueStr(ParameterValue{std::string("ab")}), "AB");
    // A value that cannot be converted gives no result at all, so a caller can tell it from empty
    // text.
    EXPECT_EQ(hex._getValueStr(ParameterValue{1.5}), std::nullopt);
    EXPECT_EQ(hex._getValueStr(std::nullopt), std::nullopt);
    EXPECT_EQ(hex.getDetail(ParameterValue{std::int64_t{10}}), (ParameterDetail{"on_delay", "000A"}));
    EXPECT_EQ(hex.getDetail(ParameterValue{1.5}), std::nullopt);

    EXPECT_EQ(hex.getValue("01F4"), ParameterValue{std::int64_t{500}});
    EXPECT_EQ(hex.getValue("zz"), ParameterValue{std::int64_t{0}});  // does not parse: 0
    EXPECT_EQ(bin.getValue("1"), ParameterValue{std::int64_t{1}});   // 1 or 0, never a bool
    // Reading keeps the case while writing raises it, so "Abc" would go back out as "ABC".
    EXPECT_EQ(text.getValue("Abc"), ParameterValue{std::string("Abc")});
    EXPECT_EQ(unknown.getValue("12"), std::nullopt);
    EXPECT_EQ((ParameterDetail{"a", "1"}).getStr(), "a=1");
}

namespace {

// One definition for each kind of value: decimal, hexadecimal, text and binary digit.
std::vector<ParameterDefinition> sensorDefinitions() {
    return {{"meas_mode", PT::unsignedDecimal, 1, AccessType::user},
            {"ip_address", PT::unsignedHexadecimal, 8, AccessType::user},
            {"label", PT::asciiString, 8, AccessType::user},
            {"enabled", PT::binDigit, 1, AccessType::developer}};
}

}  // namespace

// The set keeps details in the order in which their names were first stored. A new list of
// definitions removes the values whose names it lacks, and defining such a name again later does
// not restore them.
TEST(AbstUniqueParameter, RedefiningDropsValuesOfNamesNoLongerDefined) {
    VntParameter set;
    set.setDefinitions(sensorDefinitions());
    EXPECT_TRUE(set.setDetail({"meas_mode", "2"}));
    EXPECT_TRUE(set.setDetail({"label", "ABC"}));
    // The return value tells whether the name is defined; a refused detail leaves the set
    // unchanged.
    EXPECT_FALSE(set.setDetail({"undefined", "1"}));
    EXPECT_TRUE(set.setDetail({"meas_mode", "3"}));  // replaced in place
    EXPECT_EQ(set.details(), (std::vector<ParameterDetail>{{"meas_mode", "3"}, {"label", "ABC"}}));

    set.setDefinitions({{"label", PT::asciiString, 8, AccessType::user}});
    EXPECT_EQ(set.details(), (std::vector<ParameterDetail>{{"label", "ABC"}}));
    set.setDefinitions(sensorDefinitions());
    EXPECT_EQ(set.getValue("meas_mode"), std::nullopt);  // the old value does not come back
    EXPECT_EQ(set.getValue("label"), ParameterValue{std::string("ABC")});
    EXPECT_EQ(set.getDefinition("ip_address")->length, 8);
    EXPECT_EQ(set.getDefinition("nothing"), std::nullopt);
}

// This set hands out integers alone. A text parameter can be stored, but reading it gives no
// value.
TEST(ReferenceParameter, TextTypedParameterReadsAsNone) {
    ReferenceParameter set;
    set.setDefinitions({{"ref_mode", PT::unsignedDecimal, 2, AccessType::user},
                        {"ref_label", PT::asciiString, 4, AccessType::user}});
    ASSERT_TRUE(set.setDetail({"ref_label", "AB"}));
    // The leading blank is accepted because the integer conversion trims it.
    ASSERT_TRUE(set.setDetail({"ref_mode", " 12"}));
    EXPECT_EQ(set.getValue("ref_label"), std::nullopt);
    EXPECT_EQ(set.getValue("ref_mode"), 12);
}

TEST(SensorParameterNotifier, NotifiesForDefinitionsAndStoredValuesOnly) {
    SensorParameterNotifier notifier;
    int changes = 0, definitionChanges = 0, entries = 0;
    auto s1 = notifier.listen([&] { ++changes; });
    auto s2 = notifier.definitionsNotifier().listen([&] { ++definitionChanges; });
    auto s3 = notifier.lastEntry().listen([&] { ++entries; });
    // Before anything is stored, the last entry has an empty name and no value.
    EXPECT_EQ(notifier.lastEntry().value(), (ParameterEntry<ParameterValue>{"", std::nullopt}));

    const ParameterDefinitionList list = std::make_shared<const std::vector<ParameterDefinition>>(sensorDefinitions());
    notifier.setDefinitions(list);
    notifier.setDefinitions(list);  // the same list object: the definitions notifier stays silent
    // The main notifier reports both calls, while the definitions notifier compares the list
    // objects and reports the first.
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(definitionChanges, 1);

    notifier.setDetail({"unknown_name", "1"});
    EXPECT_EQ(changes, 2);
    EXPECT_EQ(entries, 0);

    notifier.setDetail({"ip_address", "C0A8000A"});
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(entries, 1);
    EXPECT_EQ(notifier.lastEntry().value().name, "ip_address");
    // C0A8000A is 3232235530, too large for a 32-bit signed int, so the value has to stay 64 bits
    // wide and positive.
    EXPECT_EQ(notifier.lastEntry().value().value, ParameterValue{std::int64_t{0xC0A8000A}});

    notifier.setDetail({"ip_address", "C0A8000A"});  // the same value again still notifies
    EXPECT_EQ(changes, 4);
    EXPECT_EQ(entries, 2);
}

// Each entry is handled on its own: one that is undefined or cannot be converted is passed over
// and the rest are still stored. Three of the six are stored, giving three notifications.
TEST(SensorParameterNotifier, SetDetailValuesSkipsWhatDoesNotConvert) {
    SensorParameterNotifier notifier;
    notifier.setDefinitions(sensorDefinitions());
    int changes = 0;
    auto s = notifier.listen([&] { ++changes; });
    notifier.setDetailValues({
        {"meas_mode", ParameterValue{std::int64_t{2}}},
        {"ip_address", ParameterValue{2.5}},          // a real number: skipped
        {"undefined", ParameterValue{std::int64_t{1}}},
        {"label", std::nullopt},                      // no value: skipped
        {"enabled", ParameterValue{true}},
        {"label", ParameterValue{std::string("abc")}},
    });
    EXPECT_EQ(changes, 3);
    // The first label entry had no value and claimed no place, so label comes after enabled.
    EXPECT_EQ(notifier.details(), (std::vector<ParameterDetail>{{"meas_mode", "2"}, {"enabled", "1"}, {"label", "ABC"}}));
    EXPECT_EQ(notifier.keys(), (std::vector<std::string>{"meas_mode", "enabled", "label"}));
    // The separator follows each line, the last one included, and an empty set gives empty text.
    EXPECT_EQ(notifier.serialize("\n"), "meas_mode=2\nenabled=1\nlabel=ABC\n");
    EXPECT_EQ(SensorParameterNotifier().serialize("\r\n"), "");
}

TEST(ReferenceParameterNotifier, SerializesIntegerValuesAndSkipsTextOnes) {
    ReferenceParameterNotifier notifier;
    notifier.setDefinitions({{"ref_a", PT::signedHexadecimal, 4, AccessType::user},
                             {"ref_text", PT::asciiString, 4, AccessType::user}});
    notifier.setDetailValues({{"ref_a", std::int64_t{-16}}});
    notifier.setDetail({"ref_text", "AB"});
    // -16 is -10 in hexadecimal, padded to four digits after the sign.
    EXPECT_EQ(notifier.details().front().value, "-0010");
    // The entry names the stored parameter even though its text has no integer value.
    EXPECT_EQ(notifier.lastEntry().value(), (ParameterEntry<std::int64_t>{"ref_text", std::nullopt}));
    // The file text holds the integer in decimal, -16, and not the wire text -0010. The text
    // parameter has no integer value and is left out.
    EXPECT_EQ(notifier.serialize("\r\n"), "ref_a=-16\r\n");
}
