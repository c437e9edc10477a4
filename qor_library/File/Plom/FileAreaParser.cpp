/*
 * Splits a region line into a map of key to value text, then reads the list fields from it on
 * request. The constructor does the only pass over the whole line; points() and ranges() split
 * their own field again with the inner separators. They differ on bad input: points() drops the
 * bad piece, ranges() gives up the whole list.
 */
#include "File/Plom/FileAreaParser.h"

#include "File/NumberText.h"

namespace qor {

FileAreaParser::FileAreaParser(std::string_view line) {
    std::size_t start = 0;
    // The "<=" lets a separator at the very end yield one last empty part; substr at the size is
    // valid and gives an empty view.
    while (start <= line.size()) {
        const std::size_t end = line.find(kFieldSeparator, start);
        const std::string_view part =
            line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::size_t equals = part.find('=');
        if (equals != std::string_view::npos) {
            // The key is copied but the value stays a view into the line. "A=1=2" is stored as key
            // "A" with value "1=2".
            _fields.insert_or_assign(std::string(part.substr(0, equals)), part.substr(equals + 1));
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
}

std::optional<std::string_view> FileAreaParser::value(std::string_view key) const {
    const auto it = _fields.find(key);
    if (it == _fields.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::optional<IntPoint> FileAreaParser::parsePoint(std::string_view text) {
    const std::size_t comma = text.find(kPairSeparator);
    if (comma == std::string_view::npos) {
        return std::nullopt;
    }
    const auto x = NumberText::parseInt(text.substr(0, comma));
    const auto y = NumberText::parseInt(text.substr(comma + 1));
    if (!x || !y) {
        return std::nullopt;
    }
    return IntPoint{*x, *y};
}

std::optional<RangeList> FileAreaParser::ranges() const {
    const auto text = value(kRanges);
    if (!text) {
        return std::nullopt;
    }
    RangeList result;
    std::size_t start = 0;
    while (start <= text->size()) {
        const std::size_t end = text->find(kPairSeparator, start);
        const auto piece = text->substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        const std::size_t slash = piece.find(kNearFarSeparator);
        // An entry without a slash is a far value with near 0: "100,50/200" gives (0, 100) and
        // (50, 200).
        const auto near = slash == std::string_view::npos ? std::optional<int>(0)
                                                           : NumberText::parseInt(piece.substr(0, slash));
        const auto far = NumberText::parseInt(slash == std::string_view::npos ? piece : piece.substr(slash + 1));
        // An empty entry, as after a trailing comma, also ends up here, since an empty text is no
        // integer.
        if (!near || !far) {
            return std::nullopt;
        }
        result.push_back({*near, *far});
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return result;
}

std::vector<IntPoint> FileAreaParser::points() const {
    std::vector<IntPoint> result;
    const auto text = value(kPoints);
    if (!text) {
        return result;
    }
    std::size_t start = 0;
    while (start <= text->size()) {
        const std::size_t end = text->find(kPointSeparator, start);
        const auto piece = text->substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // "0,0||5,5" gives two points, as the empty middle piece does not parse.
        if (const auto point = parsePoint(piece)) {
            result.push_back(*point);
        }
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    return result;
}

}  // namespace qor
