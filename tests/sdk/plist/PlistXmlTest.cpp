// The XML encoding: the writer's exact document, the reader's node rules and the text forms
// of numbers, dates and data.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <pugixml.hpp>
#include <random>
#include <sstream>
#include <unistd.h>

#include "sdk/plist/PLVPlist.h"
#include "sdk/plist/PlistText.h"
#include "tests/sdk/plist/PlistTestSupport.h"

namespace Palvo {
namespace {

using namespace plist_test;

// Pins down the XML encoding from both sides: the exact text the writer produces, and which
// documents the reader accepts, what it makes of them and which error it raises otherwise.
// ReadXml() wraps a fragment in this prolog and reads it, Document() builds the full text to
// compare with the writer, and CatchPlistError() turns a refusal into a value whose kind or
// message is checked. Later tests feed the same documents through the other entry points (bytes,
// files, streams, a caller's pugixml document) and expect equal results. The tests share no state;
// those that need files make their own, named by process id.
constexpr const char* kProlog =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple Computer//DTD PLIST 1.0//EN\" "
    "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
    "<plist version=\"1.0\">\n";

// No line break follows the closing tag, as in the writer's output. When the result is compared
// with that output, the body has to bring the two-space indentation and its own final line break.
std::string Document(const std::string& body) { return kProlog + body + "</plist>"; }

PlistValue ReadXml(const std::string& body) { return PLVPlist::readPlistSource(Document(body)); }

// Counts days since 1970 and adds the time of day. Nothing is range-checked, so callers pass real
// calendar dates.
PlistDate Utc(int year, unsigned month, unsigned day, int hour, int minute, int second) {
  using namespace std::chrono;
  // The parameter named year hides the chrono type of that name despite the using-directive, hence
  // the full qualification.
  return PlistDate{sys_days{std::chrono::year{year} / month / day}.time_since_epoch() + hours(hour) +
                   minutes(minute) + seconds(second)};
}

// AppendReal adds to the end of a string, so each call starts with a fresh one to get the number's
// text alone.
std::string RealText(double value) {
  std::string out;
  plist_text::AppendReal(out, value);
  return out;
}

TEST(PlistXml, EmptyDictionaryDocument) {
  EXPECT_EQ(PLVPlist::writeXml(PlistValue(PlistDictionary{})), Document("  <dict/>\n"));
}

TEST(PlistXml, WriterDocumentForEveryKind) {
  PlistDictionary inner;
  inner.Add("n", 7);
  PlistDictionary root;
  root.Add("text", "a < b & c > d");
  root.Add("empty", "");
  // Null has no element of its own in the output: it is written like the empty string above it and
  // so would read back as one.
  root.Add("none", nullptr);
  root.Add("int", -42);
  // 2 to the power 40 is 1099511627776, beyond 32 bits, so this fails if the writer narrows
  // integers.
  root.Add("long", std::int64_t{1} << 40);
  root.Add("pi", 3.141592653589793);
  root.Add("single", 0.5f);
  root.Add("yes", true);
  root.Add("no", false);
  // 250 milliseconds come out as .25, with the trailing zero dropped.
  root.Add("when", PlistValue(Utc(2001, 1, 1, 0, 0, 0) + std::chrono::milliseconds(250)));
  root.Add("bytes", PlistData{'a', 'b', 'c', 'd'});
  root.Add("list", PlistArray{PlistArray{}, PlistValue(inner), PlistValue(1e-5)});
  // Members appear in the order they were added, each level is indented by two spaces more, and
  // empty containers and strings shrink to a single tag.
  const std::string expected = Document(
      "  <dict>\n"
      "    <key>text</key>\n"
      "    <string>a &lt; b &amp; c &gt; d</string>\n"
      "    <key>empty</key>\n"
      "    <string/>\n"
      "    <key>none</key>\n"
      "    <string/>\n"
      "    <key>int</key>\n"
      "    <integer>-42</integer>\n"
      "    <key>long</key>\n"
      "    <integer>1099511627776</integer>\n"
      "    <key>pi</key>\n"
      "    <real>3.141592653589793</real>\n"
      "    <key>single</key>\n"
      "    <real>0.5</real>\n"
      "    <key>yes</key>\n"
      "    <true/>\n"
      "    <key>no</key>\n"
      "    <false/>\n"
      "    <key>when</key>\n"
      "    <date>2001-01-01T00:00:00.25Z</date>\n"
      "    <key>bytes</key>\n"
      "    <data>YWJjZA==</data>\n"
      "    <key>list</key>\n"
      "    <array>\n"
      "      <array/>\n"
      "      <dict>\n"
      "        <key>n</key>\n"
      "        <integer>7</integer>\n"
      "      </dict>\n"
      "      <real>1E-05</real>\n"
      "    </array>\n"
      "  </dict>\n");
  EXPECT_EQ(PLVPlist::writeXml(PlistValue(root)), expected);
}

TEST(PlistXml, RealsAreTheShortestTextThatReadsBack) {
  struct Row {
    double value;
    const char* text;
  };
  // Plain notation runs from 0.0001 up to just below 1e15, whatever the number of digits:
  // 123456789012345.6 stays plain while 1e15 becomes 1E+15. Outside that range the exponent
  // carries a sign and at least two digits, as in 1E-05.
  const Row rows[] = {
      {0.0, "0"},
      {-0.0, "-0"},
      {1.0, "1"},
      {0.1, "0.1"},
      {3.141592653589793, "3.141592653589793"},
      {0.0001, "0.0001"},
      {0.00001, "1E-05"},
      {1.25e-7, "1.25E-07"},
      {1e14, "100000000000000"},
      {123456789012345.6, "123456789012345.6"},
      {1e15, "1E+15"},
      {1.2345678901234568e17, "1.2345678901234568E+17"},
      {-2.5e300, "-2.5E+300"},
      {5e-324, "5E-324"},
      {std::numeric_limits<double>::max(), "1.7976931348623157E+308"},
      {static_cast<double>(0.1f), "0.10000000149011612"},
      {std::numeric_limits<double>::infinity(), "Infinity"},
      {-std::numeric_limits<double>::infinity(), "-Infinity"},
      {std::numeric_limits<double>::quiet_NaN(), "NaN"},
  };
  for (const Row& row : rows) EXPECT_EQ(RealText(row.value), row.text);

  // A fixed seed gives the same values on every run, so a failure can be repeated.
  std::mt19937_64 random(7);
  for (int i = 0; i < 20000; ++i) {
    // Using random bits as a double spreads the values over all exponents, very small and very
    // large ones included, which a uniform distribution would hardly reach.
    const double value = std::bit_cast<double>(random());
    // NaN has many bit patterns but a single text, so the bits cannot be expected to come back.
    if (std::isnan(value)) continue;
    const PlistValue read = ReadXml("  <real>" + RealText(value) + "</real>\n");
    // Compares bits, not values, because -0.0 == 0.0 would hide a lost sign.
    ASSERT_EQ(std::bit_cast<std::uint64_t>(*read.As<double>()), std::bit_cast<std::uint64_t>(value))
        << RealText(value);
  }
}

TEST(PlistXml, RealTextsTheReaderAccepts) {
  struct Row {
    const char* text;
    double value;
  };
  // Blanks around the number are ignored, and commas may group digits. Values out of range do not
  // fail: 1e400 becomes infinity and 1e-400 becomes zero.
  const Row rows[] = {
      {"1", 1.0},         {" -2.5e3 ", -2500.0}, {"+.5", 0.5},     {"5.", 5.0},
      {"1,000.25", 1000.25}, {"1E+15", 1e15},     {"1e400", INFINITY}, {"-1e400", -INFINITY},
      {"inf", INFINITY},  {"-Infinity", -INFINITY}, {"1e-400", 0.0},   {"0.1e-2", 0.001},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(plist_text::ParseReal(row.text), row.value);
  }
  // NaN is unequal to itself, so it cannot be a row of the table above.
  EXPECT_TRUE(std::isnan(plist_text::ParseReal("NaN")));
  // A comma needs a digit before it, an exponent needs digits after it, and hexadecimal is not a
  // number here.
  for (const char* bad : {"", " ", "1.2.3", "abc", "1e", ",5", "1 2", "0x10", "--1"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(CatchPlistError([&] { plist_text::ParseReal(bad); }).kind(), PlistErrorKind::Format);
  }
}

TEST(PlistXml, IntegersAreThirtyTwoBitsWritesMayBeSixtyFour) {
  EXPECT_EQ(ReadXml("  <integer> +42\n</integer>\n"), PlistValue(42));
  // Written as a subtraction because 2147483648 does not fit an int: -2147483648 would be a wider
  // type, not the int meant here.
  EXPECT_EQ(ReadXml("  <integer>-2147483648</integer>\n"), PlistValue(-2147483647 - 1));
  EXPECT_EQ(ReadXml("  <integer>0002147483647</integer>\n"), PlistValue(2147483647));
  // Well-formed digits outside 32 bits are a Range error, starting one past either limit; text
  // that is no integer is a Format error, as the next loop shows.
  for (const char* big : {"2147483648", "-2147483649", "99999999999999999999999"}) {
    EXPECT_EQ(CatchPlistError([&] { ReadXml(std::string("<integer>") + big + "</integer>"); }).kind(),
              PlistErrorKind::Range);
  }
  for (const char* bad : {"", "12a", "1.0", "- 1", "+"}) {
    EXPECT_EQ(CatchPlistError([&] { ReadXml(std::string("<integer>") + bad + "</integer>"); }).kind(),
              PlistErrorKind::Format);
  }
  // The writer goes further than the reader: this number is outside the range accepted above, so
  // the text is compared but not read back.
  EXPECT_EQ(PLVPlist::writeXml(PlistValue(std::int64_t{-9000000000})),
            Document("  <integer>-9000000000</integer>\n"));
}

TEST(PlistXml, DatesInUtc) {
  struct Row {
    const char* text;
    PlistDate date;
  };
  // Local time minus the zone offset gives UTC: 12:00 at +02:30 is 09:30, and 23:00 at -01:00 is
  // midnight of the next day. Seven fraction digits equal a PlistDuration of 1234567, so one tick
  // is 100 nanoseconds.
  const Row rows[] = {
      {"2001-01-01T00:00:00Z", Utc(2001, 1, 1, 0, 0, 0)},
      {"2020-02-29T23:59:59Z", Utc(2020, 2, 29, 23, 59, 59)},
      {"2020-06-01T12:00:00", Utc(2020, 6, 1, 12, 0, 0)},          // no zone: taken as UTC
      {"2020-06-01T12:00:00+02:30", Utc(2020, 6, 1, 9, 30, 0)},    // converted to UTC
      {"2020-06-01T23:00:00-01:00", Utc(2020, 6, 2, 0, 0, 0)},
      {"2020-06-01T12:00:00.1234567Z", Utc(2020, 6, 1, 12, 0, 0) + PlistDuration{1234567}},
      {" 0001-01-01T00:00:00Z ", Utc(1, 1, 1, 0, 0, 0)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    EXPECT_EQ(ReadXml(std::string("<date>") + row.text + "</date>"), PlistValue(row.date));
  }
  // In turn: nothing, no time, month 13, 29 February in a common year, hour 24, an unknown zone
  // letter, a blank in place of the T, and a point without digits.
  for (const char* bad : {"", "2001-01-01", "2001-13-01T00:00:00Z", "2001-02-29T00:00:00Z",
                          "2001-01-01T24:00:00Z", "2001-01-01T00:00:00Q", "2001-01-01 00:00:00Z",
                          "2001-01-01T00:00:00.Z"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(CatchPlistError([&] { ReadXml(std::string("<date>") + bad + "</date>"); }).kind(),
              PlistErrorKind::Format);
  }
  // The writer drops a zero fraction and the fraction's trailing zeros.
  EXPECT_EQ(PLVPlist::writeXml(PlistValue(Utc(1999, 12, 31, 23, 59, 58) + PlistDuration{5000000})),
            Document("  <date>1999-12-31T23:59:58.5Z</date>\n"));
  // One tick is the smallest fraction, so all seven digits have to be written, leading zeros
  // included.
  EXPECT_EQ(PLVPlist::writeXml(PlistValue(Utc(1, 1, 1, 0, 0, 0) + PlistDuration{1})),
            Document("  <date>0001-01-01T00:00:00.0000001Z</date>\n"));
}

TEST(PlistXml, DataIsBase64WithWhiteSpaceIgnored) {
  // Eight characters remain once the white space is skipped; at three bytes for every four
  // characters, less one for the single padding sign, they give five bytes.
  EXPECT_EQ(ReadXml("<data>\n\tAAEC\n\tA/8=\n</data>"), PlistValue(PlistData{0, 1, 2, 3, 0xFF}));
  EXPECT_EQ(ReadXml("<data></data>"), PlistValue(PlistData{}));
  EXPECT_EQ(ReadXml("<data>YQ==</data>"), PlistValue(PlistData{'a'}));
  // Padding has to complete a group of four, be at most two signs long and come last; other
  // characters outside the alphabet are refused too.
  for (const char* bad : {"YQ=", "Y", "YQ==YQ==", "Y===", "YW*j", "=YWJj"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(CatchPlistError([&] { ReadXml(std::string("<data>") + bad + "</data>"); }).kind(),
              PlistErrorKind::Format);
  }
  PlistData all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<std::uint8_t>(i));
  // The lengths are 0, 37, 74 and so on to 222. Since 37 leaves remainder 1 when divided by 3,
  // they go through all three padding cases in turn.
  for (std::size_t n = 0; n <= all.size(); n += 37) {
    const PlistValue value(PlistData(all.begin(), all.begin() + static_cast<std::ptrdiff_t>(n)));
    EXPECT_EQ(PLVPlist::readPlistSource(PLVPlist::writeXml(value)), value);
  }
}

TEST(PlistXml, NodesOutsideTheFormatAreErrors) {
  struct Row {
    const char* body;
    const char* message;
  };
  // Children of a dictionary are counted before they are examined, and text and comments count
  // too. Stray text plus one key makes two children, so the complaint is about the missing key
  // node; adding a value makes three, and the odd number is reported instead.
  const Row rows[] = {
      {"<foo/>", "Plist Node `foo' is not supported"},
      {"<array><!-- note --></array>", "Plist Node `#comment' is not supported"},
      {"<array>text</array>", "Plist Node `#text' is not supported"},
      {"<array>text<true/></array>", "Plist Node `#text' is not supported"},
      {"text", "Plist Node `#text' is not supported"},
      {"<dict>text<key>a</key></dict>", "expected a key node"},
      {"<dict>text<key>a</key><true/></dict>",
       "Dictionary elements must have an even number of child nodes"},
      {"<array><![CDATA[x]]></array>", "Plist Node `#cdata-section' is not supported"},
      {"<array><?pi here?></array>", "Plist Node `pi' is not supported"},
      {"<Dict/>", "Plist Node `Dict' is not supported"},
      {"<dict><key>a</key></dict>", "Dictionary elements must have an even number of child nodes"},
      {"<dict><key>a</key><!-- c --><string/></dict>",
       "Dictionary elements must have an even number of child nodes"},
      {"<dict><string>a</string><string>b</string></dict>", "expected a key node"},
      {"<dict><!-- c --><string>b</string></dict>", "expected a key node"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body);
    // Compares the whole message, so any added prefix or change of wording fails here.
    EXPECT_STREQ(CatchPlistError([&] { ReadXml(row.body); }).what(), row.message);
  }
  EXPECT_EQ(CatchPlistError([] { ReadXml("<dict><key>a</key><true/><key>a</key><false/></dict>"); })
                .kind(),
            PlistErrorKind::DuplicateKey);
  // A document element with nothing in it is an error, not a null value.
  EXPECT_EQ(CatchPlistError([] { PLVPlist::readPlistSource("<plist version=\"1.0\"/>"); }).kind(),
            PlistErrorKind::Format);
  EXPECT_EQ(CatchPlistError([] { PLVPlist::readPlistSource("<plist><dict></plist>"); }).kind(),
            PlistErrorKind::Format);
  EXPECT_EQ(CatchPlistError([] { PLVPlist::readPlistSource(""); }).kind(), PlistErrorKind::Format);
}

// A dictionary with an odd number of children reports that, whatever else is wrong inside it
// and however deep; an even one reports the first fault of its pairs, in document order.
TEST(PlistXml, OddDictionaryIsReportedBeforeTheFaultsOfItsChildren) {
  std::string manyPairs;
  std::string manyItems;
  for (int i = 0; i < 100; ++i) {
    manyPairs += "<key>k" + std::to_string(i) + "</key><true/>";
    manyItems += "<true/>";
  }
  std::string deep;
  // The loop includes the limit itself, so there is one array more than the nesting allowed, even
  // before the surrounding dictionary is counted.
  for (int i = 0; i <= PLVPlist::kMaxNesting; ++i) deep += "<array>";
  for (int i = 0; i <= PLVPlist::kMaxNesting; ++i) deep += "</array>";
  const std::string odd = "Dictionary elements must have an even number of child nodes";
  struct Row {
    std::string body;
    std::string message;
  };
  // The padding of 100 pairs puts faults both far before and far behind the odd child. The rows
  // with an even count show the other half of the rule: a repeated key a is reported before the
  // later foo, and an odd inner dictionary is found on reaching it.
  const Row rows[] = {
      {"<dict><key>a</key><foo/><key>b</key></dict>", odd},
      {"<dict><key>a</key><dict><key>x</key><true/><key>x</key><true/></dict><key>b</key></dict>", odd},
      {"<dict><key>a</key><array><foo/></array><key>b</key></dict>", odd},
      {"<dict><key>a</key>" + deep + "<key>b</key></dict>", odd},
      {"<dict><key>a</key><foo/>" + manyPairs + "<key>b</key></dict>", odd},
      {"<dict>" + manyPairs + "<key>a</key><foo/><key>b</key></dict>", odd},
      {"<dict>" + manyPairs + "<string>a</string><key>b</key><true/></dict>", odd},
      {"<dict><key>a</key><foo/>" + manyPairs + "</dict>", "Plist Node `foo' is not supported"},
      {"<dict><key>a</key><dict><key>x</key></dict></dict>", odd},
      {"<dict><key>a</key><true/><key>a</key><true/><foo/><true/></dict>",
       "XML property list: duplicate dictionary key 'a'"},
      {"<dict>" + manyPairs + "<key>k7</key><true/><foo/><true/></dict>",
       "XML property list: duplicate dictionary key 'k7'"},
      {"<dict>" + manyPairs + "<string>a</string><true/></dict>", "expected a key node"},
      {"<array>" + manyItems + "<foo/>" + manyItems + "</array>", "Plist Node `foo' is not supported"},
  };
  for (const Row& row : rows) {
    // Some bodies run to hundreds of elements, so the trace shows only their start.
    SCOPED_TRACE(row.body.substr(0, 120));
    EXPECT_EQ(CatchPlistError([&] { ReadXml(row.body); }).what(), row.message);
  }
}

// Containers are read whole on either side of the children counted for their allocation.
TEST(PlistXml, ContainersOfEverySizeReadWhole) {
  // The sizes lie just below, at and just above 32 and 64, with 0, 1 and a much larger count as
  // extremes. A lost or doubled element at such a boundary makes the comparison fail.
  for (int count : {0, 1, 31, 32, 33, 63, 64, 65, 200}) {
    SCOPED_TRACE(count);
    std::string items;
    std::string pairs;
    PlistArray array;
    PlistDictionary dictionary;
    for (int i = 0; i < count; ++i) {
      // A null follows each item, so an array has twice as many child nodes as values: 32 items
      // make 64 nodes. The nulls must not leave gaps in the result.
      items += "<integer>" + std::to_string(i) + "</integer><null/>";
      pairs += "<key>k" + std::to_string(i) + "</key><integer>" + std::to_string(i) + "</integer>";
      array.push_back(i);
      dictionary.Add("k" + std::to_string(i), i);
    }
    EXPECT_EQ(ReadXml("<array>" + items + "</array>"), PlistValue(array));
    EXPECT_EQ(ReadXml("<dict>" + pairs + "</dict>"), PlistValue(dictionary));
  }
}

// Layout inside an otherwise empty container is any mix of the four XML white-space
// characters; anything else there is text.
TEST(PlistXml, WhiteSpaceAloneInAContainerIsLayout) {
  struct Row {
    const char* body;
    PlistValue value;
  };
  const Row rows[] = {
      {"<array> </array>", PlistValue(PlistArray{})},
      {"<array>\t</array>", PlistValue(PlistArray{})},
      {"<dict>\n  </dict>", PlistValue(PlistDictionary{})},
      {"<dict>\r\n\t</dict>", PlistValue(PlistDictionary{})},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body);
    EXPECT_EQ(ReadXml(row.body), row.value);
  }
  // C2 A0 is a no-break space, which looks blank but is not XML white space, so it counts as text.
  EXPECT_STREQ(CatchPlistError([] { ReadXml("<array> \xC2\xA0 </array>"); }).what(),
               "Plist Node `#text' is not supported");
}

TEST(PlistXml, NullIsLeftOutOfContainers) {
  PlistDictionary expected;
  expected.Add("b", PlistArray{1});
  // The key a goes together with its null value, and the array keeps only the 1.
  EXPECT_EQ(ReadXml("<dict><key>a</key><null/><key>b</key><array><null/><integer>1</integer>"
                    "<null/></array></dict>"),
            PlistValue(expected));
  // As the root there is no container to leave it out of, so null is returned as the value.
  EXPECT_TRUE(ReadXml("<null/>").IsNull());
}

TEST(PlistXml, TextContent) {
  struct Row {
    const char* body;
    const char* text;
  };
  // The text of nested elements is joined in document order and comments are dropped, giving
  // acdef. White space is kept even when there is nothing else, and a carriage return with line
  // feed becomes a single line feed.
  const Row rows[] = {
      {"<string>a &amp; &lt;b&gt; &#x263A; &#65;</string>", "a & <b> \xE2\x98\xBA A"},
      {"<string><![CDATA[<raw & text>]]></string>", "<raw & text>"},
      {"<string>a<b>c<i>d</i></b>e<!-- gone -->f</string>", "acdef"},
      {"<string>  </string>", "  "},
      {"<string/>", ""},
      {"<string>line\r\nbreak</string>", "line\nbreak"},
      {"<string>\xE4\xB8\xAD\xE6\x96\x87</string>", "\xE4\xB8\xAD\xE6\x96\x87"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.body);
    EXPECT_EQ(ReadXml(row.body), PlistValue(row.text));
  }
  PlistDictionary spaced;
  spaced.Add(" k ", "v");
  // Blanks inside a key belong to it, whereas the indentation between the elements is ignored.
  EXPECT_EQ(ReadXml("<dict>\n  <key> k </key>\n  <string>v</string>\n</dict>"), PlistValue(spaced));
  // The byte FF cannot occur in UTF-8, so the document is refused rather than the byte replaced.
  EXPECT_EQ(CatchPlistError([] { ReadXml("<string>bad \xFF</string>"); }).kind(),
            PlistErrorKind::Format);
}

TEST(PlistXml, TextThatXmlCannotCarryIsRefused) {
  // A carriage return is escaped, so that it survives the reader's line-end handling.
  const PlistValue crlf("a\r\nb\rc");
  // Only the carriage returns are escaped; the line feed is written as it is.
  EXPECT_EQ(PLVPlist::writeXml(crlf), Document("  <string>a&#xD;\nb&#xD;c</string>\n"));
  EXPECT_EQ(PLVPlist::readPlistSource(PLVPlist::writeXml(crlf)), crlf);
  const PlistValue tabs("\tx\n");
  EXPECT_EQ(PLVPlist::readPlistSource(PLVPlist::writeXml(tabs)), tabs);

  using namespace std::string_literals;
  // The s suffix makes strings of full length, so the zero byte is part of the second text and
  // does not end it. The last two are U+FFFE, which XML excludes, and a two-byte UTF-8 sequence
  // cut after its first byte.
  for (const std::string& text : {"bell \x07"s, "nul \0x"s, "\xEF\xBF\xBE"s, "bad \xC3"s}) {
    SCOPED_TRACE(text);
    EXPECT_EQ(CatchPlistError([&] { PLVPlist::writeXml(PlistValue(text)); }).kind(),
              PlistErrorKind::Argument);
  }
  // Keys go through the same check as values.
  PlistDictionary badKey;
  badKey.Add("\x01", 1);
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::writeXml(PlistValue(badKey)); }).kind(),
            PlistErrorKind::Argument);
}

// A reference to U+0000 would end the text where it stands: it is refused wherever it is a
// reference, and left alone where it is not one.
TEST(PlistXml, ReferenceToTheNulCharacterIsRefused) {
  using namespace std::string_literals;
  // Covers the decimal and hexadecimal forms, extra zeros and a capital X, and places other than
  // string content: a key and an attribute.
  const std::string refused[] = {
      "<plist><string>before&#0;after</string></plist>",
      "<plist><string>&#x0;</string></plist>",
      "<plist><string>&#X0000;</string></plist>",
      "<plist><dict><key>k&#00;</key><true/></dict></plist>",
      "<plist version=\"&#0;\"><true/></plist>",
  };
  for (const std::string& xml : refused) {
    SCOPED_TRACE(xml);
    const PlistError error = CatchPlistError([&] { PLVPlist::readPlistSource(xml); });
    EXPECT_EQ(error.kind(), PlistErrorKind::Format);
    EXPECT_NE(std::string(error.what()).find("U+0000"), std::string::npos) << error.what();
  }
  // In UTF-16 too.
  std::string utf16 = "\xFF\xFE";
  // Writes each unit low byte first, to match the FF FE mark at the start.
  for (char16_t unit : u"<plist><string>a&#0;b</string></plist>"s) {
    utf16 += static_cast<char>(unit & 0xFF);
    utf16 += static_cast<char>(unit >> 8);
  }
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readPlistSource(utf16); }).kind(), PlistErrorKind::Format);

  // Neighbours that read: other references, and "&#0;" where it is not a reference.
  EXPECT_EQ(PLVPlist::readPlistSource("<plist><string>&#10;&#x30;&#0</string></plist>"), PlistValue("\n0&#0"));
  EXPECT_EQ(PLVPlist::readPlistSource("<plist><string><![CDATA[&#0;]]></string></plist>"), PlistValue("&#0;"));
  // Comments, processing instructions and the document type hold the same characters without
  // giving them a meaning, and none of these adds to the value.
  EXPECT_EQ(PLVPlist::readPlistSource("<!-- &#0; --><?pi &#0;?><!DOCTYPE plist [<!ENTITY e \"&#0;\">]>"
                                      "<plist><string>x</string></plist>"),
            PlistValue("x"));
}

