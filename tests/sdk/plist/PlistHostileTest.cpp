// Input built to hurt the reader: cycles, deep nesting, shared references that expand
// without end, counts and positions the data cannot hold. Each must end in a PlistError.
#include <gtest/gtest.h>

#include "sdk/plist/PLVPlist.h"
#include "tests/sdk/plist/PlistTestSupport.h"

namespace Palvo {
namespace {

using namespace plist_test;

// A chain of `depth` one-item arrays, the innermost holding true.
Bytes BinaryChain(std::size_t depth) {
  BinaryPlistBuilder builder;
  builder.refWidth = 3;
  for (std::size_t k = 0; k < depth; ++k) {
    Bytes object = B({0xA1});
    PutNumber(object, k + 1, 3);
    builder.Add(object);
  }
  builder.Add(B({0x09}));
  return builder.Build();
}

std::string XmlChain(std::size_t depth) {
  std::string xml = "<plist>";
  for (std::size_t i = 0; i < depth; ++i) xml += "<array>";
  xml += "<true/>";
  for (std::size_t i = 0; i < depth; ++i) xml += "</array>";
  return xml + "</plist>";
}

PlistValue ValueChain(std::size_t depth) {
  PlistValue value(true);
  for (std::size_t i = 0; i < depth; ++i) value = PlistValue(PlistArray{std::move(value)});
  return value;
}

// `levels` arrays, each holding `width` references to the next; the last level refers to
// one integer. Reading it produces width^levels integers.
Bytes SharedFan(unsigned levels, unsigned width) {
  BinaryPlistBuilder builder;
  for (unsigned level = 0; level < levels; ++level) {
    Bytes object = B({0xAF, 0x10, static_cast<int>(width)});
    object.insert(object.end(), width, static_cast<std::uint8_t>(level + 1));
    builder.Add(object);
  }
  builder.Add(B({0x10, 0x07}));
  return builder.Build();
}

TEST(PlistHostile, ReferenceCycles) {
  BinaryPlistBuilder selfArray;  // [itself]
  selfArray.Add(B({0xA1, 0x00}));
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(selfArray.Build()); }).kind(),
            PlistErrorKind::Limit);

  BinaryPlistBuilder loop;  // {"a": [ {the dictionary} ]}
  loop.Add(B({0xD1, 0x01, 0x02}));
  loop.Add(B({0x51, 'a'}));
  loop.Add(B({0xA1, 0x00}));
  const PlistError error = CatchPlistError([&] { PLVPlist::readBinary(loop.Build()); });
  EXPECT_EQ(error.kind(), PlistErrorKind::Limit);
  EXPECT_NE(std::string(error.what()).find("contains itself"), std::string::npos);
}

TEST(PlistHostile, HundredThousandDeepChains) {
  EXPECT_EQ(CatchPlistError([] { PLVPlist::readBinary(BinaryChain(100000)); }).kind(),
            PlistErrorKind::Limit);
  EXPECT_EQ(CatchPlistError([] { PLVPlist::readPlistSource(XmlChain(100000)); }).kind(),
            PlistErrorKind::Limit);
}

TEST(PlistHostile, NestingLimitIsFiveHundredTwelveEverywhere) {
  const std::size_t limit = PLVPlist::kMaxNesting;
  EXPECT_EQ(PLVPlist::readBinary(BinaryChain(limit)), ValueChain(limit));
  EXPECT_EQ(PLVPlist::readPlistSource(XmlChain(limit)), ValueChain(limit));
  EXPECT_EQ(PLVPlist::readBinary(PLVPlist::writeBinary(ValueChain(limit))), ValueChain(limit));
  EXPECT_EQ(PLVPlist::readPlistSource(PLVPlist::writeXml(ValueChain(limit))), ValueChain(limit));

  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(BinaryChain(limit + 1)); }).kind(),
            PlistErrorKind::Limit);
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readPlistSource(XmlChain(limit + 1)); }).kind(),
            PlistErrorKind::Limit);
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::writeBinary(ValueChain(limit + 1)); }).kind(),
            PlistErrorKind::Limit);
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::writeXml(ValueChain(limit + 1)); }).kind(),
            PlistErrorKind::Limit);
  // An empty container one level too deep counts as a level too.
  PlistValue emptyInnermost(PlistArray{});
  for (std::size_t i = 0; i < limit; ++i) emptyInnermost = PlistValue(PlistArray{std::move(emptyInnermost)});
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::writeXml(emptyInnermost); }).kind(), PlistErrorKind::Limit);
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::writeBinary(emptyInnermost); }).kind(),
            PlistErrorKind::Limit);
}

TEST(PlistHostile, SharedReferencesExpandOnlyWithinTheBudget) {
  // 16^6 = 2^24 integers from a file of a few hundred bytes.
  const Bytes bomb = SharedFan(6, 16);
  EXPECT_LT(bomb.size(), 400u);
  const PlistError error = CatchPlistError([&] { PLVPlist::readBinary(bomb); });
  EXPECT_EQ(error.kind(), PlistErrorKind::Limit);
  EXPECT_NE(std::string(error.what()).find("expand"), std::string::npos);

  // Moderate sharing is read in full: every reference gives its own value.
  const PlistValue fan = PLVPlist::readBinary(SharedFan(4, 16));
  const PlistValue* level = &fan;
  for (int i = 0; i < 3; ++i) {
    ASSERT_EQ(level->As<PlistArray>()->size(), 16u);
    level = &level->As<PlistArray>()->back();
  }
  EXPECT_EQ(*level, PlistValue(PlistArray(16, PlistValue(7))));
}

