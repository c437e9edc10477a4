#pragma once

#include "File/Plom/Grouping.h"
#include "File/Plom/IContents.h"

#include <cstddef>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

// The sections of a read project file: section name (the header line without "["
// and "]") to its lines, empty lines kept.
class PlomContents : public IContents {
public:
    // A line that begins with "[" closes the section being filled (kept when it has a
    // line, replacing a section of the same name) and opens a new one; any other line
    // joins the section being filled. The last section stays open and is not kept.
    void add(std::string_view line);

    // "" when the file names no model.
    std::string model() const;

    const std::vector<std::string>* areaRecords() const { return _tryGetList("[Areas]"); }
    const std::vector<std::string>* settingRecords() const { return _tryGetList("[Settings]"); }
    const std::vector<std::string>* referenceAreaRecords() const {
        return _tryGetList("[ReferenceArea]");
    }

    // The areas of the Areas section: no areas when the section is missing, empty or
    // begins with an empty line; multi-layer when the first area has two layers or more.
    // A project file never answers none; a missing section reads as empty.
    std::optional<AreaData> areaData() override;
    // areaData and areaParams build at most this many areas, the first ones (no limit at first):
    // a file cannot make the program build more areas than a sensor can hold.
    void setMaxAreas(std::size_t count) {
        if (count != _maxAreas) _grouping.reset();
        _maxAreas = count;
    }
    // How many areas of the Areas section the limit left out.
    std::size_t areasLeftOut() const;
    std::optional<AreaParameterData> areaParams(bool skipFirstArea) override;
    std::optional<std::vector<ParameterEntry<ParameterValue>>> sensorParams(
        const std::vector<ParameterDefinition>& definitions) override;
    std::optional<RawReferenceAreaData> reference(
        const std::vector<std::string>& allowedNames) override;

    const std::map<std::string, std::vector<std::string>, std::less<>>& sections() const {
        return _sections;
    }

    // The lines of a section; its name may carry its brackets. None when missing.
    const std::vector<std::string>* _tryGetList(std::string_view name) const;

    // The text after the last "=" of the first Information line that begins with key.
    std::optional<std::string> _tryGetInfo(std::string_view key) const;

private:
    struct MapElement {
        std::string name;
        std::vector<std::string> lines;
    };

    std::optional<std::vector<Grouping::Area>> _groupAreas() const;
    // The Areas section grouped under the present limit; none when the section holds no areas.
    // Made once and kept until a line is added or the limit changes: a file of many thousand
    // area blocks is gone through once, not once for each question asked of it.
    const Grouping::Limited* _grouped() const;

    std::map<std::string, std::vector<std::string>, std::less<>> _sections;
    MapElement _element;
    std::size_t _maxAreas = std::numeric_limits<std::size_t>::max();
    mutable std::optional<Grouping::Limited> _grouping;
};

}  // namespace qor
