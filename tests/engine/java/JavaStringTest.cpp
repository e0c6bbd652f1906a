// Text between UTF-8 and Java: byte-exact round trips, also outside the Basic Multilingual Plane.
#include "JvmTestSupport.h"

#include "engine/java/JavaString.h"
#include "engine/java/JavaVM.h"

namespace enginetest {
namespace {

using namespace std::string_literals;

struct Sample {
  const char* name;
  std::string utf8;
  int utf16Length;  // String.length() on the Java side
  int codePoints;
};

// The two counts differ for characters outside the Basic Multilingual Plane, which take two UTF-16
// units. In the third sample, five letters, a space and one emoji give 5 + 1 + 2 = 8 units but 7
// code points. The sample with the embedded nul needs the `s` suffix, as a plain literal would end
// at the nul.
const Sample kSamples[] = {
    {"empty", "", 0, 0},
    {"ascii", "hello", 5, 5},
    {"latin and emoji", "w\xC3\xB6rld \xF0\x9F\x98\x80", 8, 7},
    {"cjk", "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B\xE8\xAF\x95", 4, 4},
    {"embedded nul", "a\0b"s, 3, 3},
    {"highest code point", "\xF4\x8F\xBF\xBF", 2, 1},
    {"two emoji", "\xF0\x9F\x98\x80\xF0\x9F\x8E\x89", 4, 2},
};

class JavaStringTest : public JvmTest {};

TEST_F(JavaStringTest, RoundTripsAreByteExactAndJavaSeesTheRightCharacters) {
  for (const Sample& s : kSamples) {
    SCOPED_TRACE(s.name);
    // A round trip alone would also pass if both directions made matching mistakes. The two counts
    // below are taken in Java and so check the way in by itself.
    EXPECT_EQ(Fixture().CallStatic<std::string>("echo", "(Ljava/lang/String;)Ljava/lang/String;", s.utf8), s.utf8);
    EXPECT_EQ(Fixture().CallStatic<std::int32_t>("length", "(Ljava/lang/String;)I", s.utf8), s.utf16Length);
    EXPECT_EQ(Fixture().CallStatic<std::int32_t>("codePoints", "(Ljava/lang/String;)I", s.utf8), s.codePoints);
  }
}

TEST_F(JavaStringTest, TextMadeInJavaArrivesAsUtf8) {
  EXPECT_EQ(Fixture().CallStatic<std::string>("unicodeSample", "()Ljava/lang/String;"),
            "w\xC3\xB6rld \xF0\x9F\x98\x80 \xE4\xB8\xAD\xE6\x96\x87");
}

TEST_F(JavaStringTest, LongTextsTakeTheHeapPath) {
  std::string text;
  // Each pass adds a four-byte and a two-byte character, so 500 passes give 3000 bytes and 1000
  // code points.
  for (int i = 0; i < 500; ++i) text += "\xF0\x9F\x98\x80\xC3\xA9";  // 3000 bytes
  EXPECT_EQ(Fixture().CallStatic<std::string>("echo", "(Ljava/lang/String;)Ljava/lang/String;", text), text);
  EXPECT_EQ(Fixture().CallStatic<std::int32_t>("codePoints", "(Ljava/lang/String;)I", text), 1000);
}

TEST_F(JavaStringTest, LoneSurrogateFromJavaBecomesReplacementCharacter) {
  // The literal is split before the b, because b is a hex digit and would otherwise be read as
  // part of the escape.
  EXPECT_EQ(Fixture().CallStatic<std::string>("loneSurrogate", "()Ljava/lang/String;"), "a\xEF\xBF\xBD" "b");
}

// The codec alone (no Java involved), with the policy texts for Java have.
std::u16string JavaUnits(std::string_view utf8) {
  std::u16string units;
  // The conversion reports success even for malformed input, because this policy replaces bad
  // bytes instead of refusing the text.
  EXPECT_TRUE(engine::text::Utf8ToUtf16(utf8, units, engine::kJavaBadUtf8));
  return units;
}

TEST(Utf8Codec, MalformedUtf8BecomesReplacementCharacters) {
  struct Case {
    const char* name;
    std::string input;
    std::u16string expected;
  };
  // Replacement goes byte by byte, not once per broken sequence: E4 B8 lacks its third byte and
  // gives two replacement characters, and the four bytes of F4 90 80 80 give four.
  const Case cases[] = {
      {"stray continuation", "a\x80" "b", u"a\uFFFDb"},
      {"truncated sequence", "a\xE4\xB8", u"a\uFFFD\uFFFD"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"invalid lead", "\xFF", u"\uFFFD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(JavaUnits(c.input), c.expected);
  }
}

TEST(Utf8Codec, Utf16SurrogatePairsBecomeFourByteSequences) {
  EXPECT_EQ(engine::text::Utf16ToUtf8(u"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(JavaUnits("\xF0\x9F\x98\x80"), u"\U0001F600");
  EXPECT_EQ(engine::text::Utf16ToUtf8(std::u16string(1, char16_t(0xDC00)) + u"x"), "\xEF\xBF\xBDx");  // lone low half
}

}  // namespace
}  // namespace enginetest
