// java.util.HashMap from C++ string maps.
#include "JvmTestSupport.h"

#include "engine/java/JavaMap.h"

namespace enginetest {
namespace {

// Checks that C++ string maps turn into java.util.HashMap objects with their text intact.
// NewJavaHashMap builds the map; Describe then hands it to a Java helper that returns the contents
// as one string, while other checks call size and get on the map itself.
class JavaMapTest : public JvmTest {};

std::string Describe(const engine::JObject& map) {
  return Fixture().CallStatic<std::string>("describeMap", "(Ljava/util/Map;)Ljava/lang/String;", map);
}

TEST_F(JavaMapTest, EveryEntryArrivesAsJavaStrings) {
  // The emoji takes four bytes in UTF-8 and a surrogate pair in Java, so it tests more of the
  // conversion than the two-byte letter does.
  const std::map<std::string, std::string> entries = {
      {"level", "3"}, {"result", "win"}, {"w\xC3\xB6rld", "\xF0\x9F\x98\x80"}, {"", "empty key"}};
  engine::JObject map = engine::NewJavaHashMap(entries);
  EXPECT_EQ(Fixture().CallStatic<std::string>("mapClass", "(Ljava/lang/Object;)Ljava/lang/String;", map),
            "java.util.HashMap");
  // The helper's text comes out in key order, empty key first, so the comparison does not depend
  // on the order of the HashMap.
  EXPECT_EQ(Describe(map), "=empty key;level=3;result=win;w\xC3\xB6rld=\xF0\x9F\x98\x80;");
  EXPECT_EQ(map.Call<std::int32_t>("size", "()I"), 4);
}

TEST_F(JavaMapTest, EmptyAndUnorderedMaps) {
  EXPECT_EQ(Describe(engine::NewJavaHashMap(std::map<std::string, std::string>{})), "");
  const std::unordered_map<std::string, std::string> entries = {{"b", "2"}, {"a", "1"}};
  EXPECT_EQ(Describe(engine::NewJavaHashMap(entries)), "a=1;b=2;");
}

TEST_F(JavaMapTest, ManyEntries) {
  std::map<std::string, std::string> entries;
  for (int i = 0; i < 1000; ++i) entries["k" + std::to_string(i)] = std::to_string(i * i);
  engine::JObject map = engine::NewJavaHashMap(entries);
  EXPECT_EQ(map.Call<std::int32_t>("size", "()I"), 1000);
  // Key k999 holds 999 * 999 = 998001.
  EXPECT_EQ(map.Call<engine::JObject>("get", "(Ljava/lang/Object;)Ljava/lang/Object;", "k999")
                .Call<std::string>("toString", "()Ljava/lang/String;"),
            "998001");
}

}  // namespace
}  // namespace enginetest
