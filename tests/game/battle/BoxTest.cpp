// The capture box: its two materials and the small model, the throw, the landing that releases
// the monster below the box, the contact that sends it back, and the hold tremble.
#include "tests/game/battle/BattleWorld.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/DOTween.h"

namespace battletest {
namespace {

class BoxTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    map = BuildEmptyMap("Meadow");
    Spawn("Grim", -1, {12, 0, 14})->SetEnabled(false);  // far away: the wave goes on
    Steps(1);
  }
  /// A Brute standing still 3 m ahead of the player, for throws that hit a monster.
  Monster* Blocker() {
    Monster* blocker = Spawn("Brute", -1, player->transform().position() + glm::vec3(0, 0, 3));
    blocker->SetEnabled(false);
    return blocker;
  }
  /// Puts a box of `id` for `slot` in the hand and throws it at `blocker`'s body.
  engine::Ref<Box> ThrowAtBlocker(Monster& blocker, const std::string& id, int slot) {
    player->TakeBox(id, slot);
    Steps(1);
    engine::Ref<Box> box = player->usingBox;
    AimAt(blocker.transform().position() + glm::vec3(0, 0.5f, 0));
    player->DealTouch(true);
    player->DealTouch(false);
    return box;
  }
  Map* map = nullptr;
};

TEST_F(BoxTest, AnEmptyBoxIsTintedWhiteAndAFilledOneShowsItsMonsterSmallAndAsleep) {
  player->TakeBox("", 0);
  Box* empty = player->usingBox.get();
  EXPECT_EQ(empty->SecondMaterialColor(), glm::vec4(1, 1, 1, 0.7f));
  EXPECT_EQ(empty->monsterNode->childCount(), 0);
  ASSERT_EQ(empty->meshRenderer->materials.size(), 2u) << "one renderer, two materials";
  EXPECT_NE(empty->meshRenderer->materials[0].color, empty->SecondMaterialColor()) << "the first material keeps its colour";

  std::vector<Monster*> configured;
  const engine::Subscription heard = game().events.monsterConfigured.Listen([&](Monster& m) { configured.push_back(&m); });
  player->TakeBox("Zappy", 2);
  Steps(1);
  Box* filled = player->usingBox.get();
  ASSERT_NE(filled, empty);
  EXPECT_EQ(player->boxNode->childCount(), 1) << "the old box is gone";
  EXPECT_EQ(filled->index, 2);
  EXPECT_EQ(filled->SecondMaterialColor(), matter->GetMonsterData("Zappy")->color);
  ASSERT_EQ(filled->monsterNode->childCount(), 1);
  engine::Transform& model = *filled->monsterNode->GetChild(0);
  EXPECT_EQ(model.localScale(), glm::vec3(0.1f));
  EXPECT_EQ(model.localPosition(), glm::vec3(0.0f));
  Monster* asleep = model.gameObject().GetComponent<Monster>();
  ASSERT_NE(asleep, nullptr);
  EXPECT_FALSE(asleep->enabled());
  EXPECT_TRUE(configured.empty()) << "a monster asleep in its box is not configured for a side (no life bar)";
  for (engine::Collider* c : model.gameObject().GetComponentsInChildren<engine::Collider>(true)) EXPECT_FALSE(c->enabled());
  game().canFight = true;
  Steps(30);
  EXPECT_EQ(model.localPosition(), glm::vec3(0.0f)) << "the model stays in the box";
  EXPECT_TRUE(filled->rg->isKinematic());
}

