/*
 * Checks how JSON files in a temporary data folder become templates, resources and scenes, and how
 * bad or absent data is reported. The fixture tests write their own files, load them through
 * Resources or SceneManager and inspect the objects that were built. The data path and the
 * resource cache outlive a single test, so the fixture redirects and empties them beforehand and
 * puts them back afterwards. The last test needs no files: it installs its own scene loader to pin
 * down when a scene change asked for in mid-frame takes place.
 */
#include "EngineFixture.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"

#include <filesystem>
#include <fstream>

using engine::GameObject;
using ::testing::ElementsAre;

namespace {

// Awake notes whether target was already bound, because once Instantiate has returned a test can
// no longer tell whether the fields were filled before or after Awake ran.
struct Mover : engine::Behaviour {
  float speed = 0;
  glm::vec3 home{0};
  engine::Ref<GameObject> target;
  std::string sound;
  bool targetSetAtAwake = false;
  void Awake() override { targetSetAtAwake = static_cast<bool>(target); }
};

class TemplateTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes running side by side out of each other's files. Tests
    // within one process share the path, so TearDown has to remove the folder.
    dir_ = std::filesystem::temp_directory_path() / ("arena-templates-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_ / "templates");
    std::filesystem::create_directories(dir_ / "scenes");
    std::filesystem::create_directories(dir_ / "config");
    // Must be read before SetDataPath replaces it, or TearDown would have nothing to restore.
    previousData_ = engine::Application::dataPath();
    engine::Application::SetDataPath(dir_);
    engine::Resources::UnloadAll();
    // Ties the JSON type "Mover" to the struct. The reference becomes a Ref, while the resource is
    // kept as its path text: the test expects "sounds/roar" back although it writes no such file.
    engine::ComponentRegistry::Register<Mover>("Mover", [](Mover& m, const engine::FieldReader& f) {
      f.Get("speed", m.speed);
      f.Get("home", m.home);
      m.target = f.Object("target");
      m.sound = f.ResourcePath("sound");
    });
  }
  void TearDown() override {
    // The engine fixture is torn down while the data path and its files still exist. The folder
    // goes last, when the data path no longer points into it.
    EngineTest::TearDown();
    engine::Application::SetDataPath(previousData_);
    engine::Resources::UnloadAll();
    std::filesystem::remove_all(dir_);
  }
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // caller's next line loads it. The subfolder must already exist, since ofstream creates none.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(dir_ / rel) << text; }

  std::filesystem::path dir_, previousData_;
};

// The reference path starts below the object that owns the component. Head is inactive, so
// resolving it must not depend on the object being active.
const char* kMonster = R"({
  "name": "Monster", "tag": "Monster", "layer": 3, "position": [1, 2, 3],
  "components": [ { "type": "Mover", "speed": 2.5, "home": [0, 0, 9],
                    "target": {"ref": "Body/Head"}, "sound": {"resource": "sounds/roar"} } ],
  "children": [ { "name": "Body", "children": [ { "name": "Head", "active": false } ] } ]
})";

}  // namespace

TEST_F(TemplateTest, InstantiateBuildsAFreshTreeWithFieldsSetBeforeAwake) {
  Write("templates/Monster.json", kMonster);
  auto tpl = engine::Resources::Load<engine::Template>("templates/Monster");
  ASSERT_TRUE(tpl);
  GameObject* parent = GameObject::Create("Spawn");
  parent->transform().SetPosition({10, 0, 0});
  GameObject* a = engine::Instantiate(*tpl, &parent->transform());
  // A second copy from the same template gives the references a wrong Head to point at, which the
  // check on target below would reveal.
  GameObject* b = engine::Instantiate(*tpl, &parent->transform());
  ASSERT_NE(a, b);
  auto* mover = a->GetComponent<Mover>();
  ASSERT_NE(mover, nullptr);
  EXPECT_FLOAT_EQ(mover->speed, 2.5f);
  EXPECT_EQ(mover->home, glm::vec3(0, 0, 9));
  EXPECT_EQ(mover->sound, "sounds/roar");
  EXPECT_TRUE(mover->targetSetAtAwake);
  EXPECT_EQ(mover->target.get(), &a->transform().Find("Body/Head")->gameObject());  // its own copy's head
  EXPECT_FALSE(mover->target->activeSelf());
  EXPECT_EQ(a->tag, "Monster");
  EXPECT_EQ(a->layer, 3);
  // The template's position is local to the parent: (10, 0, 0) + (1, 2, 3) = (11, 2, 3). Such
  // small whole numbers are exact in float, so plain equality works.
  EXPECT_EQ(a->transform().position(), glm::vec3(11, 2, 3));
  EXPECT_EQ(parent->transform().childCount(), 2);
}

