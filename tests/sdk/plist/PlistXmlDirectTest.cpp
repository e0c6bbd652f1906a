// Plain XML documents are read without a pugixml document; every document must read as the
// pugixml reader reads it (value or error), whichever way it is read.
#include <gtest/gtest.h>

#include <pugixml.hpp>
#include <random>
#include <string>
#include <vector>

#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistXmlDirectReader.h"
#include "tests/sdk/plist/PlistTestSupport.h"

namespace Palvo {
namespace {

using namespace plist_test;

// Checks that the direct XML reader and the pugixml reader agree. A document is read once through
// the library's normal entry and once through pugixml explicitly, and both results are turned into
// text, either canonical JSON or an error message, so that one string comparison covers values and
// failures. ReadsDirectly tells which way the normal entry goes; without it, a document left to
// pugixml would merely be compared with itself. Documents come from the library's writer, from two
// hand-made lists, from nesting at the limit, and from a random generator.
std::span<const std::uint8_t> AsBytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// What the pugixml reader makes of `text`: the canonical JSON of the value, or the error.
// The document is loaded with the reader's own options.
std::string ThroughPugixml(const std::string& text) {
  pugi::xml_document document;
  // The options decide the outcome: a string of just spaces is kept because it is its element's
  // sole content, while spaces between elements are dropped. Comments and processing instructions
  // stay in the tree, where the reader can see them.
  const pugi::xml_parse_result result =
      document.load_buffer(text.data(), text.size(),
                           pugi::parse_default | pugi::parse_comments | pugi::parse_pi |
                               pugi::parse_ws_pcdata_single | pugi::parse_embed_pcdata);
  // readXml takes a parsed document, so a parse error has to be put into the library's wording
  // here. A change to that message must be repeated in this line.
  if (!result) {
    return "error: XML property list: " + std::string(result.description()) + " at offset " +
           std::to_string(result.offset);
  }
  try {
    return PlistToCanonicalJson(PLVPlist::readXml(document));
  } catch (const PlistError& error) {
    return std::string("error: ") + error.what();
  }
}

std::string ThroughReader(const std::string& text) {
  try {
    return PlistToCanonicalJson(PLVPlist::readPlistSource(text));
  } catch (const PlistError& error) {
    return std::string("error: ") + error.what();
  }
}

// False means the document is left to pugixml, not that it is bad.
bool ReadsDirectly(const std::string& text) {
  PlistValue value;
  return plist_xml::TryReadDirect(AsBytes(text), value);
}

const std::string kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

std::string Plist(const std::string& body) { return kHead + body + "\n</plist>\n"; }

TEST(PlistXmlDirect, WriterDocumentsAreReadDirectly) {
  PlistDictionary nested;
  nested.Add("empty", PlistDictionary{});
  nested.Add("none", PlistArray{});
  nested.Add("blank", "");
  PlistDictionary root;
  // A raw carriage return would be read back as a line feed, so the round trip works only if the
  // writer escapes it.
  root.Add("text", "a & <b> \"c\" 'd' \xE4\xB8\xAD\r\n\ttab");
  // Written as a subtraction because 2147483648 does not fit an int; the plain literal would have
  // a wider type and so another kind.
  root.Add("int", -2147483647 - 1);
  root.Add("real", 0.1);
  root.Add("flags", PlistArray{true, false});
  root.Add("when", PlistDate{std::chrono::seconds{1600000000}} + PlistDuration{1234567});
  // Seven bytes make two groups of three and one left over, so the base64 text ends in padding.
  root.Add("data", PlistData{0, 1, 2, 250, 251, 252, 253});
  root.Add("nested", std::move(nested));
  const PlistValue value(std::move(root));
  const std::string xml = PLVPlist::writeXml(value);
  PlistValue direct;
  ASSERT_TRUE(plist_xml::TryReadDirect(AsBytes(xml), direct));
  EXPECT_EQ(direct, value);
  EXPECT_EQ(ThroughReader(xml), ThroughPugixml(xml));
}

// Documents the direct reader takes, each with what makes it worth a row.
TEST(PlistXmlDirect, PlainDocumentsReadAsPugixmlReadsThem) {
  // Line ends are normalised as XML requires: "line\r\nbreak\rcr\r\r\n" reads as
  // "line\nbreak\ncr\n\n". A carriage return written as &#xD; stays one.
  const std::vector<std::string> documents = {
      Plist("<string>&lt;&gt;&amp;&quot;&apos;&#65;&#x41;&#xe9;&#x4E2D;&#128512;&#xD;</string>"),
      Plist("<string>line\r\nbreak\rcr\r\r\n</string>"),
      Plist("<string>  </string>"),
      Plist("<string/>"),
      Plist("<dict>\n  <key/>\n  <true></true>\n  <key>n</key>\n  <null/>\n</dict>"),
      Plist("<array> \r\n </array>"),
      Plist("<dict>\t</dict>"),
      Plist("<data>\r\n  YW\r\n  Jj\r\n</data>"),
      Plist("<data/>"),
      Plist("<integer> +12 </integer>"),
      Plist("<real>1,000.5</real>"),
      Plist("<date>2020-01-02T03:04:05.1234567+02:00</date>"),
      Plist("<array><null/><integer>1</integer><null></null></array>"),
      // A null value's key is not examined, even when it is not UTF-8.
      Plist("<dict><key>\xFF</key><null/><key>b</key><false/></dict>"),
      "<plist><string>no prolog</string></plist>",
      "\n\n<plist\n  version='1.0'  other=\"x > y\" ><true/></plist>",
      "<?xml version=\"1.0\"?><!--a--><!DOCTYPE p '>' \"'\"><!-- b --><x><true/></x><!-- c -->\n",
      "<?xml version='1.0' encoding='utf-8' standalone='yes'?><plist><false/></plist>",
  };
  for (const std::string& document : documents) {
    SCOPED_TRACE(document);
    EXPECT_TRUE(ReadsDirectly(document));
    EXPECT_EQ(ThroughReader(document), ThroughPugixml(document));
  }
}

// Documents left to pugixml: other encodings, nodes and forms the direct reader does not
// take, and every error. Each reads as pugixml reads it.
TEST(PlistXmlDirect, OtherDocumentsAreLeftToPugixml) {
  using namespace std::string_literals;
  // The s suffix keeps the zero bytes inside two of the rows. Valid documents are here too: the
  // "cafe" row is plain ASCII, yet its declared encoding is enough to leave it to pugixml.
  const std::vector<std::string> documents = {
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>caf\xE9</string></plist>",
      "<?xml version=\"1.0\" encoding=\"latin1\"?><plist><string>caf\xE9</string></plist>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>cafe</string></plist>",
      "\xEF\xBB\xBF<plist><true/></plist>",
      "\xFF\xFE<\0p\0/\0>\0"s,
      "<plist><string>a\0b</string></plist>"s,
      Plist("<string>a&#0;b</string>"),
      Plist("<string>&#xD800;</string>"),
      Plist("<string>&#x110000;</string>"),
      Plist("<string>&#X41;</string>"),
      Plist("<string>&e; & &amp</string>"),
      Plist("<string><![CDATA[<raw>]]></string>"),
      Plist("<string>a<b>c</b>d</string>"),
      Plist("<string>a<!-- c -->b</string>"),
      Plist("<string a=\"1\">x</string>"),
      Plist("<string >x</string>"),
      Plist("<string>x</string >"),
      Plist("<true>x</true>"),
      Plist("<array><!-- c --></array>"),
      Plist("<array>text</array>"),
      Plist("<dict><key>a</key></dict>"),
      Plist("<dict><key>a</key><true/><key>a</key><false/></dict>"),
      Plist("<dict><key>\xFF</key><true/></dict>"),
      Plist("<string>\xC3</string>"),
      Plist("<integer>2147483648</integer>"),
      Plist("<integer/>"),
      Plist("<date>2020-13-01T00:00:00Z</date>"),
      Plist("<data>Y</data>"),
      Plist("<foo/>"),
      Plist("<key>a</key>"),
      Plist("<true/><junk/>"),
      "<plist/>",
      "<plist> </plist>",
      "<plist a=\"1\"b=\"2\"><true/></plist>",
      "<plist a = \"1\"><true/></plist>",
      "<plist><true/></plist> trailing",
      "<plist><true/></plist><plist/>",
      "<plist><true/>",
      "<plist><true/></plistx>",
      "junk<plist><true/></plist>",
      " <?xml version=\"1.0\"?><plist><true/></plist>",
      "<?xml version=\"1?0\"?><plist><true/></plist>",
      "<!DOCTYPE plist [<!ENTITY e \"x\">]><plist><string>&e;</string></plist>",
      "<!doctype plist><plist><true/></plist>",
      "<?pi?><plist><true/></plist>",
      "<pl\xC3\xA9><true/></pl\xC3\xA9>",
      "",
      "   ",
  };
  for (const std::string& document : documents) {
    SCOPED_TRACE(document);
    EXPECT_FALSE(ReadsDirectly(document));
    EXPECT_EQ(ThroughReader(document), ThroughPugixml(document));
  }
}

TEST(PlistXmlDirect, NestingLimitIsThePugixmlReaders) {
  for (int depth : {PLVPlist::kMaxNesting, PLVPlist::kMaxNesting + 1}) {
    SCOPED_TRACE(depth);
    std::string arrays, dictionaries;
    // Depth - 1 open elements around one empty element give exactly `depth` levels; depth 3 is
    // <array><array><array/></array></array>. Dictionaries need a key before the nested value.
    for (int i = 0; i < depth - 1; ++i) {
      arrays += "<array>";
      dictionaries += "<dict><key>k</key>";
    }
    arrays += "<array/>";
    dictionaries += "<dict/>";
    for (int i = 0; i < depth - 1; ++i) {
      arrays += "</array>";
      dictionaries += "</dict>";
    }
    for (const std::string& document : {Plist(arrays), Plist(dictionaries)}) {
      EXPECT_EQ(ReadsDirectly(document), depth <= PLVPlist::kMaxNesting);
      EXPECT_EQ(ThroughReader(document), ThroughPugixml(document));
    }
  }
}

// Random documents, mostly well formed, some with a byte changed: whichever way each is read,
// it reads as pugixml reads it. Enough of them must be read directly for that to mean
// something.
class RandomDocuments {
 public:
  // A fixed seed lets a failing run be repeated with the same build.
  explicit RandomDocuments(std::uint64_t seed) : random_(seed) {}

