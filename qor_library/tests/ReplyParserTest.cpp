// The grammars of the reply data.
#include <gmock/gmock.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "VntLib/Protocol/CHLParser.h"
#include "VntLib/Protocol/CHRParser.h"
#include "VntLib/Protocol/CLParser.h"
#include "VntLib/Protocol/CRParser.h"
#include "VntLib/Protocol/GTParser.h"
#include "VntLib/Protocol/INParser.h"
#include "VntLib/Protocol/ReplyText.h"
#include "VntLib/Protocol/YRParser.h"
#include "VntLib/Protocol/ZRParser.h"

using namespace qor;
using ::testing::ElementsAre;

// A record splits at its first comma and then at the first equals sign after it, so
// "formula,5=a=b,c" keeps "a=b,c" as its value. Dropped are "nocomma=1" for lack of a comma,
// "empty,1=" for its empty value and "eqfirst=x,1" because the equals sign precedes the comma. An
// empty key is accepted.
TEST(INParserTest, KeepsOrderAndSkipsRecordsOutsideTheGrammar) {
    const auto records = INParser::parse(
        "range_resolution,1=1:current_state,5=protection mode:nocomma=1:empty,1=:eqfirst=x,1:formula,5=a=b,c:,2=FF");
    EXPECT_THAT(records, ElementsAre(InformationRecord{"range_resolution", ParameterType::unsignedDecimal, "1"},
                                     InformationRecord{"current_state", ParameterType::asciiString, "protection mode"},
                                     InformationRecord{"formula", ParameterType::asciiString, "a=b,c"},
                                     InformationRecord{"", ParameterType::unsignedHexadecimal, "FF"}));
}

// A code outside the table, negative, missing or of two digits does not drop the record; it is
// kept with type unknown. The code 11 must not be taken for 1.
TEST(INParserTest, TypeCodesMapThroughTheTable) {
    const auto records = INParser::parse("a,0=1:b,2=1:c,3=1:d,4=1:e,9=1:f,-1=1:g,=1:h,11=1");
    ASSERT_EQ(records.size(), 8u);
    EXPECT_EQ(records[0].type, ParameterType::binDigit);
    EXPECT_EQ(records[1].type, ParameterType::unsignedHexadecimal);
    EXPECT_EQ(records[2].type, ParameterType::signedDecimal);
    EXPECT_EQ(records[3].type, ParameterType::signedHexadecimal);
    for (std::size_t i = 4; i < 8; ++i) EXPECT_EQ(records[i].type, ParameterType::unknown) << records[i].key;
}

TEST(INParserTest, EmptyDataGivesNothing) { EXPECT_TRUE(INParser::parse("").empty()); }

// The four characters are one type digit, two hexadecimal digits of length and one access letter:
// "20aD" is type 2, length 0x0a = 10, developer. "104UX" is too long, "104" too short, and an
// empty name is refused here, unlike in INParser. In "1zzQ" the shape is right, so the record
// stays, with length 0 and unknown access.
TEST(CLParserTest, RecordMustBeExactlyNameCommaAndFourCharacters) {
    const auto defs = CLParser::parse("on_delay,104U:long,104UX:short,104:,104U:dev,20aD:bad,1zzQ");
    EXPECT_THAT(defs, ElementsAre(ParameterDefinition{"on_delay", ParameterType::unsignedDecimal, 4, AccessType::user},
                                  ParameterDefinition{"dev", ParameterType::unsignedHexadecimal, 10, AccessType::developer},
                                  ParameterDefinition{"bad", ParameterType::unsignedDecimal, 0, AccessType::unknown}));
    // The same four-character layout holds for CHLParser: type 3, then FF = 255, then U.
    EXPECT_EQ(CHLParser::parse("hysteresis,3FFU"),
              (std::vector<ParameterDefinition>{{"hysteresis", ParameterType::signedDecimal, 255, AccessType::user}}));
}

