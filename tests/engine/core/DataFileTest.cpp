// The data-file reader: every fault of an authored file (scene, template, any JSON resource)
// is a DataError naming the file and where in it the fault lies; nothing aborts, blocks on a
// FIFO, runs out of stack or memory.
#include "EngineFixture.h"

#include "engine/core/DataError.h"
#include "engine/core/JsonFile.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <ostream>
#include <string>

namespace {

// Test component with a float, an int and an unsigned short, so that a template file can push a
// number at three different ranges. The fixture registers it under the name "Speedy", which the
// JSON in the cases gives as "type".
struct Speedy : engine::Behaviour {
  float speed = 0;
  int count = 0;
  unsigned short small = 0;
};

// Picks the entry point under test; ReadWith maps each value to its engine call.
enum class Reader { Json, Template, Scene };
enum class Kind { Text, Directory, Fifo };

// One row of the fault table. The members are filled by position, and kind comes last with a
// default so that rows with ordinary text can leave it out.
struct DataCase {
  const char* name;
  Reader reader;
  // A function rather than a string, so a document of 20000 levels is built when its case runs and
  // not when the table is registered.
  std::function<std::string()> text;  // the file's content (Kind::Text)
  const char* jsonPath;               // the fault's path ("" for a whole-file fault; nullptr: long,
                                      // checked by its own test)
  const char* what;                   // expected in the message
  Kind kind = Kind::Text;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const DataCase& c, std::ostream* out) { *out << c.name; }

// Returns levels + 1 nodes, one inside the other: Nested(2) is L, holding L, holding Leaf. It is
// built with loops, so the 20000-level case costs no stack on the test's own side.
std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

// Puts the node second in "objects", so its faults lie under /objects/1 and an index stuck at 0
// would show. The sound object before it gives a loader something to leave behind when it fails on
// the second, which the root count check would notice.
std::string SceneOf(const std::string& node) { return R"({"objects": [ {"name": "First"}, )" + node + "]}"; }

class DataFileTest : public EngineTest, public ::testing::WithParamInterface<DataCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process ID keeps test processes that run at the same time from sharing data.json.
    dir_ = std::filesystem::temp_directory_path() / ("arena-datafile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    // The keys read here are the last part of the paths that the cases expect, such as
    // /components/0/speed.
    engine::ComponentRegistry::Register<Speedy>("Speedy", [](Speedy& s, const engine::FieldReader& f) {
      f.Get("speed", s.speed);
      f.Get("count", s.count);
      f.Get("small", s.small);
    });
  }
  void TearDown() override {
    EngineTest::TearDown();
    // The next test in this process uses the same directory, so whatever stands at data.json must
    // go, be it file, directory or FIFO; mkfifo fails on a name that exists.
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

// Runs one reader to the end and lets its exception through to the caller.
void ReadWith(Reader reader, const std::filesystem::path& file) {
  switch (reader) {
    case Reader::Json: engine::ReadJsonFile(file); return;
    // Parsing and building are both run, so the test accepts a fault from either step: 1e400 is
    // too big for a double, while 1e39 is a good double that only a float field has to refuse.
    case Reader::Template: engine::Instantiate(*engine::Template::FromFile(file)); return;
    // Loads into the active scene, the same one whose roots the test counts before and after.
    case Reader::Scene: engine::LoadSceneFile(engine::SceneManager::GetActiveScene(), file); return;
  }
}

// Puts the case's file, directory or FIFO in place, reads it, then checks the error's file, path
// and message. The last check is that the failed read left no new root object in the scene.
TEST_P(DataFileTest, FaultIsADataErrorNamingTheFileAndThePath) {
  const DataCase& c = GetParam();
  const auto file = dir_ / "data.json";
  switch (c.kind) {
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the reader opens it.
    case Kind::Text: std::ofstream(file) << c.text(); break;
    case Kind::Directory: std::filesystem::create_directory(file); break;
    case Kind::Fifo: ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); break;  // nobody writes: a read would block
  }
  const int rootsBefore = engine::SceneManager::GetActiveScene().rootCount();
  std::string message;
  try {
    ReadWith(c.reader, file);
    // FAIL returns from the test, so the checks after the try block run only with a message that
    // was caught. An exception of another type is not caught here and fails the test.
    FAIL() << "no DataError";
  } catch (const engine::DataError& error) {
    message = error.what();
    EXPECT_EQ(error.file(), file.string());
    // A null path skips the check, but "" does not: it is a valid pointer, and the whole-file
    // cases do require an empty path.
    if (c.jsonPath) {
      EXPECT_EQ(error.jsonPath(), c.jsonPath) << message;
    }
  }
  EXPECT_NE(message.find(c.what), std::string::npos) << message;
  EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), rootsBefore);
}

