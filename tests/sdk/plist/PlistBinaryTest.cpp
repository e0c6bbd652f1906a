// The binary encoding byte by byte: what the writer produces and how the reader takes
// hand-made files apart.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>

#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistDateConverter.h"
#include "sdk/plist/PlistJson.h"
#include "tests/sdk/plist/PlistTestSupport.h"

namespace Palvo {
namespace {

using namespace plist_test;
using std::chrono::milliseconds;

// An entry that Add refuses fails the calling test at once, so a slip in the test data is not
// mistaken for a fault in the encoding. Being an EXPECT, it lets the rest of the entries go in.
PlistDictionary Dict(std::initializer_list<std::pair<const char*, PlistValue>> entries) {
  PlistDictionary dictionary;
  for (const auto& [key, value] : entries) EXPECT_TRUE(dictionary.Add(key, value));
  return dictionary;
}

// Midnight UTC at the start of 2001, given as seconds after the Unix epoch: 11,323 days of 86,400
// seconds. Binary plists count their dates from here.
PlistDate AppleEpoch() { return PlistDate{std::chrono::seconds{978307200}}; }

// A file holding the single object `object`.
Bytes SingleObject(const Bytes& object) {
  BinaryPlistBuilder builder;
  builder.Add(object);
  return builder.Build();
}

TEST(PlistBinary, SingleEntryDictionaryIsTheFiftyBytesOfTheFormat) {
  // The dictionary sits at byte 8 and takes three bytes, so the key starts at 11 (0x0B), the
  // integer at 13 (0x0D) and the offset table at 15 (0x0F). The 32-byte trailer gives one-byte
  // offsets and references, three objects, top object 0 and the table's position. That makes 8 + 7
  // + 3 + 32 = 50 bytes.
  const PlistValue value(Dict({{"a", 1}}));
  const Bytes expected = Join({TextBytes("bplist00"), B({0xD1, 0x01, 0x02, 0x51, 0x61, 0x10, 0x01}),
                               B({0x08, 0x0B, 0x0D}), B({0, 0, 0, 0, 0, 0, 1, 1}),
                               B({0, 0, 0, 0, 0, 0, 0, 3}), B({0, 0, 0, 0, 0, 0, 0, 0}),
                               B({0, 0, 0, 0, 0, 0, 0, 0x0F})});
  const Bytes written = PLVPlist::writeBinary(value);
  EXPECT_EQ(written, expected);
  ASSERT_EQ(written.size(), 50u);

  // Reads the hand-made bytes, not the writer's output, so a mistake shared by writer and reader
  // cannot cancel out.
  const PlistValue read = PLVPlist::readBinary(expected);
  ASSERT_TRUE(read.Is<PlistDictionary>());
  const PlistValue* a = read.As<PlistDictionary>()->Find("a");
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->Is<std::int32_t>());
  EXPECT_EQ(*a->As<std::int32_t>(), 1);
}

TEST(PlistBinary, EmptyArrayIsFortyTwoBytes) {
  // 0xA0 is an array whose low four bits give a count of zero, so it has no references. The offset
  // table follows at byte 9, and 8 + 1 + 1 + 32 = 42.
  const Bytes expected = Join({TextBytes("bplist00"), B({0xA0}), B({0x08}),
                               B({0, 0, 0, 0, 0, 0, 1, 1}), B({0, 0, 0, 0, 0, 0, 0, 1}),
                               B({0, 0, 0, 0, 0, 0, 0, 0}), B({0, 0, 0, 0, 0, 0, 0, 9})});
  EXPECT_EQ(PLVPlist::writeBinary(PlistValue(PlistArray{})), expected);
  EXPECT_EQ(PLVPlist::readBinary(expected), PlistValue(PlistArray{}));
}

TEST(PlistBinary, ObjectsFollowTheirContainerKeysFirst) {
  // {"a": [1, 2], "b": "x"}: the dictionary, its two keys, then the array's tree, then "x".
  PlistDictionary dictionary = Dict({{"a", PlistArray{1, 2}}, {"b", "x"}});
  // Numbers are given depth first: the dictionary is 0, the keys 1 and 2, the array 3, its items 4
  // and 5, and "x" 6. The second value's reference is therefore 6, not 4, because the array's
  // whole tree is numbered before it.
  const Bytes written = PLVPlist::writeBinary(PlistValue(dictionary));
  EXPECT_EQ(ObjectBytes(written), B({0xD2, 0x01, 0x02, 0x03, 0x06,  // refs: keys 1 2, values 3 6
                                     0x51, 'a', 0x51, 'b',            // keys
                                     0xA2, 0x04, 0x05, 0x10, 0x01, 0x10, 0x02,  // [1, 2]
                                     0x51, 'x'}));
  EXPECT_EQ(PLVPlist::readBinary(written), PlistValue(dictionary));
}

TEST(PlistBinary, IntegersTakeTheFewestBytes) {
  struct Row {
    PlistValue value;
    Bytes object;
  };
  // The marker's low four bits are a power of two: 0x10 is followed by one byte, 0x11 by two, 0x12
  // by four and 0x13 by eight. Negative numbers take eight bytes however small they are, because
  // the shorter forms are unsigned: -1 in four bytes would read as 4294967295.
  const Row rows[] = {
      {0, B({0x10, 0x00})},
      {255, B({0x10, 0xFF})},
      {256, B({0x11, 0x01, 0x00})},
      {65535, B({0x11, 0xFF, 0xFF})},
      {65536, B({0x12, 0x00, 0x01, 0x00, 0x00})},
      {16777215, B({0x12, 0x00, 0xFF, 0xFF, 0xFF})},  // three bytes' worth takes four
      {std::numeric_limits<std::int32_t>::max(), B({0x12, 0x7F, 0xFF, 0xFF, 0xFF})},
      {-1, B({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})},
      {std::numeric_limits<std::int32_t>::min(),
       B({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00})},
      {std::int64_t{4294967295}, B({0x12, 0xFF, 0xFF, 0xFF, 0xFF})},
      {std::int64_t{4294967296}, B({0x13, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00})},
      {std::numeric_limits<std::int64_t>::min(),
       B({0x13, 0x80, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(PlistToCanonicalJson(row.value));
    EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(row.value)), row.object);
  }
}

TEST(PlistBinary, IntegersReadBackExactlyOrNotAtAll) {
  struct Row {
    Bytes object;
    std::int32_t value;
  };
  // The 0x14 rows hold 16-byte two's complement integers, which the reader takes as long as the
  // value fits 32 bits: fifteen zero bytes and 0x2A give 42, fifteen 0xFF bytes and 0xFE give -2.
  const Row rows[] = {
      {B({0x10, 0xFF}), 255},
      {B({0x11, 0xFF, 0xFF}), 65535},
      {B({0x12, 0x7F, 0xFF, 0xFF, 0xFF}), std::numeric_limits<std::int32_t>::max()},
      {B({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}), -1},
      {B({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00}),
       std::numeric_limits<std::int32_t>::min()},
      {Join({B({0x14}), Bytes(15, 0x00), B({0x2A})}), 42},
      {Join({B({0x14}), Bytes(15, 0xFF), B({0xFE})}), -2},
  };
  for (const Row& row : rows) {
    const PlistValue read = PLVPlist::readBinary(SingleObject(row.object));
    ASSERT_TRUE(read.Is<std::int32_t>());
    EXPECT_EQ(*read.As<std::int32_t>(), row.value);
  }
  // Beyond the 32-bit range a value is refused, never cut to its low 32 bits: 4-byte
  // integers are unsigned (FF FF FF FF is 4294967295), and 2^32 + 5 is not 5.
  const Bytes outOfRange[] = {
      B({0x12, 0xFF, 0xFF, 0xFF, 0xFF}),
      B({0x12, 0x80, 0x00, 0x00, 0x00}),
      B({0x13, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x05}),
      B({0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF}),
      Join({B({0x14, 0x01}), Bytes(15, 0x00)}),
  };
  // The second and fourth entries lie just past the two ends of the range: 2147483648 and
  // -2147483649. The last is 2^120, whose low 32 bits are all zero, so cutting it short would pass
  // it off as 0.
  for (const Bytes& object : outOfRange) {
    EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(SingleObject(object)); }).kind(),
              PlistErrorKind::Range);
  }
  // 0x15 would announce a 32-byte integer. The width itself is refused, so the kind is Unsupported
  // and not Range.
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(SingleObject(B({0x15, 0}))); }).kind(),
            PlistErrorKind::Unsupported);
}

