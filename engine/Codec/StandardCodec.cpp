/*
 * Turns CodecValue trees into tagged bytes and back. Encoding walks the tree twice: valueSize adds
 * up the exact length, then writeValue fills memory of that length, so the two must agree for each
 * kind of value. Decoding goes through a Reader, which moves forward over the bytes and keeps the
 * first error. decode copies what it reads into a new value, while onlyElement and viewStringList
 * return views into the caller's bytes, which must outlive them.
 */
#include "Codec/StandardCodec.h"

#include <cstring>
#include <stdexcept>

namespace engine {

namespace {

// The first byte of each encoded value. True and false have a tag each, so a bool needs no further
// byte.
enum Tag : std::uint8_t {
    kNull = 0x00,
    kTrue = 0x01,
    kFalse = 0x02,
    kInt = 0x03,
    kString = 0x04,
    kList = 0x05,
};

// Counts the bytes of a size field at seven bits each: 127 takes one, 128 and 300 take two,
// 0xFFFFFFFF takes five. Anything larger throws, in encode before the output is allocated.
std::size_t sizeFieldLength(std::uint64_t size) {
    if (size > 0xFFFFFFFFull) throw std::length_error("value too large for the standard codec");
    std::size_t length = 1;
    while (size >>= 7) ++length;
    return length;
}

// The bytes writeValue writes.
std::size_t valueSize(const CodecValue& value) {
    // The tag and eight bytes, however small the number is.
    if (value.isInt()) return 9;
    if (const std::string* s = value.ifString()) return 1 + sizeFieldLength(s->size()) + s->size();
    if (const CodecValue::List* list = value.ifList()) {
        std::size_t size = 1 + sizeFieldLength(list->size());
        for (const auto& element : *list) size += valueSize(element);
        return size;
    }
    // Null and bool consist of the tag alone.
    return 1;
}

// Writers into memory sized by valueSize beforehand: `out` moves past what they write.
void writeSize(std::uint8_t*& out, std::uint64_t size) {
    // The lowest seven bits go first and the high bit says that more follow: 300 becomes 0xAC
    // 0x02. The test comes last so that size 0 still writes one byte.
    do {
        std::uint8_t byte = size & 0x7F;
        size >>= 7;
        if (size != 0) byte |= 0x80;
        *out++ = byte;
    } while (size != 0);
}

void writeValue(std::uint8_t*& out, const CodecValue& value) {
    if (value.isNull()) {
        *out++ = kNull;
    } else if (const bool* b = value.ifBool()) {
        *out++ = *b ? kTrue : kFalse;
    } else if (const std::int64_t* i = value.ifInt()) {
        *out++ = kInt;
        // The unsigned copy keeps the two's complement bits, written lowest byte first: -2 becomes
        // 0xFE and seven times 0xFF.
        const auto u = static_cast<std::uint64_t>(*i);
        for (int shift = 0; shift < 64; shift += 8) *out++ = static_cast<std::uint8_t>(u >> shift);
    } else if (const std::string* s = value.ifString()) {
        out += StandardCodec::writeStringHeader(out, s->size());
        if (!s->empty()) std::memcpy(out, s->data(), s->size());
        out += s->size();
    } else {
        const auto& list = value.asList();
        out += StandardCodec::writeListHeader(out, list.size());
        for (const auto& element : list) writeValue(out, element);
    }
}

// Reads borrowed bytes from front to back. A failed read does not restore the position, so reading
// ends at the first failure.
class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    // depth is 0 for the outermost value and grows by one per list level, which bounds the
    // recursion whatever the input says.
    std::optional<CodecValue> value(int depth) {
        if (depth > StandardCodec::kMaxDepth) return fail("lists nested too deeply");
        if (_pos >= _bytes.size()) return fail("message truncated");
        const std::uint8_t tag = _bytes[_pos++];
        switch (tag) {
            case kNull: return CodecValue();
            case kTrue: return CodecValue(true);
            case kFalse: return CodecValue(false);
            case kInt: {
                if (remaining() < 8) return fail("message truncated");
                std::uint64_t u = 0;
                for (int k = 0; k < 8; ++k) u |= static_cast<std::uint64_t>(_bytes[_pos + k]) << (8 * k);
                _pos += 8;
                return CodecValue(static_cast<long long>(static_cast<std::int64_t>(u)));
            }
            case kString: {
                std::uint64_t size = 0;
                if (!readSize(size)) return std::nullopt;
                // Compared with what is left, not added to _pos, so that a huge size cannot
                // overflow the sum.
                if (size > remaining()) return fail("message truncated");
                std::string text(reinterpret_cast<const char*>(_bytes.data() + _pos), size);
                _pos += size;
                return CodecValue(std::move(text));
            }
            case kList: {
                std::uint64_t count = 0;
                if (!readSize(count)) return std::nullopt;
                // Every element takes at least one byte: a larger count cannot be
                // satisfied, and must not reserve memory on the sender's word.
                if (count > remaining()) return fail("message truncated");
                CodecValue::List list;
                list.reserve(count);
                for (std::uint64_t k = 0; k < count; ++k) {
                    auto element = value(depth + 1);
                    // The element has already recorded its reason; the whole list is given up with
                    // it.
                    if (!element) return std::nullopt;
                    list.push_back(std::move(*element));
                }
                return CodecValue(std::move(list));
            }
            default: return fail("unknown value tag " + std::to_string(tag));
        }
    }

