/*
 * Sorts header lines into entries by tag and looks their values up again. A tag line makes its
 * name current, and the lines after it go to that entry until the next tag. Lookups go through
 * _tryGetList, which treats a missing entry and an empty one alike.
 */
#include "File/QlxLog/Header.h"

#include "File/NumberText.h"
#include "File/QlxLog/HeaderTags.h"

namespace qor {

namespace {

// The result may point into scratch, so scratch must outlive it and stay unchanged meanwhile.
std::string_view withoutBrackets(std::string_view tag, std::string& scratch) {
    if (tag.find_first_of("[]") == std::string_view::npos) {
        return tag;
    }
    scratch.clear();
    for (const char c : tag) {
        if (c != '[' && c != ']') {
            scratch += c;
        }
    }
    return scratch;
}

}  // namespace

void Header::add(std::string_view line) {
    if (isHeaderTag(line)) {
        std::string scratch;
        _currentName = std::string(withoutBrackets(line, scratch));
        // Earlier values are not dropped yet: a repeated tag with no value lines leaves them in
        // place.
        _currentStarted = false;
        return;
    }
    if (_currentName.empty()) {
        // Lines before the first tag belong to no entry.
        return;
    }
    auto& list = _entries[_currentName];
    if (!_currentStarted) {
        // The first value line of this occurrence replaces whatever an earlier
        // occurrence of the tag held.
        list.clear();
        _currentStarted = true;
    }
    list.emplace_back(line);
}

const std::vector<std::string>* Header::_tryGetList(std::string_view tag) const {
    std::string scratch;
    const auto it = _entries.find(withoutBrackets(tag, scratch));
    if (it == _entries.end() || it->second.empty()) {
        return nullptr;
    }
    return &it->second;
}

std::optional<std::string> Header::_tryGet(std::string_view tag) const {
    const auto* list = _tryGetList(tag);
    if (list == nullptr) {
        return std::nullopt;
    }
    // front() is valid because _tryGetList gives null for an empty list.
    return list->front();
}

int Header::_tryConvertToInt(std::string_view tag, int fallback) const {
    const auto* list = _tryGetList(tag);
    if (list == nullptr) {
        return fallback;
    }
    // A first line that does not parse as a number gives the fallback, just like a missing entry.
    return NumberText::parseInt(list->front()).value_or(fallback);
}

}  // namespace qor