  std::string Next() {
    std::string document = Pick({"", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n",
                                 "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"});
    if (Below(2)) document += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">";
    document += Space() + Pick({"<plist version=\"1.0\">", "<plist>", "<p a='1' b=\"2\">"});
    document += Space() + Value(0) + Space();
    // The closing tag is picked without regard to the opening one. They match in 2/3 × 2/3 + 1/3 ×
    // 1/3 = 5/9 of the cases, and the rest test the mismatch error.
    document += Pick({"</plist>", "</plist>", "</p>"}) + Pick({"", "\n", "<!-- end -->", " x"});
    if (Below(5) == 0) {
      // The document holds at least the opening tag by now, so the remainder is never taken by
      // zero.
      const std::size_t at = random_() % document.size();
      document[at] = Pick({"<", ">", "/", "&", "\r", " ", "\xC3", "k"})[0];
    }
    return document;
  }

 private:
  std::size_t Below(std::size_t n) { return random_() % n; }

  std::string Pick(std::initializer_list<const char*> choices) {
    // A choice listed twice is twice as likely, which is how callers set the weights.
    return choices.begin()[Below(choices.size())];
  }

  std::string Space() { return Pick({"", "", " ", "\n  ", "\t", "\r\n"}); }

  std::string Text() {
    std::string text;
    for (std::size_t n = Below(4); n > 0; --n) {
      text += Pick({"a", "bc", " ", "&amp;", "&lt;", "&#x4E2D;", "&#0;", "&e;", "\r\n", "\xC3\xA9",
                    "\xFF", ">", "<![CDATA[x]]>", "<!--c-->", "12"});
    }
    return text;
  }

