/*
 * Keeps one reference layer's ranges together with the list of its edited steps, and converts the
 * layer to and from its command text. The edited list is derived from the states in the ranges, so
 * each operation that changes the ranges also updates it: setRange adjusts one entry, while
 * construction and moveRange rebuild it. fromCommand and toCommand share one layout, an id digit
 * followed by fixed 13-character steps, and must be changed together.
 */
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"

#include <algorithm>

#include "Common/IndexOutOfRangeError.h"

namespace qor {

namespace {

// One state letter plus three numbers of 4 digits: distance, min, max.
constexpr int kStepLength = 13;
constexpr char kHexDigits[] = "0123456789abcdef";

// The text holds 4 hexadecimal digits per number and one for the id; values
// outside are held at the nearest one the text can carry, so that one bad value
// never shifts every later step of the text.
int clampTo(int value, int limit) { return std::clamp(value, 0, limit); }

// Writes the highest digit first: 500 is 0x01F4 and gives "01f4", while 70000 is held at 65535 and
// gives "ffff".
void appendHex4(std::string& text, int value) {
    const int v = clampTo(value, 0xFFFF);
    text += kHexDigits[(v >> 12) & 0xF];
    text += kHexDigits[(v >> 8) & 0xF];
    text += kHexDigits[(v >> 4) & 0xF];
    text += kHexDigits[v & 0xF];
}

// An empty text gives 0 rather than none. Callers pass 1 or 4 digits, so the int cannot overflow.
std::optional<int> hexValue(std::string_view digits) {
    int value = 0;
    for (char c : digits) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

}  // namespace

ReferenceLayerRecord::ReferenceLayerRecord(int id, std::vector<ReferenceRange> ranges)
    : _id(id), _ranges(std::move(ranges)) {
    // Must run after _ranges has taken the list over, because it reads the states from there.
    _rebuildEditedIndices();
}

ReferenceLayerRecord ReferenceLayerRecord::empty(int id, int stepCount) {
    // A negative count is raised to 0 first; cast directly to size_t it would ask for a huge list.
    return ReferenceLayerRecord(id, std::vector<ReferenceRange>(static_cast<std::size_t>(std::max(stepCount, 0)),
                                                                ReferenceRange::empty()));
}

std::optional<ReferenceLayerRecord> ReferenceLayerRecord::fromCommand(std::string_view text) {
    // The id alone is refused, so the text that toCommand writes for a layer without steps does
    // not read back.
    if (text.size() <= 1) return std::nullopt;
    const auto id = hexValue(text.substr(0, 1));
    if (!id) return std::nullopt;
    const std::string_view body = text.substr(1);
    if (body.size() % kStepLength != 0) return std::nullopt;
    std::vector<ReferenceRange> ranges;
    ranges.reserve(body.size() / kStepLength);
    for (std::size_t p = 0; p < body.size(); p += kStepLength) {
        // Offsets count from the state letter at p: "P01f4012c0258" gives state edit, distance
        // 500, min 300 and max 600.
        const auto distance = hexValue(body.substr(p + 1, 4));
        const auto min = hexValue(body.substr(p + 5, 4));
        const auto max = hexValue(body.substr(p + 9, 4));
        if (!distance || !min || !max) return std::nullopt;
        const auto state = body[p] == 'P' ? ReferenceVertexState::edit : ReferenceVertexState::none;
        ranges.push_back(ReferenceRange{state, *distance, *min, *max});
    }
    return ReferenceLayerRecord(*id, std::move(ranges));
}

const ReferenceRange& ReferenceLayerRecord::operator[](int step) const {
    IndexOutOfRangeError::check(step, _ranges.size());
    return _ranges[static_cast<std::size_t>(step)];
}

void ReferenceLayerRecord::setRange(int step, const ReferenceRange& range) {
    IndexOutOfRangeError::check(step, _ranges.size());
    ReferenceRange& current = _ranges[static_cast<std::size_t>(step)];
    // Compared before the assignment overwrites the old state. The edited list is touched only on
    // a real change, so a step already listed is not added again.
    const bool stateChanged = static_cast<ReferenceVertexState::Value>(current.state) !=
                              static_cast<ReferenceVertexState::Value>(range.state);
    current = range;
    if (!stateChanged) return;
    if (range.state == ReferenceVertexState::edit) {
        _editedIndices._add(step);
    } else {
        _editedIndices._remove(step);
    }
}

void ReferenceLayerRecord::moveRange(int from, int to) {
    const int count = length();
    if (from == to || from < 0 || to < 0 || from >= count || to >= count) return;
    // A copy, because erase destroys or overwrites the element before it is inserted again.
    const ReferenceRange moved = _ranges[static_cast<std::size_t>(from)];
    _ranges.erase(_ranges.begin() + from);
    // Erasing shifts the later steps down by one. In A B C D, moving 1 to 3 leaves A C D and
    // inserts at 2, giving A C B D; moving 3 to 1 needs no correction and gives A D B C.
    const int target = from < to ? to - 1 : to;
    _ranges.insert(_ranges.begin() + target, moved);
    // Steps between the two positions have changed index too, so correcting the moved entry alone
    // would not be enough.
    _rebuildEditedIndices();
}

int ReferenceLayerRecord::maxRange() const {
    if (_ranges.empty()) throw IndexOutOfRangeError();
    // Starting from the first step instead of 0 keeps the result right even if all maxima are
    // negative.
    int largest = _ranges.front().max;
    for (const auto& range : _ranges) largest = std::max(largest, range.max);
    return largest;
}

// A layer without steps also counts as empty.
bool ReferenceLayerRecord::isEmpty() const {
    return std::all_of(_ranges.begin(), _ranges.end(), [](const ReferenceRange& r) { return r.isEmpty(); });
}

// The id is left out, as in operator==, so equal layers hash alike. XOR makes the result
// independent of the order of the steps.
std::size_t ReferenceLayerRecord::hash() const {
    std::size_t result = 0;
    for (const auto& range : _ranges) result ^= range.hash();
    return result;
}

std::string ReferenceLayerRecord::toCommand() const {
    std::string text;
    text.reserve(1 + _ranges.size() * kStepLength);
    text += kHexDigits[clampTo(_id, 0xF)];
    for (const auto& range : _ranges) {
        // The state has to come out as exactly one character, or fromCommand, which advances by
        // 13, would misread the following steps.
        text += range.state.toString();
        appendHex4(text, range.distance);
        appendHex4(text, range.min);
        appendHex4(text, range.max);
    }
    return text;
}

std::string ReferenceLayerRecord::serialize(std::string_view separator) const {
    std::string text = "steps=";
    text += toCommand();
    text += separator;
    return text;
}

// The edited steps need no comparison because they follow from the states within the ranges.
bool ReferenceLayerRecord::operator==(const ReferenceLayerRecord& other) const {
    return this == &other || _ranges == other._ranges;
}

// Scanning upward leaves the indices ascending and without duplicates.
void ReferenceLayerRecord::_rebuildEditedIndices() {
    _editedIndices._indices.clear();
    for (std::size_t step = 0; step < _ranges.size(); ++step) {
        if (_ranges[step].state == ReferenceVertexState::edit) _editedIndices._indices.push_back(static_cast<int>(step));
    }
}

}  // namespace qor