TEST(PlistBinary, RealsInFourAndEightBytes) {
  // Positive zero goes out in four bytes, while the double 1.0 takes eight, although it would fit
  // in four exactly. Negative zero also takes eight, with its sign in the top bit, so a writer
  // that tests only for equality with 0.0 would lose it. A float stays in four.
  EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(PlistValue(0.0))), B({0x22, 0, 0, 0, 0}));
  EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(PlistValue(1.0))),
            B({0x23, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(PlistValue(-0.0))),
            B({0x23, 0x80, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(PlistValue(1.5f))), B({0x22, 0x3F, 0xC0, 0, 0}));

  const PlistValue single = PLVPlist::readBinary(SingleObject(B({0x22, 0x3F, 0x80, 0x00, 0x00})));
  ASSERT_TRUE(single.Is<double>());
  EXPECT_EQ(*single.As<double>(), 1.0);
  const PlistValue negativeZero = PLVPlist::readBinary(PLVPlist::writeBinary(PlistValue(-0.0)));
  // The sign bit is checked because -0.0 == 0.0 holds, so a comparison would pass even with the
  // sign lost.
  EXPECT_TRUE(std::signbit(*negativeZero.As<double>()));
  const PlistValue pi = PLVPlist::readBinary(PLVPlist::writeBinary(PlistValue(3.141592653589793)));
  EXPECT_EQ(*pi.As<double>(), 3.141592653589793);
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(SingleObject(B({0x21, 0, 0}))); }).kind(),
            PlistErrorKind::Unsupported);
}