TEST_F(BoxTest, ALandingBoxReleasesItsMonsterAtThePointBelowIt) {
  game().canFight = true;
  player->TakeBox("Rocky", 1);
  Steps(1);
  engine::Ref<Box> box = player->usingBox;
  std::vector<Monster*> configured;
  const engine::Subscription heard = game().events.monsterConfigured.Listen([&](Monster& m) { configured.push_back(&m); });
  const glm::vec3 target = player->transform().position() + glm::vec3(0, 0, 6);
  ThrowAt(target);
  glm::vec3 last{0.0f};
  bool flew = false;
  for (int i = 0; i < 200 && box; ++i) {
    last = box->transform().position();
    flew |= box->isThrowing;
    Steps(1);
  }
  ASSERT_TRUE(flew);
  ASSERT_FALSE(box) << "the box went with its monster";
  EXPECT_FALSE(player->usingBox);
  ASSERT_EQ(map->allPlayerMonster.size(), 1u);
  Monster* released = map->allPlayerMonster[0].get();
  EXPECT_EQ(released->monsterID, "Rocky");
  EXPECT_EQ(released->index, 1);
  EXPECT_EQ(configured, std::vector<Monster*>{released}) << "configured for its side (the interface gives its life bar)";
  EXPECT_EQ(released->transform().parent(), map->monsterNode.get());
  const glm::vec3 at = released->transform().position();
  EXPECT_LT(glm::length(glm::vec2(at.x - last.x, at.z - last.z)), 0.5f) << "below the box";
  EXPECT_NEAR(at.y, 0.0f, 0.1f);  // the agent stands on the baked mesh
  EXPECT_LT(glm::distance(at, target), 2.0f);
  EXPECT_EQ(RootObjectsNamed("BornMonsterEff"), 1);
  EXPECT_EQ(Plays(matter->BornMonsterAudio), 1);
}

TEST_F(BoxTest, ABoxThatHitsAMonsterFliesBackIntoTheHandAndReleasesNothing) {
  engine::Ref<Box> box = ThrowAtBlocker(*Blocker(), "Sprout", 0);
  ASSERT_TRUE(StepUntil([&] { return box && box->isThrowing; }, 30));
  EXPECT_NE(box->transform().parent(), player->boxNode.get());
  EXPECT_FALSE(box->rg->isKinematic());
  ASSERT_TRUE(StepUntil([&] { return box && box->transform().parent() == player->boxNode.get(); }, 60)) << "it never hit";
  EXPECT_TRUE(box->rg->isKinematic());
  EXPECT_FALSE(box->col->enabled());
  ASSERT_TRUE(StepUntil([&] { return box && !box->isThrowing; }, 30));
  EXPECT_LT(glm::length(box->transform().localPosition()), 1e-3f);
  EXPECT_EQ(player->usingBox.get(), box.get());
  EXPECT_EQ(box->monsterID, "Sprout");
  EXPECT_TRUE(map->allPlayerMonster.empty());
  Steps(200);  // the 3-s return was cancelled: nothing more happens
  EXPECT_EQ(box->transform().parent(), player->boxNode.get());
  EXPECT_FALSE(box->isThrowing);
}

TEST_F(BoxTest, AnEmptyBoxNeverReleasesAnythingAndComesBackAfterThreeSeconds) {
  player->TakeBox("", 0);
  Steps(1);
  engine::Ref<Box> box = player->usingBox;
  box->ThrowIt(player->viewNode->forward());
  Steps(140);  // 2.8 s: landed long ago, still away
  EXPECT_TRUE(box->isThrowing);
  EXPECT_NE(box->transform().parent(), player->boxNode.get());
  Steps(30);
  EXPECT_EQ(box->transform().parent(), player->boxNode.get());
  EXPECT_FALSE(box->isThrowing);
  EXPECT_TRUE(map->allPlayerMonster.empty());
}

TEST_F(BoxTest, AFingerDownWhileTheBoxFliesMakesItTrembleWithoutZoomOrShakeAndItKeepsTremblingBackInHand) {
  engine::Ref<Box> box = ThrowAtBlocker(*Blocker(), "Sprout", 0);
  ASSERT_TRUE(StepUntil([&] { return box && box->isThrowing; }, 30));
  player->DealTouch(true);  // in flight
  EXPECT_TRUE(player->touchIsOn);
  EXPECT_TRUE(engine::DOTween::IsTweening(box->shakeNode.get()));
  Steps(10);  // what the lift started (zoom out, camera back to rest) is over
  ASSERT_TRUE(box);
  engine::Camera* cam = engine::Camera::main();
  EXPECT_NEAR(cam->fieldOfView, 75.0f, 1e-3f) << "no zoom in";
  EXPECT_FALSE(engine::DOTween::IsTweening(cam));
  EXPECT_FALSE(engine::DOTween::IsTweening(manager->mainCam.get())) << "no camera shake";
  ASSERT_TRUE(StepUntil([&] { return box && !box->isThrowing; }, 200));
  EXPECT_EQ(box->transform().parent(), player->boxNode.get());
  EXPECT_TRUE(engine::DOTween::IsTweening(box->shakeNode.get())) << "the finger is still down";
  player->DealTouch(false);  // now a throw from the hand
  EXPECT_FALSE(engine::DOTween::IsTweening(box->shakeNode.get()));
}

