// libplist, a second independent implementation, reads the binary files we write in both
// layouts: its XML of our file reads back, with our reader, as the values we wrote.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include "sdk/plist/PLVPlist.h"
#include "tests/sdk/plist/PlistTestSupport.h"

namespace Palvo {
namespace {

using namespace plist_test;

// Our binary file through libplist's reader and XML writer, then our XML reader.
PlistValue ThroughLibplist(const Bytes& binary) {
  plist_t theirs = nullptr;
  plist_from_bin(reinterpret_cast<const char*>(binary.data()), static_cast<uint32_t>(binary.size()), &theirs);
  if (!theirs) {
    ADD_FAILURE() << "libplist cannot read the file";
    return {};
  }
  char* xml = nullptr;
  uint32_t length = 0;
  plist_to_xml(theirs, &xml, &length);
  plist_free(theirs);
  const std::string text(xml, length);
  plist_to_xml_free(xml);
  return PLVPlist::readPlistSource(text);
}

TEST(PlistLibplist, ReadsBothLayoutsOfOurBinaryFiles) {
  PlistArray records;
  for (int i = 0; i < 3000; ++i) {  // references of two bytes, offsets of three
    PlistDictionary record;
    record.Add("id", i % 97);
    record.Add("name", "player_" + std::to_string(i % 13));
    record.Add("score", (i % 5) * 0.75);
    record.Add("on", i % 3 == 0);
    record.Add("when", PlistDate{std::chrono::seconds{1600000000 + i % 4}});
    record.Add("blob", PlistData(3, static_cast<std::uint8_t>(i % 6)));
    record.Add("tags", PlistArray{"arena", "中文"});
    records.push_back(PlistValue(std::move(record)));
  }
  const PlistValue document(std::move(records));
  for (bool share : {false, true}) {
    SCOPED_TRACE(share ? "shared" : "plain");
    const Bytes binary = PLVPlist::writeBinary(document, BinaryWriteOptions{.shareValues = share});
    EXPECT_EQ(ThroughLibplist(binary), PLVPlist::readBinary(binary));
  }
}

}  // namespace
}  // namespace Palvo