TEST(PlistBinary, TextLengthsAndForms) {
  // Fourteen is the longest length that fits in the marker's low four bits. The value 15 there
  // (0x5F) means that an integer object with the real count follows, so fifteen characters need
  // 0x10 0x0F before the text.
  const std::string fourteen(14, 'x'), fifteen(15, 'y');
  EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(PlistValue(fourteen))),
            Join({B({0x5E}), TextBytes(fourteen)}));
  EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(PlistValue(fifteen))),
            Join({B({0x5F, 0x10, 0x0F}), TextBytes(fifteen)}));
  EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(PlistValue(""))), B({0x50}));
  // Anything beyond ASCII goes in UTF-16, so that it reads back unchanged.
  EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(PlistValue("\xC3\xA9"))), B({0x61, 0x00, 0xE9}));
  // The count is in UTF-16 units, not characters: this single character is the surrogate pair D83D
  // DE00, so the marker says 2.
  EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(PlistValue("\xF0\x9F\x98\x80"))),
            B({0x62, 0xD8, 0x3D, 0xDE, 0x00}));
  for (const char* text : {"caf\xC3\xA9 \xC3\xBF", "\xE4\xB8\xAD\xE6\x96\x87", "a\xF0\x9F\x98\x80z"}) {
    EXPECT_EQ(PLVPlist::readBinary(PLVPlist::writeBinary(PlistValue(text))), PlistValue(text));
  }
  // One-byte text is ASCII: a byte from 0x80 on has no character. An unpaired surrogate in
  // UTF-16 text has none either.
  EXPECT_EQ(PLVPlist::readBinary(SingleObject(B({0x53, 'c', 0xE9, 'a'}))), PlistValue("c?a"));
  // D83D is the first half of a pair but is followed by a plain "A". Only the half becomes U+FFFD;
  // the "A" is kept. The expected literal is split in two because "A" would otherwise be read as
  // one more hex digit of the escape before it.
  EXPECT_EQ(PLVPlist::readBinary(SingleObject(B({0x62, 0xD8, 0x3D, 0x00, 0x41}))),
            PlistValue("\xEF\xBF\xBD" "A"));
  // Text that is not UTF-8 cannot be written.
  EXPECT_EQ(CatchPlistError([] { PLVPlist::writeBinary(PlistValue("bad \xFF")); }).kind(),
            PlistErrorKind::Argument);
}

