/*
 * Collects the lines of a project file into named sections and answers questions about them. Lines
 * arrive one at a time through add, and a section can be looked up only once the next header has
 * closed it, so the lines must be added before anything is asked. The area questions share one
 * cached grouping of the Areas section, while the settings and reference area lines go straight to
 * the classes that build those results.
 */
#include "File/Plom/PlomContents.h"

#include "File/Plom/CreateAreaData.h"
#include "File/Plom/CreateReferenceArea.h"
#include "File/Plom/CreateRegionParam.h"
#include "File/Plom/CreateSensorParameter.h"
#include "File/Plom/Grouping.h"

#include <utility>

namespace qor {

namespace {

// Drops every bracket, not just an outer pair. Stored names and looked-up names both pass through
// here, so "[Areas]" and "Areas" find the same section.
std::string withoutBrackets(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (const char c : text) {
        if (c != '[' && c != ']') {
            name += c;
        }
    }
    return name;
}

}  // namespace

void PlomContents::add(std::string_view line) {
    // The cached grouping reflects the sections as they stood, and a header may now store a new
    // Areas section.
    _grouping.reset();
    if (!line.empty() && line.front() == '[') {
        // A header with no line after it stores nothing, so an earlier section of the same name
        // stays in place.
        if (!_element.lines.empty()) {
            _sections[_element.name] = std::move(_element.lines);
        }
        _element = MapElement{withoutBrackets(line), {}};
        return;
    }
    _element.lines.emplace_back(line);
}

const std::vector<std::string>* PlomContents::_tryGetList(std::string_view name) const {
    const auto it = _sections.find(withoutBrackets(name));
    return it == _sections.end() ? nullptr : &it->second;
}

std::optional<std::string> PlomContents::_tryGetInfo(std::string_view key) const {
    const auto* lines = _tryGetList("Information");
    if (lines == nullptr) {
        return std::nullopt;
    }
    for (const auto& line : *lines) {
        // The first line with this prefix decides: without "=" the answer is none, even if a later
        // line would match. "Sensor_model=a=b" gives "b".
        if (line.starts_with(key)) {
            const auto equals = line.rfind('=');
            if (equals == std::string::npos) {
                return std::nullopt;
            }
            return line.substr(equals + 1);
        }
    }
    return std::nullopt;
}

std::string PlomContents::model() const {
    return _tryGetInfo("Sensor_model").value_or("");
}

namespace {

// Used when a section is missing, since the lookup then gives null.
const std::vector<std::string> kNoLines;

}  // namespace

// The grouped lines of the Areas section, the first _maxAreas areas; none when it holds no areas.
const Grouping::Limited* PlomContents::_grouped() const {
    const auto* lines = areaRecords();
    if (lines == nullptr || lines->empty() || lines->front().empty()) {
        return nullptr;
    }
    // The returned pointer refers to this cache, so it holds only until add or a changed limit
    // resets it.
    if (!_grouping) {
        _grouping = Grouping::byKey(*lines, "Area", "Layer", _maxAreas);
    }
    return &*_grouping;
}

std::optional<std::vector<Grouping::Area>> PlomContents::_groupAreas() const {
    const Grouping::Limited* grouped = _grouped();
    if (grouped == nullptr) {
        return std::nullopt;
    }
    return grouped->areas;
}

std::size_t PlomContents::areasLeftOut() const {
    const Grouping::Limited* grouped = _grouped();
    return grouped == nullptr ? 0 : grouped->leftOut;
}

std::optional<AreaData> PlomContents::areaData() {
    const auto groups = _groupAreas();
    if (!groups) {
        return AreaData();
    }
    const bool multiLayer = !groups->empty() && groups->front().size() > 1;
    return CreateAreaData::fromFile(*groups, multiLayer);
}

std::optional<AreaParameterData> PlomContents::areaParams(bool skipFirstArea) {
    const auto groups = _groupAreas();
    if (!groups) {
        return AreaParameterData();
    }
    return CreateRegionParam::fromFile(*groups, skipFirstArea);
}

std::optional<std::vector<ParameterEntry<ParameterValue>>> PlomContents::sensorParams(
    const std::vector<ParameterDefinition>& definitions) {
    const auto* lines = settingRecords();
    return CreateSensorParameter::fromFile(definitions, lines ? *lines : kNoLines);
}

std::optional<RawReferenceAreaData> PlomContents::reference(
    const std::vector<std::string>& allowedNames) {
    const auto* lines = referenceAreaRecords();
    return CreateReferenceArea::fromFile(allowedNames, lines ? *lines : kNoLines);
}

}  // namespace qor