TEST_F(TemplateTest, BadDataNamesFileAndJsonPathAndLeavesNothingBehind) {
  struct Row {
    const char* text;
    const char* jsonPath;
  };
  // The colon closing each JSON path makes the match cover the path's end, so an error reported at
  // a deeper element would not pass.
  const Row rows[] = {
      {R"({"name": "X", "components": [ {"type": "Mover", "speed": "fast"} ]})", "at /components/0/speed:"},
      {R"({"name": "X", "components": [ {"type": "Nope"} ]})", "at /components/0/type:"},
      {R"({"name": "X", "children": [ {"name": "Y", "position": [1, 2]} ]})", "at /children/0/position:"},
      {R"({"name": "X", "components": [ {"type": "Mover", "target": {"ref": "Missing"}} ]})", "at /components/0/target:"},
      {R"({"name": "X", "components": [ )", "not valid JSON"},
  };
  for (const Row& row : rows) {
    Write("templates/Bad.json", row.text);
    // The rows all reuse one file name, so without this a cached result could stand in for the new
    // text.
    engine::Resources::UnloadAll();
    engine::LogCapture capture;
    auto tpl = engine::Resources::Load<engine::Template>("templates/Bad");
    const int rootsBefore = engine::SceneManager::GetActiveScene().rootCount();
    std::string error;
    // Bad data may surface in two ways: Load returns empty and logs exactly one error, or Load
    // succeeds and Instantiate throws DataError. Either is accepted. If neither reports anything,
    // error stays empty and both searches below fail.
    if (!tpl) {
      ASSERT_EQ(capture.Messages(engine::LogLevel::Error).size(), 1u) << row.text;
      error = capture.Messages(engine::LogLevel::Error)[0];
    } else {
      try {
        engine::Instantiate(*tpl);
      } catch (const engine::DataError& e) {
        error = e.what();
      }
    }
    EXPECT_NE(error.find("Bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(row.jsonPath), std::string::npos) << error;
    // Instantiate may already have created objects when it throws; none of them may remain as a
    // root of the scene.
    EXPECT_EQ(engine::SceneManager::GetActiveScene().rootCount(), rootsBefore) << row.text;
  }
}

TEST_F(TemplateTest, MissingResourceIsEmptyWithOneErrorLine) {
  engine::LogCapture capture;
  EXPECT_EQ(engine::Resources::Load<nlohmann::json>("config/Nothing"), nullptr);
  // Counted before the next request, so only the first missing file is covered by the expected
  // single line.
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error).size(), 1u);
  EXPECT_EQ(engine::Resources::Load<nlohmann::json>("../etc/passwd"), nullptr);  // never outside the assets
  Write("config/Matter.json", R"({"levels": 3})");
  auto data = engine::Resources::Load<nlohmann::json>("config/Matter");
  ASSERT_TRUE(data);
  EXPECT_EQ((*data)["levels"], 3);
  // Comparing shared pointers compares addresses, so this requires the same object and not merely
  // equal content.
  EXPECT_EQ(data, engine::Resources::Load<nlohmann::json>("config/Matter"));  // cached
}

struct Spawner : engine::Behaviour {
  std::shared_ptr<engine::Template> what;
  std::shared_ptr<engine::Template> spare;
  engine::Ref<engine::Transform> at;
};

