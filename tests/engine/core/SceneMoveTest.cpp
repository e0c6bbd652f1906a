// Moving a root between scenes, and recycled objects taking new instance ids: what an object
// pool relies on to make a reused object look made now.
#include "tests/engine/core/EngineFixture.h"

#include "engine/core/Template.h"

#include <nlohmann/json.hpp>

namespace {

using engine::GameObject;
using engine::SceneManager;
using ::testing::ElementsAre;

// Writes its id to a shared journal on every Update, so one list shows the update order across
// objects. The journal is borrowed and must outlive the component's last Update.
class Named : public engine::Behaviour {
 public:
  Named(std::vector<std::string>* journal, std::string id) : journal_(journal), id_(std::move(id)) {}
  void Update() override { journal_->push_back(id_); }

 private:
  std::vector<std::string>* journal_;
  std::string id_;
};

std::vector<std::string> RootNames(const engine::Scene& scene) {
  std::vector<std::string> names;
  for (GameObject* root : scene.GetRootGameObjects()) names.push_back(root->name);
  return names;
}

// Every id of the tree in build order: the object, its components, then its children.
void CollectIds(const GameObject& go, std::vector<int>& out) {
  out.push_back(go.GetInstanceID());
  // The Transform is among the components, so a bare object contributes two ids.
  for (const auto& c : go.components()) out.push_back(c->GetInstanceID());
  for (int i = 0; i < go.transform().childCount(); ++i) CollectIds(go.transform().GetChild(i)->gameObject(), out);
}

TEST_F(EngineTest, AMovedRootIsTheLastOfItsNewSceneAndUpdatesAfterEverythingThere) {
  engine::Scene& active = SceneManager::GetActiveScene();
  engine::Scene& persistent = SceneManager::PersistentScene();
  GameObject* spark = GameObject::Create("Spark");
  spark->AddComponent<Named>(&log, "spark");
  GameObject::Create("Flame", &spark->transform())->AddComponent<Named>(&log, "flame");
  GameObject::Create("Monster")->AddComponent<Named>(&log, "monster");

  ASSERT_TRUE(SceneManager::MoveGameObjectToScene(spark, persistent));
  EXPECT_THAT(RootNames(active), ElementsAre("Monster"));
  EXPECT_EQ(spark->transform().GetChild(0)->gameObject().scene(), &persistent) << "children follow";
  // Made while Spark is away, to tell the two outcomes apart: a move that restored Spark's old
  // place would list it before Monster and Late.
  GameObject::Create("Late")->AddComponent<Named>(&log, "late");

  ASSERT_TRUE(SceneManager::MoveGameObjectToScene(spark, active));
  EXPECT_THAT(RootNames(active), ElementsAre("Monster", "Late", "Spark"));
  EXPECT_THAT(RootNames(persistent), ElementsAre());
  // The first frame of the test, so the log holds exactly one Update from each component, with the
  // child right after its parent.
  Frames(1);
  EXPECT_THAT(log, ElementsAre("monster", "late", "spark", "flame")) << "as if made after Late";
}

TEST_F(EngineTest, OnlyALiveRootMoves) {
  engine::Scene& active = SceneManager::GetActiveScene();
  engine::Scene& persistent = SceneManager::PersistentScene();
  GameObject* parent = GameObject::Create("Parent");
  GameObject* child = GameObject::Create("Child", &parent->transform());
  GameObject* dying = GameObject::Create("Dying");
  // Destruction waits for the end of a frame and none runs here, so Dying is refused a move yet
  // still appears among the roots below.
  engine::Destroy(dying);

  EXPECT_FALSE(SceneManager::MoveGameObjectToScene(child, persistent));
  EXPECT_FALSE(SceneManager::MoveGameObjectToScene(dying, persistent));
  EXPECT_FALSE(SceneManager::MoveGameObjectToScene(nullptr, persistent));
  // Moving to the scene it is already in succeeds but changes nothing: Parent stays ahead of
  // Dying, where a real move would have put it last.
  EXPECT_TRUE(SceneManager::MoveGameObjectToScene(parent, active)) << "already there";
  EXPECT_EQ(child->scene(), &active);
  EXPECT_THAT(RootNames(active), ElementsAre("Parent", "Dying"));
  EXPECT_THAT(RootNames(persistent), ElementsAre());
}

TEST_F(EngineTest, RenewedIdsAreTheOnesANewCopyWouldTake) {
  const engine::Template effect(nlohmann::json::parse(R"({"name": "Spark", "children": [
      {"name": "Emitter", "children": [ {"name": "Glow"} ]}, {"name": "Smoke"} ]})"),
                                "spark.json");
  GameObject* reused = engine::Instantiate(effect);
  reused->AddComponent<Named>(&log, "spark");  // a component after the Transform too
  std::vector<int> before;
  CollectIds(*reused, before);

  // Taken after the copy was built, so every id in the reused tree is older than this one and
  // renewal must replace them all.
  const int last = GameObject::Create("Marker")->transform().GetInstanceID();  // the newest id
  engine::RenewInstanceIds(*reused);
  std::vector<int> renewed;
  CollectIds(*reused, renewed);
  ASSERT_EQ(renewed.size(), before.size());
  // The template's four objects with their Transforms make eight ids and the added component a
  // ninth, so the renewed ids run from last + 1 to last + 9 without a gap.
  for (std::size_t i = 0; i < renewed.size(); ++i) EXPECT_EQ(renewed[i], last + 1 + static_cast<int>(i)) << i;

  // A copy built now takes the ids after them, in the same order over its tree.
  GameObject* fresh = engine::Instantiate(effect);
  std::vector<int> built;
  CollectIds(*fresh, built);
  // Eight ids against the reused tree's nine.
  ASSERT_EQ(built.size(), renewed.size() - 1);  // no extra component
  // The fresh root gets last + 10, which shows that renewal draws from the same sequence as
  // creation and leaves no id to be handed out twice.
  EXPECT_EQ(built.front(), renewed.back() + 1);
  // Compares the step from the root object to its first component in both trees.
  EXPECT_EQ(built[1] - built[0], renewed[1] - renewed[0]);
  EXPECT_EQ(built.back() - built.front(), static_cast<int>(built.size()) - 1) << "consecutive in build order";
}

}  // namespace
