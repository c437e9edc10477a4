/*
 * Tests reference layers, which hold one range with a state for each scan step, together with
 * their text form and the code built on them. The layer tests cover parsing and writing, and the
 * list of edited steps that must follow every change to the ranges. The later tests check that
 * cloned areas are independent, that neighbouring filled steps are grouped and outlined, and that
 * the notifier reports updates.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "Common/IndexOutOfRangeError.h"
#include "VntLib/Data/Notifier/ReferenceAreaNotifier.h"
#include "VntLib/Data/Reference/ReferenceAreaRecord.h"
#include "VntLib/Data/Reference/ReferenceLayerRecord.h"
#include "VntLib/Data/Reference/ReferenceRangeUtility.h"

using namespace qor;

namespace {

// Named after the letters that mark the two states in the layer text.
constexpr auto P = ReferenceVertexState::edit;
constexpr auto N = ReferenceVertexState::none;
// One hexadecimal digit for the id, then 13 characters per step: a state letter and three numbers
// of four hexadecimal digits. In the first step, 03e8, 0384 and 044c are 1000, 900 and 1100, the
// distance with its lower and upper limits.
const std::string kThreeSteps = "1P03e80384044cN000000000000N03e803b6041a";

ReferenceLayerRecord threeSteps() {
    return ReferenceLayerRecord(1, {{P, 1000, 900, 1100}, {N, 0, 0, 0}, {N, 1000, 950, 1050}});
}

}  // namespace

TEST(ReferenceLayerRecord, LayerTextRoundTrips) {
    const ReferenceLayerRecord layer = threeSteps();
    EXPECT_EQ(layer.toCommand(), kThreeSteps);
    EXPECT_EQ(layer.serialize("\r\n"), "steps=" + kThreeSteps + "\r\n");
    EXPECT_EQ(layer.editedIndices().indices(), (std::vector<int>{0}));

    // Digits are read in either case, though toCommand writes them in lower case.
    for (const std::string& text : {kThreeSteps, std::string("1P03E80384044CN000000000000N03E803B6041A")}) {
        const auto read = ReferenceLayerRecord::fromCommand(text);
        ASSERT_TRUE(read.has_value()) << text;
        EXPECT_EQ(read->id(), 1);
        EXPECT_EQ(read->ranges(), layer.ranges());
        EXPECT_EQ(read->editedIndices().indices(), (std::vector<int>{0}));
    }
    // 1 + 2880 * 13 = 37441 characters.
    EXPECT_EQ(ReferenceLayerRecord::empty(0, 2880).toCommand().size(), 37441u);
}

TEST(ReferenceLayerRecord, TextThatBreaksTheGrammarGivesNoLayer) {
    // In turn: empty text, an id without steps, an id that is not hexadecimal, a last step one
    // digit short, one digit too many, and a bad digit inside a step of the right length.
    const std::vector<std::string> bad = {
        "", "1", "g" + kThreeSteps.substr(1), kThreeSteps.substr(0, kThreeSteps.size() - 1), kThreeSteps + "0",
        "1P00g4003200c8",
    };
    for (const auto& text : bad) EXPECT_FALSE(ReferenceLayerRecord::fromCommand(text).has_value()) << text;
    // The id f is 15, and 0064, 0032 and 0c8a are 100, 50 and 3210.
    const auto other = ReferenceLayerRecord::fromCommand("fX006400320c8a");
    ASSERT_TRUE(other.has_value());  // any letter but P is none
    EXPECT_EQ(other->id(), 15);
    EXPECT_EQ((*other)[0], (ReferenceRange{N, 100, 50, 3210}));
}

TEST(ReferenceLayerRecord, ValuesTheTextCannotCarryAreHeldAtItsLimits) {
    // Four hexadecimal digits per number: a larger or negative value must not
    // shift the steps after it.
    const ReferenceLayerRecord layer(3, {{P, 70000, -5, 65535}, {N, 1, 2, 3}});
    const std::string text = layer.toCommand();
    // 70000 would need five digits and is held at ffff; -5 is held at 0000. The second step
    // therefore still starts where the reader looks for it.
    EXPECT_EQ(text, "3Pffff0000ffffN000100020003");
    EXPECT_TRUE(ReferenceLayerRecord::fromCommand(text).has_value());
}

// The edited list stays sorted by step whatever order the steps are set in, here 3 before 1.
// Writing a range with state none takes its step off the list.
TEST(ReferenceLayerRecord, SetRangeKeepsTheVertexListInStep) {
    ReferenceLayerRecord layer = ReferenceLayerRecord::empty(0, 5);
    layer.setRange(3, {P, 10, 5, 15});
    layer.setRange(1, {P, 10, 5, 15});
    EXPECT_EQ(layer.editedIndices().indices(), (std::vector<int>{1, 3}));
    layer.setRange(3, {P, 20, 15, 25});  // a moved vertex: list unchanged
    EXPECT_EQ(layer.editedIndices().indices(), (std::vector<int>{1, 3}));
    // indexOf returns the position within the edited list, not the step: step 3 is second in {1,
    // 3}, hence 1. A step not listed gives -1.
    EXPECT_EQ(layer.editedIndices().indexOf(3), 1);
    EXPECT_EQ(layer.editedIndices().indexOf(2), -1);
    layer.setRange(1, ReferenceRange::empty());
    EXPECT_EQ(layer.editedIndices().indices(), (std::vector<int>{3}));
    EXPECT_THROW(layer.setRange(5, ReferenceRange::empty()), IndexOutOfRangeError);
    EXPECT_THROW(layer[-1], IndexOutOfRangeError);
}

// The target names a gap in the order before the move. Going forward from 0 to 2, the range lands
// in front of the old step 2, at index 1; going back from 2 to 0, it lands at index 0. The edited
// list is renumbered to match.
TEST(ReferenceLayerRecord, MoveRangeShiftsTheStepsBetween) {
    const ReferenceRange a{P, 1, 1, 1}, b{N, 2, 2, 2}, c{N, 3, 3, 3};
    ReferenceLayerRecord forward(0, {a, b, c});
    forward.moveRange(0, 2);
    EXPECT_EQ(forward.ranges(), (std::vector<ReferenceRange>{b, a, c}));
    EXPECT_EQ(forward.editedIndices().indices(), (std::vector<int>{1}));

    ReferenceLayerRecord backward(0, {a, b, c});
    backward.moveRange(2, 0);
    EXPECT_EQ(backward.ranges(), (std::vector<ReferenceRange>{c, a, b}));
    EXPECT_EQ(backward.editedIndices().indices(), (std::vector<int>{1}));

    // Equal positions, or either one outside 0 to 2, leave the layer as it was and do not throw.
    for (auto [from, to] : std::vector<std::pair<int, int>>{{1, 1}, {-1, 0}, {0, -1}, {3, 0}, {0, 3}}) {
        ReferenceLayerRecord same(0, {a, b, c});
        same.moveRange(from, to);
        EXPECT_EQ(same.ranges(), (std::vector<ReferenceRange>{a, b, c})) << from << "->" << to;
    }
}

// Since equal layers must hash alike, the hash has to leave out the id just as the comparison
// does.
TEST(ReferenceLayerRecord, EqualityAndHashIgnoreTheId) {
    const ReferenceLayerRecord one = threeSteps();
    const ReferenceLayerRecord two(7, one.ranges());
    EXPECT_EQ(one, two);
    EXPECT_EQ(one.hash(), two.hash());
    EXPECT_NE(one, ReferenceLayerRecord(1, {{P, 1000, 900, 1100}}));
    EXPECT_EQ(one.maxRange(), 1100);
    // A layer without steps has no maximum to return, so it throws.
    EXPECT_THROW(ReferenceLayerRecord::empty(0, 0).maxRange(), IndexOutOfRangeError);
    EXPECT_TRUE(ReferenceLayerRecord::empty(0, 3).isEmpty());
    EXPECT_FALSE(one.isEmpty());
    // Changing the state keeps the three numbers.
    EXPECT_EQ(ReferenceRange({N, 1, 2, 3}).asEdited(), (ReferenceRange{P, 1, 2, 3}));
    EXPECT_EQ(ReferenceRange({P, 1, 2, 3}).asNone(), (ReferenceRange{N, 1, 2, 3}));
    EXPECT_EQ(ReferenceVertexState(P).toString(), "P");
}

TEST(ReferenceAreaRecord, ClonesAreIndependent) {
    ReferenceAreaRecord area({threeSteps(), ReferenceLayerRecord::empty(2, 3)});
    auto copy = area.clone();
    copy.layers[0].setRange(1, {P, 5, 5, 5});
    // Had the copy shared its layers, the edit above would show up here.
    EXPECT_EQ(area[0].ranges()[1], ReferenceRange::empty());
    EXPECT_EQ(copy[1].id(), 2);
    EXPECT_THROW(area[2], IndexOutOfRangeError);
}

// A step is empty when it equals ReferenceRange::empty(), so the edited step with three zeros
// still belongs to a group. A group holds its first step, the step after its last, and its edited
// steps: steps 1 and 2 give {1, 3, {1}}. The final group is closed by the end of the layer.
TEST(ReferenceRangeUtility, GroupsRunsOfNonEmptySteps) {
    const ReferenceLayerRecord layer(0, {ReferenceRange::empty(), {P, 0, 0, 0}, {N, 5, 4, 6}, ReferenceRange::empty(),
                                         {P, 7, 6, 8}});
    const auto groups = ReferenceRangeUtility::grouping(layer);
    EXPECT_EQ(groups, (std::vector<ReferenceRangeGroup>{{1, 3, {1}}, {4, 5, {4}}}));
    EXPECT_EQ(ReferenceRangeUtility::findGroup(layer, 2), (ReferenceRangeGroup{1, 3, {1}}));
    EXPECT_EQ(ReferenceRangeUtility::findGroup(layer, 3), std::nullopt);
    EXPECT_TRUE(ReferenceRangeUtility::grouping(ReferenceLayerRecord::empty(0, 4)).empty());
}

// The outline takes the lower limits in step order, 100 and 300, then the upper limits in reverse,
// 400 and 200, which closes the shape without crossing itself. The measured distances 150 and 350
// play no part.
TEST(ReferenceRangeUtility, PerimeterRunsOutAlongMinimaAndBackAlongMaxima) {
    // Four steps a quarter turn apart, front step 1: step 1 on +y, step 2 on -x.
    const double quarter = 1.5707963267948966;
    const ReferenceLayerRecord layer(0, {ReferenceRange::empty(), {N, 150, 100, 200}, {N, 350, 300, 400},
                                         ReferenceRange::empty()});
    const auto outlines = ReferenceRangeUtility::computePerimeter(layer, quarter, 1);
    ASSERT_EQ(outlines.size(), 1u);
    const std::vector<std::pair<double, double>> expected = {{0, 100}, {-300, 0}, {-400, 0}, {0, 200}};
    ASSERT_EQ(outlines[0].size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Compared with a tolerance because the cosine of a quarter turn is not exactly zero in
        // floating point.
        EXPECT_NEAR(outlines[0][i].x, expected[i].first, 1e-9) << i;
        EXPECT_NEAR(outlines[0][i].y, expected[i].second, 1e-9) << i;
    }
}

TEST(ReferenceAreaNotifier, UpdateKeepsTheRecordAndAlwaysNotifies) {
    ReferenceAreaNotifier notifier;
    EXPECT_EQ(notifier.length(), 0);
    const ReferenceAreaRecord* record = &notifier.area();
    int calls = 0;
    auto subscription = notifier.listen([&] { ++calls; });
    // The second update brings equal layers and must still reach the listener, so the count is 2.
    notifier.update({threeSteps()});
    notifier.update({threeSteps()});
    EXPECT_EQ(calls, 2);
    // The record is refilled in place, so a reference taken from area() before an update stays
    // usable.
    EXPECT_EQ(&notifier.area(), record);
    EXPECT_EQ(notifier.length(), 1);
    EXPECT_EQ(notifier[0], threeSteps());
    auto layers = notifier.clone();
    layers[0].setRange(1, {P, 1, 1, 1});
    EXPECT_EQ(notifier[0], threeSteps());
}
