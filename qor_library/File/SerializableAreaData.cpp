/*
 * Writes areas, their layers and their regions as text, one block per layer and one line of
 * key=value fields per region. serialize walks the layers, gets the outlines of a whole layer at
 * once and decides for each region whether its ranges go along; appendRegionLine then builds the
 * line from the small helpers above it. Step geometry is optional state: it has to be set before
 * serialize to have an effect, and it matters only for free regions.
 */
#include "File/SerializableAreaData.h"

#include "AreaPoints/CreateRegionVertex.h"
#include "AreaPoints/FreePoints.h"
#include "File/AreaTags.h"
#include "File/NumberText.h"
#include "File/RegionIndexExtension.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"

namespace qor {

namespace {

// key "=" value, then ":" unless told not to; nothing for an empty value.
void addField(std::string& text, std::string_view key, std::string_view value,
              bool hasColon = true) {
    // An empty value drops the key too, so a region type without a shape code leaves no type field
    // behind.
    if (value.empty()) {
        return;
    }
    text += key;
    text += '=';
    text += value;
    if (hasColon) {
        text += ':';
    }
}

void appendPoint(std::string& text, const IntPoint& point) {
    NumberText::appendInteger(text, point.x);
    text += ',';
    NumberText::appendInteger(text, point.y);
}

}  // namespace

SerializableAreaData::SerializableAreaData(std::vector<AreaRecord> areas, bool multiLayer,
                                           int maxRange)
    : AreaData(std::move(areas)), _multiLayer(multiLayer), _maxRange(maxRange) {}

void SerializableAreaData::setStepGeometry(int areaTotalSteps, int areaFirstStep, int areaLastStep) {
    _steps = StepGeometry{areaTotalSteps, areaFirstStep, areaLastStep};
}

void SerializableAreaData::appendRegionLine(std::string& text, const RegionRecord& region,
                                            const std::vector<IntPoint>& vertices, bool withRanges) {
    addField(text, areaTagKey(AreaTags::type), RegionIndexExtension::logText(region.type()));
    addField(text, areaTagKey(AreaTags::id), NumberText::integer(region.id()));
    // The tags listed here must each have a parameter, as the lookup is dereferenced unchecked.
    // Only the presence of a value is tested, so a parameter set to 0 is still written.
    for (const AreaTags tag : {AreaTags::onDelay, AreaTags::offDelay, AreaTags::hysteresis,
                               AreaTags::minDetectSize}) {
        if (const auto value = region.getRegionParam(*areaTagParameter(tag))) {
            addField(text, areaTagKey(tag), NumberText::integer(*value));
        }
    }
    const auto* arc = region.as<RegionArcRecord>();
    std::string shift;
    appendPoint(shift, IntPoint{region.shiftX(), region.shiftY()});
    // Shift is the last plain field unless an arc's shape follows, so it ends with a colon for
    // arcs only.
    addField(text, areaTagKey(AreaTags::shift), shift, arc != nullptr);
    if (arc != nullptr) {
        std::string shape = NumberText::roundedInteger(arc->radius());
        shape += ',';
        shape += NumberText::fixed3(arc->startAngle());
        shape += ',';
        shape += NumberText::fixed3(arc->endAngle());
        addField(text, areaTagKey(AreaTags::shape), shape, false);
    }
    // The fields before end without a colon, so this one brings its own. Points 0,0 and 100,50
    // give ":Points=0,0|100,50".
    if (!vertices.empty()) {
        text += ":Points=";
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            if (i > 0) {
                text += '|';
            }
            appendPoint(text, vertices[i]);
        }
    }
    // A free region is its ranges on the sensor; its outline, made of them, cannot hold them to
    // the millimetre (points of neighbouring steps coincide near the sensor), so they travel
    // with it: each far distance, or near "/" far where the near one is not 0.
    if (withRanges && region.type() == RegionType::free && !region.range().empty()) {
        text += ':';
        text += areaTagKey(AreaTags::ranges);
        text += '=';
        for (std::size_t i = 0; i < region.range().size(); ++i) {
            const RangePair& pair = region.range()[i];
            if (i > 0) {
                text += ',';
            }
            // The pairs (0, 1500) and (200, 1800) become "1500,200/1800"; position in the list is
            // all that ties a range to its step.
            if (pair.first != 0) {
                NumberText::appendInteger(text, pair.first);
                text += '/';
            }
            NumberText::appendInteger(text, pair.second);
        }
    }
}

std::string SerializableAreaData::serialize(std::string_view separator) const {
    std::string text;
    for (std::size_t a = 0; a < areas.size(); ++a) {
        const AreaRecord& area = areas[a];
        for (std::size_t l = 0; l < area.layers.size(); ++l) {
            const LayerRecord& layer = area.layers[l];
            const std::vector<RegionPtr> regions = layer.readOnlyRegions();
            // Outlines are matched to regions by index, so both lists must keep the same order.
            const auto vertexLists = CreateRegionVertex::layer(_maxRange, regions, true);
            // The area line is repeated for each layer, and an area without layers writes nothing.
            text += "Area=";
            NumberText::appendInteger(text, static_cast<std::int64_t>(a));
            text += separator;
            if (_multiLayer) {
                text += "Layer=";
                NumberText::appendInteger(text, static_cast<std::int64_t>(l));
                text += separator;
            }
            for (std::size_t r = 0; r < regions.size(); ++r) {
                static const std::vector<IntPoint> kNone;
                // A region beyond the end of the outline list gets the shared empty one and is
                // written without points.
                const std::vector<IntPoint>& vertices = r < vertexLists.size() ? vertexLists[r] : kNone;
                const RegionRecord& region = *regions[r];
                // The ranges travel while the outline is still made of them: read so and unchanged,
                // or made of them under the step geometry at hand.
                const auto* polygon = region.as<RegionPolygonRecord>();
                // The outlines are compared for exact equality, so one changed point is enough to
                // leave the ranges out. Without step geometry only the polygon's own flag can let
                // them through.
                const bool withRanges =
                    region.type() == RegionType::free && !region.range().empty() &&
                    ((polygon && polygon->holdsItsReadRanges()) ||
                     (_steps && FreePoints::get(region, _steps->total, _steps->first, _steps->last) == vertices));
                appendRegionLine(text, region, vertices, withRanges);
                text += separator;
            }
            // With a line break as separator, this leaves an empty line after every layer, the
            // last one included.
            text += separator;
        }
    }
    return text;
}

}  // namespace qor