// Paths are JSON Pointers, where ~ in a key is written ~0 and / is written ~1, so the key a~b/c
// appears as /a~0b~1c. A bad element of "position" is named by index when the number itself cannot
// be parsed, but 3.5e38 parses and fails on conversion to float, and is then reported at /scale as
// a whole. The layer 4294967296 is 2^32, which would become 0 if its upper bits were dropped. The
// last lambda turns each name into part of a test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DataFileTest,
    ::testing::Values(
        DataCase{"OverflowingNumberInAScenePosition", Reader::Scene,
                 [] { return SceneOf(R"({"name": "B", "position": [1, 1e400, 3]})"); }, "/objects/1/position/1",
                 "does not fit"},
        DataCase{"OverflowingNumberInATemplateField", Reader::Template,
                 [] { return std::string(R"({"components": [ {"type": "Speedy", "speed": -1e400} ]})"); },
                 "/components/0/speed", "does not fit"},
        DataCase{"OverflowingNumberInAnyJsonFile", Reader::Json,
                 [] { return std::string(R"({"a~b/c": [0, {"x": 1e999}]})"); }, "/a~0b~1c/1/x", "does not fit"},
        DataCase{"FloatFieldBeyondFloatRange", Reader::Template,
                 [] { return std::string(R"({"components": [ {"type": "Speedy", "speed": 1e39} ]})"); },
                 "/components/0/speed", "does not fit"},
        DataCase{"IntFieldBeyondIntRange", Reader::Template,
                 [] { return std::string(R"({"components": [ {"type": "Speedy", "count": 3000000000} ]})"); },
                 "/components/0/count", "does not fit"},
        DataCase{"IntFieldBelowIntRange", Reader::Template,
                 [] { return std::string(R"({"components": [ {"type": "Speedy", "count": -3000000000} ]})"); },
                 "/components/0/count", "does not fit"},
        DataCase{"FractionBeyondIntRange", Reader::Template,
                 [] { return std::string(R"({"components": [ {"type": "Speedy", "count": 1e300} ]})"); },
                 "/components/0/count", "does not fit"},
        DataCase{"NegativeIntoAnUnsignedField", Reader::Template,
                 [] { return std::string(R"({"components": [ {"type": "Speedy", "small": -1} ]})"); },
                 "/components/0/small", "does not fit"},
        DataCase{"LayerBeyondIntRange", Reader::Scene, [] { return SceneOf(R"({"layer": 4294967296})"); },
                 "/objects/1/layer", "does not fit"},
        DataCase{"VectorElementBeyondFloatRange", Reader::Template,
                 [] { return std::string(R"({"scale": [1, 1, 3.5e38]})"); }, "/scale", "does not fit"},
        DataCase{"SyntaxErrorNamesWhereItIs", Reader::Scene,
                 [] { return std::string(R"({"objects": [ {"name": "A"}, {"name": } ]})"); }, "/objects/1/name",
                 "not valid JSON"},
        DataCase{"ADirectoryWhereAFileIsExpected", Reader::Scene, [] { return std::string(); }, "",
                 "not a regular file", Kind::Directory},
        DataCase{"AFifoWhereAFileIsExpected", Reader::Template, [] { return std::string(); }, "",
                 "not a regular file", Kind::Fifo},
        DataCase{"TemplateNestedOneLevelTooDeep", Reader::Template,
                 [] { return Nested(engine::kMaxNodeDepth); },  // the leaf is level 257
                 nullptr, "nested deeper than 256", Kind::Text},
        DataCase{"SceneNestedTwentyThousandLevels", Reader::Scene, [] { return SceneOf(Nested(20000)); }, nullptr,
                 "nested deeper than", Kind::Text},
        DataCase{"JsonNestedTwentyThousandLevels", Reader::Json,
                 [] { return std::string(20000, '[') + std::string(20000, ']'); }, nullptr, "nested deeper than 1024",
                 Kind::Text}),
    [](const auto& info) { return std::string(info.param.name); });

