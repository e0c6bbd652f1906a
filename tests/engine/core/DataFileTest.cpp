// The data-file reader: every fault of an authored file (scene, template, any JSON resource)
// is a DataError naming the file and where in it the fault lies; nothing aborts, blocks on a
// FIFO, runs out of stack or memory.
#include "EngineFixture.h"

#include "engine/core/DataError.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <string>

namespace {

struct Speedy : engine::Behaviour {
  float speed = 0;
  int count = 0;
  unsigned short small = 0;
};

enum class Reader { Json, Template, Scene };
enum class Kind { Text, Directory, Fifo };

struct DataCase {
  const char* name;
  Reader reader;
  std::function<std::string()> text;  // the file's content (Kind::Text)
  const char* jsonPath;               // the fault's path ("" for a whole-file fault; nullptr: long,
                                      // checked by its own test)
  const char* what;                   // expected in the message
  Kind kind = Kind::Text;
};

// Failures name the case rather than dumping its bytes.
void PrintTo(const DataCase& c, std::ostream* out) { *out << c.name; }

std::string Nested(int levels) {
  std::string text;
  for (int i = 0; i < levels; ++i) text += R"({"name": "L", "children": [)";
  text += R"({"name": "Leaf"})";
  for (int i = 0; i < levels; ++i) text += "]}";
  return text;
}

std::string SceneOf(const std::string& node) { return R"({"objects": [ {"name": "First"}, )" + node + "]}"; }

class DataFileTest : public EngineTest, public ::testing::WithParamInterface<DataCase> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    dir_ = std::filesystem::temp_directory_path() / ("arena-datafile-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    engine::ComponentRegistry::Register<Speedy>("Speedy", [](Speedy& s, const engine::FieldReader& f) {
      f.Get("speed", s.speed);
      f.Get("count", s.count);
      f.Get("small", s.small);
    });
  }
  void TearDown() override {
    EngineTest::TearDown();
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path dir_;
};

void ReadWith(Reader reader, const std::filesystem::path& file) {
  switch (reader) {
    case Reader::Json: engine::ReadJsonFile(file); return;
    case Reader::Template: engine::Instantiate(*engine::Template::FromFile(file)); return;
    case Reader::Scene: engine::LoadSceneFile(engine::SceneManager::GetActiveScene(), file); return;
  }
}

TEST_P(DataFileTest, FaultIsADataErrorNamingTheFileAndThePath) {
  const DataCase& c = GetParam();
  const auto file = dir_ / "data.json";
  switch (c.kind) {
    case Kind::Text: std::ofstream(file) << c.text(); break;
    case Kind::Directory: std::filesystem::create_directory(file); break;
    case Kind::Fifo: ASSERT_EQ(mkfifo(file.c_str(), 0600), 0); break;  // nobody writes: a read would block
  }
  const int rootsBefore = engine::SceneManager::GetActiveScene().rootCount();
  std::string message;
  try {
    ReadWith(c.reader, file);
    FAIL() << "no DataError";
  } catch (const engine::DataError& error) {
    message = error.what();
    EXPECT_EQ(error.file(), file.string());
    if (c.jsonPath) {
      EXPECT_EQ(error.jsonPath(), c.jsonPath) << message;
    }
  }
  EXPECT_NE(message.find(c.what), std::string::npos) << message;
  EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), rootsBefore);
}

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
  int depth = 1;
  for (engine::Transform* t = &root->transform(); t->childCount() > 0; t = t->GetChild(0)) ++depth;
  EXPECT_EQ(depth, engine::kMaxNodeDepth);

  std::ofstream(file, std::ios::trunc) << Nested(engine::kMaxNodeDepth);
  try {
    engine::Instantiate(*engine::Template::FromFile(file));
    FAIL() << "no DataError";
  } catch (const engine::DataError& error) {
    std::string expected;
    for (int i = 0; i < engine::kMaxNodeDepth; ++i) expected += "/children/0";
    EXPECT_EQ(error.jsonPath(), expected);
  }
}

TEST_F(DataFileTest, NumbersAtTheEdgesOfTheirFieldsStillLoad) {
  const auto file = dir_ / "edges.json";
  std::ofstream(file) << R"({"components": [ {"type": "Speedy", "speed": -3.4e38, "count": -2147483648,
                                              "small": 65535} ]})";
  engine::GameObject* go = engine::Instantiate(*engine::Template::FromFile(file));
  const Speedy* s = go->GetComponent<Speedy>();
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->speed, -3.4e38f);
  EXPECT_EQ(s->count, -2147483648);
  EXPECT_EQ(s->small, 65535);
}

}  // namespace