TEST(PlistHostile, DeclaredSizesTheDataCannotHold) {
  const Bytes counts[] = {
      B({0x12, 0x80, 0x00, 0x00, 0x00}),                          // 2^31
      B({0x13, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00}),  // 2^63
      B({0x13, 0x7F, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}),  // 2^63 - 1
      B({0x13, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}),  // 2^32
  };
  for (int marker : {0x4F, 0x5F, 0x6F, 0xAF, 0xDF}) {
    for (const Bytes& count : counts) {
      SCOPED_TRACE(marker);
      BinaryPlistBuilder builder;
      builder.Add(Join({B({marker}), count, B({0x00, 0x00, 0x00, 0x00})}));
      EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(builder.Build()); }).kind(),
                PlistErrorKind::Range);
    }
  }
  // Short counts that still overrun: 14 references where 2 bytes remain, and a count
  // integer cut off by the end of the object data.
  BinaryPlistBuilder shortArray;
  shortArray.Add(B({0xAE, 0x00, 0x00}));
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(shortArray.Build()); }).kind(),
            PlistErrorKind::Range);
  BinaryPlistBuilder cutCount;
  cutCount.Add(B({0x5F, 0x12, 0x00}));
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(cutCount.Build()); }).kind(),
            PlistErrorKind::Range);
  BinaryPlistBuilder badCount;
  badCount.Add(B({0x5F, 0x22, 0x00, 0x00, 0x00, 0x00}));  // a real where the count goes
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(badCount.Build()); }).kind(),
            PlistErrorKind::Format);
}

TEST(PlistHostile, PositionsAndReferencesOutsideTheFile) {
  const Bytes good = PLVPlist::writeBinary(PlistValue(PlistArray{1, 2}));
  const std::size_t trailer = good.size() - 32;
  struct Row {
    const char* what;
    std::size_t at;
    std::uint8_t byte;
    PlistErrorKind kind;
  };
  const Row rows[] = {
      {"offset entry past the objects", trailer - 3, 0xF0, PlistErrorKind::Range},
      {"offset entry into the offset table", trailer - 1, static_cast<std::uint8_t>(trailer - 2),
       PlistErrorKind::Range},
      {"reference past the object count", 9, 0x09, PlistErrorKind::Range},
      {"offset width zero", trailer + 6, 0, PlistErrorKind::Format},
      {"offset width nine", trailer + 6, 9, PlistErrorKind::Format},
      {"reference width zero", trailer + 7, 0, PlistErrorKind::Format},
      {"top object past the count", trailer + 23, 3, PlistErrorKind::Range},
      {"offset table past the end", trailer + 31, 0xFF, PlistErrorKind::Range},
      {"offset table far past the end", trailer + 24, 0x80, PlistErrorKind::Range},
  };
  EXPECT_EQ(PLVPlist::readBinary(good), PlistValue(PlistArray{1, 2}));
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    Bytes bad = good;
    bad[row.at] = row.byte;
    EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(bad); }).kind(), row.kind);
  }
  for (std::size_t size : {0, 8, 31}) {
    EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(Bytes(good.begin(), good.begin() + size)); })
                  .kind(),
              PlistErrorKind::Range);
  }
  // Cut anywhere, the file fails cleanly.
  for (std::size_t size = 32; size < good.size(); ++size) {
    Bytes cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(size));
    try {
      PLVPlist::readBinary(cut);
    } catch (const PlistError&) {
    }
  }
}

TEST(PlistHostile, KeysMustBeText) {
  BinaryPlistBuilder integerKey;  // {1: 1}
  integerKey.Add(B({0xD1, 0x01, 0x01}));
  integerKey.Add(B({0x10, 0x01}));
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(integerKey.Build()); }).kind(),
            PlistErrorKind::Type);
  BinaryPlistBuilder selfKey;  // the dictionary as its own key
  selfKey.Add(B({0xD1, 0x00, 0x01}));
  selfKey.Add(B({0x09}));
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(selfKey.Build()); }).kind(),
            PlistErrorKind::Type);
  BinaryPlistBuilder duplicate;  // {"a": true, "a": true}
  duplicate.Add(B({0xD2, 0x01, 0x01, 0x02, 0x02}));
  duplicate.Add(B({0x51, 'a'}));
  duplicate.Add(B({0x09}));
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(duplicate.Build()); }).kind(),
            PlistErrorKind::DuplicateKey);
}

TEST(PlistHostile, KindsOutsideTheFormatSubset) {
  for (int marker : {0x70, 0x80, 0x90, 0xB0, 0xC0, 0xE0, 0xF0}) {
    BinaryPlistBuilder builder;
    builder.Add(B({marker, 0, 0, 0, 0, 0, 0, 0, 0}));
    const PlistError error = CatchPlistError([&] { PLVPlist::readBinary(builder.Build()); });
    EXPECT_EQ(error.kind(), PlistErrorKind::Unsupported);
    EXPECT_STREQ(error.what(), "This type is not supported");
  }
}

}  // namespace
}  // namespace Palvo