TEST(PlistXml, NothingExternalIsFetched) {
  // An external document type and an external entity are neither loaded nor expanded.
  const std::string external =
      "<?xml version=\"1.0\"?>\n"
      "<!DOCTYPE plist SYSTEM \"file:///etc/hostname\" [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>\n"
      "<plist><string>&e;</string></plist>";
  // The entity keeps its literal spelling, which shows that its declaration was not followed.
  EXPECT_EQ(PLVPlist::readPlistSource(external), PlistValue("&e;"));
  // The document type the writer emits is accepted as it stands.
  EXPECT_EQ(PLVPlist::readPlistSource(PLVPlist::writeXml(PlistValue(true))), PlistValue(true));
}

TEST(PlistXml, EncodingFromByteOrderMarkOrDeclaration) {
  const std::string utf8 = "<plist><string>\xC3\xA9\xE4\xB8\xAD</string></plist>";
  std::string utf16 = "\xFF\xFE";  // little-endian byte-order mark
  const std::u16string units = u"<plist><string>\u00E9\u4E2D</string></plist>";
  for (char16_t unit : units) {
    utf16 += static_cast<char>(unit & 0xFF);
    utf16 += static_cast<char>(unit >> 8);
  }
  EXPECT_EQ(PLVPlist::readPlistSource(utf16), PLVPlist::readPlistSource(utf8));
  // Without a byte-order mark the declaration decides: the single byte E9 becomes the two-byte
  // UTF-8 form C3 A9.
  const std::string latin1 =
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>caf\xE9</string></plist>";
  EXPECT_EQ(PLVPlist::readPlistSource(latin1), PlistValue("caf\xC3\xA9"));
}