// Hands the player may hold its box in: the template's, and a small one low in a corner.
struct HandCase {
  const char* name;
  bool corner;
};
const HandCase kHands[] = {{"the template's hand", false}, {"a small hand in the corner", true}};

// Moves the hand to a small node low in the left corner of the view, closer than the template's.
void UseCornerHand(Player& player) {
  engine::GameObject* corner = engine::GameObject::Create("CornerHand", player.viewNode.get());
  corner->transform().SetLocalPosition({-0.2f, -0.25f, 0.5f});
  corner->transform().SetLocalEulerAngles({30.0f, 40.0f, 10.0f});
  corner->transform().SetLocalScale(glm::vec3(0.35f));
  player.boxNode = &corner->transform();
}

TEST_F(BoxTest, AThrownBoxStartsAtTheThrowNodeAtItsOwnSizeWhereverTheHandHeldIt) {
  ASSERT_TRUE(player->throwNode) << "the player template names its throw node";
  ASSERT_NE(player->throwNode.get(), player->boxNode.get());
  for (const HandCase& c : kHands) {
    SCOPED_TRACE(c.name);
    if (c.corner) UseCornerHand(*player);
    player->TakeBox("Rocky", 1);
    Steps(1);
    Box* box = player->usingBox.get();
    box->ThrowIt(player->viewNode->forward());
    const engine::Transform& from = *player->throwNode;
    EXPECT_LT(glm::distance(box->transform().position(), from.position()), 1e-4f);
    EXPECT_GT(std::abs(glm::dot(box->transform().rotation(), from.rotation())), 0.9999f);
    const glm::vec3 size = box->transform().lossyScale();
    EXPECT_NEAR(size.x, 1.0f, 1e-4f);
    EXPECT_NEAR(size.y, 1.0f, 1e-4f);
    EXPECT_NEAR(size.z, 1.0f, 1e-4f);
    EXPECT_FALSE(box->rg->isKinematic());
    engine::Destroy(&box->gameObject());
    player->usingBox.reset();
    Steps(1);
  }
}

TEST_F(BoxTest, WhereAThrowLandsDoesNotDependOnWhereTheHandHoldsTheBox) {
  game().canFight = true;
  const glm::vec3 target = player->transform().position() + glm::vec3(2, 0, 7);
  std::vector<glm::vec3> landed;
  for (const HandCase& c : kHands) {
    SCOPED_TRACE(c.name);
    if (c.corner) UseCornerHand(*player);
    player->viewNode->SetLocalEulerAngles(glm::vec3(0.0f));
    player->TakeBox("Rocky", 1);
    Steps(1);
    engine::Ref<Box> box = player->usingBox;
    ThrowAt(target);
    ASSERT_TRUE(StepUntil([&] { return !box; }, 200)) << "it never landed";
    ASSERT_EQ(map->allPlayerMonster.size(), 1u);
    Monster* released = map->allPlayerMonster[0].get();
    landed.push_back(released->transform().position());
    released->DeleBar();
    engine::Destroy(&released->gameObject());
    map->allPlayerMonster.clear();
    Steps(1);
  }
  EXPECT_LT(glm::distance(landed[0], target), 2.0f);
  EXPECT_LT(glm::distance(landed[0], landed[1]), 0.05f) << "the corner hand moved the landing point";
}

TEST_F(BoxTest, ABoxBackFromAThrowHasTheSizeItHadInTheHand) {
  UseCornerHand(*player);
  engine::Ref<Box> box = ThrowAtBlocker(*Blocker(), "Sprout", 0);
  ASSERT_TRUE(StepUntil([&] { return box && box->isThrowing; }, 30));
  EXPECT_NEAR(box->transform().lossyScale().x, 1.0f, 1e-4f) << "full size in flight";
  ASSERT_TRUE(StepUntil([&] { return box && !box->isThrowing; }, 200));
  EXPECT_EQ(box->transform().parent(), player->boxNode.get());
  EXPECT_LT(glm::distance(box->transform().localScale(), glm::vec3(1.0f)), 1e-4f);
  EXPECT_NEAR(box->transform().lossyScale().x, 0.35f, 1e-4f) << "small again in the hand";
}

