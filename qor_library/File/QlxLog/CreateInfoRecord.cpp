#include "File/QlxLog/CreateInfoRecord.h"

#include "File/NumberText.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace qor {

namespace {

std::string valueText(std::int64_t value, ParameterType type) {
    if (type == ParameterType::signedHexadecimal || type == ParameterType::unsignedHexadecimal) {
        static constexpr char digits[] = "0123456789abcdef";
        std::uint64_t rest = value < 0 ? static_cast<std::uint64_t>(-value)
                                       : static_cast<std::uint64_t>(value);
        std::string reversed;
        do {
            reversed += digits[rest % 16];
            rest /= 16;
        } while (rest != 0);
        std::string text = value < 0 ? "-" : "";
        text.append(reversed.rbegin(), reversed.rend());
        return text;
    }
    return NumberText::integer(value);
}

// The angle the recorded steps span, in whole degrees: the steps from the first to the
// last of a full turn of totalSteps. None when the header's steps describe no span.
std::optional<int> fieldOfView(const StepInfo& steps) {
    if (steps.totalSteps <= 0 || steps.lastStep <= steps.firstStep) return std::nullopt;
    const std::int64_t span = std::int64_t{steps.lastStep} - steps.firstStep;
    const std::int64_t total = steps.totalSteps;
    if (span >= total) return 360;
    return static_cast<int>((span * 360 + total / 2) / total);
}

}  // namespace

std::vector<InformationRecord> CreateInfoRecord::formQlx(
    const std::vector<InformationRecord>& records, int layerMode, int maxAreas, int maxRegions,
    int motorSpeed, int numberOfLayers, const StepInfo& stepInfo) {
    const auto replacement = [&](std::string_view key) -> std::optional<int> {
        if (key == "num_steps") return stepInfo.totalSteps;
        if (key == "first_step") return stepInfo.firstStep;
        if (key == "last_step") return stepInfo.lastStep;
        if (key == "front_step") return stepInfo.frontStep;
        // The log replays in the wedge its steps span, not the model's default one.
        if (key == "field_of_view") return fieldOfView(stepInfo);
        if (key == "motor_speed") return motorSpeed;
        if (key == "max_areas") return maxAreas;
        if (key == "max_regions") return maxRegions;
        if (key == "number_of_layers") return numberOfLayers;
        if (key == "layer_mode") return layerMode;
        return std::nullopt;
    };

    std::vector<InformationRecord> result;
    result.reserve(records.size());
    for (const auto& record : records) {
        // The product name is kept as it is (it replaces itself).
        if (const auto value = replacement(record.key)) {
            result.push_back(InformationRecord{record.key, record.type, valueText(*value, record.type)});
        } else {
            result.push_back(record);
        }
    }
    return result;
}

}  // namespace qor
