/*
 * Pins the byte layout of the standard codec from both sides: known values must give exact bytes
 * and read back equal, and bytes that break the layout must be refused with an error text. Sizes
 * and counts have one permitted form, so the tests look at the limits where a field grows by a
 * byte or leaves its range. The last test covers the readers that look into an encoded message
 * without building values, which must be as strict as the full decoder and return views into the
 * caller's buffer.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "Codec/StandardCodec.h"

using engine::CodecValue;
using engine::StandardCodec;
using Bytes = std::vector<std::uint8_t>;

namespace {

// A value and the exact bytes it stands for; the name appears in failure messages.
struct Golden {
    const char* name;
    CodecValue value;
    Bytes bytes;
};

// The first byte is the tag: 0 null, 1 true, 2 false, 3 integer, 4 string, 5 list. An integer
// follows as eight bytes, lowest first, in two's complement: 258 = 0x0102 gives 02 01 and six
// zeros. A string has its size in bytes, not characters, before the text, so "h" with a two-byte
// letter has size 3. A list has its element count, then each element with its own tag.
std::vector<Golden> goldens() {
    return {
        {"null", CodecValue(), {0x00}},
        {"true", CodecValue(true), {0x01}},
        {"false", CodecValue(false), {0x02}},
        {"zero", CodecValue(0), {0x03, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"minus one", CodecValue(-1), {0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {"258", CodecValue(258), {0x03, 0x02, 0x01, 0, 0, 0, 0, 0, 0}},
        {"int64 max", CodecValue(std::numeric_limits<long long>::max()),
         {0x03, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
        {"int64 min", CodecValue(std::numeric_limits<long long>::min()), {0x03, 0, 0, 0, 0, 0, 0, 0, 0x80}},
        {"empty string", CodecValue(""), {0x04, 0x00}},
        {"utf-8 string", CodecValue("h\xC3\xA9"), {0x04, 0x03, 0x68, 0xC3, 0xA9}},
        {"empty list", CodecValue(CodecValue::List{}), {0x05, 0x00}},
        {"list", CodecValue(CodecValue::List{true, 1}), {0x05, 0x02, 0x01, 0x03, 0x01, 0, 0, 0, 0, 0, 0, 0}},
        {"error reply", CodecValue(CodecValue::List{"c", "m", CodecValue()}),
         {0x05, 0x03, 0x04, 0x01, 'c', 0x04, 0x01, 'm', 0x00}},
        {"nested", CodecValue(CodecValue::List{CodecValue::List{"a"}}), {0x05, 0x01, 0x05, 0x01, 0x04, 0x01, 'a'}},
    };
}

}  // namespace

TEST(StandardCodec, EncodesEveryKindToItsDocumentedBytesAndBack) {
    for (const auto& golden : goldens()) {
        EXPECT_EQ(StandardCodec::encode(golden.value), golden.bytes) << golden.name;
        std::string error;
        const auto decoded = StandardCodec::decode(golden.bytes, &error);
        // Stops the test here on failure, since the next line reads the value.
        ASSERT_TRUE(decoded.has_value()) << golden.name << ": " << error;
        EXPECT_EQ(*decoded, golden.value) << golden.name;
    }
}

TEST(StandardCodec, SizeFieldIsMinimalLeb128) {
    const std::string text(200, 'x');  // 200 = 0xC8: two size bytes C8 01
    const Bytes bytes = StandardCodec::encode(CodecValue(text));
    ASSERT_EQ(bytes.size(), 1u + 2u + 200u);
    // The low seven bits of 200 are 0x48, and 0x80 marks that more follows: C8. The rest, 200 >> 7
    // = 1, is the second byte.
    EXPECT_EQ(bytes[1], 0xC8);
    EXPECT_EQ(bytes[2], 0x01);
    EXPECT_EQ(StandardCodec::decode(bytes)->asString(), text);

    // 127 is the largest size that fits in seven bits.
    const std::string exact(127, 'y');  // still one byte
    EXPECT_EQ(StandardCodec::encode(CodecValue(exact))[1], 0x7F);
}

TEST(StandardCodec, StringsPassThroughAsBytes) {
    // The length is given because the text holds a zero byte. The bytes are not valid UTF-8, and
    // the codec must neither refuse nor change them.
    const std::string raw("\xFF\x00\x80", 3);
    EXPECT_EQ(StandardCodec::decode(StandardCodec::encode(CodecValue(raw)))->asString(), raw);
}

TEST(StandardCodec, RejectsMalformedMessages) {
    // Each message breaks one rule. 81 00 spells the size 1 in two bytes where one is enough. In
    // FF FF FF FF 1F the first four bytes fill 28 bits and the fifth sets bit 32. The count FF FF
    // FF FF 0F is the largest 32-bit number with a single byte left to read, so it has to be
    // refused rather than believed.
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"unknown tag", {0x06}},
        {"truncated int", {0x03, 1, 2, 3}},
        {"truncated string", {0x04, 0x05, 'a', 'b'}},
        {"missing size", {0x04}},
        {"unterminated size", {0x04, 0x80, 0x80}},
        {"size field too long", {0x04, 0x80, 0x80, 0x80, 0x80, 0x80, 0x00}},
        {"size beyond 32 bits", {0x04, 0xFF, 0xFF, 0xFF, 0xFF, 0x1F}},
        {"non-minimal size", {0x04, 0x81, 0x00, 'a'}},
        {"list count beyond the bytes", {0x05, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F, 0x00}},
        {"truncated list", {0x05, 0x02, 0x00}},
        {"bytes after the value", {0x00, 0x00}},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(StandardCodec::decode(c.bytes, &error).has_value()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(StandardCodec, LimitsListNesting) {
    // Lists of one element inside each other around a null: depth 2 gives 05 01 05 01 00.
    const auto nested = [](int depth) {
        Bytes bytes;
        for (int i = 0; i < depth; ++i) {
            bytes.push_back(0x05);
            bytes.push_back(0x01);
        }
        bytes.push_back(0x00);
        return bytes;
    };
    // The limit itself is still accepted; one list more is not.
    EXPECT_TRUE(StandardCodec::decode(nested(StandardCodec::kMaxDepth)).has_value());
    EXPECT_FALSE(StandardCodec::decode(nested(StandardCodec::kMaxDepth + 1)).has_value());
    // Far deeper than the stack would take when recursing without a limit.
    EXPECT_FALSE(StandardCodec::decode(nested(100000)).has_value());
}

TEST(StandardCodec, InPlaceReadersTakeOnlyTheirShapeAndLeaveTheTextInTheMessage) {
    // Lines as a service answers them: the list inside a reply of one element.
    const std::string binary("\xFF\x00", 2);
    // Long enough for a size field of two bytes, so the view must start after both.
    const std::string longLine(200, 'x');
    const Bytes reply =
        StandardCodec::encode(CodecValue(CodecValue::List{CodecValue::List{"a", CodecValue(), binary, longLine}}));
    const auto element = StandardCodec::onlyElement(reply);
    ASSERT_TRUE(element.has_value());
    const auto lines = StandardCodec::viewStringList(*element);
    ASSERT_TRUE(lines.has_value());
    // A null among the strings reads as an empty text.
    EXPECT_EQ(*lines, (std::vector<std::string_view>{"a", "", binary, longLine}));
    // The view points into the reply's own bytes, so nothing was copied and the reply has to
    // outlive the lines.
    const auto* first = reinterpret_cast<const std::uint8_t*>(lines->back().data());
    EXPECT_TRUE(first > reply.data() && first < reply.data() + reply.size());

    // One element of another kind, or one malformed field, refuses the whole list; no partial
    // result is given.
    const struct {
        const char* name;
        Bytes bytes;
    } notStringLists[] = {
        {"empty", {}},
        {"a string", {0x04, 0x01, 'a'}},
        {"an int among strings", {0x05, 0x02, 0x04, 0x01, 'a', 0x03, 1, 0, 0, 0, 0, 0, 0, 0}},
        {"a list among strings", {0x05, 0x01, 0x05, 0x00}},
        {"truncated string", {0x05, 0x01, 0x04, 0x05, 'a'}},
        {"non-minimal size", {0x05, 0x01, 0x04, 0x81, 0x00, 'a'}},
        {"count beyond the bytes", {0x05, 0x03, 0x00}},
        {"bytes after the list", {0x05, 0x01, 0x00, 0x00}},
    };
    for (const auto& c : notStringLists) EXPECT_FALSE(StandardCodec::viewStringList(c.bytes).has_value()) << c.name;
    // No message, a value that is not a list, an empty list and a list of two: none has exactly
    // one element.
    for (const Bytes& notOneElement : {Bytes{}, Bytes{0x00}, Bytes{0x05, 0x00}, Bytes{0x05, 0x02, 0x00, 0x00}}) {
        EXPECT_FALSE(StandardCodec::onlyElement(notOneElement).has_value());
    }
}