TEST(PlistBinary, LongArrayCountsFollowTheMarker) {
  PlistArray items(300, PlistValue(true));
  const Bytes objects = ObjectBytes(PLVPlist::writeBinary(PlistValue(items)));
  // 301 objects need 2-byte references; the count 300 is an integer object after 0xAF.
  ASSERT_GE(objects.size(), 4u + 600u);
  // 0x11 0x01 0x2C is the two-byte integer 300. The references start right behind it, the first
  // being 0x0001.
  EXPECT_EQ(Bytes(objects.begin(), objects.begin() + 4), B({0xAF, 0x11, 0x01, 0x2C}));
  EXPECT_EQ(Bytes(objects.begin() + 4, objects.begin() + 6), B({0x00, 0x01}));
  // Equal values are not merged: each true is an object of its own, so the data ends in a run of
  // 0x09 bytes.
  EXPECT_EQ(Bytes(objects.end() - 2, objects.end() - 0), B({0x09, 0x09}));
  EXPECT_EQ(PLVPlist::readBinary(PLVPlist::writeBinary(PlistValue(items))), PlistValue(items));
}

// Other writers may use the long count form for any count, even one that ends the object
// data: the count integer needs its own bytes only.
TEST(PlistBinary, LongFormCountsReadAsTheirValueAtTheEndOfTheData) {
  struct Row {
    const char* what;
    Bytes object;
    PlistValue value;
  };
  // In the four empty rows the count integer is the very last thing in the object data, so a
  // reader that demands more bytes than the integer itself takes would refuse them.
  const Row rows[] = {
      {"empty text", B({0x5F, 0x10, 0x00}), PlistValue("")},
      {"empty UTF-16 text", B({0x6F, 0x10, 0x00}), PlistValue("")},
      {"empty data", B({0x4F, 0x10, 0x00}), PlistValue(PlistData{})},
      {"empty array", B({0xAF, 0x10, 0x00}), PlistValue(PlistArray{})},
      {"two-byte count of one byte of text", B({0x5F, 0x11, 0x00, 0x01, 'x'}), PlistValue("x")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(PLVPlist::readBinary(SingleObject(row.object)), row.value);
  }
}

TEST(PlistBinary, ContainersWithFourByteCountsReadFromTheRightPlace) {
  // 65,536 to 16,777,215 entries: the count integer takes 4 bytes.
  PlistArray items;
  PlistDictionary dictionary;
  // Every value differs, so references read from a shifted position give a wrong result instead of
  // passing unnoticed.
  for (std::int32_t i = 0; i < 70000; ++i) {
    items.emplace_back(i);
    dictionary.Add("k" + std::to_string(i), i);
  }
  const Bytes arrayFile = PLVPlist::writeBinary(PlistValue(items));
  // 70000 is 0x00011170. The marker and its count integer take six bytes, so the references begin
  // at byte 14 of the file.
  EXPECT_EQ(Bytes(arrayFile.begin() + 8, arrayFile.begin() + 14),
            B({0xAF, 0x12, 0x00, 0x01, 0x11, 0x70}));
  EXPECT_EQ(PLVPlist::readBinary(arrayFile), PlistValue(items));
  EXPECT_EQ(PLVPlist::readBinary(PLVPlist::writeBinary(PlistValue(dictionary))),
            PlistValue(dictionary));
}

TEST(PlistBinary, OffsetWidthHoldsEveryPosition) {
  // [text of n bytes, 1]: around n = 245 the object data is just under 256 bytes long
  // while the last object starts at 256 or later, so one-byte offsets would not hold it.
  for (std::size_t n = 230; n <= 262; ++n) {
    SCOPED_TRACE(n);
    const PlistValue value(PlistArray{PlistValue(std::string(n, 'q')), PlistValue(1)});
    const Bytes file = PLVPlist::writeBinary(value);
    EXPECT_EQ(PLVPlist::readBinary(file), value);
    // The trailer is the last 32 bytes, and the offset width is its byte 6, which is 26 from the
    // end.
    const unsigned width = file[file.size() - 26];
    // The magic takes 8 bytes and the array 3 (its marker and two references). The text's marker
    // and count take 3 bytes up to n = 255, then 4. At n = 241 the last object starts at 255 and
    // one byte is enough; at n = 242 it starts at 256 and needs two.
    const std::size_t lastObject = 8 + 3 + (n < 256 ? 3 : 4) + n;  // after the array and the text
    EXPECT_EQ(width, lastObject > 255 ? 2u : 1u);
  }
}

TEST(PlistBinary, ReferenceWidthHoldsEveryObjectNumber) {
  // An array of n trues is n + 1 objects, numbered 0 to n: one byte holds them up to n = 255.
  struct Row {
    std::size_t items;
    unsigned width;
  };
  // With 255 items there are 256 objects, but the highest number is 255. A width chosen from the
  // object count would wrongly be 2 there.
  const Row rows[] = {{253, 1}, {254, 1}, {255, 1}, {256, 2}, {257, 2}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.items);
    const PlistValue value(PlistArray(row.items, PlistValue(true)));
    const Bytes file = PLVPlist::writeBinary(value);
    // The reference width is byte 7 of the 32-byte trailer, right after the offset width.
    EXPECT_EQ(file[file.size() - 25], row.width);
    EXPECT_EQ(PLVPlist::readBinary(file), value);
  }
}

