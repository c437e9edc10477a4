#include "File/Preference/PreferenceFileFormat.h"

#include <bit>
#include <type_traits>

namespace qor {

namespace {

constexpr std::uint32_t kMagic = 0x4B4F5046;  // "KOPF"
constexpr std::uint32_t kVersion = 1;
constexpr std::uint32_t kNullLength = 0xFFFFFFFF;  // a null text or byte array

// The type numbers of the stream's typed values.
enum TypeNumber : std::uint32_t {
    kInvalid = 0,
    kBool = 1,
    kInt = 2,
    kUInt = 3,
    kLongLong = 4,
    kULongLong = 5,
    kDouble = 6,
    kChar16 = 7,
    kVariantMap = 8,
    kVariantList = 9,
    kString = 10,
    kStringList = 11,
    kByteArray = 12,
    kDate = 14,
    kTime = 15,
    kVariantHash = 28,
    kLong = 32,
    kShort = 33,
    kChar = 34,
    kULong = 35,
    kUShort = 36,
    kUChar = 37,
    kFloat = 38,
    kSChar = 40,
    kByteArrayList = 49,
};

// The size of a value of fixed size, 0 for the other kinds.
std::size_t fixedSize(std::uint32_t type) {
    switch (type) {
    case kBool:
    case kChar:
    case kUChar:
    case kSChar:
        return 1;
    case kChar16:
    case kShort:
    case kUShort:
        return 2;
    case kInt:
    case kUInt:
    case kTime:
        return 4;
    case kLongLong:
    case kULongLong:
    case kDouble:
    case kLong:
    case kULong:
    case kFloat:  // written in double precision
    case kDate:
        return 8;
    default:
        return 0;
    }
}

class Reader {
public:
    explicit Reader(std::span<const std::uint8_t> bytes) : _bytes(bytes) {}

    bool skip(std::size_t count) {
        if (count > _bytes.size() - _position) return false;
        _position += count;
        return true;
    }
    bool u8(std::uint8_t& value) {
        if (_position >= _bytes.size()) return false;
        value = _bytes[_position++];
        return true;
    }
    bool u32(std::uint32_t& value) {
        std::uint64_t wide = 0;
        if (!bigEndian(4, wide)) return false;
        value = static_cast<std::uint32_t>(wide);
        return true;
    }
    bool u64(std::uint64_t& value) { return bigEndian(8, value); }