TEST_F(TemplateTest, AResourceFieldNamingNothingReadsEmptyWithOneErrorLineAndTheObjectIsBuilt) {
  engine::ComponentRegistry::Register<Spawner>("Spawner", [](Spawner& s, const engine::FieldReader& f) {
    s.what = f.Resource<engine::Template>("what");
    s.spare = f.Resource<engine::Template>("spare");
    s.at = f.Node("at");
  });
  Write("templates/Monster.json", kMonster);
  Write("templates/Spawner.json", R"({"name": "Spawner",
    "components": [ {"type": "Spawner", "what": {"resource": "templates/Monster"},
                     "spare": {"resource": "templates/Nothing"}, "at": {"ref": "Point"}} ],
    "children": [ {"name": "Point"} ]})");
  // Capturing from here covers both the load and the build, so the one error is counted whichever
  // of them logs it.
  engine::LogCapture capture;
  // The pointer returned by Load is a temporary that lives until the end of this statement, which
  // keeps the template alive while it is being instantiated.
  GameObject* built = engine::Instantiate(*engine::Resources::Load<engine::Template>("templates/Spawner"));
  auto* spawner = built->GetComponent<Spawner>();
  ASSERT_NE(spawner, nullptr);
  EXPECT_EQ(spawner->what, engine::Resources::Load<engine::Template>("templates/Monster"));
  EXPECT_EQ(spawner->spare, nullptr);
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error).size(), 1u) << "one line for the missing template";
  EXPECT_EQ(spawner->at.get(), built->transform().Find("Point"));
}

TEST_F(TemplateTest, SceneFileRefersAcrossRootsAndLoadSceneReplacesTheScene) {
  // Player comes before Map, so its reference names an object that appears later in the file. The
  // path begins with a root's name, as the target lies outside Player's own tree.
  Write("scenes/arena.json", R"({"objects": [
    {"name": "Player", "components": [ {"type": "Mover", "target": {"ref": "Map/Spawn"}} ]},
    {"name": "Map", "children": [ {"name": "Spawn", "position": [0, 0, 5]} ]} ]})");
  GameObject* old = GameObject::Create("Leftover");
  // The raw pointer must not be used once the scene is replaced; the Ref turns empty instead and
  // can still be tested.
  engine::Ref<GameObject> oldRef(old);
  GameObject* keep = GameObject::Create("Keeper");
  engine::DontDestroyOnLoad(keep);
  ASSERT_TRUE(engine::SceneManager::LoadScene("arena"));
  EXPECT_FALSE(oldRef);
  EXPECT_EQ(GameObject::Find("Keeper"), keep);
  GameObject* player = GameObject::Find("Player");
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetComponent<Mover>()->target.get(), GameObject::Find("Spawn"));

  engine::LogCapture capture;
  EXPECT_FALSE(engine::SceneManager::LoadScene("missing"));
  EXPECT_EQ(capture.Messages(engine::LogLevel::Error).size(), 1u);
}

TEST_F(EngineTest, LoadSceneFromInsideAFrameWaitsForTheFrameToEnd) {
  struct Loader : engine::Behaviour {
    std::vector<std::string>* log = nullptr;
    void Update() override {
      log->push_back("update before");
      // True here means the request was taken, not that the scene has changed: the rest of this
      // Update and LateUpdate still run on the old scene.
      EXPECT_TRUE(engine::SceneManager::LoadScene("next"));
      log->push_back("update after");  // this object and its scene are still here
    }
    void LateUpdate() override { log->push_back("late update"); }
    void OnDestroy() override { log->push_back("destroyed"); }
  };
  engine::SceneManager::SetSceneLoader([this](engine::Scene& scene, const std::string& name) {
    log.push_back("load " + name + " into " + scene.name());
    GameObject::Create("FromNext");
    return true;
  });
  GameObject::Create("Old")->AddComponent<Loader>()->log = &log;
  engine::Engine::Step(1.0f / 64.0f);
  // The loader captures this test object, so it must be removed before the test ends.
  engine::SceneManager::SetSceneLoader({});
  // The old scene's objects are destroyed before the loader runs, and the scene handed to the
  // loader already bears the requested name.
  EXPECT_THAT(log, ElementsAre("update before", "update after", "late update", "destroyed", "load next into next"));
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "next");
  EXPECT_NE(GameObject::Find("FromNext"), nullptr);
  EXPECT_EQ(GameObject::Find("Old"), nullptr);
}
