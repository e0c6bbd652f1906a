// Input built to hurt the reader: cycles, deep nesting, shared references that expand
// without end, counts and positions the data cannot hold. Each must end in a PlistError.
#include <gtest/gtest.h>

#include <sstream>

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

// An array of `refs` references to one object (`shared`), whose bytes are given. The file
// is about refs + shared.size() bytes; reading it produces refs copies of the object.
Bytes SharedObject(const Bytes& shared, std::size_t refs) {
  BinaryPlistBuilder builder;
  Bytes array = B({0xAF, 0x12});
  PutNumber(array, refs, 4);
  array.insert(array.end(), refs, 1);
  builder.Add(array);
  builder.Add(shared);
  return builder.Build();
}

// A text or data object of `size` bytes: marker `kind` (0x4 data, 0x5 one-byte text, 0x6
// UTF-16 text, where size counts two-byte units) and a 4-byte count.
Bytes LongObject(int kind, std::size_t size, std::size_t unitBytes = 1) {
  Bytes object = B({(kind << 4) | 0x0F, 0x12});
  PutNumber(object, size, 4);
  object.insert(object.end(), size * unitBytes, 0x41);
  return object;
}

// An array of `copies` references to one array of `refs` references to one integer, then
// `dataBytes` bytes of data: the file is about refs + dataBytes bytes and reads as about
// copies * refs values.
Bytes SharedIntegerLists(unsigned copies, std::size_t refs, std::size_t dataBytes) {
  BinaryPlistBuilder builder;
  Bytes top = B({0xA0 | static_cast<int>(copies + 1)});
  top.insert(top.end(), copies, 1);
  top.push_back(3);
  builder.Add(top);
  Bytes shared = B({0xAF, 0x12});
  PutNumber(shared, refs, 4);
  shared.insert(shared.end(), refs, 0x02);
  builder.Add(shared);
  builder.Add(B({0x10, 0x07}));
  builder.Add(LongObject(0x4, dataBytes));
  return builder.Build();
}

// The property-list budget: values and bytes produced through shared references.
struct BudgetCase {
  const char* name;
  std::function<Bytes()> file;
  bool reads;            // within the budgets
  const char* message;   // in the error when it does not read
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const BudgetCase& c, std::ostream* out) { *out << c.name; }

class PlistBudgetTest : public ::testing::TestWithParam<BudgetCase> {};

TEST_P(PlistBudgetTest, SharedReferencesExpandWithinTheBudgetsOnly) {
  const BudgetCase& c = GetParam();
  const Bytes file = c.file();
  if (c.reads) {
    EXPECT_NO_THROW(PLVPlist::readBinary(file));
    return;
  }
  const PlistError error = CatchPlistError([&] { PLVPlist::readBinary(file); });
  EXPECT_EQ(error.kind(), PlistErrorKind::Limit);
  EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlistBudgetTest,
    ::testing::Values(
        // 100 KB of text a thousand times: 100 MB from a file of 101 KB, few values.
        BudgetCase{"OneLongTextReferencedAThousandTimes",
                   [] { return SharedObject(LongObject(0x5, 100000), 1000); }, false, "bytes of text and data"},
        // As reported: 200 KB of text a million times would ask for 200 GB.
        BudgetCase{"OneLongTextReferencedAMillionTimes",
                   [] { return SharedObject(LongObject(0x5, 200000), 1000000); }, false, "bytes of text and data"},
        BudgetCase{"OneLongUtf16TextReferencedAThousandTimes",
                   [] { return SharedObject(LongObject(0x6, 50000, 2), 1000); }, false, "bytes of text and data"},
        BudgetCase{"OneLongDataReferencedAThousandTimes",
                   [] { return SharedObject(LongObject(0x4, 100000), 1000); }, false, "bytes of text and data"},
        BudgetCase{"ManyValuesFromOneSmallObject", [] { return SharedFan(6, 16); }, false, "values"},
        // Neighbours that read: sharing up to the 64 MiB floor, and any file's own bytes.
        BudgetCase{"LongTextSharedWithinTheByteFloor",
                   [] { return SharedObject(LongObject(0x5, 100000), 600); }, true, ""},
        BudgetCase{"LargeFileWithoutSharing", [] { return SharedObject(LongObject(0x4, 3000000), 1); }, true, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PlistHostile, FileOverHalfAMebibyteWhoseSharingDoublesItsValuesStillReads) {
  // [B, B, D]: B holds 600,000 references to one integer, D is 300,000 bytes of data. The
  // file is about 900 KB; reading gives about 1.2 million values: more than the 2^20 floor
  // of the value budget, between one and two times the file's size.
  BinaryPlistBuilder builder;
  builder.Add(B({0xA3, 0x01, 0x01, 0x03}));
  Bytes shared = B({0xAF, 0x12});
  PutNumber(shared, 600000, 4);
  shared.insert(shared.end(), 600000, 0x02);
  builder.Add(shared);
  builder.Add(B({0x10, 0x07}));
  builder.Add(LongObject(0x4, 300000));
  const Bytes file = builder.Build();
  const std::uint64_t values = 1 + 2 * (1 + 600000) + 1;
  ASSERT_GT(file.size(), 512u * 1024u);
  ASSERT_GT(values, std::uint64_t{1} << 20);
  ASSERT_GT(values, file.size());
  ASSERT_LT(values, 2 * file.size());

  const PlistValue value = PLVPlist::readBinary(file);
  const PlistArray& top = *value.As<PlistArray>();
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].As<PlistArray>()->size(), 600000u);
  EXPECT_EQ(top[1], top[0]);
  EXPECT_EQ(top[2].As<PlistData>()->size(), 300000u);
}