    // A list's tag and element count; false for anything else.
    bool listHeader(std::uint64_t& count) {
        if (_pos >= _bytes.size() || _bytes[_pos] != kList) return refuse("not a list");
        ++_pos;
        if (!readSize(count)) return false;
        // Bounds the count by the bytes left, which lets viewStringList reserve memory for it.
        return count <= remaining() || refuse("message truncated");
    }

    // A string's bytes in place, or an empty view for null; false for anything else.
    bool stringView(std::string_view& text) {
        if (_pos >= _bytes.size()) return refuse("message truncated");
        const std::uint8_t tag = _bytes[_pos++];
        if (tag == kNull) {
            // Null and an empty string look the same to the caller.
            text = {};
            return true;
        }
        if (tag != kString) return refuse("not a string");
        std::uint64_t size = 0;
        if (!readSize(size)) return false;
        if (size > remaining()) return refuse("message truncated");
        text = std::string_view(reinterpret_cast<const char*>(_bytes.data() + _pos), static_cast<std::size_t>(size));
        _pos += size;
        return true;
    }

    std::size_t position() const { return _pos; }
    bool atEnd() const { return _pos == _bytes.size(); }
    std::string error() const { return _error; }

    std::nullopt_t fail(std::string reason) {
        // Keeps the first reason, the one closest to the cause. Returning nullopt lets a caller
        // record it and leave in one statement.
        if (_error.empty()) _error = std::move(reason);
        return std::nullopt;
    }

private:
    // The same as fail() for the readers that return bool.
    bool refuse(std::string reason) {
        fail(std::move(reason));
        return false;
    }

    // Cannot wrap below zero, since _pos is moved only after a check that the bytes are there.
    std::size_t remaining() const { return _bytes.size() - _pos; }

    bool readSize(std::uint64_t& size) {
        size = 0;
        // Five bytes carry 35 bits, enough for any 32-bit size; a fifth byte that announces
        // another is refused.
        for (int k = 0; k < 5; ++k) {
            if (_pos >= _bytes.size()) return refuse("message truncated");
            const std::uint8_t byte = _bytes[_pos++];
            size |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * k);
            if ((byte & 0x80) == 0) {
                // A last byte of zero adds nothing: 0x80 0x00 would be a second way to write 0.
                // Refusing it leaves one encoding per size.
                if (k > 0 && byte == 0) return refuse("size field not minimal");
                // Five bytes can hold more than 32 bits, so the limit of the writing side is
                // checked here as well.
                if (size > 0xFFFFFFFFull) return refuse("size field too large");
                return true;
            }
        }
        return refuse("size field too long");
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _pos = 0;
    std::string _error;
};

}  // namespace

std::vector<std::uint8_t> StandardCodec::encode(const CodecValue& value) {
    std::vector<std::uint8_t> out(encodedSize(value));
    encodeInto(value, out);
    return out;
}

std::size_t StandardCodec::encodedSize(const CodecValue& value) {
    return valueSize(value);
}

// out must hold at least encodedSize(value) bytes; the length of the span is not consulted.
void StandardCodec::encodeInto(const CodecValue& value, std::span<std::uint8_t> out) {
    std::uint8_t* at = out.data();
    writeValue(at, value);
}

// Writes the tag and the size field only, and returns their length, at most six; the caller puts
// the string's bytes behind them. A size of 300 gives 3.
std::size_t StandardCodec::writeStringHeader(std::uint8_t* out, std::size_t size) {
    sizeFieldLength(size);  // refuses a size beyond a size field
    std::uint8_t* at = out;
    *at++ = kString;
    writeSize(at, size);
    return static_cast<std::size_t>(at - out);
}

std::size_t StandardCodec::writeListHeader(std::uint8_t* out, std::size_t count) {
    sizeFieldLength(count);
    std::uint8_t* at = out;
    *at++ = kList;
    writeSize(at, count);
    return static_cast<std::size_t>(at - out);
}

// Strips the header of a one-element list and returns the rest without reading it: 0x05 0x01 0x00
// gives 0x00. Whether the rest is one whole value is left to whoever decodes it.
std::optional<std::span<const std::uint8_t>> StandardCodec::onlyElement(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    std::uint64_t count = 0;
    if (!reader.listHeader(count) || count != 1) return std::nullopt;
    return bytes.subspan(reader.position());
}

std::optional<std::vector<std::string_view>> StandardCodec::viewStringList(std::span<const std::uint8_t> bytes) {
    Reader reader(bytes);
    std::uint64_t count = 0;
    if (!reader.listHeader(count)) return std::nullopt;
    std::vector<std::string_view> strings;
    strings.reserve(static_cast<std::size_t>(count));
    for (std::uint64_t k = 0; k < count; ++k) {
        std::string_view text;
        if (!reader.stringView(text)) return std::nullopt;
        strings.push_back(text);
    }
    // Bytes after the last string make the whole list invalid, as in decode.
    if (!reader.atEnd()) return std::nullopt;
    return strings;
}

// error is written only on failure, and may be null.
std::optional<CodecValue> StandardCodec::decode(std::span<const std::uint8_t> bytes, std::string* error) {
    Reader reader(bytes);
    std::optional<CodecValue> result;
    if (bytes.empty()) {
        reader.fail("empty message");
    } else {
        result = reader.value(0);
        if (result && !reader.atEnd()) {
            // A complete value followed by more bytes counts as a failure, so the value already
            // read is dropped.
            result.reset();
            reader.fail("bytes after the value");
        }
    }
    if (!result && error) *error = "Corrupted message: " + reader.error();
    return result;
}

}  // namespace engine