TEST(PlistBinary, TextThatIsNotUtf8IsRefusedAsAValueAndAsAKey) {
  PlistDictionary badKey;
  // 0xFF never occurs in UTF-8, and the 0xC3 below is a lead byte with nothing after it. The
  // dictionary takes such text; the check comes when it is written.
  badKey.Add("\xFF", 1);
  PlistDictionary badValue;
  badValue.Add("a", "\xC3");
  for (const PlistValue& value : {PlistValue(badKey), PlistValue(badValue), PlistValue(PlistArray{"ok", "\xFF"})}) {
    EXPECT_EQ(CatchPlistError([&] { PLVPlist::writeBinary(value); }).kind(), PlistErrorKind::Argument);
  }
}

TEST(PlistBinary, FillByteReadsAsFalseAndNullStaysInContainers) {
  EXPECT_EQ(PLVPlist::readBinary(SingleObject(B({0x0F}))), PlistValue(false));
  EXPECT_EQ(PLVPlist::readBinary(SingleObject(B({0x09}))), PlistValue(true));
  EXPECT_TRUE(PLVPlist::readBinary(SingleObject(B({0x00}))).IsNull());

  BinaryPlistBuilder builder;  // {"a": null, "b": [null, true]}
  // Objects 1 and 2 are the keys, 3 and 4 the values. The null, object 3, is used by the
  // dictionary and again by the array, so the reader has to accept an object that is referred to
  // twice.
  builder.Add(B({0xD2, 1, 2, 3, 4}));
  builder.Add(B({0x51, 'a'}));
  builder.Add(B({0x51, 'b'}));
  builder.Add(B({0x00}));
  builder.Add(B({0xA2, 3, 5}));
  builder.Add(B({0x09}));
  const PlistValue read = PLVPlist::readBinary(builder.Build());
  const PlistDictionary& dictionary = *read.As<PlistDictionary>();
  ASSERT_EQ(dictionary.size(), 2u);
  EXPECT_TRUE(dictionary.Find("a")->IsNull());
  EXPECT_EQ(*dictionary.Find("b"), PlistValue(PlistArray{nullptr, true}));
}

TEST(PlistBinary, NullCannotBeWrittenAndNothingIsProduced) {
  // Null is tried at the top, after a valid item, and inside nested arrays behind a valid entry.
  // The reader accepts null, so a value that was read is not always one that can be written.
  for (const PlistValue& value :
       {PlistValue(nullptr), PlistValue(PlistArray{1, nullptr}),
        PlistValue(Dict({{"ok", 1}, {"deep", PlistArray{PlistArray{nullptr}}}}))}) {
    EXPECT_EQ(CatchPlistError([&] { PLVPlist::writeBinary(value); }).kind(),
              PlistErrorKind::Argument);
  }
}