TEST(PlistXml, DocumentElementNameIsNotExamined) {
  // The value is the document element's first child; the unsupported element after it goes
  // unreported.
  EXPECT_EQ(PLVPlist::readPlistSource("<anything><integer>3</integer><junk/></anything>"),
            PlistValue(3));
  pugi::xml_document document;
  ASSERT_TRUE(document.load_string("<plist><array><true/></array></plist>"));
  EXPECT_EQ(PLVPlist::readXml(document), PlistValue(PlistArray{true}));
}

// The reader parses with text embedded in elements; a caller's document parsed without
// that option must read the same, errors included.
TEST(PlistXml, CallersDocumentsReadTheSame) {
  // Mixes readable documents with faulty ones, chiefly where text sits next to elements, since
  // that is where the two parse modes build different trees.
  const char* bodies[] = {
      "<string>plain</string>",
      "<string>a<b>c<i>d</i></b>e<!-- gone -->f</string>",
      "<string><![CDATA[x]]>y</string>",
      "<string>  </string>",
      "<dict>\n  <key>k</key>\n  <array>\n  </array>\n  <key>e</key><dict> </dict></dict>",
      "<array>text<true/></array>",
      "<array><!-- c -->text</array>",
      "<dict>text<key>a</key></dict>",
      "<dict>text<key>a</key><true/></dict>",
      "<dict><key>a</key>text</dict>",
      "text",
      " ",
      "<data>YW<i>Jj</i></data>",
      "<integer>4<b/>2</integer>",
  };
  for (const char* body : bodies) {
    SCOPED_TRACE(body);
    const std::string text = std::string("<plist>") + body + "</plist>";
    pugi::xml_document document;
    // These options leave out embedded text, so character data sits in nodes of its own. Comments
    // and processing instructions are not part of parse_default and are asked for, because the
    // reader reports or counts such nodes.
    ASSERT_TRUE(document.load_string(text.c_str(), pugi::parse_default | pugi::parse_comments |
                                                       pugi::parse_pi | pugi::parse_ws_pcdata_single));
    // Value and error both end up as text, the error with a prefix, so one comparison covers the
    // case where only one side fails.
    std::string ours, theirs;
    try {
      ours = PlistToCanonicalJson(PLVPlist::readPlistSource(text));
    } catch (const PlistError& error) {
      ours = std::string("error: ") + error.what();
    }
    try {
      theirs = PlistToCanonicalJson(PLVPlist::readXml(document));
    } catch (const PlistError& error) {
      theirs = std::string("error: ") + error.what();
    }
    EXPECT_EQ(ours, theirs);
  }
}

