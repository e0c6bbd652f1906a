/*
 * Checks that a seed reproduces its sequence and that integer and float ranges keep to their
 * bounds.
 */
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

TEST(Random, SeededSequencesRepeatAndRangesHonourTheirBounds) {
  engine::Random::InitState(42);
  std::vector<int> first;
  for (int i = 0; i < 50; ++i) first.push_back(engine::Random::Range(0, 1000));
  engine::Random::InitState(42);
  for (int i = 0; i < 50; ++i) EXPECT_EQ(engine::Random::Range(0, 1000), first[i]);

  std::set<int> ints;
  // With 2000 draws over three values, a missing value means a wrong bound rather than bad luck.
  for (int i = 0; i < 2000; ++i) ints.insert(engine::Random::Range(3, 6));
  EXPECT_EQ(ints, (std::set<int>{3, 4, 5}));  // max is exclusive
  // An empty integer range gives back its minimum.
  EXPECT_EQ(engine::Random::Range(7, 7), 7);

  for (int i = 0; i < 2000; ++i) {
    const float f = engine::Random::Range(-1.0f, 1.0f);
    EXPECT_GE(f, -1.0f);
    EXPECT_LE(f, 1.0f);  // max is inclusive
  }
  EXPECT_FLOAT_EQ(engine::Random::Range(2.0f, 2.0f), 2.0f);
}
