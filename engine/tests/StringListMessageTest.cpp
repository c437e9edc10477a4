/*
 * Compares a builder that takes strings one by one with the standard codec, which serves as the
 * reference for the same list. Strings are appended, then take gives the finished message,
 * optionally inside further one-element lists, and leaves the builder empty for the next list. The
 * cases cross the lengths where size and count fields grow, since the builder has to end up with
 * the same minimal fields as the codec.
 */
#include <gtest/gtest.h>

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

#include "Codec/StandardCodec.h"
#include "StringListMessage.h"

using engine::CodecValue;
using engine::StandardCodec;
using engine::StringListMessage;

namespace {

std::vector<std::uint8_t> bytesOf(const QByteArray& message) { return {message.begin(), message.end()}; }

// Each turn makes the value the only element of a new list: ["a"] wrapped twice is [[["a"]]].
CodecValue wrapped(CodecValue value, int wrapping) {
    for (int k = 0; k < wrapping; ++k) {
        CodecValue::List outer;
        outer.push_back(std::move(value));
        value = CodecValue(std::move(outer));
    }
    return value;
}

}  // namespace

TEST(StringListMessage, GivesTheBytesTheCodecGivesForTheSameList) {
    std::vector<std::string> many;
    // 300 elements need the count bytes AC 02: 44 with the continuation bit, then 300 >> 7 = 2.
    for (int i = 0; i < 300; ++i) many.push_back(std::to_string(i));
    const struct {
        const char* name;
        std::vector<std::string> strings;
    } cases[] = {
        {"no string", {}},
        {"one empty string", {""}},
        {"markers", {"a", "\n", "\n\n"}},
        // Size fields of one, two and three bytes.
        {"long strings", {std::string(127, 'a'), std::string(128, 'b'), std::string(20000, 'c')}},
        // An element count of two bytes.
        {"many strings", many},
        {"bytes passed through", {std::string("h\xC3\xA9\0x", 5), "\r"}},
    };
    for (const auto& c : cases) {
        CodecValue::List list;
        for (const auto& s : c.strings) list.emplace_back(s);
        // Zero, the bare list, and the largest wrapping are both included.
        for (int wrapping = 0; wrapping <= StringListMessage::kMaxWrapping; ++wrapping) {
            StringListMessage message(64);
            std::size_t textBytes = 0;
            for (const auto& s : c.strings) {
                message.append(s);
                textBytes += s.size();
            }
            EXPECT_EQ(message.count(), c.strings.size()) << c.name;
            EXPECT_EQ(message.textBytes(), textBytes) << c.name;
            EXPECT_EQ(bytesOf(message.take(wrapping)), StandardCodec::encode(wrapped(CodecValue(list), wrapping)))
                << c.name << " wrapped " << wrapping;
            // Taking leaves the builder empty and ready for a new list.
            EXPECT_EQ(message.count(), 0u);
            EXPECT_EQ(message.textBytes(), 0u);
            // A second list through the same builder would show bytes or counts left over from the
            // first.
            message.append("next");
            EXPECT_EQ(bytesOf(message.take(wrapping)),
                      StandardCodec::encode(wrapped(CodecValue(CodecValue::List{"next"}), wrapping)));
        }
    }
}

TEST(StringListMessage, RefusesAWrappingItHasNoRoomFor) {
    StringListMessage message;
    message.append("a");
    // A wrapping out of range throws before anything is taken: the last line still finds "a" in
    // the builder.
    EXPECT_THROW(message.take(StringListMessage::kMaxWrapping + 1), std::invalid_argument);
    EXPECT_THROW(message.take(-1), std::invalid_argument);
    EXPECT_EQ(bytesOf(message.take()), StandardCodec::encode(CodecValue(CodecValue::List{"a"})));
}

TEST(StringListMessage, AMovedFromBuilderStartsAnewList) {
    StringListMessage first;
    first.append("a");
    first.append("b");
    StringListMessage second(std::move(first));
    // The moved-from builder must hold neither the old strings nor their count, or "c" would not
    // be alone.
    first.append("c");
    EXPECT_EQ(bytesOf(first.take()), StandardCodec::encode(CodecValue(CodecValue::List{"c"})));
    StringListMessage third;
    third = std::move(second);
    // Move assignment empties its source too, which then gives a valid empty list rather than an
    // empty message.
    EXPECT_EQ(bytesOf(second.take()), StandardCodec::encode(CodecValue(CodecValue::List{})));
    EXPECT_EQ(bytesOf(third.take()), StandardCodec::encode(CodecValue(CodecValue::List{"a", "b"})));
}
