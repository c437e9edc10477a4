#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace qor {

// One stored preference: the four kinds of value the preference items hold.
using PreferenceValue = std::variant<bool, std::int64_t, double, std::u16string>;
// The stored preferences by key, in the order the file keeps them (by UTF-16 code unit).
using PreferenceMap = std::map<std::u16string, PreferenceValue>;

// The bytes of the preference file: the magic "KOPF", the format version 1, then the
// key-value map in the big-endian, typed layout of Qt's data stream (version 6.4): the
// number of entries, then per entry the key (UTF-16 text) and the value (its type
// number, a null flag and the value). Files written before keep being read.
//
// Decoding never trusts the file: a value of a kind the program does not keep is
// skipped (lists and maps of any depth without recursion), and an entry that cannot
// be read ends the reading, keeping the entries before it.
class PreferenceFileFormat {
public:
    // A preference file is a few hundred bytes; anything beyond this is not one.
    static constexpr std::size_t kMaxFileBytes = std::size_t{1} << 20;

    // The entries of a preference file; none when the bytes are not a preference file
    // (another magic or version, or larger than kMaxFileBytes). No bytes at all is a
    // fresh, empty file.
    static std::optional<PreferenceMap> decode(std::span<const std::uint8_t> bytes);

    // The bytes of a preference file holding the entries.
    static std::vector<std::uint8_t> encode(const PreferenceMap& entries);
};

}  // namespace qor
