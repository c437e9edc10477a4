/*
 * Holds a scan log's header as value lines by tag name, with typed getters on top. Lines must be
 * added in file order, since add remembers which tag they belong to. The getters search the map at
 * each call and supply their own default where a number is missing.
 */
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// The header of a scan log as read: each tag name (the tag line without "[" and "]")
// with its value lines.
class Header {
public:
    // Expects the line without its line break, because tags are matched exactly.
    void add(std::string_view line);

    // A tag may be given with or without its brackets.
    std::optional<std::string> _tryGet(std::string_view tag) const;
    // The pointer leads into this header and is never to an empty list; a later add may change the
    // lines behind it.
    const std::vector<std::string>* _tryGetList(std::string_view tag) const;
    int _tryConvertToInt(std::string_view tag, int fallback) const;

    // An empty value line counts as a value, a tag with no line after it does not.
    bool has(std::string_view tag) const { return _tryGetList(tag) != nullptr; }

    int startStep() const { return _tryConvertToInt("[startStep]", 0); }
    int endStep() const { return _tryConvertToInt("[endStep]", 1080); }
    int frontStep() const { return _tryConvertToInt("[frontStep]", 540); }
    int totalSteps() const { return _tryConvertToInt("[totalSteps]", 1440); }
    int motorSpeed() const { return _tryConvertToInt("[motorSpeed]", 2400); }
    int layerMode() const { return _tryConvertToInt("[layerMode]", 0); }
    // The default matches the default motor speed, 1000 / (2400 / 60) = 25, and
    // CreateHeader::kFallbackScanMsec.
    int scanMsec() const { return _tryConvertToInt("[scanMsec]", 25); }
    int grouping() const { return _tryConvertToInt("[grouping]", 1); }
    std::string model() const { return _tryGet("[model]").value_or(""); }

    const std::vector<std::string>* areaRecords() const { return _tryGetList("[areaRecord]"); }
    const std::vector<std::string>* settingRecords() const {
        return _tryGetList("[settingRecord]");
    }
    const std::vector<std::string>* referenceRecord() const {
        return _tryGetList("[referenceAreaRecord]");
    }

    const std::map<std::string, std::vector<std::string>, std::less<>>& entries() const {
        return _entries;
    }

private:
    // std::less<> allows lookups by string_view without building a string.
    std::map<std::string, std::vector<std::string>, std::less<>> _entries;
    std::string _currentName;
    // False from a tag line until its first value line.
    bool _currentStarted = false;
};

}  // namespace qor
