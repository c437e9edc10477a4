/*
 * Turns the entries a holder lists into text: serialize fetches them through the virtual
 * serializableEntries, and the static writeLines formats them without needing a holder.
 */
#include "File/SerializableMapMixin.h"

#include "File/NumberText.h"

namespace qor {

std::string SerializableMapMixin::serialize(std::string_view separator) const {
    return writeLines(serializableEntries(), separator);
}

std::string SerializableMapMixin::writeLines(const std::vector<Entry>& entries,
                                             std::string_view separator) {
    std::string text;
    for (const auto& [name, value] : entries) {
        // A present but empty string still writes its name and "="; only nullopt drops the line.
        if (!value) {
            continue;
        }
        text += name;
        text += '=';
        text += *value;
        text += separator;
    }
    return text;
}

std::string SerializableMapMixin::valueText(std::int64_t value) {
    return NumberText::integer(value);
}

}  // namespace qor