// With no equals sign or with two, both name and value come back empty instead of half filled. An
// empty value after a single sign is valid and keeps its name.
TEST(CRParserTest, ExactlyOneEqualsSign) {
    EXPECT_EQ(CRParser::parse("meas_mode=2"), (ParameterDetail{"meas_mode", "2"}));
    EXPECT_EQ(CRParser::parse("a=b=c"), (ParameterDetail{"", ""}));
    EXPECT_EQ(CRParser::parse("novalue"), (ParameterDetail{"", ""}));
    EXPECT_EQ(CRParser::parse("empty="), (ParameterDetail{"empty", ""}));
}

// A faulty pair is left out on its own and its neighbours survive, so "y" and "w=3=4" vanish while
// x and z remain. Text too short to hold a pair gives an empty list, not an error.
TEST(CommaSeparatedParserTest, PairsWithoutExactlyOneEqualsAreLeftOut) {
    EXPECT_THAT(ZRParser::parse("x=1,y,z=2,w=3=4"), ElementsAre(ParameterDetail{"x", "1"}, ParameterDetail{"z", "2"}));
    EXPECT_THAT(CHRParser::parse("031,on_delay=5,off_delay=0"),
                ElementsAre(ParameterDetail{"on_delay", "5"}, ParameterDetail{"off_delay", "0"}));
    EXPECT_TRUE(CHRParser::parse("03").empty());
    EXPECT_TRUE(CommaSeparatedCommandParser::parse("abc", 10).empty());
}

// The head "070005" is area 07 and detection 0005, with layer 0 because this form carries none.
// Distance and intensity groups alternate, and only distances are multiplied by the resolution:
// 0x03E8 = 1000 becomes 2000. The unreadable "zzzz" gives distance 0 but keeps its place, so its
// intensity 2 still lines up.
TEST(GTParserTest, SingleLayerDistanceAndIntensity) {
    const auto scan = GTParser::parse(MeasurementType::distanceIntensity, false,
                                      "00000000ABCD:070005:03E80010FFFF0001zzzz0002", 2);
    EXPECT_EQ(scan.type, MeasurementType::distanceIntensity);
    EXPECT_EQ(scan.timestamp, 0xABCD);
    EXPECT_EQ(scan.areaNumber, 7);
    EXPECT_EQ(scan.layer, 0);
    EXPECT_EQ(scan.detection, 5);
    EXPECT_THAT(std::vector<int>(scan.range.begin(), scan.range.end()), ElementsAre(2000, 0x1FFFE, 0));  // a digit group that is no number gives 0
    EXPECT_THAT(std::vector<int>(scan.intensity.begin(), scan.intensity.end()), ElementsAre(0x10, 1, 2));     // intensities are not scaled
}

TEST(ReplyTextTest, FourDigitsReadTheSameWhateverEachByteIs) {
    // Every byte value in every place, among digits of both cases and letters.
    auto reference = [](const char* p) {
        int value = 0;
        for (int i = 0; i < 4; ++i) {
            // The cast to unsigned char keeps bytes above 127 from becoming negative table indices
            // where char is signed.
            const int d = detail::kHexDigit[static_cast<unsigned char>(p[i])];
            if (d < 0) return -1;
            value = value * 16 + d;
        }
        return value;
    };
    for (const char* background : {"0000", "9fA3", "FFFF", "a0b1"}) {
        for (int place = 0; place < 4; ++place) {
            for (int byte = 0; byte < 256; ++byte) {
                // Exactly four bytes without a terminator, so the reader under test may not look
                // further than that.
                char text[4];
                std::memcpy(text, background, 4);
                text[place] = static_cast<char>(byte);
                EXPECT_EQ(ReplyText::hex4(text), reference(text)) << background << " " << place << " " << byte;
            }
        }
    }
}

// 0xFFFF times 40000 is 2,621,400,000, above the int maximum of 2,147,483,647, so the result stops
// at the maximum instead of wrapping. The next step, 1 times 40000, is not affected.
TEST(GTParserTest, DistanceTimesAHugeResolutionIsHeldWithinInt) {
    const auto scan = GTParser::parse(MeasurementType::distance, false, "000000000001:000000:FFFF0001", 40000);
    ASSERT_EQ(scan.range.size(), 2u);
    EXPECT_EQ(scan.range[0], std::numeric_limits<int>::max());
    EXPECT_EQ(scan.range[1], 40000);
}

