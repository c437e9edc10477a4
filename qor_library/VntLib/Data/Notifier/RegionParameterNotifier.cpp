/*
 * Keeps region parameter values in step with their definitions. initializeData builds the grid of
 * areas and regions, setDefinitions merges definitions and empties the values, and both bulk
 * setters go through setDetail, which checks, stores and publishes each value. The grid has to
 * exist before values are stored, since setDetail indexes into it.
 */
#include "VntLib/Data/Notifier/RegionParameterNotifier.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <utility>

namespace qor {

RegionParameterNotifier::RegionParameterNotifier(std::vector<AreaParameterRecord> areas)
    : _areaData(std::move(areas)),
      _definitionsNotifier(std::make_shared<const std::vector<ParameterDefinition>>()),
      _lastEntry(RegionParameterEntry{}) {}

void RegionParameterNotifier::initializeData(int areaCount, int regionCount) {
    // A negative count is clamped to 0, because the cast alone would turn it into a huge size.
    // Counts 2 and 3 give the regions (0,0) to (1,2).
    std::vector<AreaParameterRecord> areas(static_cast<std::size_t>(std::max(areaCount, 0)));
    for (int a = 0; a < areaCount; ++a) {
        auto& regions = areas[static_cast<std::size_t>(a)].regions;
        regions.reserve(static_cast<std::size_t>(std::max(regionCount, 0)));
        for (int r = 0; r < regionCount; ++r) regions.emplace_back(a, r);
    }
    _areaData = AreaParameterData(std::move(areas));
}

void RegionParameterNotifier::setDefinitions(ParameterDefinitionList definitions) {
    if (!definitions) definitions = std::make_shared<const std::vector<ParameterDefinition>>();
    // The map accumulates over calls, while the definitions notifier holds just the latest list.
    // The loop has to run before the list is moved away.
    for (const auto& definition : *definitions) _definitions.insertOrAssign(definition.name, definition);
    _definitionsNotifier.set(std::move(definitions));
    initializeAllDetails();
    _changed.notify();
}

void RegionParameterNotifier::restore(Contents contents) {
    _areaData = std::move(contents.areaData);
    _definitions = std::move(contents.definitions);
    // Values and definitions are both in place before the first listener runs.
    _definitionsNotifier.set(std::move(contents.definitionList));
    _changed.notify();
}

void RegionParameterNotifier::setDefinitions(std::vector<ParameterDefinition> definitions) {
    setDefinitions(std::make_shared<const std::vector<ParameterDefinition>>(std::move(definitions)));
}

void RegionParameterNotifier::initializeAllDetails() {
    for (auto& area : _areaData.areas) {
        for (auto& region : area.regions) region.parameters.clear();
    }
}

void RegionParameterNotifier::setDetail(const RegionParameterDetail& detail) {
    const ParameterDefinition* definition = _definitions.find(detail.name);
    if (!definition) return;
    // The conversion is a check: the detail is stored as given, and the parsed number goes to
    // lastEntry. Text parameters yield a string and drop out below.
    const auto value = definition->getValue(detail.value);
    if (!value) return;
    const std::int64_t* number = std::get_if<std::int64_t>(&*value);
    if (!number) return;
    _areaData[detail.areaIndex][detail.regionIndex].setDetail(detail);
    _lastEntry.publish(RegionParameterEntry(detail.name, *number, detail.areaIndex, detail.regionIndex));
}

// Positions come from the given data, so a larger grid than the held one can throw partway, with
// earlier values already stored and published.
void RegionParameterNotifier::setDetailValues(const AreaParameterData& data) {
    for (int a = 0; a < data.length(); ++a) {
        const AreaParameterRecord& area = data[a];
        for (int r = 0; r < area.length(); ++r) {
            for (const auto& [name, detail] : area[r].parameters) {
                if (!_definitions.contains(name)) continue;
                setDetail(RegionParameterDetail(name, detail.value, a, r));
            }
        }
    }
}

void RegionParameterNotifier::setDetailForAllRegion(const ParameterDetail& detail) {
    if (!_definitions.contains(detail.name)) return;
    for (int a = 0; a < _areaData.length(); ++a) {
        for (int r = 0; r < _areaData[a].length(); ++r) {
            setDetail(RegionParameterDetail(detail.name, detail.value, a, r));
        }
    }
}

}  // namespace qor
