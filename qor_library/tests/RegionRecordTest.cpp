/*
 * Pins down how region records of the different shapes are built, edited, copied and compared. A
 * base record carries the id, delays, hysteresis, step ranges and shift, and a shape record is
 * made from such a base plus its own geometry. Edits then go through modifyVertex or the setters,
 * which each shape interprets in its own way. The comparison tests state which values make two
 * records unequal, and the clone tests state that a copy can be edited without touching its
 * source. The tests share no state, since each builds its own records, but within a test the steps
 * often build on one another and cannot be reordered.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

#include "VntLib/Data/Type/Region/Pair.h"
#include "VntLib/Data/Type/Region/RegionRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionArcRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionDependentRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionFanRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionPolygonRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRatioRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionRectRecord.h"
#include "VntLib/Data/Type/Region/Shape/RegionStraightRecord.h"

using namespace qor;

namespace {

// Point i is (10 * i, 1000 + i), so no two points are alike and a moved, lost or reordered vertex
// shows up in a comparison. The count is what callers choose it for: ring(30) is still a polygon,
// while ring(31) is long enough to be typed as free.
std::vector<IntPoint> ring(std::size_t count) {
    std::vector<IntPoint> points;
    for (std::size_t i = 0; i < count; ++i) points.push_back({static_cast<int>(i) * 10, 1000 + static_cast<int>(i)});
    return points;
}

// Takes the radius as a double so that callers can pass fractions such as 1000.4 and probe the
// rounding in equals.
std::shared_ptr<RegionArcRecord> regionRecordArc(double radius, double start, double end, int id = 0) {
    return std::make_shared<RegionArcRecord>(RegionRecord(id), radius, start, end);
}

}  // namespace

// The lookup is exact: lower case, a doubled letter or a leading blank is enough to miss. A miss
// raises no error but gives free, the same answer as "F", so a caller cannot tell an unknown code
// from a real free region by the result.
TEST(RegionType, SensorCodesMapBothWaysAndUnknownCodesGiveFree) {
    struct Case { const char* code; RegionType type; };
    const std::vector<Case> known = {
        {"F", RegionType::free},     {"P", RegionType::polygon}, {"A", RegionType::arc},
        {"R", RegionType::rectangle}, {"L", RegionType::straight}, {"N", RegionType::fan},
        {"T", RegionType::ratio},
    };
    for (const auto& c : known) {
        EXPECT_EQ(toRegionType(c.code), c.type) << c.code;
        // The reverse direction is checked on the same table, so a type added to only one of the
        // two functions shows up once its row is here.
        EXPECT_EQ(sensorCode(c.type), c.code);
    }
    for (const char* unknown : {"", "n", "p", "X", "NN", " N"}) {
        EXPECT_EQ(toRegionType(unknown), RegionType::free) << '"' << unknown << '"';
    }
    EXPECT_TRUE(isDependentType(RegionType::fan));
    EXPECT_FALSE(isDependentType(RegionType::arc));
}

// These strings are spelled out rather than derived from the enumerators: minDetectSize becomes
// "minimum_detect_size", so renaming an enumerator must not change the text.
TEST(RegionParameterEnum, CarriesTheSensorParameterNames) {
    EXPECT_EQ(parameterName(RegionParameterEnum::onDelay), "on_delay");
    EXPECT_EQ(parameterName(RegionParameterEnum::offDelay), "off_delay");
    EXPECT_EQ(parameterName(RegionParameterEnum::hysteresis), "hysteresis");
    EXPECT_EQ(parameterName(RegionParameterEnum::minDetectSize), "minimum_detect_size");
}

TEST(Pair, ComparesBothElementsAndPrintsAsParenthesisedText) {
    RangePair p{0, 1500};
    EXPECT_EQ(p.toString(), "(0, 1500)");
    EXPECT_EQ(p, (RangePair{0, 1500}));
    // One pair differs only in the second element and the next only in the first, so a comparison
    // that looked at a single element would fail one of the two.
    EXPECT_NE(p, (RangePair{0, 1501}));
    EXPECT_NE(p, (RangePair{1, 1500}));
    p.second = -7;
    EXPECT_EQ(p.toString(), "(0, -7)");
}

TEST(RegionRecord, NewRecordHoldsThreeParametersInOrderAndSettingKeepsThePlace) {
    // The three values are distinct and listed in the opposite order to the keys expected below,
    // so a mix-up between fields and parameter keys cannot cancel out.
    RegionRecord r({.id = 4, .hysteresis = 3, .offDelay = 2, .onDelay = 1, .shiftX = 5, .shiftY = -6});
    EXPECT_EQ(r.parameterKeys(), (std::vector<RegionParameterEnum>{RegionParameterEnum::onDelay,
                                                                   RegionParameterEnum::offDelay,
                                                                   RegionParameterEnum::hysteresis}));
    EXPECT_EQ(r.onDelay(), 1);
    EXPECT_EQ(r.offDelay(), 2);
    EXPECT_EQ(r.hysteresis(), 3);
    // The minimum detectable size is not among the initial keys; asking for it gives an empty
    // optional rather than zero.
    EXPECT_FALSE(r.getRegionParam(RegionParameterEnum::minDetectSize).has_value());
    EXPECT_TRUE(r.isDetached());
    // The origin is (-shiftY, shiftX): forward shift 5 becomes y = 5, and leftward shift -6
    // becomes x = 6.
    EXPECT_EQ(r.shiftOrigin(), (IntPoint{6, 5}));

    // A new key goes to the end, while setting the existing onDelay changes its value in place and
    // leaves it at the front.
    r.setRegionParam(RegionParameterEnum::minDetectSize, 70);
    r.setOnDelay(9);
    EXPECT_EQ(r.parameterKeys().back(), RegionParameterEnum::minDetectSize);
    EXPECT_EQ(r.parameterKeys().front(), RegionParameterEnum::onDelay);
    EXPECT_EQ(r.onDelay(), 9);
    EXPECT_EQ(r.getRegionParam(RegionParameterEnum::minDetectSize), 70);
}

TEST(RegionRecord, ShapeRecordTakesTheBaseFieldsAndParameters) {
    RegionRecord base({.id = 2, .onDelay = 11, .range = {{0, 100}, {0, 200}}, .shiftX = 30});
    // The extra parameter is set on the base after construction, so the fan has to take over the
    // whole parameter map and not just the three initial entries.
    base.setRegionParam(RegionParameterEnum::minDetectSize, 50);
    RegionFanRecord fan(base, 700);
    EXPECT_EQ(fan.id(), 2);
    EXPECT_EQ(fan.onDelay(), 11);
    EXPECT_EQ(fan.getRegionParam(RegionParameterEnum::minDetectSize), 50);
    EXPECT_EQ(fan.shiftX(), 30);
    EXPECT_EQ(fan.range(), base.range());
    EXPECT_EQ(fan.offset(), 700);
    EXPECT_EQ(fan.type(), RegionType::fan);
}

// There is no separate class for free: asking for it gives a polygon record, and with a single
// vertex that record reports itself as polygon, not free.
TEST(RegionRecord, EmptyPicksTheRecordOfTheType) {
    for (RegionType type : {RegionType::free, RegionType::polygon, RegionType::arc, RegionType::rectangle,
                            RegionType::straight, RegionType::fan, RegionType::ratio}) {
        const auto r = RegionRecord::empty(7, type);
        EXPECT_EQ(r->id(), 7);
        EXPECT_EQ(r->type(), type == RegionType::free ? RegionType::polygon : type);
        EXPECT_EQ(r->onDelay() + r->offDelay() + r->hysteresis(), 0);
        EXPECT_EQ(r->parameterKeys().size(), 3u);
        EXPECT_FALSE(r->isDetached());
        EXPECT_TRUE(r->range().empty());
    }
    const auto a = RegionRecord::empty(0, RegionType::arc);
    // An empty arc still has an opening, ending at 90 degrees, whereas an empty polygon holds one
    // vertex at (0, 0) and an empty ratio has offset 0.
    EXPECT_EQ(a->as<RegionArcRecord>()->endAngle(), 90.0);
    const auto p = RegionRecord::empty(0, RegionType::free);
    EXPECT_EQ(p->as<RegionPolygonRecord>()->vertices(), (std::vector<IntPoint>{{0, 0}}));
    EXPECT_EQ(RegionRecord::empty(0, RegionType::ratio)->as<RegionRatioRecord>()->offset(), 0);
}

// Having no geometry is not enough. A shift of 5 on an otherwise empty polygon already makes it
// non-default, and neither a bare base record nor an empty rectangle counts as default.
TEST(RegionRecord, IsDefaultOnlyForAnUnshiftedPolygonWithAtMostOneVertex) {
    EXPECT_TRUE(RegionPolygonRecord::empty(0)->isDefault());
    EXPECT_TRUE(RegionPolygonRecord(RegionRecord(0), {}).isDefault());
    EXPECT_FALSE(RegionPolygonRecord(RegionRecord({.id = 0, .shiftY = 5})).isDefault());
    EXPECT_FALSE(RegionPolygonRecord(RegionRecord(0), {{0, 0}, {1, 1}}).isDefault());
    EXPECT_FALSE(RegionRecord(0).isDefault());
    EXPECT_FALSE(RegionRectRecord::empty(0)->isDefault());
}

TEST(RegionRecord, CloneKeepsTheClassAndCanTakeANewId) {
    RegionRecord base({.id = 3, .onDelay = 4, .range = {{10, 20}}, .shiftY = 9});
    // One source per class, so a subclass that failed to override clone would come back as its
    // parent class and be caught by the typeid check.
    const std::vector<MutableRegionPtr> sources = {
        std::make_shared<RegionRecord>(RegionRecord::Fields{.id = 3}),
        std::make_shared<RegionRectRecord>(base, IntPoint{1, 2}, IntPoint{3, 4}),
        std::make_shared<RegionPolygonRecord>(base, std::vector<IntPoint>{{1, 1}, {2, 2}}),
        std::make_shared<RegionArcRecord>(base, 10.5, 100, 20),
        std::make_shared<RegionDependentRecord>(base, 5),
        std::make_shared<RegionStraightRecord>(base, 6),
        std::make_shared<RegionFanRecord>(base, 7),
        std::make_shared<RegionRatioRecord>(base, 8),
    };
    for (const auto& source : sources) {
        const auto copy = source->clone();
        EXPECT_NE(copy.get(), source.get());
        // typeid applied to a reference to a polymorphic object gives its dynamic class; applied
        // to the smart pointer it would only give the pointer's type.
        const RegionRecord& copyRef = *copy;
        const RegionRecord& sourceRef = *source;
        EXPECT_EQ(typeid(copyRef), typeid(sourceRef));
        EXPECT_EQ(copy->type(), source->type());
        EXPECT_EQ(copy->range(), source->range());
        // A plain dependent record equals nothing, not even its own clone, so equality is expected
        // to fail for it. The fan, straight and ratio records have types of their own and are not
        // caught by this condition.
        const bool plainDependent = source->type() == RegionType::free && source->as<RegionDependentRecord>();
        EXPECT_EQ(copy->equals(*source), !plainDependent) << typeid(sourceRef).name();
        // Passing an id gives a copy under that id; without one the copy keeps the source's id, as
        // the equality check above needs.
        EXPECT_EQ(source->clone(12)->id(), 12);
    }
    // The arc's angles are copied as stored, not sorted.
    const auto arcCopy = sources[3]->clone();
    EXPECT_EQ(arcCopy->as<RegionArcRecord>()->startAngle(), 100);
    EXPECT_EQ(arcCopy->as<RegionArcRecord>()->endAngle(), 20);
}

// Clones share one vertex list until one side is edited, and the editing side then takes its own
// list. Both directions are tried, first editing the copy and then the source, because a missing
// detach on either side would leak the change into the other record.
TEST(RegionRecord, ChangingAPolygonCloneNeverShowsInTheSourceAndBack) {
    auto source = std::make_shared<RegionPolygonRecord>(RegionRecord(0), std::vector<IntPoint>{{1, 1}});
    auto copy = std::static_pointer_cast<RegionPolygonRecord>(source->clone());
    EXPECT_TRUE(source->isVerticesShared());
    copy->modifyVertex(ModifyOperation::add, 0, IntPoint{2, 2});
    EXPECT_EQ(source->vertices(), (std::vector<IntPoint>{{1, 1}}));
    // Once the copy has its own list the source is the sole holder again, so the flag drops
    // without the source having been touched.
    EXPECT_FALSE(source->isVerticesShared());

    auto second = std::static_pointer_cast<RegionPolygonRecord>(source->clone());
    source->modifyVertex(ModifyOperation::replace, 0, IntPoint{5, 5});
    EXPECT_EQ(second->vertices(), (std::vector<IntPoint>{{1, 1}}));
    // The shift setter also rewrites vertices, so it must not reach the other record's list
    // either.
    second->setShiftX(100);
    EXPECT_EQ(source->vertices(), (std::vector<IntPoint>{{5, 5}}));
}

TEST(RegionRecord, EqualsComparesShapeIdParametersAndShiftButNotTheRangesMadeOfTheShape) {
    // The ranges of a and b differ in value and in length, yet the polygons and fans built on them
    // are equal. Ranges count only for a free region, which the tests further down cover.
    RegionRecord a({.id = 1, .range = {{0, 100}}});
    RegionRecord b({.id = 1, .range = {{0, 999}, {1, 2}}});
    EXPECT_TRUE(RegionPolygonRecord(a).equals(RegionPolygonRecord(b)));
    EXPECT_TRUE(RegionFanRecord(a, 5).equals(RegionFanRecord(b, 5)));

    struct Case { const char* what; MutableRegionPtr left; MutableRegionPtr right; bool equal; };
    RegionRecord base(1);
    RegionRecord otherId(2);
    RegionRecord shifted({.id = 1, .shiftX = 1});
    RegionRecord otherParam({.id = 1, .onDelay = 1});
    RegionRecord withSize(1);
    // The size is set to 0 on purpose: a key that is present with value zero still differs from a
    // key that is absent.
    withSize.setRegionParam(RegionParameterEnum::minDetectSize, 0);
    // Angles are compared at three decimals, so 45.0004 becomes 45.000 and matches while 45.0006
    // becomes 45.001 and does not. Radii are compared as whole numbers: 1000.4 and 999.6 both give
    // 1000, but 1000.5 gives 1001. The last row pairs two records that both have type free but are
    // of different classes, so an equal type alone must not be taken to mean that the other side
    // has vertices.
    const std::vector<Case> cases = {
        {"arc start at three decimals", regionRecordArc(1000, 45.0, 90, 1), regionRecordArc(1000, 45.0004, 90, 1),
         true},
        {"arc start beyond three decimals", regionRecordArc(1000, 45.0, 90, 1), regionRecordArc(1000, 45.0006, 90, 1),
         false},
        {"arc radii round alike", regionRecordArc(1000.4, 0, 90, 1), regionRecordArc(999.6, 0, 90, 1), true},
        {"arc radii round apart", regionRecordArc(1000.4, 0, 90, 1), regionRecordArc(1000.5, 0, 90, 1), false},
        {"fan against ratio", std::make_shared<RegionFanRecord>(base, 5), std::make_shared<RegionRatioRecord>(base, 5),
         false},
        {"offsets differ", std::make_shared<RegionStraightRecord>(base, 5),
         std::make_shared<RegionStraightRecord>(base, 6), false},
        {"plain dependent equals nothing", std::make_shared<RegionDependentRecord>(base, 5),
         std::make_shared<RegionDependentRecord>(base, 5), false},
        {"ids differ", std::make_shared<RegionRectRecord>(base), std::make_shared<RegionRectRecord>(otherId), false},
        {"shift differs", std::make_shared<RegionRectRecord>(base), std::make_shared<RegionRectRecord>(shifted), false},
        {"parameter differs", std::make_shared<RegionRectRecord>(base), std::make_shared<RegionRectRecord>(otherParam),
         false},
        {"extra parameter", std::make_shared<RegionRectRecord>(base), std::make_shared<RegionRectRecord>(withSize),
         false},
        {"rectangle against polygon", std::make_shared<RegionRectRecord>(base),
         std::make_shared<RegionPolygonRecord>(base), false},
        {"corner differs", std::make_shared<RegionRectRecord>(base, IntPoint{1, 1}),
         std::make_shared<RegionRectRecord>(base, IntPoint{1, 2}), false},
        {"vertex order matters", std::make_shared<RegionPolygonRecord>(base, std::vector<IntPoint>{{1, 1}, {2, 2}}),
         std::make_shared<RegionPolygonRecord>(base, std::vector<IntPoint>{{2, 2}, {1, 1}}), false},
        {"free against a free-typed record without vertices", std::make_shared<RegionPolygonRecord>(base, ring(31)),
         std::make_shared<RegionDependentRecord>(base), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.left->equals(*c.right), c.equal) << c.what;
    }
}

// Every value a region sends to the sensor or a project file saves, for every kind of record: two
// records that differ only in it are not equal, so that nothing that would be written otherwise
// counts as unchanged. A free region is sent as its per-step ranges, which its outline (whole
// millimetres, far distances only) cannot hold.
TEST(RegionRecord, EveryWrittenOrSavedValueOfEveryRecordTypeMakesTwoRecordsDiffer) {
    using Change = std::function<void(RegionRecord&)>;
    // A free region read with its ranges: the outline stays that of the unchanged ranges.
    const RangeList ranges = {{0, 0}, {500, 3000}, {500, 3000}, {0, 0}};
    // markFree is what makes the five-point variant free, as its count is far below the limit. The
    // 40-point variant would be free by its count alone, so both ways of becoming free are
    // covered.
    const auto freeOf = [](std::size_t count) {
        return [count](const RegionRecord& base) -> MutableRegionPtr {
            auto region = std::make_shared<RegionPolygonRecord>(base, ring(count));
            region->markFree();
            return region;
        };
    };
    // make builds the shape on a given base, and own lists the changes that touch only values of
    // that shape. A record class that gains a written value needs a row in own, or the value goes
    // unchecked.
    struct Kind {
        const char* name;
        std::function<MutableRegionPtr(const RegionRecord&)> make;
        std::vector<std::pair<const char*, Change>> own;
    };
    // Works for several shapes because each reads the point in its own way: a polygon replaces the
    // vertex, a rectangle moves the numbered corner, and a dependent region takes only the y as
    // its offset, so {0, 501} turns 500 into 501.
    const auto vertex = [](int index, IntPoint p) {
        return [index, p](RegionRecord& r) { r.modifyVertex(ModifyOperation::replace, index, p); };
    };
    // Edits a copy of the list and puts it back through setRange. The step is not bounds-checked,
    // so it must lie within the four entries of ranges above.
    const auto rangeAt = [](std::size_t step, RangePair pair) {
        return [step, pair](RegionRecord& r) {
            RangeList changed = r.range();
            changed[step] = pair;
            r.setRange(changed);
        };
    };
    // Each row departs from ranges in a single respect, such as a far distance of 3001 instead of
    // 3000.
    const std::vector<std::pair<const char*, Change>> freeValues = {
        {"a vertex", vertex(3, {1, 1})},
        {"a near distance", rangeAt(1, {1000, 3000})},
        {"a far distance", rangeAt(2, {500, 3001})},
        {"a step outside the region", rangeAt(0, {0, 1})},
        {"the count of steps", [](RegionRecord& r) {
             // The added step is {0, 0}, the same as the steps outside the region, so only the
             // length tells the two lists apart.
             RangeList longer = r.range();
             longer.push_back({0, 0});
             r.setRange(longer);
         }},
        {"no ranges", [](RegionRecord& r) { r.setRange({}); }},
    };
    // Dereferences the cast without a check, so it may be used only in the arc row. The angle
    // changes there are 0.001 degrees, the smallest difference that equals can see at three
    // decimals.
    const auto arcValue = [](auto set) { return [set](RegionRecord& r) { set(*r.as<RegionArcRecord>()); }; };
    const std::vector<Kind> kinds = {
        {"free", freeOf(40), freeValues},
        {"free of few points", freeOf(5), freeValues},
        {"polygon",
         [](const RegionRecord& base) { return std::make_shared<RegionPolygonRecord>(base, ring(5)); },
         {{"a vertex", vertex(2, {1, 1})},
          {"a vertex added", [](RegionRecord& r) { r.modifyVertex(ModifyOperation::add, 0, IntPoint{9, 9}); }},
          {"a vertex removed", [](RegionRecord& r) { r.modifyVertex(ModifyOperation::remove, 4); }},
          {"read as free", [](RegionRecord& r) { r.as<RegionPolygonRecord>()->markFree(); }}}},
        {"rectangle",
         [](const RegionRecord& base) {
             // Corners 0 and 2 are the two stored ones, so moving each by one millimetre in the
             // rows below covers both stored points.
             return std::make_shared<RegionRectRecord>(base, IntPoint{-1000, 1000}, IntPoint{1000, 3000});
         },
         {{"the first corner", vertex(0, {-1000, 1001})}, {"the second corner", vertex(2, {1001, 3000})}}},
        {"arc", [](const RegionRecord& base) { return std::make_shared<RegionArcRecord>(base, 2000, 30, 150); },
         {{"the radius", arcValue([](RegionArcRecord& a) { a.setRadius(2001); })},
          {"the start angle", arcValue([](RegionArcRecord& a) { a.setStartAngle(30.001); })},
          {"the end angle", arcValue([](RegionArcRecord& a) { a.setEndAngle(149.999); })}}},
        {"straight", [](const RegionRecord& base) { return std::make_shared<RegionStraightRecord>(base, 500); },
         {{"the offset", vertex(0, {0, 501})}}},
        {"fan", [](const RegionRecord& base) { return std::make_shared<RegionFanRecord>(base, 500); },
         {{"the offset", vertex(0, {0, 501})}}},
        {"ratio", [](const RegionRecord& base) { return std::make_shared<RegionRatioRecord>(base, 500); },
         {{"the offset", vertex(0, {0, 501})}}},
    };
    // What every record writes and saves beside its shape.
    using FieldChange = std::function<void(RegionRecord::Fields&)>;
    // The row with nullptr stands for the minimum detectable size, which is set as a parameter on
    // the finished base. An empty std::function tests as false, and that is how made recognises
    // it.
    const std::vector<std::pair<const char*, FieldChange>> common = {
        {"the id", [](RegionRecord::Fields& f) { f.id = 3; }},
        {"the on delay", [](RegionRecord::Fields& f) { f.onDelay = 1; }},
        {"the off delay", [](RegionRecord::Fields& f) { f.offDelay = 1; }},
        {"the hysteresis", [](RegionRecord::Fields& f) { f.hysteresis = 1; }},
        {"the minimum detectable size", nullptr},
        {"the forward shift", [](RegionRecord::Fields& f) { f.shiftX = 1; }},
        {"the leftward shift", [](RegionRecord::Fields& f) { f.shiftY = 1; }},
    };
    // The record of a kind whose common fields are changed by `change` (none: the minimum
    // detectable size is added).
    const auto made = [&ranges](const Kind& kind, const FieldChange& change) {
        // The record is rebuilt from changed fields instead of being a clone with a setter
        // applied. The shift setters also move corners and vertices, so a clone changed that way
        // would differ in more than the one value under test.
        RegionRecord::Fields fields{.id = 2, .range = ranges};
        if (change) change(fields);
        RegionRecord base(fields);
        if (!change) base.setRegionParam(RegionParameterEnum::minDetectSize, 30);
        return kind.make(base);
    };
    for (const Kind& kind : kinds) {
        const RegionRecord base({.id = 2, .range = ranges});
        const MutableRegionPtr original = kind.make(base);
        // Equality of two unchanged builds and of a clone comes first; without it the inequalities
        // below would prove nothing, as records that never match would pass them too.
        EXPECT_TRUE(original->equals(*kind.make(base))) << kind.name;
        EXPECT_TRUE(original->equals(*original->clone())) << kind.name;
        for (const auto& [what, change] : common) {
            const MutableRegionPtr other = made(kind, change);
            // Both directions are asked because equals is called on the left record, and a check
            // made by only one of the two sides would otherwise go unnoticed.
            EXPECT_FALSE(original->equals(*other)) << kind.name << ": " << what;
            EXPECT_FALSE(other->equals(*original)) << kind.name << ": " << what;
        }
        for (const auto& [what, change] : kind.own) {
            // A fresh clone for each change keeps the changes from adding up. It also relies on
            // the clone being independent: if an edit reached the original, the two would stay
            // equal and the checks would fail.
            const MutableRegionPtr other = original->clone();
            change(*other);
            EXPECT_FALSE(original->equals(*other)) << kind.name << ": " << what;
            EXPECT_FALSE(other->equals(*original)) << kind.name << ": " << what;
        }
    }
}

// The outline alone is what tells whether ranges made for one free region belong to another.
TEST(RegionRecord, EqualsOutlineLeavesAFreeRegionsRangesOut) {
    // 31 points make the region free, so its ranges count in equals: changing 1000 to 1001 breaks
    // equality while equalsOutline still holds. Replacing a vertex then breaks the outline too.
    auto a = std::make_shared<RegionPolygonRecord>(RegionRecord({.id = 0, .range = {{0, 1000}}}), ring(31));
    auto b = std::static_pointer_cast<RegionPolygonRecord>(a->clone());
    b->setRange({{0, 1001}});
    EXPECT_FALSE(a->equals(*b));
    EXPECT_TRUE(a->equalsOutline(*b));
    b->modifyVertex(ModifyOperation::replace, 0, IntPoint{5, 5});
    EXPECT_FALSE(a->equalsOutline(*b));
}

TEST(RegionRecord, EqualRegionParamNeedsTheSameKeysAndValues) {
    RegionRecord a(0);
    // The ids differ on purpose, as only the parameter map is compared here.
    RegionRecord b(5);
    EXPECT_TRUE(a.equalRegionParam(b));
    b.setRegionParam(RegionParameterEnum::minDetectSize, 1);
    EXPECT_FALSE(a.equalRegionParam(b));
    a.setRegionParam(RegionParameterEnum::minDetectSize, 1);
    EXPECT_TRUE(a.equalRegionParam(b));
    // pullMap replaces the map instead of merging into it: the minimum detectable size is gone and
    // the three initial keys remain.
    a.pullMap(RegionRecord(0));
    EXPECT_EQ(a.parameterKeys().size(), 3u);
}

TEST(RegionPolygonRecord, ThirtyFirstVertexMakesItFreeAndMovesTheShiftIntoTheVertices) {
    RegionRecord base({.id = 0, .shiftX = 100, .shiftY = 50});
    RegionPolygonRecord polygon(base, ring(30));
    EXPECT_EQ(polygon.type(), RegionType::polygon);

    // The index plays no part when adding; despite the 0 the point lands at the end, as the
    // expected list shows. This is the 31st vertex, so the type flips and the shift is folded into
    // the coordinates and reset to zero.
    polygon.modifyVertex(ModifyOperation::add, 0, IntPoint{7, 8});
    EXPECT_EQ(polygon.type(), RegionType::free);
    EXPECT_EQ(polygon.shiftX(), 0);
    EXPECT_EQ(polygon.shiftY(), 0);
    auto expected = ring(30);
    expected.push_back({7, 8});
    // The added point moves along with the others: (7, 8) becomes (57, -92), just as (0, 1000)
    // becomes (50, 900).
    for (auto& p : expected) p = {p.x + 50, p.y - 100};  // moved by (shiftY, −shiftX)
    EXPECT_EQ(polygon.vertices(), expected);

    // Index 30 is the vertex added above, so 30 are left and the type goes back to polygon.
    polygon.modifyVertex(ModifyOperation::remove, 30);
    EXPECT_EQ(polygon.type(), RegionType::polygon);
    EXPECT_EQ(polygon.vertexCount(), 30u);
}

TEST(RegionPolygonRecord, IndicesOutsideTheListAndMissingPointsChangeNothing) {
    RegionPolygonRecord polygon(RegionRecord(0), {{1, 1}, {2, 2}});
    const auto before = polygon.vertices();
    // With two vertices the valid indices are 0 and 1, so 2 is the first one past the end. The
    // calls are ignored without an exception, and so are a replace or an add that carries no
    // point.
    polygon.modifyVertex(ModifyOperation::remove, 2);
    polygon.modifyVertex(ModifyOperation::remove, -1);
    polygon.modifyVertex(ModifyOperation::replace, 5, IntPoint{9, 9});
    polygon.modifyVertex(ModifyOperation::replace, 0);
    polygon.modifyVertex(ModifyOperation::add, 0);
    EXPECT_EQ(polygon.vertices(), before);
    polygon.modifyVertex(ModifyOperation::replace, 1, IntPoint{9, 9});
    // After the replace the list is (1, 1), (9, 9); removing index 0 leaves only the replaced
    // vertex.
    polygon.modifyVertex(ModifyOperation::remove, 0);
    EXPECT_EQ(polygon.vertices(), (std::vector<IntPoint>{{9, 9}}));
}

TEST(RegionPolygonRecord, ShiftSettersMoveEveryVertex) {
    RegionPolygonRecord polygon(RegionRecord({.id = 0, .shiftX = 10, .shiftY = 20}), {{0, 0}, {100, 200}});
    // The vertices move by the difference between the new and old shift, not by the new value.
    // Forward 10 to 110 adds 100 to y, and leftward 20 to -30 adds 50 to x, so (0, 0) ends at (50,
    // 100).
    polygon.setShiftX(110);  // y − 10 + 110
    polygon.setShiftY(-30);  // x + 20 + 30
    EXPECT_EQ(polygon.vertices(), (std::vector<IntPoint>{{50, 100}, {150, 300}}));
    EXPECT_EQ(polygon.shiftX(), 110);
    EXPECT_EQ(polygon.shiftY(), -30);
}

TEST(RegionRectRecord, ReplaceMovesTheNumberedCornerAndKeepsTheOpposite) {
    const IntPoint v1{0, 0};
    const IntPoint v2{100, 50};
    const IntPoint p{7, 9};
    struct Case { int index; IntPoint vertex1; IntPoint vertex2; };
    // Only vertex1 and vertex2 are stored, with corner 0 being vertex1 and corner 2 vertex2.
    // Corners 1 and 3 mix their coordinates, so moving corner 1 to (7, 9) writes vertex1.x = 7 and
    // vertex2.y = 9 and leaves corner 3 at (100, 0). Indices outside 0 to 3 change nothing.
    const std::vector<Case> cases = {
        {0, {7, 9}, {100, 50}},
        {1, {7, 0}, {100, 9}},
        {2, {0, 0}, {7, 9}},
        {3, {0, 9}, {7, 50}},
        {4, {0, 0}, {100, 50}},
        {-1, {0, 0}, {100, 50}},
    };
    for (const auto& c : cases) {
        RegionRectRecord rect(RegionRecord(0), v1, v2);
        rect.modifyVertex(ModifyOperation::replace, c.index, p);
        EXPECT_EQ(rect.vertex1(), c.vertex1) << c.index;
        EXPECT_EQ(rect.vertex2(), c.vertex2) << c.index;
    }
    // Index 3 puts corner (vertex2.x, vertex1.y) at p; corner 1 (vertex1.x, vertex2.y) stays.
    RegionRectRecord rect(RegionRecord(0), v1, v2);
    rect.modifyVertex(ModifyOperation::replace, 3, p);
    EXPECT_EQ((IntPoint{rect.vertex2().x, rect.vertex1().y}), p);
    EXPECT_EQ((IntPoint{rect.vertex1().x, rect.vertex2().y}), (IntPoint{0, 50}));

    // A rectangle has a fixed number of corners, so adding and removing leave it as it is.
    for (auto op : {ModifyOperation::add, ModifyOperation::remove}) {
        RegionRectRecord r(RegionRecord(0), v1, v2);
        r.modifyVertex(op, 0, p);
        EXPECT_EQ(r.vertex1(), v1);
    }
    RegionRectRecord shifted(RegionRecord(0), v1, v2);
    shifted.setShiftX(10);
    shifted.setShiftY(5);
    // Starting from no shift, forward 10 adds 10 to y and leftward 5 takes 5 from x.
    EXPECT_EQ(shifted.vertex1(), (IntPoint{-5, 10}));
    EXPECT_EQ(shifted.vertex2(), (IntPoint{95, 60}));
}

TEST(RegionArcRecord, ReplacePlacesAnEndPointAroundTheShiftedOrigin) {
    RegionArcRecord a(RegionRecord({.id = 0, .shiftX = 1000}));  // origin (0, 1000)
    // The point is measured from the origin: (0, 3000) lies (0, 2000) away, giving radius 2000 and
    // 90 degrees. Either end point sets the common radius, so the next replace brings it down to
    // 1000.
    a.modifyVertex(ModifyOperation::replace, 0, IntPoint{0, 3000});
    EXPECT_DOUBLE_EQ(a.radius(), 2000);
    EXPECT_DOUBLE_EQ(a.startAngle(), 90);
    a.modifyVertex(ModifyOperation::replace, 1, IntPoint{-1000, 1000});
    EXPECT_DOUBLE_EQ(a.radius(), 1000);
    EXPECT_DOUBLE_EQ(a.endAngle(), 180);
    // (1000, 0) lies (1000, -1000) from the origin, at a distance of about 1414.2, which is stored
    // as 1414. The angle is kept as -45 rather than 315.
    a.modifyVertex(ModifyOperation::replace, 0, IntPoint{1000, 0});
    EXPECT_EQ(a.radius(), 1414);  // whole millimetres, as its texts hold it
    EXPECT_DOUBLE_EQ(a.startAngle(), -45);
    // An end angle set below the start is sorted in.
    a.modifyVertex(ModifyOperation::replace, 1, IntPoint{1000, 2000});
    EXPECT_DOUBLE_EQ(a.startAngle(), -45);
    EXPECT_DOUBLE_EQ(a.endAngle(), 45);
    // Neither a replace without a point nor an add changes the arc.
    a.modifyVertex(ModifyOperation::replace, 0);
    a.modifyVertex(ModifyOperation::add, 0, IntPoint{1, 1});
    EXPECT_DOUBLE_EQ(a.endAngle(), 45);
}

TEST(RegionArcRecord, BadCallsRaiseTheirErrors) {
    RegionArcRecord a(RegionRecord(0), 10, 0, 90);
    try {
        a.modifyVertex(ModifyOperation::replace, 2, IntPoint{0, 500});
        // FAIL records the failure and returns from the test instead of throwing, so the handler
        // below cannot swallow it.
        FAIL();
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "Arc region accepts only index number are 0 and 1.");
    }
    // The radius follows from the point (0, 500) and is written before the index is checked, so a
    // caller that catches the error is left with a changed radius.
    EXPECT_DOUBLE_EQ(a.radius(), 500);  // replaced before the error
    try {
        a.modifyVertex(ModifyOperation::remove, 0);
        FAIL();
    } catch (const std::logic_error& e) {
        // std::invalid_argument derives from std::logic_error and would land in this handler too,
        // so the message is what tells the two errors apart.
        EXPECT_STREQ(e.what(), "Not yet implement");
    }
}

TEST(RegionArcRecord, ConstructorKeepsTheAnglesAndSettersSort) {
    RegionArcRecord a(RegionRecord(0), 10, 120, 30);
    EXPECT_EQ(a.startAngle(), 120);
    EXPECT_EQ(a.endAngle(), 30);
    // Setting the start to 150 beside an end of 30 swaps the two, so the value just set is read
    // back as the end angle. In the same way an end of -10 becomes the start below.
    a.setStartAngle(150);
    EXPECT_EQ(a.startAngle(), 30);
    EXPECT_EQ(a.endAngle(), 150);
    a.setEndAngle(-10);
    EXPECT_EQ(a.startAngle(), -10);
    EXPECT_EQ(a.endAngle(), 30);
}

// A dependent region has no vertices, only an offset, so the index is ignored (17 and 3 both work)
// and so is the x of the point. A replace without a point keeps the offset, and a remove sets it
// to 0.
TEST(RegionDependentRecord, ReplaceTakesTheYRemoveClearsAddIgnores) {
    RegionRatioRecord r(RegionRecord(0), 300);
    r.modifyVertex(ModifyOperation::add, 0, IntPoint{5, 900});
    EXPECT_EQ(r.offset(), 300);
    r.modifyVertex(ModifyOperation::replace, 17, IntPoint{5, 700});
    EXPECT_EQ(r.offset(), 700);
    r.modifyVertex(ModifyOperation::replace, 0);
    EXPECT_EQ(r.offset(), 700);
    r.modifyVertex(ModifyOperation::remove, 3);
    EXPECT_EQ(r.offset(), 0);
    EXPECT_EQ(RegionDependentRecord(RegionRecord(0)).type(), RegionType::free);
}
