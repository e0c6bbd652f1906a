// The hand-test component: a right click on the floor sends the character there, the animator's
// "Speed" follows the distance left, and the root motion moves the character over the mesh.
#include "tests/engine/nav/NavFixture.h"

#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/EventSystem.h"
#include "game/nav/RootMotionNav.h"

using engine::Animator;
using engine::AnimatorController;
using engine::GameObject;
using navtest::FlatDistance;

namespace {

constexpr float kDt = 1.0f / 64.0f;
constexpr int kScreen = 400;

// Walks 2 m/s forward at "Speed" 1.
const char* kClicker = R"({
  "parameters": [ { "name": "Speed", "type": "Float" } ],
  "clips": [ { "name": "walk", "duration": 1, "loop": true, "rootMotion": { "velocity": [0, 0, 2] } } ],
  "states": [ { "name": "Walk", "clip": "walk", "speedParameter": "Speed" } ]
})";

class RootMotionNavTest : public NavTest {
 protected:
  void SetUp() override {
    NavTest::SetUp();
    engine::Device::SetCameraPixelSize(kScreen, kScreen);
    GameObject* floor = GameObject::Create("Floor");  // the floor's top face is at y = 0
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    GameObject* eye = GameObject::Create("Main Camera");
    eye->tag = "MainCamera";
    eye->transform().SetPosition({0, 30, 0});
    eye->transform().SetEulerAngles({90, 0, 0});  // looking straight down, screen right is +x
    camera = eye->AddComponent<engine::Camera>();

    character = GameObject::Create("Character");
    character->transform().SetPosition({-6, 0, 0});
    character->transform().SetEulerAngles({0, 90, 0});  // facing +x
    animator = character->AddComponent<Animator>();
    animator->SetController(AnimatorController::FromJson(nlohmann::json::parse(kClicker), "clicker.json"));
    agent = character->AddComponent<engine::NavMeshAgent>();
    nav = character->AddComponent<RootMotionNav>();
    engine::Engine::Step(kDt);  // Start
  }

  // The screen point over a floor point.
  glm::vec2 ScreenOver(const glm::vec3& p) const {
    const glm::vec3 s = camera->WorldToScreenPoint(p);
    return {s.x, s.y};
  }

  void Click(glm::vec2 at, int button) {
    auto& events = engine::EventSystem::current();
    events.PointerDown(-1 - button, at, button);
    events.PointerUp(-1 - button, at);
  }

  engine::Camera* camera = nullptr;
  GameObject* character = nullptr;
  Animator* animator = nullptr;
  engine::NavMeshAgent* agent = nullptr;
  RootMotionNav* nav = nullptr;
};

}  // namespace

TEST_F(RootMotionNavTest, StartTakesOverTheAgentAndAimsAtTheCurrentPosition) {
  EXPECT_EQ(nav->at.get(), animator);
  EXPECT_EQ(nav->ag.get(), agent);
  EXPECT_FALSE(agent->updatePosition());
  EXPECT_FALSE(agent->hasPath());
  EXPECT_LT(FlatDistance(nav->target, {-6, 0, 0}), 1e-4f);
  EXPECT_EQ(animator->GetFloat("Speed"), 0.0f);
}

TEST_F(RootMotionNavTest, SpeedFollowsTheDistanceToTheTarget) {
  struct Case {
    float distance;
    float speed;
  };
  for (const Case& c : {Case{0.2f, 0.0f}, Case{0.3f, 0.075f}, Case{1.0f, 0.25f}, Case{1.9f, 0.475f},
                        Case{2.0f, 0.5f}, Case{7.0f, 0.5f}}) {
    SCOPED_TRACE(c.distance);
    nav->target = character->transform().position() + glm::vec3(0, 0, c.distance);
    engine::Engine::Step(kDt);
    EXPECT_NEAR(animator->GetFloat("Speed"), c.speed, 1e-4f);
  }
}

TEST_F(RootMotionNavTest, ASecondaryClickOnTheFloorSendsTheCharacterThere) {
  Click(ScreenOver({6, 0, 0}), 1);
  engine::Engine::Step(kDt);
  EXPECT_LT(glm::distance(nav->target, glm::vec3(6, 0, 0)), 0.05f);
  ASSERT_TRUE(agent->hasPath());
  EXPECT_LT(FlatDistance(agent->destination(), nav->target), 1e-3f);
  const glm::vec3 sent = nav->target;

  Click(ScreenOver({6, 0, 6}), 0);  // the primary button does not send
  engine::Engine::Step(kDt);
  EXPECT_EQ(nav->target, sent);
  Click({kScreen - 1, kScreen - 1}, 1);  // off the floor: the ray hits nothing
  engine::Engine::Step(kDt);
  EXPECT_EQ(nav->target, sent);
  engine::EventSystem::current().PointerDown(-2, ScreenOver({6, 0, 6}), 1);
  engine::Engine::Step(kDt);  // the press counts in its first frame only
  nav->target = sent;
  engine::Engine::Step(kDt);
  EXPECT_EQ(nav->target, sent);
}

TEST_F(RootMotionNavTest, RootMotionMovesTheCharacterAtTheMeshHeightAsTheAgentTurnsIt) {
  Click(ScreenOver({6, 0, 0}), 1);
  for (int i = 0; i < 64; ++i) engine::Engine::Step(kDt);
  // About a metre (2 m/s x Speed 0.5 for a second), turned by the agent toward the path's first
  // corner, which passes the block on its -z side.
  const glm::vec3 p = character->transform().position();
  EXPECT_GT(FlatDistance(p, {-6, 0, 0}), 0.9f);
  EXPECT_LT(FlatDistance(p, {-6, 0, 0}), 1.01f);
  EXPECT_LT(p.z, -0.1f);
  EXPECT_LT(character->transform().forward().z, 0.0f);
  EXPECT_NEAR(p.y, agent->nextPosition().y, 1e-5f);
  EXPECT_GT(p.y, 0.0f);  // the mesh floats a voxel above the floor
  EXPECT_LT(FlatDistance(agent->nextPosition(), p), 1e-3f);
}
