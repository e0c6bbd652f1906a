// The value tree and the date converter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "sdk/plist/PlistDateConverter.h"
#include "sdk/plist/PlistValue.h"
#include "tests/sdk/plist/PlistTestSupport.h"

namespace Palvo {
namespace {

using namespace plist_test;
using std::chrono::milliseconds;

// Checks the ordered dictionary, the kinds of a value, and the conversion between dates and Apple
// time stamps, which count seconds from 2001-01-01. AppleEpoch is that moment, 978307200 seconds
// after 1970, and the date tests state their expectations relative to it. The two directions round
// differently: reading a stamp goes to the nearest millisecond, writing one goes down to the whole
// second.
PlistDate AppleEpoch() { return PlistDate{std::chrono::seconds{978307200}}; }

TEST(PlistDictionary, KeepsInsertionOrderAndRefusesDuplicates) {
  // Past a dozen entries lookups go through hash slots; both paths must agree.
  for (int count : {3, 12, 13, 100, 5000}) {
    SCOPED_TRACE(count);
    PlistDictionary dictionary;
    for (int i = 0; i < count; ++i) {
      // 7919 is prime and divides none of the counts, so each key comes up once, out of numeric
      // order: for 12 the keys run 0, 11, 10 and so on. A dictionary that sorted its keys would
      // fail.
      ASSERT_TRUE(dictionary.Add("key" + std::to_string((i * 7919) % count), i));
    }
    EXPECT_FALSE(dictionary.Add("key0", -1));
    ASSERT_EQ(dictionary.size(), static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      const std::string key = "key" + std::to_string((i * 7919) % count);
      EXPECT_EQ(dictionary.EntryAt(static_cast<std::size_t>(i)).key, key);
      ASSERT_NE(dictionary.Find(key), nullptr);
      EXPECT_EQ(*dictionary.Find(key), PlistValue(i));
    }
    EXPECT_EQ(dictionary.Find("absent"), nullptr);
    EXPECT_EQ(dictionary.TryAdd("key0"), nullptr);
    EXPECT_EQ(*dictionary.Find("key0"), PlistValue(0));  // the refused adds changed nothing
    // TryAdd gives the new entry's null value to be filled in place. With count 12 this is the
    // thirteenth entry, so the switch to hash slots happens here.
    PlistValue* slot = dictionary.TryAdd("slot");
    ASSERT_NE(slot, nullptr);
    EXPECT_TRUE(slot->IsNull());
    *slot = PlistValue(2.5);
    EXPECT_EQ(*dictionary.Find("slot"), PlistValue(2.5));
    ASSERT_EQ(dictionary.size(), static_cast<std::size_t>(count) + 1);

    // The copy must own its entries and its lookup data, or the two Set calls would show through
    // it.
    PlistDictionary copy = dictionary;
    dictionary.Set("key1", "changed");
    dictionary.Set("new", true);
    EXPECT_EQ(*dictionary.Find("key1"), PlistValue("changed"));
    EXPECT_EQ(dictionary.EntryAt(dictionary.size() - 1).key, "new");
    EXPECT_EQ(copy.size(), static_cast<std::size_t>(count) + 1);
    EXPECT_NE(*copy.Find("key1"), PlistValue("changed"));
    EXPECT_EQ(copy.Find("new"), nullptr);
  }
}

TEST(PlistDictionary, EqualityFollowsOrder) {
  PlistDictionary ab, ba;
  ab.Add("a", 1);
  ab.Add("b", 2);
  ba.Add("b", 2);
  ba.Add("a", 1);
  EXPECT_NE(ab, ba);
  PlistDictionary ab2 = ab;
  EXPECT_EQ(ab, ab2);
}

TEST(PlistValue, KindsAreDistinct) {
  EXPECT_EQ(PlistValue().kind(), PlistKind::Null);
  EXPECT_EQ(PlistValue(1).kind(), PlistKind::Integer32);
  EXPECT_EQ(PlistValue(std::int64_t{1}).kind(), PlistKind::Integer64);
  EXPECT_EQ(PlistValue(1.0f).kind(), PlistKind::Real32);
  EXPECT_EQ(PlistValue("x").kind(), PlistKind::Text);
  // Equality compares the kind as well as the number, so an expected value must be built from the
  // right C++ type.
  EXPECT_NE(PlistValue(1), PlistValue(std::int64_t{1}));
  EXPECT_NE(PlistValue(1), PlistValue(true));
  EXPECT_NE(PlistValue(""), PlistValue(nullptr));
}

TEST(PlistDateConverter, TimeStampsRoundToTheMillisecond) {
  struct Row {
    double stamp;
    PlistDate date;
  };
  const Row rows[] = {
      {0.0, AppleEpoch()},
      {0.0005, AppleEpoch() + milliseconds(1)},    // halves away from zero
      {-0.0005, AppleEpoch() - milliseconds(1)},
      {0.0004, AppleEpoch()},
      {1.9, AppleEpoch() + milliseconds(1900)},
      {-978307200.0, PlistDate{}},                 // 1970-01-01
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.stamp);
    EXPECT_EQ(PlistDateConverter::ConvertFromAppleTimeStamp(row.stamp), row.date);
  }
  // These have to be refused before the double becomes an integer, since C++ leaves that
  // conversion undefined when out of range.
  for (double bad : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     1e300, -1e300, -63114076800.5 /* before year 1 */}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(CatchPlistError([&] { PlistDateConverter::ConvertFromAppleTimeStamp(bad); }).kind(),
              PlistErrorKind::Range);
  }
}

TEST(PlistDateConverter, StampsAreWholeSecondsRoundedDown) {
  EXPECT_EQ(PlistDateConverter::ConvertToAppleTimeStamp(AppleEpoch() + milliseconds(1900)), 1.0);
  // Minus 0.1 seconds goes down to -1; cutting off the fraction would give 0.
  EXPECT_EQ(PlistDateConverter::ConvertToAppleTimeStamp(AppleEpoch() - milliseconds(100)), -1.0);
  EXPECT_EQ(PlistDateConverter::ConvertToAppleTimeStamp(AppleEpoch() - milliseconds(1000)), -1.0);
  EXPECT_EQ(PlistDateConverter::ConvertToAppleTimeStamp(PlistDate{}), -978307200.0);
  EXPECT_EQ(PlistDateConverter::GetAppleTime(978307200), 0);
  EXPECT_EQ(PlistDateConverter::GetUnixTime(0), 978307200);
  EXPECT_EQ(PlistDateConverter::GetUnixTime(PlistDateConverter::GetAppleTime(1234567890)), 1234567890);
}

}  // namespace
}  // namespace Palvo
