/*
 * Pins down how DeferredList lets items go while it is being walked. A removal inside a walk
 * leaves size() unchanged and hides the item from the rest of that walk; the erasing waits for a
 * Flush with no walk open. Flush returns whether it had deferred work to do and was free to do it.
 * Pointer items are dropped through Remove, while items with their own mark are announced by Defer
 * and picked out by a predicate passed to Flush.
 */
#include "engine/base/DeferredList.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

using engine::DeferredList;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace {

struct Item {
  char name;
};

// A walk over A B C D E in which visiting `at` removes `removed`: every other item is visited
// exactly once, in order, and the removed ones are gone after the flush.
struct RemovalRow {
  const char* what;
  char at;
  std::string removed;
  // The items visited, which can include removed ones: when C removes A, B and E, the first two
  // were already visited and E is passed over, giving ABCD, while C and D are left after the
  // flush.
  std::string visited;
  // Lets GoogleTest print a row by its description instead of its raw bytes.
  friend void PrintTo(const RemovalRow& row, std::ostream* out) { *out << row.what; }
};

class RemovalDuringWalk : public ::testing::TestWithParam<RemovalRow> {};

TEST_P(RemovalDuringWalk, VisitsEverySurvivorOnceAndDropsTheRemovedAtFlush) {
  const RemovalRow& row = GetParam();
  Item items[] = {{'A'}, {'B'}, {'C'}, {'D'}, {'E'}};
  DeferredList<Item*> list;
  for (Item& item : items) list.Add(&item);
  auto find = [&](char name) { return &items[name - 'A']; };

  std::string visited;
  list.ForEach([&](Item& item) {
    visited += item.name;
    if (item.name == row.at)
      for (char r : row.removed) list.Remove(find(r));
    EXPECT_EQ(list.size(), 5u) << "erased during the walk";
  });
  EXPECT_EQ(visited, row.visited);

  std::string left;
  list.Flush();
  // A hole that survived the flush would be a null pointer and show up as '_', which no expected
  // string contains.
  for (Item* item : list) left += item ? item->name : '_';
  std::string expected;
  for (const Item& item : items)
    if (row.removed.find(item.name) == std::string::npos) expected += item.name;
  EXPECT_EQ(left, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, RemovalDuringWalk,
    ::testing::Values(RemovalRow{"the next one", 'B', "C", "ABDE"}, RemovalRow{"the current one", 'C', "C", "ABCDE"},
                      RemovalRow{"an earlier one", 'D', "A", "ABCDE"},
                      RemovalRow{"earlier and later ones", 'C', "ABE", "ABCD"},
                      RemovalRow{"the last one, then every other", 'A', "EBD", "AC"}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "the next one"
      // becomes "the_next_one".
      std::string name = info.param.what;
      for (char& c : name)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
      return name;
    });

TEST(DeferredList, ItemsAddedDuringAWalkWaitForTheNextOne) {
  Item a{'A'}, b{'B'};
  DeferredList<Item*> list;
  list.Add(&a);
  std::string visited;
  list.ForEach([&](Item& item) {
    visited += item.name;
    if (item.name == 'A') list.Add(&b);
  });
  EXPECT_EQ(visited, "A");
  visited.clear();
  // This walk adds nothing, so it shows that B went in once and after A.
  list.ForEach([&](Item& item) { visited += item.name; });
  EXPECT_EQ(visited, "AB");
}

TEST(DeferredList, RemovalOutsideAWalkIsImmediate) {
  Item a{'A'}, b{'B'};
  DeferredList<Item*> list;
  list.Add(&a);
  list.Add(&b);
  list.Remove(&a);
  EXPECT_THAT(list.items(), ElementsAre(&b));
  EXPECT_FALSE(list.pending());
  list.Remove(&a);  // not there any more: nothing happens
  EXPECT_THAT(list.items(), ElementsAre(&b));
}

TEST(DeferredList, FlushWaitsForTheOutermostWalk) {
  Item a{'A'}, b{'B'};
  DeferredList<Item*> list;
  list.Add(&a);
  list.Add(&b);
  {
    // The walk lasts as long as the returned object lives, so the braces decide when each one
    // ends.
    auto outer = list.Walk();
    {
      auto inner = list.Walk();
      list.Remove(&a);
      EXPECT_FALSE(list.Flush());
    }
    EXPECT_TRUE(list.walking());
    EXPECT_FALSE(list.Flush());  // still inside the outer walk
    // Both refused flushes left the list alone: A is marked, but still counted.
    EXPECT_EQ(list.size(), 2u);
  }
  EXPECT_FALSE(list.walking());
  EXPECT_TRUE(list.Flush());
  EXPECT_THAT(list.items(), ElementsAre(&b));
  EXPECT_FALSE(list.Flush());  // nothing deferred any more
}

TEST(DeferredList, ClearDuringAWalkEndsItAndEmptiesTheListAtFlush) {
  Item items[] = {{'A'}, {'B'}, {'C'}};
  DeferredList<Item*> list;
  for (Item& item : items) list.Add(&item);
  std::string visited;
  list.ForEach([&](Item& item) {
    visited += item.name;
    list.Clear();
  });
  EXPECT_EQ(visited, "A");
  // Clear marks like Remove does, so the three items stay counted until the flush.
  EXPECT_EQ(list.size(), 3u);
  list.Flush();
  EXPECT_TRUE(list.empty());
}

// Items that carry their own mark (a stopped flag) and own something the flush releases.
struct Owned {
  int id;
  bool stopped = false;
};

TEST(DeferredList, FlushReleasesMarkedItemsAndWhatTheirReleaseDefersInTheSamePass) {
  DeferredList<Owned> list;
  for (int id = 1; id <= 4; ++id) list.Add({id});
  std::vector<int> released;
  list[1].stopped = true;
  // Setting the flag is not enough: the list learns through Defer that a flush has something to
  // look for.
  list.Defer();
  list.Flush([&](Owned& o) {
    if (!o.stopped) return false;
    released.push_back(o.id);
    // Item 4 lies ahead and is released later in this pass. Item 1 was already passed over, so it
    // needs the further pass that the Defer below asks for. That gives the order 2, 4, 1 and
    // leaves 3.
    if (o.id == 2) {  // releasing 2 stops 1 and 4, as a routine's frame may stop others
      EXPECT_FALSE(list.Flush([](Owned&) { return true; })) << "a flush inside a flush must wait";
      for (Owned& other : list)
        if (other.id == 1 || other.id == 4) other.stopped = true;
      list.Defer();
    }
    return true;
  });
  EXPECT_THAT(released, ElementsAreArray({2, 4, 1}));  // 4 in the same pass, 1 in the next
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].id, 3);
}

}  // namespace
