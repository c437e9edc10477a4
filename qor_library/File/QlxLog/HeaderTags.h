#pragma once

#include <optional>
#include <string_view>

namespace qor {

// The entries of a scan-log header, in declaration order. A tag's text is "[" + its
// name + "]" ("[referenceAreaRecord]" for referenceArea); the separators and newLine
// carry texts that are never written as tags.
enum class HeaderTags {
    appName,
    appVersion,
    model,
    serialNumber,
    startStep,
    endStep,
    frontStep,
    minDistance,
    maxDistance,
    totalSteps,
    motorSpeed,
    scanMsec,
    auxiliaryOutputs,
    auxiliaryOutputsSeparator,
    captureMode,
    areaRecord,
    xySeparator,
    pointSeparator,
    settingRecord,
    grouping,
    numberOfLayers,
    layerMode,
    referenceArea,
    newLine,
};

std::string_view headerTagText(HeaderTags tag);

// True when the line is exactly the text of one header tag.
bool isHeaderTag(std::string_view line);

}  // namespace qor