// The seven-character head reads as area "12" in decimal, layer "3", then detection "0a0f" in
// hexadecimal. Lower-case digits count as well.
TEST(GTParserTest, MultiLayerHeadCarriesTheLayer) {
    const auto scan = GTParser::parse(MeasurementType::distance, true, "000000000001:1230a0f:03e8", 1);
    EXPECT_EQ(scan.areaNumber, 12);
    EXPECT_EQ(scan.layer, 3);
    EXPECT_EQ(scan.detection, 0xa0f);
    EXPECT_THAT(std::vector<int>(scan.range.begin(), scan.range.end()), ElementsAre(1000));
    EXPECT_TRUE(scan.intensity.empty());
}

// Ten characters hold two whole groups; the remaining "01" is ignored and does not invalidate the
// scan.
TEST(GTParserTest, DistanceStepsIgnoreAShortTail) {
    const auto scan = GTParser::parse(MeasurementType::distance, false, "000000000001:010000:0001000201", 1);
    EXPECT_THAT(std::vector<int>(scan.range.begin(), scan.range.end()), ElementsAre(1, 2));
}

// A wrong shape is reported through type unknown, which tells it apart from a valid scan that
// merely has no steps.
TEST(GTParserTest, WrongShapesGiveTheEmptyScan) {
    const char* bad[] = {
        "000000000001:0100000:03E8",  // 7-character head in the single-layer form
        "00000000001:010000:03E8",    // 11-character timestamp
        "000000000001:010000",        // two pieces
        "000000000001:010000:03E8:",  // four pieces
        "",
    };
    for (const char* data : bad) {
        const auto scan = GTParser::parse(MeasurementType::distance, false, data, 1);
        EXPECT_EQ(scan.type, MeasurementType::unknown) << data;
        EXPECT_EQ(scan.timestamp, 0);
        EXPECT_TRUE(scan.range.empty());
    }
}

// Here the lengths and the three pieces are right and only the contents are unreadable, so the
// scan keeps its type and the fields fall back to 0. The empty last piece is accepted too.
TEST(GTParserTest, UnparsableHeadFieldsBecomeZero) {
    const auto scan = GTParser::parse(MeasurementType::distance, true, "-00000000001:x?yzzzz:", 1);
    EXPECT_EQ(scan.type, MeasurementType::distance);
    EXPECT_EQ(scan.timestamp, 0);
    EXPECT_EQ(scan.areaNumber, 0);
    EXPECT_EQ(scan.layer, 0);
    EXPECT_EQ(scan.detection, 0);
}

// Each step takes eight characters: 03E8 is distance 1000 and 0064 is intensity 100. Index 2879 is
// the last step.
TEST(GTParserTest, FullScanHasOneEntryPerStep) {
    std::string steps;
    for (int i = 0; i < 2880; ++i) steps += "03E80064";
    const auto scan = GTParser::parse(MeasurementType::distanceIntensity, false, "000000000001:010000:" + steps, 1);
    EXPECT_EQ(scan.range.size(), 2880u);
    EXPECT_EQ(scan.intensity.size(), 2880u);
    EXPECT_EQ(scan.range[2879], 1000);
}