// The JSON paths of the nesting cases are long; this checks where they point.
TEST_F(DataFileTest, NestingLimitIsReportedAtTheFirstNodeTooDeepAndTheLimitItselfLoads) {
  const auto file = dir_ / "deep.json";
  std::ofstream(file) << Nested(engine::kMaxNodeDepth - 1);  // the leaf is level 256
  engine::GameObject* root = engine::Instantiate(*engine::Template::FromFile(file));
  // Counts the root as level 1 and adds one for each step down to a first child, so 256 levels
  // take 255 steps.
  int depth = 1;
  for (engine::Transform* t = &root->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
  EXPECT_EQ(depth, engine::kMaxNodeDepth);

  // One level more than the file that just loaded, so the two halves together pin the limit from
  // both sides.
  std::ofstream(file, std::ios::trunc) << Nested(engine::kMaxNodeDepth);
  try {
    engine::Instantiate(*engine::Template::FromFile(file));
    FAIL() << "no DataError";
  } catch (const engine::DataError& error) {
    std::string expected;
    // The root's path is empty and each level below adds one /children/0, so the node at level 257
    // has 256 of them. That is the leaf, the first node past the limit.
    for (int i = 0; i < engine::kMaxNodeDepth; ++i) expected += "/children/0";
    EXPECT_EQ(error.jsonPath(), expected);
  }
}

// The counterpart of the "does not fit" cases: -3.4e38 lies just inside the float range,
// -2147483648 is the lowest int and 65535 the highest unsigned short. A range check that is off by
// one at either integer edge fails here.
TEST_F(DataFileTest, NumbersAtTheEdgesOfTheirFieldsStillLoad) {
  const auto file = dir_ / "edges.json";
  std::ofstream(file) << R"({"components": [ {"type": "Speedy", "speed": -3.4e38, "count": -2147483648,
                                              "small": 65535} ]})";
  engine::GameObject* go = engine::Instantiate(*engine::Template::FromFile(file));
  const Speedy* s = go->GetComponent<Speedy>();
  // Stops the test here if the component was not built, since the lines below dereference it.
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->speed, -3.4e38f);
  // 2147483648 does not fit a 32-bit int, so the literal has a wider type and the comparison is
  // made in that type.
  EXPECT_EQ(s->count, -2147483648);
  EXPECT_EQ(s->small, 65535);
}

// A document may be a single value, and the path of a fault in a top-level array is its index.
TEST(JsonTextTest, TopLevelScalarsParseAndTopLevelArraysNameTheIndex) {
  // The text is passed in directly and the test creates no file of these names.
  EXPECT_EQ(engine::ParseJsonText("5", "five.json"), nlohmann::json(5));
  EXPECT_EQ(engine::ParseJsonText("\"text\"", "text.json"), nlohmann::json("text"));
  // A default-constructed nlohmann::json is the null value, so this expects a parsed null.
  EXPECT_EQ(engine::ParseJsonText("null", "null.json"), nlohmann::json());
  try {
    // The inner array at index 1 has closed before the fault, so its own index must be gone from
    // the path: the answer is /2 and not /1/2.
    engine::ParseJsonText("[1, [2, 3], 1e400]", "list.json");
    FAIL() << "no DataError";
  } catch (const engine::DataError& error) {
    EXPECT_EQ(error.jsonPath(), "/2");
  }
}

// The nesting bound is exact: kMaxJsonNesting levels of arrays parse, one more is refused.
TEST(JsonTextTest, NestingUpToTheLimitParsesAndOneLevelMoreIsRefused) {
  // nested(2) is "[[]]": as many opening brackets as levels, then as many closing ones.
  auto nested = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  EXPECT_NO_THROW(engine::ParseJsonText(nested(engine::kMaxJsonNesting), "deep.json"));
  try {
    // The depth follows the constant but the expected message spells out 1024, here and in the
    // case table, so changing the limit means changing those texts too.
    engine::ParseJsonText(nested(engine::kMaxJsonNesting + 1), "deep.json");
    FAIL() << "no DataError";
  } catch (const engine::DataError& error) {
    EXPECT_NE(std::string(error.what()).find("nested deeper than 1024 levels"), std::string::npos) << error.what();
  }
}