  std::string Element(const char* name, const std::string& content) {
    // Empty content is written as <x/> about half the time and as <x></x> otherwise, so both forms
    // are tested.
    if (content.empty() && Below(2)) return std::string("<") + name + "/>";
    return std::string("<") + name + ">" + content + "</" + name + ">";
  }

  std::string Value(int depth) {
    // From depth 4 on, just kinds 0 to 7 can come up, and these hold no other values, so the
    // recursion ends. Above that, 4 kinds in 12 are containers.
    const std::size_t kind = Below(depth < 4 ? 12 : 8);
    switch (kind) {
      case 0: return Element("string", Text());
      case 1: return Element("integer", Pick({"1", "-2", " 3 ", "x", "99999999999"}));
      case 2: return Element("real", Pick({"0.5", "1E+15", "NaN", "-inf", "1,2", "."}));
      case 3: return Element("date", Pick({"2001-01-01T00:00:00Z", "2001-02-30T00:00:00Z"}));
      case 4: return Element("data", Pick({"YWJj", "YW\nJj", "Y", ""}));
      case 5: return Pick({"<true/>", "<false/>", "<null/>", "<true></true>", "<foo/>"});
      case 6:
      case 7: return Element("string", Pick({"", "plain", "k"}));
      case 8:
      case 9: {
        std::string items;
        for (std::size_t n = Below(4); n > 0; --n) items += Space() + Value(depth + 1);
        return Element("array", items + Space());
      }
      default: {
        std::string entries;
        for (std::size_t n = Below(4); n > 0; --n) {
          // With so few keys to pick from, duplicates turn up, as does a key that is not UTF-8.
          entries += Space() + Element("key", Pick({"a", "b", "", "\xFF", "&amp;"})) + Space();
          // One entry in twenty or so gets no value, which leaves a key without a partner.
          if (Below(20)) entries += Value(depth + 1);
        }
        return Element("dict", entries + Space());
      }
    }
  }

  std::mt19937_64 random_;
};

TEST(PlistXmlDirect, RandomDocumentsReadAsPugixmlReadsThem) {
  RandomDocuments documents(20240601);
  int direct = 0;
  constexpr int kDocuments = 4000;
  for (int i = 0; i < kDocuments; ++i) {
    const std::string document = documents.Next();
    if (ReadsDirectly(document)) ++direct;
    // Stops at the first difference and prints that document.
    ASSERT_EQ(ThroughReader(document), ThroughPugixml(document)) << document;
  }
  // More than 400 of the 4000 must be read directly, and at least one must be left to pugixml, so
  // both ways are exercised.
  EXPECT_GT(direct, kDocuments / 10);
  EXPECT_LT(direct, kDocuments);
}

}  // namespace
}  // namespace Palvo