TEST(GTParserTest, LongScansReadEveryStepLikeItsOwnDigits) {
    // Steps are read many at a time; the result must equal reading each group of four digits on
    // its own, whatever byte sits anywhere (digits of both cases, letters, bytes above 127).
    auto reference = [](std::string_view steps, bool withIntensity, std::int64_t resolution) {
        std::vector<int> range;
        std::vector<int> intensity;
        const std::size_t chunk = withIntensity ? 8 : 4;
        // Stops before an incomplete group: 203 characters give 50 groups of four or 25 of eight,
        // with three left over either way.
        for (std::size_t at = 0; at + chunk <= steps.size(); at += chunk) {
            const int d = ReplyText::hex4(steps.data() + at);
            // The product is formed in 64 bits and clamped before the cast, so the reference
            // itself cannot overflow. An unreadable group gives 0.
            range.push_back(d < 0 ? 0
                                  : static_cast<int>(std::clamp<std::int64_t>(d * resolution, std::numeric_limits<int>::min(),
                                                                              std::numeric_limits<int>::max())));
            if (withIntensity) intensity.push_back(std::max(ReplyText::hex4(steps.data() + at + 4), 0));
        }
        return std::pair{range, intensity};
    };
    std::string clean;
    static constexpr char kDigits[] = "0123456789ABCDEFabcdef";
    // Modulo 22 picks among the digits and leaves out the string's terminator. The i / 5 term
    // shifts the sequence so that it does not simply repeat after 22 characters.
    for (int i = 0; i < 203; ++i) clean.push_back(kDigits[(i * 7 + i / 5) % 22]);
    // 32768 is a resolution that just fits, as 0xFFFF times 32768 is 2,147,450,880. Plus and minus
    // 40000 can pass the int limits on either side.
    for (const int resolution : {1, 3, -2, 32768, 40000, -40000}) {
        for (const bool withIntensity : {false, true}) {
            const auto type = withIntensity ? MeasurementType::distanceIntensity : MeasurementType::distance;
            // Apart from two valid digits, these are mostly neighbours of the digit ranges: '/'
            // precedes '0', '@' precedes 'A', '`' precedes 'a', and 'G' and 'g' follow the last
            // letters. 0xB0 is '0' with the top bit set.
            const int bytes[] = {'0', 'f', 'G', 'g', '/', '@', '`', 0x00, 0x7F, 0x80, 0xB0, 0xFF};
            for (const int byte : bytes) {
                // Places 15 and 16 lie on both sides of a sixteen-character boundary. Place 202 is
                // in the leftover tail, where the byte must have no effect.
                for (const std::size_t place : {std::size_t{0}, std::size_t{5}, std::size_t{15}, std::size_t{16},
                                                std::size_t{33}, std::size_t{190}, std::size_t{202}}) {
                    std::string steps = clean;
                    steps[place] = static_cast<char>(byte);
                    const auto scan = GTParser::parse(type, false, "000000000001:010000:" + steps, resolution);
                    const auto [range, intensity] = reference(steps, withIntensity, resolution);
                    EXPECT_EQ(std::vector<int>(scan.range.begin(), scan.range.end()), range) << resolution << " " << byte << " " << place;
                    EXPECT_EQ(std::vector<int>(scan.intensity.begin(), scan.intensity.end()), intensity) << resolution << " " << byte << " " << place;
                }
            }
        }
    }
}

TEST(YRParserTest, OneEditedStep) {
    const auto layer = YRParser::parse("1P00640032 00C8" + std::string());
    EXPECT_FALSE(layer.has_value());  // a blank is no hexadecimal digit
    // The first character is the layer id. The step that follows takes 13 characters: the letter P
    // for edit, then 0064 = 100, 0032 = 50 and 00C8 = 200.
    const auto good = YRParser::parse("1P0064003200C8");
    ASSERT_TRUE(good.has_value());
    EXPECT_EQ(good->id(), 1);
    ASSERT_EQ(good->length(), 1);
    EXPECT_EQ((*good)[0], (ReferenceRange{ReferenceVertexState::edit, 100, 50, 200}));
    EXPECT_EQ(good->editedIndices().length(), 1);
}

// After the id the text must divide into whole steps of 13 characters, and at least one is needed.
// One character less or more rejects the whole layer. The id is a hexadecimal digit, so "G" fails
// while lower-case "a" passes.
TEST(YRParserTest, LengthAndIdFaultsGiveNone) {
    EXPECT_FALSE(YRParser::parse("1P0064003200C").has_value());
    EXPECT_FALSE(YRParser::parse("1P0064003200C80").has_value());
    EXPECT_FALSE(YRParser::parse("1").has_value());
    EXPECT_FALSE(YRParser::parse("").has_value());
    EXPECT_FALSE(YRParser::parse("GP0064003200C8").has_value());
    EXPECT_TRUE(YRParser::parse("aN0064003200c8").has_value());
}