TEST(JsonTextTest, AMissingFileCannotBeOpened) {
  // A plain TEST has no dir_ to use, so the name carries the process ID to make it unlikely that
  // such a file exists.
  const auto missing = std::filesystem::temp_directory_path() / ("arena-no-such-" + std::to_string(::getpid()) + ".json");
  try {
    engine::ReadJsonFile(missing);
    FAIL() << "no DataError";
  } catch (const engine::DataError& error) {
    EXPECT_EQ(error.file(), missing.string());
    EXPECT_NE(std::string(error.what()).find("cannot open file"), std::string::npos) << error.what();
  }
}

// JsonNumber on its own, for every way a number can be held: parsed JSON gives non-negative
// integers as unsigned and negative ones as signed, and values built in code may be signed
// whatever their sign. A value fits its field or is an out_of_range error; a fraction is cut
// toward zero first.
TEST(JsonNumberTest, AValueFitsItsFieldOrIsAnError) {
  using Json = nlohmann::json;
  // The expected value is a double whatever the field's type, so one table serves them all. For
  // 2^63 - 1 both sides go through the same rounding to 2^63 before they are compared.
  struct Row {
    const char* what;
    // Holds the conversion back until the loop calls it, so that an exception lands in the loop's
    // try block and not in the building of the table.
    std::function<double()> read;
    std::optional<double> value;  // nullopt: out of range
  };
  // The first argument matters only for its type: passing std::uint16_t{} makes decltype(field)
  // choose JsonNumber<std::uint16_t>. The value is captured by copy, so each row owns the number
  // it converts.
  auto as = [](auto field, Json j) { return [j] { return static_cast<double>(engine::JsonNumber<decltype(field)>(j)); }; };
  // The 32-bit limits are held in 64 bits so that int32Low - 1 and int32High + 1 below are real
  // numbers one past the edge and not signed overflow.
  const std::int64_t int32Low = std::numeric_limits<std::int32_t>::lowest();
  const std::int64_t int32High = std::numeric_limits<std::int32_t>::max();
  // A plain cast would let several of these through: -1 into a 64-bit unsigned would read as 2^64
  // - 1, and 65536 into an unsigned short as 0. The order of cutting and checking shows in the
  // fractions: 2147483647.5 is cut to 2147483647 and fits, -2147483648.9 is cut to -2147483648 and
  // fits, and -0.5 is cut to 0, which an unsigned field accepts. Checked before cutting, these
  // three would be refused.
  const std::vector<Row> rows = {
      // Signed integers (negative from a file, any sign from code).
      {"signed 0 into unsigned short", as(std::uint16_t{}, Json(std::int64_t{0})), 0.0},
      {"signed 65535 into unsigned short", as(std::uint16_t{}, Json(std::int64_t{65535})), 65535.0},
      {"signed 65536 into unsigned short", as(std::uint16_t{}, Json(std::int64_t{65536})), std::nullopt},
      {"-1 into unsigned short", as(std::uint16_t{}, Json(std::int64_t{-1})), std::nullopt},
      {"-1 into a 64-bit unsigned", as(std::uint64_t{}, Json(std::int64_t{-1})), std::nullopt},
      {"signed int max into int", as(std::int32_t{}, Json(int32High)), static_cast<double>(int32High)},
      {"int lowest into int", as(std::int32_t{}, Json(int32Low)), static_cast<double>(int32Low)},
      {"one below int lowest into int", as(std::int32_t{}, Json(int32Low - 1)), std::nullopt},
      {"signed one above int max into int", as(std::int32_t{}, Json(int32High + 1)), std::nullopt},
      {"64-bit lowest into a 64-bit int", as(std::int64_t{}, Json(std::numeric_limits<std::int64_t>::lowest())),
       static_cast<double>(std::numeric_limits<std::int64_t>::lowest())},
      // Unsigned integers (non-negative from a file).
      {"2^32 - 1 into a 32-bit unsigned", as(std::uint32_t{}, Json(std::uint64_t{4294967295u})), 4294967295.0},
      {"2^32 into a 32-bit unsigned", as(std::uint32_t{}, Json(std::uint64_t{4294967296u})), std::nullopt},
      {"2^63 into a 64-bit int", as(std::int64_t{}, Json(std::uint64_t{1} << 63)), std::nullopt},
      {"2^63 - 1 into a 64-bit int", as(std::int64_t{}, Json(std::numeric_limits<std::uint64_t>::max() >> 1)),
       static_cast<double>(std::numeric_limits<std::int64_t>::max())},
      // Fractions into integers: cut toward zero, then checked.
      {"2.9 into int", as(std::int32_t{}, Json(2.9)), 2.0},
      {"-2.9 into int", as(std::int32_t{}, Json(-2.9)), -2.0},
      {"-0.5 into unsigned short", as(std::uint16_t{}, Json(-0.5)), 0.0},
      {"-1.0 into unsigned short", as(std::uint16_t{}, Json(-1.0)), std::nullopt},
      {"int max and a half into int", as(std::int32_t{}, Json(2147483647.5)), 2147483647.0},
      {"2^31 as a real into int", as(std::int32_t{}, Json(2147483648.0)), std::nullopt},
      {"just above int lowest as a real into int", as(std::int32_t{}, Json(-2147483648.9)), -2147483648.0},
      {"below int lowest as a real into int", as(std::int32_t{}, Json(-2147483649.0)), std::nullopt},
      // Reals.
      {"3.4e38 into float", as(float{}, Json(3.4e38)), static_cast<double>(3.4e38f)},
      {"the largest float into float", as(float{}, Json(static_cast<double>(std::numeric_limits<float>::max()))),
       static_cast<double>(std::numeric_limits<float>::max())},
      {"the largest float, negative, into float",
       as(float{}, Json(-static_cast<double>(std::numeric_limits<float>::max()))),
       -static_cast<double>(std::numeric_limits<float>::max())},
      {"-1e39 into float", as(float{}, Json(-1e39)), std::nullopt},
      {"infinity into double", as(double{}, Json(std::numeric_limits<double>::infinity())), std::nullopt},
      {"1e300 into double", as(double{}, Json(1e300)), 1e300},
      {"an integer into float", as(float{}, Json(std::int64_t{-7})), -7.0},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    if (row.value) {
      EXPECT_EQ(row.read(), *row.value);
      continue;
    }
    // ADD_FAILURE does not return, so the remaining rows still run after one that fails to throw.
    try {
      row.read();
      ADD_FAILURE() << "no error";
    } catch (const Json::out_of_range& e) {
      EXPECT_NE(std::string(e.what()).find("does not fit the field"), std::string::npos) << e.what();
    }
  }
}

