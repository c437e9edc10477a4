/*
 * Compares the text written for areas, layers, regions, map entries and reference layers with
 * exact expected strings, down to separators and line ends. The first tests fix the number
 * formats, tag names and type codes that such text is made of; the later ones build records in
 * memory and write them with the line end passed to serialize(). No written text is read back
 * here, so a change to the format shows up as a differing string.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "File/AreaTags.h"
#include "File/NumberText.h"
#include "File/RegionIndexExtension.h"
#include "File/SerializableAreaData.h"
#include "File/SerializableMapMixin.h"
#include "File/SerializableReferenceArea.h"
#include "VntLib/Data/Notifier/ReferenceParameterNotifier.h"
#include "VntLib/Data/Notifier/SensorParameterNotifier.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace qor;

namespace {

LayerRecord layerOf(int id, std::vector<RegionPtr> regions) {
    return LayerRecord(id, regions);
}

// appendRegionLine() adds to the text it is given, so an empty start leaves one region's line
// alone. The vertices come in apart from the region, which lets a case pass none.
std::string lineOf(const RegionRecord& region, const std::vector<IntPoint>& vertices) {
    std::string text;
    SerializableAreaData::appendRegionLine(text, region, vertices);
    return text;
}

// The smallest concrete map: the base class does the writing, and this class only supplies the
// entries through the overridden method.
class Entries : public SerializableMapMixin {
public:
    explicit Entries(std::vector<Entry> entries) : _entries(std::move(entries)) {}

protected:
    std::vector<Entry> serializableEntries() const override { return _entries; }

private:
    std::vector<Entry> _entries;
};

}  // namespace

TEST(SerializationNumbers, ThreeDecimalsAndRoundedRadiusRoundHalvesAwayFromZero) {
    struct Case { double value; const char* fixed3; const char* rounded; };
    // 0.0625 and the .5 values are exact in binary, so they are true ties: rounding to even would
    // give 0.062, -12 and 1234. 1e20 is beyond 64-bit integers, so neither function may go through
    // one.
    const std::vector<Case> cases = {
        {0.0, "0.000", "0"},         {90.0, "90.000", "90"},       {-12.5, "-12.500", "-13"},
        {1234.5, "1234.500", "1235"}, {-1234.5, "-1234.500", "-1235"}, {0.0625, "0.063", "0"},
        {-0.0625, "-0.063", "-0"},   {45.0004, "45.000", "45"},    {359.9996, "360.000", "360"},
        {-0.0004, "0.000", "-0"},    {1e20, "100000000000000000000.000", "100000000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NumberText::fixed3(c.value), c.fixed3) << c.value;
        // "-0" in the table marks negative values that round to zero; a plain "0" is expected for
        // them.
        EXPECT_EQ(NumberText::roundedInteger(c.value), std::string(c.rounded) == "-0" ? "0" : c.rounded)
            << c.value;
    }
}

TEST(SerializationNumbers, ParsingAcceptsSignAndBlanksAndNothingElse) {
    EXPECT_EQ(NumberText::parseInteger(" -42 "), -42);
    EXPECT_EQ(NumberText::parseInteger("+7"), 7);
    // The lowest value has no positive counterpart in 64 bits, so reading the digits first and
    // negating afterwards would overflow.
    EXPECT_EQ(NumberText::parseInteger("-9223372036854775808"), INT64_MIN);
    for (const auto* bad : {"", " ", "-", "+-1", "1x", "0x10", "1 2", "9223372036854775808", "1.0"}) {
        EXPECT_FALSE(NumberText::parseInteger(bad).has_value()) << bad;
    }
    EXPECT_FALSE(NumberText::parseInt("2147483648").has_value());
    EXPECT_EQ(NumberText::parseReal(" 90.000"), 90.0);
    EXPECT_EQ(NumberText::parseReal("-12.5"), -12.5);
    EXPECT_EQ(NumberText::parseReal("1e3"), 1000.0);
    // Words for infinity and not-a-number are refused, and so is 1e999, which is too large for a
    // double.
    for (const auto* bad : {"", "inf", "-nan", "NaN", "1e999", "abc", "--1", "1,5"}) {
        EXPECT_FALSE(NumberText::parseReal(bad).has_value()) << bad;
    }
}

TEST(SerializationTags, KeysCodesAndParameterNames) {
    EXPECT_EQ(areaTagKey(AreaTags::minDetectSize), "MinDetectSize");
    EXPECT_EQ(areaTagParamName(AreaTags::onDelay), "on_delay");
    EXPECT_EQ(areaTagParamName(AreaTags::minDetectSize), "minimum_detect_size");
    EXPECT_EQ(areaTagParamName(AreaTags::shift), "");
    // Polygon and free share "3", so a code alone does not give the type back.
    const std::vector<std::pair<RegionType, const char*>> codes = {
        {RegionType::arc, "1"},   {RegionType::rectangle, "2"}, {RegionType::polygon, "3"},
        {RegionType::free, "3"},  {RegionType::fan, "17"},      {RegionType::straight, "18"},
        {RegionType::ratio, "19"}};
    for (const auto& [type, code] : codes) {
        EXPECT_EQ(RegionIndexExtension::logText(type), code);
    }
}

TEST(SerializationRegionLine, FieldsAreWrittenInOrderWithTheirSeparators) {
    const RegionPolygonRecord polygon(RegionRecord(0), {{0, 0}, {100, 0}, {100, 100}});
    EXPECT_EQ(lineOf(polygon, polygon.vertices()),
              "Type=3:Id=0:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0:Points=0,0|100,0|100,100");

    RegionArcRecord arc(RegionRecord(1), 1000, 0, 90);
    EXPECT_EQ(lineOf(arc, {{1000, 0}, {0, 1000}}),
              "Type=1:Id=1:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0:Shape=1000,0.000,90.000"
              ":Points=1000,0|0,1000");
    // Each number has its own form: the radius 1234.5 becomes 1235, the angle 45.0004 becomes
    // 45.000. MinDetectSize is written once it is set, between Hysteresis and Shift; the arc above
    // has no such field.
    RegionArcRecord detached(RegionRecord({.id = 2, .hysteresis = 3, .offDelay = 2, .onDelay = 1,
                                           .shiftX = -5, .shiftY = 7}),
                             1234.5, -12.5, 45.0004);
    detached.setRegionParam(RegionParameterEnum::minDetectSize, 70);
    EXPECT_EQ(lineOf(detached, {}),
              "Type=1:Id=2:OnDelay=1:OffDelay=2:Hysteresis=3:MinDetectSize=70:Shift=-5,7"
              ":Shape=1235,-12.500,45.000");

    // A default polygon has no points field; nor has a region whose vertices are empty.
    EXPECT_EQ(lineOf(*RegionPolygonRecord::empty(4), {}),
              "Type=3:Id=4:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0");
}

TEST(SerializationAreaData, WritesAreasAndLayersByPosition) {
    EXPECT_EQ(SerializableAreaData({}, false, 30000).serialize("\n"), "");

    const auto polygon = std::make_shared<RegionPolygonRecord>(
        RegionRecord(0), std::vector<IntPoint>{{-1000, 3000}, {1000, 3000}, {0, 0}});
    const auto straight = std::make_shared<RegionStraightRecord>(RegionRecord(1), 2000);
    std::vector<AreaRecord> areas;
    // The area's id 5 is not written: it comes out as Area=0, its position. The regions keep their
    // own ids.
    areas.emplace_back(5, std::vector<LayerRecord>{layerOf(0, {polygon, straight})});
    areas.emplace_back(9, std::vector<LayerRecord>{});  // an area without layers writes nothing
    const SerializableAreaData single(areas, false, 30000);
    EXPECT_EQ(single.serialize("\n"),
              "Area=0\n"
              "Type=3:Id=0:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0:Points=-1000,3000|1000,3000|0,0\n"
              "Type=18:Id=1:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0:Points=0,2000\n"
              "\n");

    const auto fan = std::make_shared<RegionFanRecord>(RegionRecord(0), 100);
    std::vector<AreaRecord> twoLayers;
    // Both layers share one fan. The Area line is repeated for each layer, and each block closes
    // with an empty line.
    twoLayers.emplace_back(0, std::vector<LayerRecord>{layerOf(0, {fan}), layerOf(1, {fan})});
    const SerializableAreaData multi(twoLayers, true, 30000);
    // A dependent region in first place has no vertices and so no points field.
    EXPECT_EQ(multi.serialize("\r\n"),
              "Area=0\r\nLayer=0\r\nType=17:Id=0:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0\r\n\r\n"
              "Area=0\r\nLayer=1\r\nType=17:Id=0:OnDelay=0:OffDelay=0:Hysteresis=0:Shift=0,0\r\n\r\n");
}

TEST(SerializationMap, WritesEntriesInOrderAndSkipsAbsentValues) {
    EXPECT_EQ(Entries({}).serialize("\n"), "");
    // The order is the one given, not sorted, and a nullopt drops its whole line, key included.
    const Entries entries({{"b", "2"}, {"a", std::nullopt}, {"c", "text"},
                           {"d", SerializableMapMixin::valueText(-7)}});
    EXPECT_EQ(entries.serialize("\r\n"), "b=2\r\nc=text\r\nd=-7\r\n");
}

TEST(SerializationReferenceArea, ParametersThenOneStepsLinePerLayer) {
    ReferenceParameterNotifier parameters;
    // Each vertex becomes a letter, P for edit and N for none, and three numbers of four
    // hexadecimal digits: 1000, 900, 1100 give P03e80384044c. The digit after steps= is the
    // layer's id.
    const std::vector<ReferenceLayerRecord> layers = {
        ReferenceLayerRecord(1, {{ReferenceVertexState::edit, 1000, 900, 1100},
                                 {ReferenceVertexState::none, 0, 0, 0},
                                 {ReferenceVertexState::none, 1000, 950, 1050}}),
        ReferenceLayerRecord(2, {{ReferenceVertexState::none, 1, 2, 3}}),
    };
    const SerializableReferenceArea noParameters(layers, parameters);
    EXPECT_EQ(noParameters.serialize("\r\n"),
              "steps=1P03e80384044cN000000000000N03e803b6041a\r\n\r\nsteps=2N000100020003\r\n");
    EXPECT_EQ(noParameters.serialize(""),
              "steps=1P03e80384044cN000000000000N03e803b6041asteps=2N000100020003");

    // The type in each definition decides how its text is read: "01F4" as hexadecimal is 256 + 240
    // + 4 = 500, "-007" as decimal is -7. An empty line parts the parameters from the steps.
    parameters.setDefinitions(std::vector<ParameterDefinition>{
        {"ref_margin", ParameterType::unsignedHexadecimal, 4, AccessType::user},
        {"ref_count", ParameterType::signedDecimal, 3, AccessType::user}});
    parameters.setDetail({"ref_margin", "01F4"});
    parameters.setDetail({"ref_count", "-007"});
    const std::vector<ReferenceLayerRecord> one = {layers[1]};
    EXPECT_EQ(SerializableReferenceArea(one, parameters).serialize("\n"),
              "ref_margin=500\nref_count=-7\n\nsteps=2N000100020003\n");

    // An indexable holder of layers writes the same lines.
    struct Indexable {
        // Held by reference, so the list must outlive the holder. With length() and an int index
        // but no iterators, the struct shows how little the serializer may ask for.
        const std::vector<ReferenceLayerRecord>& list;
        int length() const { return static_cast<int>(list.size()); }
        const ReferenceLayerRecord& operator[](int i) const { return list[static_cast<std::size_t>(i)]; }
    };
    const Indexable holder{layers};
    // The temporary notifier lives until the end of the full expression, so serialize() can still
    // use it.
    EXPECT_EQ(SerializableReferenceArea(holder, ReferenceParameterNotifier{}).serialize("\r\n"),
              "steps=1P03e80384044cN000000000000N03e803b6041a\r\n\r\nsteps=2N000100020003\r\n");
}
