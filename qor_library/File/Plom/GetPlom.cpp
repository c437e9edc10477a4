/*
 * Writes the project file text from top to bottom into one string: information block, sections,
 * checksum. The order matters because the checksum is taken over the text gathered so far, so it
 * has to come last.
 */
#include "File/Plom/GetPlom.h"

#include "VntLib/Protocol/VntProtocol.h"

namespace qor {

void GetPlom::_setKeyValue(std::string& text, std::string_view key, std::string_view value) {
    text += key;
    text += '=';
    text += value;
    text += '\n';
}

void GetPlom::_setKey(std::string& text, std::string_view key) {
    text += key;
    text += '\n';
}

std::string GetPlom::contents(std::string_view appName, std::string_view appVersion,
                              std::string_view appRevision, bool settingsPerArea,
                              const VntInformation& information, const Sections& sections) {
    std::string text;
    _setKey(text, "[Information]");
    _setKeyValue(text, "Sensor_model", information.productName());
    _setKeyValue(text, "App_name", appName);
    _setKeyValue(text, "App_version", appVersion);
    _setKeyValue(text, "App_revision", appRevision);
    _setKeyValue(text, "Settings_per_area", settingsPerArea ? "true" : "false");
    _setKeyValue(text, "Supports_detached", information.supportsDetached() ? "true" : "false");
    text += '\n';

    for (const auto& [tag, object] : sections) {
        _setKey(text, plomTagHeader(tag));
        // A null object leaves its header with an empty body, so the section still shows in the
        // file.
        if (object != nullptr) {
            text += object->serialize("\n");
        }
        text += '\n';
    }

    _setKey(text, kChecksumHeader);
    // The checksum covers the "[Checksum]" line and its line end too, but not itself, as it is
    // calculated before being appended.
    text += VntProtocol::calculateCRC(text);
    return text;
}

}  // namespace qor
