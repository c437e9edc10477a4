/*
 * Converts between typed values and wire text by parameter type. _getValueStr makes the text,
 * getDetail pairs it with the name, and getValue goes the other way.
 */
#include "VntLib/Data/Parameter/ParameterDefinition.h"

namespace qor {

std::optional<std::string> ParameterDefinition::_getValueStr(const std::optional<ParameterValue>& value) const {
    if (!value) return std::nullopt;
    if (std::holds_alternative<bool>(*value) || std::holds_alternative<std::string>(*value)) {
        return ParameterType::toParamStr(*value, type, length);
    }
    if (const std::int64_t* number = std::get_if<std::int64_t>(&*value)) {
        // Going through a bool gives 5 and 1 the same text.
        if (type == ParameterType::binDigit) {
            return ParameterType::toParamStr(ParameterValue{*number != 0}, type, length);
        }
        return ParameterType::toParamStr(*value, type, length);
    }
    // A double ends here, so it has no wire text and getDetail returns none.
    return std::nullopt;
}

std::optional<ParameterDetail> ParameterDefinition::getDetail(const std::optional<ParameterValue>& value) const {
    auto text = _getValueStr(value);
    if (!text) return std::nullopt;
    return ParameterDetail{name, std::move(*text)};
}

std::optional<ParameterValue> ParameterDefinition::getValue(std::string_view text) const {
    switch (type) {
    case ParameterType::unknown:
        return std::nullopt;
    case ParameterType::asciiString:
        return ParameterValue{ParameterType::toValue<std::string>(text, type, std::string())};
    // Binary digits take this path too and come back as integers, which lets
    // RegionParameterNotifier::setDetail accept them.
    default:
        return ParameterValue{ParameterType::toValue<std::int64_t>(text, type, 0)};
    }
}

}  // namespace qor