// A document read from bytes the reader may use up (a vector given away, a file, a stream) is
// parsed where it stands; one it may not is parsed in a copy. Both read alike: the same value,
// or the same error with the same offset, also for documents pugixml converts from another
// encoding and for faults at the very end.
TEST(PlistXml, ReadingInPlaceReadsAsReadingACopy) {
  // Puts the matching byte-order mark in front and then splits each unit into two bytes in the
  // chosen order.
  const auto utf16 = [](std::u16string_view text, bool big) {
    std::string bytes = big ? "\xFE\xFF" : "\xFF\xFE";
    for (char16_t unit : text) {
      const char high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
      bytes += big ? high : low;
      bytes += big ? low : high;
    }
    return bytes;
  };
  // Rows 2 and 3 are used by index at the end of the test, so new rows belong after them. Adding a
  // lone < to UTF-16 text leaves an odd number of bytes, and several rows stop in the middle of a
  // tag or element.
  const std::string documents[] = {
      Document("<dict><key>a</key><string>caf\xC3\xA9 &amp; &#x263A;</string></dict>\n"),
      "\xEF\xBB\xBF<plist><array><integer>1</integer></array></plist>",
      "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><plist><string>caf\xE9</string></plist>",
      "<?xml version=\"1.0\" encoding='latin1'?><plist><string>caf\xE9</string></plist>",
      "<?xml version=\"1.0\" encoding = \"UTF-8\"?><plist><string>caf\xC3\xA9</string></plist>",
      "<?xml version=\"1.0\" encoding='utf-8'?><plist><string>caf\xC3\xA9</string></plist>",
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist><string>caf\xE9</string></plist>",
      utf16(u"<plist><string>\u00E9\u4E2D</string></plist>", false),
      utf16(u"<plist><string>\u00E9\u4E2D</string></plist>", true),
      utf16(u"<plist><string>odd</string></plist>", false) + "<",
      utf16(u"<plist><string>odd</string></plist>", true) + "<",
      "<plist><true/></plist><",
      "<plist><true/></plist",
      "<plist><string>open",
      "<plist><dict><key>k</key><true/>",
      "<plist><true/></plist>\n\n",
      "<plist><string>a&#0;b</string></plist>",
      "<a/>",
      "<a>",
      "",
      " ",
  };
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("plist_in_place_" + std::to_string(::getpid()) + ".plist");
  for (const std::string& document : documents) {
    SCOPED_TRACE(testing::PrintToString(document));
    // Reduces a reading to one string, either the printed value or the error's kind and message,
    // so that offsets inside messages are compared as well.
    const auto read = [](const std::function<PlistValue()>& reading) -> std::string {
      try {
        return "value " + testing::PrintToString(reading());
      } catch (const PlistError& error) {
        return "error " + std::to_string(static_cast<int>(error.kind())) + " " + error.what();
      }
    };
    // The source is a const string the reader may not change, so this reading is the reference for
    // the three below.
    const std::string fromCopy = read([&] { return PLVPlist::readPlistSource(document); });
    // Passes a temporary vector, which the reader may overwrite while parsing; the document itself
    // stays intact for the next readings.
    EXPECT_EQ(read([&] { return PLVPlist::readPlist(std::vector<std::uint8_t>(document.begin(), document.end())); }),
              fromCopy);
    {
      // The inner block closes the stream, and so flushes it, before the file is read.
      std::ofstream out(file, std::ios::binary);
      out << document;
    }
    EXPECT_EQ(read([&] { return PLVPlist::readPlist(file); }), fromCopy);
    std::istringstream stream(document);
    // The type is stated, so the rows that hardly look like XML reach the XML reader without any
    // detection.
    EXPECT_EQ(read([&] { return PLVPlist::readPlist(stream, plistType::Xml); }), fromCopy);
  }
  std::filesystem::remove(file);
  // The UTF-8 rows read what they say; the Latin-1 ones were converted.
  EXPECT_EQ(PLVPlist::readPlist(std::vector<std::uint8_t>(documents[2].begin(), documents[2].end())),
            PlistValue("caf\xC3\xA9"));
  EXPECT_EQ(PLVPlist::readPlist(std::vector<std::uint8_t>(documents[3].begin(), documents[3].end())),
            PlistValue("caf\xC3\xA9"));
}

