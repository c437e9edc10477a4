#pragma once

#include "File/ISerializable.h"
#include "File/Plom/PlomTags.h"
#include "VntLib/Data/Information/VntInformation.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qor {

// Builds the text of a project file: the information block, the given sections in
// order, and the checksum line (no line end after it).
class GetPlom {
public:
    using Sections = std::vector<std::pair<PlomTags, const ISerializable*>>;

    static std::string contents(std::string_view appName, std::string_view appVersion,
                                std::string_view appRevision, bool settingsPerArea,
                                const VntInformation& information, const Sections& sections);

    static constexpr std::string_view kChecksumHeader = "[Checksum]";

private:
    // key "=" value "\n"; a header alone when there is no value.
    static void _setKeyValue(std::string& text, std::string_view key, std::string_view value);
    static void _setKey(std::string& text, std::string_view key);
};

}  // namespace qor
