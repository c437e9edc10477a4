/*
 * Tests a read-only integer list that can be backed by ints or by unsigned 16-bit values and must
 * behave the same either way. Most cases build the same values in both backings and compare
 * reading, iteration, equality and bounds checks. The last two cover storage: when ints hands out
 * the list's own memory or a copy, and how long shared memory lives.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <vector>

#include "VntLib/Data/ReadOnlyList.h"

using namespace qor;

namespace {

using List = ReadOnlyList<int>;
using Narrow = List::Narrow;

// Picks the 16-bit backing through the element type of the vector; the same braces given straight
// to List make a list of ints.
List narrowList(std::vector<Narrow> values) { return List(std::move(values)); }

}  // namespace

// Checked at compile time, because standard algorithms rely on these iterator properties.
static_assert(std::ranges::random_access_range<List>);
static_assert(std::random_access_iterator<List::const_iterator>);

TEST(ReadOnlyList, SixteenBitValuesReadAsTheIntsTheyHold) {
    const List list = narrowList({0, 1, 32767, 32768, 65535});
    ASSERT_TRUE(list.narrow());
    ASSERT_EQ(list.size(), 5u);
    // Read as unsigned: nothing turns negative above 32767.
    EXPECT_EQ(list[3], 32768);
    EXPECT_EQ(list[4], 65535);
    EXPECT_EQ(list.toVector(), (std::vector<int>{0, 1, 32767, 32768, 65535}));
    // With signed reading, 65535 would be -1 and the maximum would come out as 32767.
    EXPECT_EQ(*std::max_element(list.begin(), list.end()), 65535);
}

TEST(ReadOnlyList, IteratesBothWaysAndJumpsInEitherBacking) {
    // 40000 and 65535 fit in 16 bits just as unsigned values, so a sign error would show in the
    // second list.
    const std::vector<int> values = {5, 40000, 0, 12, 65535, 3};
    const List lists[] = {List(std::vector<int>(values)),
                          narrowList(std::vector<Narrow>(values.begin(), values.end()))};
    for (const List& list : lists) {
        SCOPED_TRACE(list.narrow() ? "16 bits" : "ints");
        EXPECT_EQ(list.end() - list.begin(), static_cast<std::ptrdiff_t>(values.size()));
        EXPECT_EQ(std::vector<int>(list.begin(), list.end()), values);
        EXPECT_EQ(std::vector<int>(std::make_reverse_iterator(list.end()), std::make_reverse_iterator(list.begin())),
                  std::vector<int>(values.rbegin(), values.rend()));
        // The iterator moves to index 4 (65535), looks back three to index 1 (40000) and four to
        // index 0 (5), then steps down to index 3 (12).
        auto it = list.begin();
        it += 4;
        EXPECT_EQ(*it, 65535);
        EXPECT_EQ(it[-3], 40000);
        EXPECT_EQ(*(it - 4), 5);
        EXPECT_EQ(*--it, 12);
        EXPECT_LT(list.begin(), it);
        // Searches indices 2 and 3 alone, which hold 0 and 12, since lower_bound needs a sorted
        // range and the full list is not sorted.
        EXPECT_EQ(std::lower_bound(list.begin() + 2, list.begin() + 4, 12) - list.begin(), 3);
        int sum = 0;
        for (const int v : list) sum += v;
        EXPECT_EQ(sum, 5 + 40000 + 0 + 12 + 65535 + 3);
    }
}

TEST(ReadOnlyList, EqualityComparesValuesWhateverHoldsThem) {
    struct Case {
        const char* name;
        List a;
        List b;
        bool equal;
    };
    const Case cases[] = {
        {"ints and 16 bits, same values", List{1, 65535, 3}, narrowList({1, 65535, 3}), true},
        {"16 bits and ints, same values", narrowList({0, 2}), List{0, 2}, true},
        {"both 16 bits", narrowList({7, 8}), narrowList({7, 8}), true},
        {"one value differs", List{1, 2, 3}, narrowList({1, 2, 4}), false},
        {"a prefix", List{1, 2}, narrowList({1, 2, 3}), false},
        {"both 16 bits, one differs", narrowList({7, 8}), narrowList({7, 9}), false},
        {"empty either way", List(std::vector<int>{}), narrowList({}), true},
        {"empty and not", List{}, narrowList({0}), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a == c.b, c.equal) << c.name;
        // Compared in both orders, as the two operands may have different backings.
        EXPECT_EQ(c.b == c.a, c.equal) << c.name;
    }
}

// Valid indices run from 0 to length - 1. For the empty list, length is 0, so index 0 throws as
// well.
TEST(ReadOnlyList, AnIndexOutsideThrowsInEitherBacking) {
    const List lists[] = {List{1, 2, 3}, narrowList({1, 2, 3}), List{}};
    for (const List& list : lists) {
        EXPECT_THROW((void)list[-1], IndexOutOfRangeError);
        EXPECT_THROW((void)list[list.length()], IndexOutOfRangeError);
        if (!list.empty()) {
            EXPECT_EQ(list[list.length() - 1], 3);
        }
    }
}

TEST(ReadOnlyList, IntsAreTheListItselfOrACopy) {
    std::vector<int> wideValues = {4, 5, 6};
    // Moving a vector hands over its buffer, so this address, taken before the move, identifies
    // the list's own storage afterwards.
    const int* own = wideValues.data();
    const List wide(std::move(wideValues));
    std::vector<int> scratch;
    EXPECT_EQ(wide.ints(scratch).data(), own);
    EXPECT_TRUE(scratch.empty());

    const List narrow = narrowList({4, 5, 60000});
    // A 16-bit list has no ints to point at, so it fills scratch and returns a view of it. The
    // view lasts no longer than scratch stays unchanged.
    const std::span<const int> copied = narrow.ints(scratch);
    EXPECT_EQ(copied.data(), scratch.data());
    EXPECT_EQ(std::vector<int>(copied.begin(), copied.end()), (std::vector<int>{4, 5, 60000}));
}

TEST(ReadOnlyList, SixteenBitValuesInSharedStorageKeepTheirOwnerAlive) {
    auto block = std::make_shared<std::vector<Narrow>>(std::vector<Narrow>{9, 8, 7, 6});
    const std::weak_ptr<std::vector<Narrow>> watch = block;
    // This pointer shares ownership of the whole vector but points at its second element, so a
    // length of 2 exposes 8 and 7.
    List list(std::shared_ptr<const Narrow>(block, block->data() + 1), 2);
    block.reset();
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(list.toVector(), (std::vector<int>{8, 7}));
    // A copy of the list shares the storage, so the vector survives until the last list holding it
    // is replaced.
    List copy = list;
    list = List{};
    EXPECT_FALSE(watch.expired());
    EXPECT_EQ(copy[1], 7);
    copy = List{};
    EXPECT_TRUE(watch.expired());
}
