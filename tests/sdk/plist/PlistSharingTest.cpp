// The binary writer's shareValues layout: which values become one object, the exact bytes of
// a small file, and that what it writes reads back as the same tree.
#include <gtest/gtest.h>

#include "sdk/plist/PLVPlist.h"
#include "tests/sdk/plist/PlistTestSupport.h"

namespace Palvo {
namespace {

using namespace plist_test;

constexpr BinaryWriteOptions kShare{.shareValues = true};

// The object count from the trailer.
std::uint64_t ObjectCount(const Bytes& file) {
  std::uint64_t count = 0;
  for (std::size_t i = file.size() - 24; i < file.size() - 16; ++i) count = (count << 8) | file[i];
  return count;
}

TEST(PlistSharing, EqualScalarsAreOneObjectInAFileOfExactBytes) {
  PlistDictionary dictionary;
  dictionary.Add("a", "x");
  dictionary.Add("b", "x");
  const Bytes expected = Join({TextBytes("bplist00"),
                               B({0xD2, 0x01, 0x02, 0x03, 0x03}),  // keys 1, 2; both values 3
                               B({0x51, 'a'}), B({0x51, 'b'}), B({0x51, 'x'}),
                               B({0x08, 0x0D, 0x0F, 0x11}),  // the offset table
                               B({0, 0, 0, 0, 0, 0, 1, 1}), B({0, 0, 0, 0, 0, 0, 0, 4}), B({0, 0, 0, 0, 0, 0, 0, 0}),
                               B({0, 0, 0, 0, 0, 0, 0, 0x13})});
  EXPECT_EQ(PLVPlist::writeBinary(PlistValue(dictionary), kShare), expected);
  // The default layout is untouched: five objects, the text written twice.
  EXPECT_EQ(ObjectCount(PLVPlist::writeBinary(PlistValue(dictionary))), 5u);
}

// Values that read back alike share an object (and the file reads as the plain layout
// does); values that read back differently, and
// containers, never do.
TEST(PlistSharing, WhatIsShared) {
  const PlistDate when{std::chrono::seconds{700000000}};
  PlistDictionary keyAndValue;
  keyAndValue.Add("same", "same");
  struct Row {
    const char* what;
    PlistValue value;
    std::uint64_t objects;  // in the shared layout
  };
  const Row rows[] = {
      {"equal texts", PlistArray{"t", "t", "u"}, 3},
      {"a key and a value", keyAndValue, 2},
      {"equal integers of both widths", PlistArray{std::int32_t{5}, std::int64_t{5}}, 2},
      {"an integer and a real", PlistArray{1, 1.0}, 3},
      {"a float and a double", PlistArray{1.5f, 1.5}, 3},
      {"equal reals", PlistArray{0.25, 0.25}, 2},
      {"booleans", PlistArray{true, true, false}, 3},
      {"equal dates", PlistArray{when, when}, 2},
      {"equal data", PlistArray{PlistData{1, 2}, PlistData{1, 2}, PlistData{2, 1}}, 3},
      {"a text and equal data", PlistArray{"AB", PlistData{'A', 'B'}}, 3},
      {"equal non-ASCII texts", PlistArray{"中文", "中文"}, 2},
      {"equal containers stay apart", PlistArray{PlistArray{1}, PlistArray{1}}, 4},
      {"texts repeated after others", PlistArray{"a", "b", "c", "a", "b", "c"}, 4},
      {"numbers repeated after others", PlistArray{1, 2, 3, 1, 2.5, 2, 2.5, 3}, 5},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const Bytes shared = PLVPlist::writeBinary(row.value, kShare);
    EXPECT_EQ(ObjectCount(shared), row.objects);
    EXPECT_EQ(PLVPlist::readBinary(shared), PLVPlist::readBinary(PLVPlist::writeBinary(row.value)));
  }
  // Keys that are equal across dictionaries are written once as well.
  PlistDictionary inner;
  inner.Add("k", 1);
  PlistArray twoDictionaries{inner, inner};
  EXPECT_EQ(ObjectCount(PLVPlist::writeBinary(PlistValue(twoDictionaries), kShare)), 5u);  // [], 2 dicts, "k", 1
}

// A document of repeated records, large enough that references need two bytes without
// sharing and offsets three: the shared file reads back whole and is much smaller.
TEST(PlistSharing, RepetitiveDocumentReadsBackAndShrinks) {
  PlistArray records;
  for (int i = 0; i < 20000; ++i) {
    PlistDictionary record;
    record.Add("id", i % 300);
    record.Add("kind", i % 2 ? "monster" : "box");
    record.Add("score", (i % 7) * 0.5);
    record.Add("seen", PlistDate{std::chrono::seconds{600000000 + i % 10}});
    record.Add("tags", PlistArray{"arena", "level" + std::to_string(i % 40)});
    records.push_back(PlistValue(std::move(record)));
  }
  const PlistValue document(std::move(records));
  const Bytes plain = PLVPlist::writeBinary(document);
  const Bytes shared = PLVPlist::writeBinary(document, kShare);
  EXPECT_EQ(PLVPlist::readBinary(shared), document);
  EXPECT_LT(shared.size() * 2, plain.size());
}

TEST(PlistSharing, RefusesWhatThePlainLayoutRefuses) {
  EXPECT_EQ(CatchPlistError([] { PLVPlist::writeBinary(PlistValue(PlistArray{"a", nullptr}), kShare); }).kind(),
            PlistErrorKind::Argument);
  EXPECT_EQ(CatchPlistError([] { PLVPlist::writeBinary(PlistValue(PlistArray{"a", "\xFF"}), kShare); }).kind(),
            PlistErrorKind::Argument);
}

}  // namespace
}  // namespace Palvo