TEST(PlistHostile, BeyondTheFloorTheValueBudgetIsExactlyTwiceTheFileSize) {
  // 1 + 3 * (1 + 600001) + 1 values; the data object pads the file to exactly half of that.
  const std::uint64_t values = 1 + 3 * (1 + 600001) + 1;
  const std::size_t probe = SharedIntegerLists(3, 600001, 0).size();
  const std::size_t padding = values / 2 - probe;
  const Bytes exact = SharedIntegerLists(3, 600001, padding);
  ASSERT_EQ(2 * exact.size(), values);
  EXPECT_NO_THROW(PLVPlist::readBinary(exact));
  const Bytes smaller = SharedIntegerLists(3, 600001, padding - 1);
  const PlistError error = CatchPlistError([&] { PLVPlist::readBinary(smaller); });
  EXPECT_EQ(error.kind(), PlistErrorKind::Limit);
  EXPECT_NE(std::string(error.what()).find("values"), std::string::npos) << error.what();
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
  // A marker that announces a count integer as the last byte of the object data: the count
  // would be read from the offset table.
  BinaryPlistBuilder countAtTheEnd;
  countAtTheEnd.Add(B({0x5F}));
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(countAtTheEnd.Build()); }).kind(),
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
      {"offset entry at the table's own first byte", trailer - 1, static_cast<std::uint8_t>(trailer - 3),
       PlistErrorKind::Range},
      {"reference past the object count", 9, 0x09, PlistErrorKind::Range},
      {"offset width zero", trailer + 6, 0, PlistErrorKind::Format},
      {"offset width nine", trailer + 6, 9, PlistErrorKind::Format},
      {"reference width zero", trailer + 7, 0, PlistErrorKind::Format},
      {"reference width nine", trailer + 7, 9, PlistErrorKind::Format},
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

// The offset table's position is checked against the trailer itself, not only the end of the
// file: a table that starts inside the trailer would have a negative length. Both walks over
// the objects (the value tree and the streaming XML converter) must say Range.
TEST(PlistHostile, AnOffsetTableInsideTheTrailerIsARangeError) {
  const Bytes good = PLVPlist::writeBinary(PlistValue(PlistArray{1, 2}));
  const std::size_t trailer = good.size() - 32;
  for (std::size_t position : {trailer + 1, trailer + 6, trailer + 24, trailer + 31, good.size()}) {
    SCOPED_TRACE("offset table at " + std::to_string(position) + " of " + std::to_string(good.size()));
    Bytes bad = good;
    bad.resize(trailer + 24);
    PutNumber(bad, position, 8);
    EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(bad); }).kind(), PlistErrorKind::Range);
    std::ostringstream xml;
    EXPECT_EQ(CatchPlistError([&] { PLVPlist::writeXmlFromBinary(bad, xml); }).kind(), PlistErrorKind::Range);
  }
  // At the trailer's first byte the table is empty: no object, so the top one is out of range.
  Bytes empty = good;
  empty.resize(trailer + 24);
  PutNumber(empty, trailer, 8);
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(empty); }).kind(), PlistErrorKind::Range);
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
  const PlistError repeated = CatchPlistError([&] { PLVPlist::readBinary(duplicate.Build()); });
  EXPECT_EQ(repeated.kind(), PlistErrorKind::DuplicateKey);
  EXPECT_NE(std::string(repeated.what()).find("duplicate dictionary key 'a'"), std::string::npos) << repeated.what();
  std::ostringstream xml;
  EXPECT_NE(std::string(CatchPlistError([&] { PLVPlist::writeXmlFromBinary(duplicate.Build(), xml); }).what())
                .find("duplicate dictionary key 'a'"),
            std::string::npos);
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
