#pragma once

#include <compare>
#include <optional>
#include <string>
#include <string_view>

namespace qor {

// A local wall-clock time to the millisecond, as the scan log writes and reads it
// ("yyyy-MM-dd HH:mm:ss.SSS"). The fields are kept as written; no time zone is applied.
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;

    // The local clock now.
    static LocalDateTime now();

    // "yyyy-MM-dd HH:mm:ss.SSS", every field zero-padded to its width.
    std::string format() const;

    // Reads exactly that pattern; none when the text does not fit it or names a date
    // or time that does not exist.
    static std::optional<LocalDateTime> parse(std::string_view text);

    auto operator<=>(const LocalDateTime&) const = default;
};

}  // namespace qor