// The contacts of one physics step are reported one after another. A box that touched a monster
// and the ground in the same step is already on its way back when it hears of the ground, and a
// box that landed is already gone when it hears of the monster: neither may act twice.
TEST_F(BoxTest, OnlyTheFirstContactOfAStepCounts) {
  engine::Collision ground;
  for (engine::Collider* c : map->gameObject().GetComponentsInChildren<engine::Collider>())
    if (c->CompareTag("Plane")) ground.collider = c;
  ASSERT_TRUE(ground.collider);
  Monster* blocker = Blocker();
  engine::Collision monster;
  monster.collider = blocker->col.get();

  player->TakeBox("Sprout", 0);
  Steps(1);
  engine::Ref<Box> box = player->usingBox;
  box->ThrowIt(player->viewNode->forward());
  box->OnCollisionEnter(monster);
  box->OnCollisionEnter(ground);
  EXPECT_TRUE(map->allPlayerMonster.empty()) << "it flies back: nothing released";
  EXPECT_EQ(player->usingBox.get(), box.get());
  ASSERT_TRUE(StepUntil([&] { return box && !box->isThrowing; }, 60));
  EXPECT_EQ(box->transform().parent(), player->boxNode.get());

  // Over open ground: the landing comes first and the monster contact after it changes nothing.
  player->viewNode->SetLocalEulerAngles({30.0f, 0.0f, 0.0f});
  box->ThrowIt(player->viewNode->forward());
  box->transform().SetPosition(player->transform().position() + glm::vec3(2, 0.3f, 2));
  box->OnCollisionEnter(ground);
  ASSERT_EQ(map->allPlayerMonster.size(), 1u) << "released";
  box->OnCollisionEnter(monster);
  Steps(1);
  EXPECT_FALSE(box) << "the box went with its monster";
  EXPECT_FALSE(player->usingBox);
  EXPECT_EQ(player->boxNode->childCount(), 0) << "nothing came back into the hand";
}

// The player can be handed a new box while the old one is still away (the wave change recalls a
// monster into the hand, a roster entry is tapped once the blocker is gone). Whatever the old box
// does next, landing, hitting something or its 3-s return, the new box stays in the hand.
struct AwayCase {
  const char* name;
  bool towardMonster;  // else toward open ground
  bool flyingBack;     // the new box comes while the old one jumps back into the hand
};

TEST_F(BoxTest, ANewBoxTakenWhileTheOldOneIsAwayStaysInTheHand) {
  const AwayCase cases[] = {{"landing on the ground", false, false},
                            {"hitting a monster", true, false},
                            {"jumping back into the hand", true, true}};
  for (const AwayCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Ref<Monster> blocker = Blocker();
    player->TakeBox("Rocky", 1);
    Steps(1);
    engine::Ref<Box> old = player->usingBox;
    if (c.towardMonster)
      AimAt(blocker->transform().position() + glm::vec3(0, 0.5f, 0));
    else
      AimThrowAt(*player, player->transform().position() + glm::vec3(4, 0, 6));
    player->DealTouch(true);
    player->DealTouch(false);
    ASSERT_TRUE(StepUntil([&] { return old && old->isThrowing; }, 30));
    if (c.flyingBack)
      ASSERT_TRUE(StepUntil([&] { return old && old->transform().parent() == player->boxNode.get(); }, 60));
    else
      Steps(2);
    ASSERT_TRUE(old) << "still away";
    player->TakeBox("Sprout", 0);
    engine::Ref<Box> fresh = player->usingBox;
    Steps(250);  // past every landing, contact and the 3-s return of the old box
    EXPECT_EQ(player->usingBox.get(), fresh.get());
    ASSERT_TRUE(fresh);
    EXPECT_EQ(fresh->monsterID, "Sprout");
    EXPECT_FALSE(fresh->isThrowing);
    EXPECT_EQ(player->boxNode->childCount(), 1) << "one box in the hand";
    EXPECT_FALSE(old) << "the old box went away";
    EXPECT_TRUE(map->allPlayerMonster.empty()) << "nothing was released by the old box";
    // The next case starts on a clear field.
    engine::Destroy(&blocker->gameObject());
    std::erase_if(map->allEnemyMonster, [&](const engine::Ref<Monster>& m) { return m.get() == blocker.get(); });
    for (const engine::Ref<Monster>& m : map->allPlayerMonster) {
      m->DeleBar();
      engine::Destroy(&m->gameObject());
    }
    map->allPlayerMonster.clear();
    Steps(1);
  }
}

}  // namespace
}  // namespace battletest
