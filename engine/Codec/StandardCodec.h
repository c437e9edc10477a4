#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "Codec/CodecValue.h"

namespace engine {

// The standard message codec of the named channels: one CodecValue per message.
//
// Byte layout. A value is one tag byte followed by its payload:
//
//   tag  value   payload
//   0x00 null    none
//   0x01 true    none
//   0x02 false   none
//   0x03 int     8 bytes, two's complement, little-endian
//   0x04 string  length L (size field), then L bytes (UTF-8 by contract; the
//                codec passes the bytes through unchanged)
//   0x05 list    element count N (size field), then the N values in order
//
// Size field: unsigned LEB128 (7 bits per byte, least significant group first,
// bit 7 set on every byte but the last), minimal length, value below 2^32, so at
// most 5 bytes.
//
// A message is exactly one value: an empty message, an unknown tag, a truncated
// payload, a non-minimal or oversized size field, a list nested deeper than
// kMaxDepth or bytes after the value are rejected.
//
// Examples: null = 00; [true, 1] = 05 02 01 03 01 00 00 00 00 00 00 00;
// "hé" = 04 03 68 C3 A9.
class StandardCodec {
public:
    static constexpr int kMaxDepth = 64;

    // Throws std::length_error for a string or list too long for a size field.
    static std::vector<std::uint8_t> encode(const CodecValue& value);
    // The length of the value's message, and the message written into memory of
    // exactly that length: for senders that hold the bytes in a buffer of their own.
    static std::size_t encodedSize(const CodecValue& value);
    static void encodeInto(const CodecValue& value, std::span<std::uint8_t> out);

    // The headers of a string and of a list, for writers that build a message
    // piece by piece: each writes the tag and size field at `out` and gives the
    // number of bytes written, at most kMaxHeaderBytes. The payload follows (the
    // string's bytes, the list's elements). Throw std::length_error for a size too
    // large for a size field.
    static constexpr std::size_t kMaxHeaderBytes = 6;
    static std::size_t writeStringHeader(std::uint8_t* out, std::size_t size);
    static std::size_t writeListHeader(std::uint8_t* out, std::size_t count);

    // The value, or std::nullopt with a one-line reason in *error.
    static std::optional<CodecValue> decode(std::span<const std::uint8_t> bytes, std::string* error = nullptr);

    // Readers that leave the text where it is, for large messages of lines. Each
    // accepts exactly what decode accepts of its shape and gives none for anything
    // else (decode then tells what the message holds):
    // - the rest of a message that begins as a list of one element: that element's
    //   bytes, still to be read and checked (by decode or viewStringList);
    static std::optional<std::span<const std::uint8_t>> onlyElement(std::span<const std::uint8_t> bytes);
    // - the strings of a message that is a list of strings, as views into `bytes`;
    //   a null element reads as an empty string.
    static std::optional<std::vector<std::string_view>> viewStringList(std::span<const std::uint8_t> bytes);
};

}  // namespace engine