    // A UTF-16 text; a null text reads as empty.
    bool text(std::u16string& value) {
        value.clear();
        std::uint32_t length = 0;
        if (!u32(length)) return false;
        if (length == kNullLength) return true;
        if (length % 2 != 0 || length > _bytes.size() - _position) return false;
        value.resize(length / 2);
        for (auto& unit : value) {
            unit = static_cast<char16_t>((_bytes[_position] << 8) | _bytes[_position + 1]);
            _position += 2;
        }
        return true;
    }
    // A text or byte array, passed over.
    bool skipBlock(bool evenLength) {
        std::uint32_t length = 0;
        if (!u32(length)) return false;
        if (length == kNullLength) return true;
        if (evenLength && length % 2 != 0) return false;
        return skip(length);
    }

private:
    bool bigEndian(std::size_t count, std::uint64_t& value) {
        if (count > _bytes.size() - _position) return false;
        value = 0;
        for (std::size_t i = 0; i < count; ++i) value = (value << 8) | _bytes[_position++];
        return true;
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _position = 0;
};

// Passes over a value of a kind the program does not keep, its type number already
// read. Lists and maps nest to any depth: their open levels are kept on a stack of
// their own, never on the call stack. False when the value cannot be read.
bool skipValue(Reader& in, std::uint32_t type) {
    struct Level {
        std::uint32_t remaining;
        bool keyed;  // a map: each element is a key text and a value
    };
    std::vector<Level> open;
    const auto body = [&](std::uint32_t kind) {
        if (const std::size_t size = fixedSize(kind)) return in.skip(size);
        std::uint32_t count = 0;
        switch (kind) {
        case kInvalid:
            return true;
        case kString:
            return in.skipBlock(true);
        case kByteArray:
            return in.skipBlock(false);
        case kStringList:
        case kByteArrayList:
            if (!in.u32(count)) return false;
            for (std::uint32_t i = 0; i < count; ++i) {
                if (!in.skipBlock(kind == kStringList)) return false;
            }
            return true;
        case kVariantList:
        case kVariantMap:
        case kVariantHash:
            if (!in.u32(count)) return false;
            open.push_back({count, kind != kVariantList});
            return true;
        default:
            return false;  // a kind whose length is not known
        }
    };
    if (!body(type)) return false;
    while (!open.empty()) {
        Level& level = open.back();
        if (level.remaining == 0) {
            open.pop_back();
            continue;
        }
        --level.remaining;
        // Every element takes bytes, so a count larger than the file ends at its end.
        if (level.keyed && !in.skipBlock(true)) return false;
        std::uint32_t kind = 0;
        if (!in.u32(kind) || !in.skip(1)) return false;
        if (!body(kind)) return false;
    }
    return true;
}

// Reads one typed value: `value` holds it when it is of a kind the program keeps and
// is empty when it was passed over. False when the value cannot be read.
bool readValue(Reader& in, std::optional<PreferenceValue>& value) {
    value.reset();
    std::uint32_t type = 0;
    if (!in.u32(type) || !in.skip(1)) return false;  // the null flag tells nothing more
    switch (type) {
    case kBool: {
        std::uint8_t byte = 0;
        if (!in.u8(byte)) return false;
        value = byte != 0;
        return true;
    }
    case kLongLong: {
        std::uint64_t bits = 0;
        if (!in.u64(bits)) return false;
        value = static_cast<std::int64_t>(bits);
        return true;
    }
    case kDouble: {
        std::uint64_t bits = 0;
        if (!in.u64(bits)) return false;
        value = std::bit_cast<double>(bits);
        return true;
    }
    case kString: {
        std::u16string text;
        if (!in.text(text)) return false;
        value = std::move(text);
        return true;
    }
    default:
        return skipValue(in, type);
    }
}

void putBigEndian(std::vector<std::uint8_t>& out, std::uint64_t value, std::size_t count) {
    for (std::size_t i = count; i-- > 0;) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

void putText(std::vector<std::uint8_t>& out, const std::u16string& text) {
    putBigEndian(out, 2 * text.size(), 4);
    for (const char16_t unit : text) putBigEndian(out, unit, 2);
}

}  // namespace

std::optional<PreferenceMap> PreferenceFileFormat::decode(std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) return PreferenceMap{};
    if (bytes.size() > kMaxFileBytes) return std::nullopt;
    Reader in(bytes);
    std::uint32_t magic = 0;
    std::uint32_t version = 0;
    if (!in.u32(magic) || !in.u32(version) || magic != kMagic || version != kVersion) return std::nullopt;

    PreferenceMap entries;
    std::uint32_t count = 0;
    if (!in.u32(count)) return entries;
    for (std::uint32_t i = 0; i < count; ++i) {
        std::u16string key;
        std::optional<PreferenceValue> value;
        if (!in.text(key) || !readValue(in, value)) break;
        // A later entry of the same key replaces an earlier one, as when the map was written.
        if (value) {
            entries.insert_or_assign(std::move(key), std::move(*value));
        } else {
            entries.erase(key);
        }
    }
    return entries;
}

std::vector<std::uint8_t> PreferenceFileFormat::encode(const PreferenceMap& entries) {
    std::vector<std::uint8_t> out;
    putBigEndian(out, kMagic, 4);
    putBigEndian(out, kVersion, 4);
    putBigEndian(out, entries.size(), 4);
    for (const auto& [key, value] : entries) {
        putText(out, key);
        std::visit(
            [&out](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, bool>) {
                    putBigEndian(out, kBool, 4);
                    out.push_back(0);
                    out.push_back(v ? 1 : 0);
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    putBigEndian(out, kLongLong, 4);
                    out.push_back(0);
                    putBigEndian(out, static_cast<std::uint64_t>(v), 8);
                } else if constexpr (std::is_same_v<T, double>) {
                    putBigEndian(out, kDouble, 4);
                    out.push_back(0);
                    putBigEndian(out, std::bit_cast<std::uint64_t>(v), 8);
                } else {
                    putBigEndian(out, kString, 4);
                    out.push_back(0);
                    putText(out, v);
                }
            },
            value);
    }
    return out;
}

}  // namespace qor
