#pragma once

#include <QByteArray>

#include <cstddef>
#include <string_view>

namespace engine {

// Builds the standard codec message of a list of strings one string at a time,
// each string copied once to where it stays. The list's element count is only
// known at the end: room for the largest list header is kept in front, and take
// writes the header there and drops the unused front bytes without moving the
// strings. take can also wrap the list in lists of one element (a channel reply
// [[s, ...]]).
class StringListMessage {
public:
    static constexpr int kMaxWrapping = 2;

    // `reserveBytes` sets aside memory for strings and their headers up front.
    explicit StringListMessage(std::size_t reserveBytes = 0);
    StringListMessage(const StringListMessage&) = default;
    StringListMessage& operator=(const StringListMessage&) = default;
    // A builder moved from is empty.
    StringListMessage(StringListMessage&& other) noexcept;
    StringListMessage& operator=(StringListMessage&& other) noexcept;

    // Throws std::length_error for a string or list too long for the codec.
    void append(std::string_view text);

    std::size_t count() const { return _count; }
    // The characters of the strings appended, headers not counted.
    std::size_t textBytes() const { return _textBytes; }

    // The message of the list inside `wrapping` (0 to kMaxWrapping) lists of one
    // element each; the builder is empty afterwards.
    QByteArray take(int wrapping = 0);

private:
    void begin();

    std::size_t _reserve;
    QByteArray _bytes;  // kFront bytes of room, then the strings with their headers
    std::size_t _count = 0;
    std::size_t _textBytes = 0;
};

}  // namespace engine
