/*
 * Collects encoded strings behind a fixed gap and fills in the list headers last, when the count
 * is known. The first append, or a take with nothing appended, opens the buffer through begin. An
 * empty buffer therefore marks a builder not yet started, and take returns to that state.
 */
#include "StringListMessage.h"

#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "Codec/StandardCodec.h"

namespace engine {

namespace {

// The header of a list of one element: tag and count 1.
constexpr std::size_t kStringListMessageWrapBytes = 2;
// 6 + 2 * 2 = 10 bytes, enough for the longest list header inside the deepest wrapping.
constexpr std::size_t kStringListMessageFront =
    StandardCodec::kMaxHeaderBytes + StringListMessage::kMaxWrapping * kStringListMessageWrapBytes;

}  // namespace

StringListMessage::StringListMessage(std::size_t reserveBytes) : _reserve(reserveBytes) {}

// The counts are reset along with the bytes, or the emptied source would later write a header for
// strings it no longer holds.
StringListMessage::StringListMessage(StringListMessage&& other) noexcept
    : _reserve(other._reserve),
      _bytes(std::exchange(other._bytes, QByteArray())),
      _count(std::exchange(other._count, 0)),
      _textBytes(std::exchange(other._textBytes, 0)) {}

StringListMessage& StringListMessage::operator=(StringListMessage&& other) noexcept {
    _reserve = other._reserve;
    _bytes = std::exchange(other._bytes, QByteArray());
    _count = std::exchange(other._count, 0);
    _textBytes = std::exchange(other._textBytes, 0);
    return *this;
}

void StringListMessage::begin() {
    _bytes = QByteArray();
    _bytes.reserve(static_cast<qsizetype>(kStringListMessageFront + _reserve));
    // The gap's bytes are left unset: take overwrites those it uses and removes the others.
    _bytes.resize(static_cast<qsizetype>(kStringListMessageFront));
}

void StringListMessage::append(std::string_view text) {
    if (_bytes.isEmpty()) begin();
    std::uint8_t header[StandardCodec::kMaxHeaderBytes];
    // An oversized string throws here, before its bytes or the counts are touched, so the strings
    // already appended stay usable.
    const std::size_t headerBytes = StandardCodec::writeStringHeader(header, text.size());
    _bytes.append(reinterpret_cast<const char*>(header), static_cast<qsizetype>(headerBytes));
    _bytes.append(text.data(), static_cast<qsizetype>(text.size()));
    ++_count;
    _textBytes += text.size();
}

QByteArray StringListMessage::take(int wrapping) {
    if (wrapping < 0 || wrapping > kMaxWrapping) throw std::invalid_argument("wrapping out of range");
    if (_bytes.isEmpty()) begin();
    std::uint8_t header[StandardCodec::kMaxHeaderBytes];
    const std::size_t headerBytes = StandardCodec::writeListHeader(header, _count);
    const std::size_t used = headerBytes + static_cast<std::size_t>(wrapping) * kStringListMessageWrapBytes;
    // The headers are set flush against the first string at offset 10. Two strings with wrapping 1
    // need 2 + 2 = 4 bytes, so start is 6: 05 01 goes to offset 6 and 05 02 to offset 8.
    const std::size_t start = kStringListMessageFront - used;
    auto* front = reinterpret_cast<std::uint8_t*>(_bytes.data());
    std::uint8_t* at = front + start;
    for (int k = 0; k < wrapping; ++k) at += StandardCodec::writeListHeader(at, 1);
    std::memcpy(at, header, headerBytes);
    // Removing from the front only moves the start of the bytes: the strings stay.
    if (start > 0) _bytes.remove(0, static_cast<qsizetype>(start));
    _count = 0;
    _textBytes = 0;
    // The reserve size is kept, so the next append begins a new buffer with the same room.
    return std::exchange(_bytes, QByteArray());
}

}  // namespace engine