// Only a number is a number: a boolean is not read as 0 or 1, whatever the field's type.
TEST(JsonNumberTest, AnythingButANumberIsATypeError) {
  using Json = nlohmann::json;
  struct Row {
    const char* what;
    std::function<void()> read;
  };
  // The same adapter as in the test above, but the result is dropped because each row has to
  // throw.
  auto as = [](auto field, Json j) { return [j] { engine::JsonNumber<decltype(field)>(j); }; };
  // The library's own get<int>() takes a boolean as 0 or 1, so the boolean rows need a check in
  // JsonNumber itself. The text, the array and the object each contain something number-like, and
  // must be refused without being looked into.
  const std::vector<Row> rows = {
      {"true into int", as(int{}, Json(true))},
      {"false into int", as(int{}, Json(false))},
      {"true into float", as(float{}, Json(true))},
      {"true into unsigned short", as(std::uint16_t{}, Json(true))},
      {"null into int", as(int{}, Json(nullptr))},
      {"text of a number into int", as(int{}, Json("1"))},
      {"an array into float", as(float{}, Json::array({1.0}))},
      {"an object into double", as(double{}, Json::object({{"value", 1}}))},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    try {
      row.read();
      // Reached only if the read returned a value; the loop then goes on to the next row.
      ADD_FAILURE() << "no error";
    } catch (const Json::type_error& e) {
      EXPECT_NE(std::string(e.what()).find("type must be number"), std::string::npos) << e.what();
    }
  }
}

}  // namespace
