/*
 * Checks with tables of inputs and results how a number field's values turn into text and back.
 * The tests cover writing with a fixed number of fraction digits, strict reading, the cleaning of
 * text after each edit, and the field's width. The functions are called directly, without a
 * window.
 */
#include <gtest/gtest.h>

#include "SettingItem/NumericFormat.h"

using inputs::NumericFormat;

TEST(NumericFormatTest, FixedWritesExactlyTheFractionDigitsRoundingHalvesAway) {
    struct Case { double value; int digits; const char* text; };
    // Halves go away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
    const Case cases[] = {{12.345, 1, "12.3"}, {2.5, 0, "3"},         {-2.5, 0, "-3"},     {0.125, 2, "0.13"},
                          {0, 2, "0.00"},      {5, 1, "5.0"},          {-0.05, 1, "-0.1"},  {0.04, 1, "0.0"},
                          {999999999999, 0, "999999999999"},          {100, 0, "100"},     {0.5, 3, "0.500"}};
    for (const auto& c : cases) EXPECT_EQ(NumericFormat::fixed(c.value, c.digits).toStdString(), c.text) << c.value;
}

TEST(NumericFormatTest, ParseReadsOnlyPlainDecimals) {
    struct Case { const char* text; std::optional<double> value; };
    // An empty optional marks text that is not a plain decimal. A point at either end is accepted,
    // but a point alone is not.
    const Case cases[] = {{"12", 12},      {"-3.5", -3.5},       {"1.", 1},          {".5", 0.5},
                          {"-", {}},       {"", {}},             {".", {}},          {"1e3", {}},
                          {" 1", {}},      {"inf", {}},          {"1.2.3", {}},      {"--1", {}},
                          {"999999999999", 999999999999.0}};
    for (const auto& c : cases) EXPECT_EQ(NumericFormat::parse(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(NumericFormatTest, TypingFilters) {
    struct Case { const char* previous; const char* edited; int digits; const char* kept; };
    // "-" and "" are kept although parse reads neither; otherwise a negative number could not be
    // started.
    const Case cases[] = {
        {"12.34", "12.345", 1, "12.3"},  // digits beyond fractionDigits are cut
        {"12", "12a", 0, "12"},          // a letter is dropped
        {"12", "1a2", 0, "1"},           // everything after the first foreign character goes
        {"5", "5.", 0, "5"},             // no decimal point without fraction digits
        {"5", "5.", 2, "5."},
        {"", "-", 0, "-"},
        {"", "", 0, ""},
        {"7", ".", 1, "7"},              // not a number: the previous text stays
        {"x", ".", 1, "0.0"},            // neither reads: the default value's text
        {"1", "-12", 0, "-12"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumericFormat::filterEdit(c.previous, c.edited, c.digits, "0.0").toStdString(), c.kept)
            << c.previous << " -> " << c.edited;
    }
}

TEST(NumericFormatTest, FieldWidthGrowsWithTheDigitsOfMax) {
    // The results fit 12 per digit, fraction digits included, with the last argument as the
    // minimum: 99999 with two more digits gives 7 * 12 = 84, while 1000 needs only 48 and gets 60.
    EXPECT_EQ(NumericFormat::fieldWidth(1000, 0, 60), 60);
    EXPECT_EQ(NumericFormat::fieldWidth(999999999999.0, 0, 60), 144);
    EXPECT_EQ(NumericFormat::fieldWidth(99999, 2, 60), 84);
    EXPECT_EQ(NumericFormat::fieldWidth(100, 0, 90), 90);
}
