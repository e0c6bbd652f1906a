// Binary to XML without a value tree (writeXmlFromBinary): the same document as
// writeXml(readBinary(...)), and the same refusals.
#include <gtest/gtest.h>

#include <sstream>

#include "sdk/plist/PLVPlist.h"
#include "tests/sdk/plist/PlistTestSupport.h"

namespace Palvo {
namespace {

using namespace plist_test;

std::string Streamed(const Bytes& binary) {
  std::ostringstream out;
  PLVPlist::writeXmlFromBinary(binary, out);
  return out.str();
}

TEST(PlistStream, WritesWhatTheTreeWriterWrites) {
  PlistDictionary nested;
  nested.Add("empty array", PlistArray{});
  nested.Add("empty dict", PlistDictionary{});
  nested.Add("text", "a < b & \"c\"\r\n");
  nested.Add("中文键", PlistArray{1, -7, 0.1, 1e20, true, false, PlistData{0, 1, 255}, ""});
  nested.Add("date", PlistDate{std::chrono::seconds{1600000000}});
  PlistArray big;  // more than one 64 KiB piece of output
  for (int i = 0; i < 5000; ++i) big.emplace_back("item " + std::to_string(i));
  nested.Add("big", std::move(big));

  PlistValue deep(1);
  for (std::size_t i = 0; i < PLVPlist::kMaxNesting; ++i) deep = PlistValue(PlistArray{std::move(deep)});

  const PlistValue documents[] = {PlistValue(nested), PlistValue("root text"), PlistValue(PlistArray{}), deep};
  for (const PlistValue& document : documents) {
    for (bool share : {false, true}) {
      const Bytes binary = PLVPlist::writeBinary(document, BinaryWriteOptions{.shareValues = share});
      EXPECT_EQ(Streamed(binary), PLVPlist::writeXml(PLVPlist::readBinary(binary)));
    }
  }

  // Null (kept by the binary reader in arrays and as dictionary values) is an empty string.
  Bytes withNull = PLVPlist::writeBinary(PlistValue(PlistArray{1, true}));
  ASSERT_EQ(withNull[13], 0x09);
  withNull[13] = 0x00;
  EXPECT_EQ(Streamed(withNull), PLVPlist::writeXml(PLVPlist::readBinary(withNull)));
}

// Faulty files, each refused with the kind of error the two steps would raise.
TEST(PlistStream, RefusesWhatTheTwoStepsRefuse) {
  BinaryPlistBuilder cycle;
  cycle.Add(B({0xA1, 0x01}));
  cycle.Add(B({0xA1, 0x00}));

  BinaryPlistBuilder duplicateText;  // two key objects with the same text
  duplicateText.Add(B({0xD2, 0x01, 0x02, 0x03, 0x03}));
  duplicateText.Add(B({0x51, 'k'}));
  duplicateText.Add(B({0x61, 0x00, 'k'}));  // the same key in UTF-16
  duplicateText.Add(B({0x09}));

  BinaryPlistBuilder sameKeyTwice;  // one key object referred to twice
  sameKeyTwice.Add(B({0xD2, 0x01, 0x01, 0x02, 0x02}));
  sameKeyTwice.Add(B({0x51, 'k'}));
  sameKeyTwice.Add(B({0x09}));

  BinaryPlistBuilder keyNotText;
  keyNotText.Add(B({0xD1, 0x01, 0x01}));
  keyNotText.Add(B({0x10, 0x05}));

  BinaryPlistBuilder unsupported;
  unsupported.Add(B({0xA1, 0x01}));
  unsupported.Add(B({0x80, 0x00}));

  BinaryPlistBuilder outside;
  outside.Add(B({0xA1, 0x07}));

  BinaryPlistBuilder notXmlText;  // U+FFFF reads from UTF-16 but XML cannot carry it
  notXmlText.Add(B({0x61, 0xFF, 0xFF}));

  BinaryPlistBuilder tooDeep;
  tooDeep.refWidth = 2;
  for (int k = 0; k < PLVPlist::kMaxNesting + 1; ++k) tooDeep.Add(B({0xA1, (k + 1) >> 8, (k + 1) & 0xFF}));
  tooDeep.Add(B({0x09}));

  struct Row {
    const char* what;
    Bytes file;
    PlistErrorKind kind;
  };
  const Row rows[] = {
      {"shorter than the trailer", B({'b', 'p', 'l', 'i', 's', 't', '0', '0', 0x09}), PlistErrorKind::Range},
      {"a cycle", cycle.Build(), PlistErrorKind::Limit},
      {"keys of equal text", duplicateText.Build(), PlistErrorKind::DuplicateKey},
      {"one key twice", sameKeyTwice.Build(), PlistErrorKind::DuplicateKey},
      {"a key that is not text", keyNotText.Build(), PlistErrorKind::Type},
      {"an unsupported kind", unsupported.Build(), PlistErrorKind::Unsupported},
      {"a reference outside the objects", outside.Build(), PlistErrorKind::Range},
      {"a character XML cannot carry", notXmlText.Build(), PlistErrorKind::Argument},
      {"nested too deep", tooDeep.Build(), PlistErrorKind::Limit},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const PlistErrorKind twoSteps =
        CatchPlistError([&] { PLVPlist::writeXml(PLVPlist::readBinary(row.file)); }).kind();
    EXPECT_EQ(twoSteps, row.kind);
    EXPECT_EQ(CatchPlistError([&] { Streamed(row.file); }).kind(), row.kind);
  }
}

}  // namespace
}  // namespace Palvo