TEST(PlistXml, StreamsAndFiles) {
  PlistDictionary dictionary;
  dictionary.Add("k", PlistArray{1, "two"});
  const PlistValue value(dictionary);
  std::ostringstream xmlOut, binaryOut;
  PLVPlist::writeXml(value, xmlOut);
  PLVPlist::writeBinary(value, binaryOut);
  EXPECT_EQ(xmlOut.str(), PLVPlist::writeXml(value));
  // One round for each encoding; the type has to be found from the content alone.
  for (const std::string& bytes : {xmlOut.str(), binaryOut.str()}) {
    std::istringstream in(bytes);
    EXPECT_EQ(PLVPlist::readPlist(in, plistType::Auto), value);
    // A second stream over the same bytes, because the reading above has used up the first.
    std::istringstream probe(bytes);
    EXPECT_EQ(PLVPlist::getPlistType(probe),
              bytes.rfind("bplist00", 0) == 0 ? plistType::Binary : plistType::Xml);
  }
  // Naming the type switches detection off: binary bytes are then judged as XML and fail as
  // malformed.
  std::istringstream forcedXml(binaryOut.str());
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readPlist(forcedXml, plistType::Xml); }).kind(),
            PlistErrorKind::Format);

  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("plist_files_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  PLVPlist::writeXml(value, dir / "a.plist");
  PLVPlist::writeBinary(value, dir / "b.plist");
  EXPECT_EQ(PLVPlist::readPlist(dir / "a.plist"), value);
  EXPECT_EQ(PLVPlist::readPlist(dir / "b.plist"), value);
  // A value that cannot be encoded leaves an existing file as it was.
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::writeBinary(PlistValue(nullptr), dir / "b.plist"); }).kind(),
            PlistErrorKind::Argument);
  // The root null was refused just above, yet the file still reads as the earlier value.
  EXPECT_EQ(PLVPlist::readPlist(dir / "b.plist"), value);
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readPlist(dir / "missing.plist"); }).kind(),
            PlistErrorKind::Io);
  // A directory exists but cannot be read as a file, and gives the same kind of error as a missing
  // file.
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::readPlist(dir); }).kind(), PlistErrorKind::Io);
  // Missing parent directories are not created by the writer.
  EXPECT_EQ(CatchPlistError([&] { PLVPlist::writeXml(value, dir / "no" / "such" / "dir.plist"); }).kind(),
            PlistErrorKind::Io);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace Palvo
