// The navigation fixture scene from data: a floor and a block marked for the bake, and a
// character whose animation carries it along the paths of the baked mesh.
#include "tests/engine/nav/NavFixture.h"

#include "engine/anim/AnimComponents.h"
#include "engine/core/Application.h"
#include "engine/core/Template.h"
#include "engine/nav/NavComponents.h"
#include "game/nav/RootMotionComponents.h"
#include "game/nav/RootMotionNavMeshAgent.h"
#include "game/nav/SteeringMath.h"

#include <vector>

using engine::GameObject;
using navtest::FlatDistance;

namespace {

// Loads a scene file and drives its walker from start to finish, so the values in the data, the
// baked mesh and the root-motion mover are tested together. The fixture registers the component
// types, loads the scene, finds the walker and steps once; tests then issue orders to the mover
// and step until its callback has reported.
constexpr float kDt = 1.0f / 64.0f;

class NavFixtureScene : public EngineTest {
 protected:
  // The component types are registered before the scene is loaded, because the loader has to
  // create them from the names in the file.
  void SetUp() override {
    EngineTest::SetUp();
    engine::RegisterNavComponents();
    engine::RegisterAnimComponents();
    RegisterRootMotionComponents();
    engine::LoadSceneFile(engine::SceneManager::GetActiveScene(),
                          engine::Application::dataPath() / "scenes" / "nav_fixture.json");
    walker = GameObject::Find("Walker");
    ASSERT_NE(walker, nullptr);
    mover = walker->GetComponent<RootMotionNavMeshAgent>();
    ASSERT_NE(mover, nullptr);
    engine::Engine::Step(kDt);  // the surface bakes when the scene starts
  }

  // Steps until `done` holds; false when it never did within the budget.
  template <class Done>
  bool RunUntil(Done done, int maxFrames = 3000) {
    // The condition is tested before each step, so one that already holds costs no frame. The
    // default budget of 3000 frames is about 47 s of game time.
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      engine::Engine::Step(kDt);
    }
    // The last step may have met the condition, so it is tested once more.
    return done();
  }

  GameObject* walker = nullptr;
  RootMotionNavMeshAgent* mover = nullptr;
};

}  // namespace

TEST_F(NavFixtureScene, FieldsFromTheFileReachTheComponents) {
  ASSERT_TRUE(engine::NavMesh::IsBaked());
  engine::NavMeshHit hit;
  EXPECT_FALSE(engine::NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f, engine::NavMesh::AllAreas));  // the block
  EXPECT_TRUE(engine::NavMesh::SamplePosition({5, 0, 5}, hit, 1.0f, engine::NavMesh::AllAreas));
  EXPECT_FLOAT_EQ(mover->StoppingDistance(), 0.3f);
  EXPECT_FLOAT_EQ(mover->ApproachDistance(), 1.0f);
  EXPECT_FLOAT_EQ(mover->AngularSpeed(), 180.0f);
  // The agent must not move the transform itself, since the animation's root motion does that.
  EXPECT_FALSE(walker->GetComponent<engine::NavMeshAgent>()->updatePosition());
  ASSERT_TRUE(walker->GetComponent<engine::Animator>()->controller());
}

TEST_F(NavFixtureScene, WalksToADestinationThenAlongWayPointsThenTurnsInPlace) {
  std::vector<bool> results;
  // All three orders share this recorder; the size of results tells which of them has finished.
  auto record = [&results](bool ok) { results.push_back(ok); };

  ASSERT_TRUE(mover->SetDestination({6, 0, 0}, record));
  ASSERT_TRUE(RunUntil([&] { return results.size() == 1; }));
  EXPECT_TRUE(results[0]);
  EXPECT_LT(FlatDistance(walker->transform().position(), {6, 0, 0}), 0.3f);

  mover->SetPath({{6, 0, 7}, {-6, 0, 7}, {-6, 0, -7}}, record);
  ASSERT_TRUE(RunUntil([&] { return results.size() == 2; }));
  EXPECT_TRUE(results[1]);
  EXPECT_LT(FlatDistance(walker->transform().position(), {-6, 0, -7}), 0.3f);

  // The callback comes before the locomotion value has died down, so the reference position is
  // taken only once the character is at rest.
  ASSERT_TRUE(RunUntil([&] { return mover->AnimationLocomotionValue() < 1e-3f; }));  // standing
  const glm::vec3 standing = walker->transform().position();
  // Passing false is accepted here because no movement is left to stop.
  ASSERT_TRUE(mover->SetForward({0, 0, -1}, false, record));
  ASSERT_TRUE(RunUntil([&] { return results.size() == 3; }));
  EXPECT_TRUE(results[2]);
  EXPECT_LT(steering::Angle(walker->transform().forward(), {0, 0, -1}), 1.0f);
  EXPECT_LT(FlatDistance(walker->transform().position(), standing), 0.01f);
}