TEST(PlistBinary, DatesAreWholeSecondsFromTwoThousandOne) {
  // 1900 ms is cut to 1 second, stored as the double 1.0 (3FF0...). Below, -500 ms goes down to
  // -1.0 (BFF0...), not to zero.
  const PlistDate date = AppleEpoch() + milliseconds(1900);
  EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(PlistValue(date))),
            B({0x33, 0x3F, 0xF0, 0, 0, 0, 0, 0, 0}));
  // Before 2001 rounding down goes one second further back.
  EXPECT_EQ(ObjectBytes(PLVPlist::writeBinary(PlistValue(AppleEpoch() - milliseconds(500)))),
            B({0x33, 0xBF, 0xF0, 0, 0, 0, 0, 0, 0}));

  Bytes object = B({0x33});
  // Reading keeps milliseconds, unlike writing: 0.0005 s is half a millisecond and comes back as
  // one, where plain truncation would give none.
  PutNumber(object, std::bit_cast<std::uint64_t>(0.0005), 8);
  EXPECT_EQ(PLVPlist::readBinary(SingleObject(object)), PlistValue(AppleEpoch() + milliseconds(1)));
  object = B({0x30});  // any low four bits
  PutNumber(object, std::bit_cast<std::uint64_t>(-86400.0), 8);
  EXPECT_EQ(PLVPlist::readBinary(SingleObject(object)),
            PlistValue(AppleEpoch() - std::chrono::hours(24)));
  object = B({0x33});
  // NaN names no point in time, so it has to be refused before it is converted to a whole number
  // of milliseconds.
  PutNumber(object, std::bit_cast<std::uint64_t>(std::numeric_limits<double>::quiet_NaN()), 8);
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readBinary(SingleObject(object)); }).kind(),
            PlistErrorKind::Range);
}

TEST(PlistBinary, TopObjectComesFromTheTrailer) {
  BinaryPlistBuilder builder;
  builder.Add(B({0x51, 'x'}));
  builder.Add(B({0xA1, 0}));
  // The array is object 1 and its item object 0. A reader that starts at object 0 regardless would
  // return the text "x" alone.
  builder.top = 1;
  EXPECT_EQ(PLVPlist::readBinary(builder.Build()), PlistValue(PlistArray{"x"}));
}

TEST(PlistBinary, DetectionLooksAtTheMagicOnly) {
  const Bytes binary = PLVPlist::writeBinary(PlistValue(PlistArray{1}));
  // Built from iterators so that the zero bytes in the file stay in the string; a C string would
  // end at the first one.
  const std::string source(binary.begin(), binary.end());
  EXPECT_EQ(PLVPlist::readPlistSource(source), PlistValue(PlistArray{1}));
  EXPECT_EQ(PLVPlist::getPlistType(binary), plistType::Binary);
  // Seven bytes are one short of the magic, and the next line has the full length but another
  // version. Both count as XML.
  EXPECT_EQ(PLVPlist::getPlistType(TextBytes("bplist0")), plistType::Xml);
  EXPECT_EQ(PLVPlist::getPlistType(TextBytes("bplist01")), plistType::Xml);
}

TEST(PlistBinary, EveryKindRoundTrips) {
  // The date is in whole seconds because writing drops any fraction, and there is no null because
  // it cannot be written. The list puts empty containers, empty text and empty data side by side,
  // where a wrong length would shift what follows.
  PlistDictionary dictionary = Dict({
      {"text", "value"},
      {"unicode", "\xE4\xB8\xAD \xF0\x9F\x98\x80"},
      {"int", -123456},
      {"real", 0.1},
      {"yes", true},
      {"no", false},
      {"date", PlistValue(AppleEpoch() + std::chrono::seconds(123456789))},
      {"data", PlistData{0, 1, 2, 255}},
      {"empty", PlistDictionary{}},
      {"list", PlistArray{PlistArray{}, "", PlistData{}, Dict({{"x", 1}})}},
  });
  EXPECT_EQ(PLVPlist::readBinary(PLVPlist::writeBinary(PlistValue(dictionary))),
            PlistValue(dictionary));
}

}  // namespace
}  // namespace Palvo
