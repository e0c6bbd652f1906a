// The battle's content: every map, monster, the player, the box and the effects load from
// their templates and are wired the way the battle code relies on.
#include "tests/game/battle/BattleWorld.h"

#include "engine/render/MeshRenderer.h"
#include "engine/anim/AnimatorController.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/AutoDestroy.h"
#include "game/core/ContentCheck.h"

#include <cmath>

namespace battletest {
namespace {

using ContentTest = BattleWorld;

// The problems are joined into one text and compared with an empty string, so a failing run prints
// what is wrong with the data instead of a bare false.
TEST_F(ContentTest, TheDataAssetAndItsTemplatesPassTheContentCheck) {
  EXPECT_EQ(DescribeProblems(CheckContent(*matter)), "");
}

TEST_F(ContentTest, EveryMapBakesItsMeshAndSpawnsWaveZeroAsEnemiesOnIt) {
  for (const MapConfig& record : matter->allMap) {
    const char* id = record.ID.c_str();
    SCOPED_TRACE(id);
    Map* map = BuildMap(id);
    ASSERT_TRUE(engine::NavMesh::IsBaked());
    ASSERT_GE(map->allLevelPart.size(), 1u);
    ASSERT_LE(map->allLevelPart.size(), 4u);
    EXPECT_EQ(map->levelIndex, 0);
    ASSERT_EQ(map->allEnemyMonster.size(), map->allLevelPart[0].all.size());
    EXPECT_EQ(glm::distance(player->transform().position(), map->allLevelPart[0].playerPos->position()), 0.0f);
    engine::NavMeshHit hit;
    EXPECT_TRUE(engine::NavMesh::SamplePosition(player->transform().position(), hit, 1.0f, engine::NavMesh::AllAreas))
        << "the enemies must be able to reach the player";
    // Something to catch in the first wave (the box in hand starts empty), an enemy to fight
    // somewhere in the level.
    bool catchFirst = false, enemy = false;
    for (std::size_t w = 0; w < map->allLevelPart.size(); ++w) {
      for (const LevelPartConfig& point : map->allLevelPart[w].all) {
        const MonsterConfig* type = matter->GetMonsterData(point.monsterID);
        ASSERT_NE(type, nullptr) << point.monsterID;
        catchFirst |= w == 0 && type->kind == MonsterKind::Pocket;
        enemy |= type->kind == MonsterKind::Enemy;
        EXPECT_TRUE(engine::NavMesh::SamplePosition(point.pos->position(), hit, 0.5f, engine::NavMesh::AllAreas))
            << "wave " << w << " spawn of " << point.monsterID << " is off the mesh";
      }
    }
    EXPECT_TRUE(catchFirst) << "the first wave needs a monster to catch";
    EXPECT_TRUE(enemy) << "the level needs an enemy";
    for (std::size_t i = 0; i < map->allEnemyMonster.size(); ++i) {
      Monster* m = map->allEnemyMonster[i].get();
      ASSERT_NE(m, nullptr);
      EXPECT_EQ(m->index, -1);
      EXPECT_EQ(m->monsterID, map->allLevelPart[0].all[i].monsterID);
      EXPECT_EQ(m->gameObject().transform().parent(), map->monsterNode.get());
    }
    engine::Destroy(&map->gameObject());
    Steps(1);
  }
}

// The first level teaches one thing at a time: a wave with one monster to catch, then a wave
// with one enemy that any caught monster beats one on one.
TEST_F(ContentTest, TheFirstLevelHoldsOneMonsterToCatchThenOneWeakEnemy) {
  Map* map = BuildMap(matter->allLevel.at(0).LevelId);
  ASSERT_EQ(map->allLevelPart.size(), 2u);
  ASSERT_EQ(map->allLevelPart[0].all.size(), 1u);
  ASSERT_EQ(map->allLevelPart[1].all.size(), 1u);
  const MonsterConfig* wild = matter->GetMonsterData(map->allLevelPart[0].all[0].monsterID);
  const MonsterConfig* enemy = matter->GetMonsterData(map->allLevelPart[1].all[0].monsterID);
  ASSERT_TRUE(wild && enemy);
  EXPECT_EQ(wild->kind, MonsterKind::Pocket);
  EXPECT_EQ(enemy->kind, MonsterKind::Enemy);
  // The caught monster hits double; it fells the enemy before the enemy fells it.
  const float mine = std::ceil(float(enemy->lifeNum) / float(2 * wild->power)) * wild->atkCD;
  const float theirs = std::ceil(float(wild->lifeNum) / float(enemy->power)) * enemy->atkCD;
  EXPECT_LT(mine * 3.0f, theirs) << wild->ID << " against " << enemy->ID;
}

TEST_F(ContentTest, EveryMonsterTemplateCarriesWhatTheFightUses) {
  const int plane = engine::LayerMask::NameToLayer("Plane");
  ASSERT_GE(plane, 0);
  for (const MonsterConfig& type : matter->allMonster) {
    SCOPED_TRACE(type.ID);
    // The template is copied directly, without a map or Spawn, so a missing part is not hidden by
    // setup done there.
    engine::GameObject* go = engine::Instantiate(*type.monster);
    Monster* m = go->GetComponent<Monster>();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(go->tag, "Monster");
    ASSERT_TRUE(m->col);
    EXPECT_EQ(&m->col->gameObject(), go) << "the collider sits on the object with the Monster";
    EXPECT_TRUE(m->nav);
    ASSERT_TRUE(m->ani);
    EXPECT_TRUE(m->UINode);
    engine::Animator* animator = m->Animator();
    ASSERT_NE(animator, nullptr);
    const auto& controller = *animator->controller();
    // Parameters are looked up by hash and the result is an index, so 0 is a valid find and a
    // negative value means the controller lacks the parameter.
    for (const char* p : {"Speed", "Atk", "Die", "Happy"})
      EXPECT_GE(controller.FindParameter(engine::StringToHash(p)), 0) << p;
    // The flag stays true once set: a single event calling "Call" on the clip named "attack" is
    // enough, and the same event on another clip does not count.
    bool hitEvent = false;
    for (const engine::MotionClip& clip : controller.clips())
      for (const engine::AnimationEvent& e : clip.events) hitEvent |= clip.name == "attack" && e.functionName == "Call";
    EXPECT_TRUE(hitEvent);
    EXPECT_NE(go->transform().Find("Body/Head"), nullptr);
    engine::Destroy(go);
  }
}

TEST_F(ContentTest, ThePlayerBoxAndEffectsAreWiredAsTheBattleExpects) {
  // These references are asserted together because the lines below dereference several of them.
  ASSERT_TRUE(player->viewNode && player->boxNode && player->au && player->lineEff && player->ani);
  EXPECT_TRUE(player->lineShooting && player->lineShootOn);
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  EXPECT_TRUE(cam->transform().IsChildOf(*player->viewNode)) << "the camera turns with the view";
  EXPECT_FALSE(player->lineEff->transform().IsChildOf(*player->boxNode)) << "taking a box clears the hand";

  player->TakeBox("", 0);
  Box* box = player->usingBox.get();
  ASSERT_NE(box, nullptr);
  // A held box must be kinematic with its collider off, otherwise physics would pull it out of the
  // hand or let it push things there.
  EXPECT_TRUE(box->rg && box->rg->isKinematic());
  EXPECT_TRUE(box->col && !box->col->enabled());
  EXPECT_TRUE(box->shakeNode && box->monsterNode && box->meshRenderer && box->meshRenderer->materials.size() == 2);

  for (const auto& eff : {matter->HitEff, matter->BornMonsterEff}) {
    ASSERT_TRUE(eff);
    engine::GameObject* go = engine::Instantiate(*eff);
    EXPECT_NE(go->GetComponent<AutoDestroy>(), nullptr);
    EXPECT_NE(go->GetComponentInChildren<engine::ParticleSystem>(), nullptr);
  }
  // Seeing one instance now gives the later count of 0 a meaning: the effect was there and has
  // gone.
  EXPECT_EQ(RootObjectsNamed("HitEff"), 1);
  Steps(60);  // 1.2 s: both effects have removed themselves
  EXPECT_EQ(RootObjectsNamed("HitEff"), 0);
  EXPECT_EQ(RootObjectsNamed("BornMonsterEff"), 0);
}

// A monster that comes to strike stands within the 0.8 reach of the player's place and lunges
// toward it; one may also walk through that place. Neither reaches into the camera: the
// camera sits behind the place, so the body (its collider, moved forward by the attack pose's
// lunge) stays a good way beyond the near plane.
TEST_F(ContentTest, AMonsterAtThePlayersPlaceOrStrikingAtReachStaysClearOfTheCamera) {
  constexpr float kReach = 0.8f;
  constexpr float kLunge = 0.32f;  // the attack pose's forward move of the body
  engine::Camera* cam = engine::Camera::main();
  ASSERT_NE(cam, nullptr);
  player->transform().SetPosition({0, 0, 0});
  player->transform().SetRotation(glm::quat(1, 0, 0, 0));
  const glm::vec3 lens = cam->transform().position();
  for (const MonsterConfig& type : matter->allMonster) {
    engine::GameObject* go = engine::Instantiate(*type.monster);
    const auto* body = go->GetComponent<engine::CapsuleCollider>();
    ASSERT_NE(body, nullptr) << type.ID;
    for (const float ahead : {0.0f, kReach - kLunge}) {
      // The nearest point of the body's capsule to the lens, the capsule standing at `ahead`.
      const float half = std::max(0.0f, body->height() * 0.5f - body->radius());
      const glm::vec3 axis = glm::vec3(0, 0, ahead) + body->center();
      const float y = glm::clamp(lens.y, axis.y - half, axis.y + half);
      const float gap = glm::distance(lens, glm::vec3(axis.x, y, axis.z)) - body->radius();
      EXPECT_GE(gap, 0.3f) << type.ID << " at " << ahead << " m in front of the player's place";
      EXPECT_GT(gap, cam->nearClipPlane) << type.ID;
    }
    engine::Destroy(go);
  }
}

// Read at 540 x 960: from where the player stands, every monster of the wave is at least 48 px
// tall on screen, however far its spawn point.
TEST_F(ContentTest, EveryMonsterOfAWaveIsAtLeast48PixelsTallFromThePlayersPlace) {
  for (const MapConfig& record : matter->allMap) {
    const char* id = record.ID.c_str();
    Map* map = BuildMap(id);
    engine::Camera* cam = engine::Camera::main();
    ASSERT_EQ(cam->pixelHeight(), 960);
    for (std::size_t w = 0; w < map->allLevelPart.size(); ++w) {
      engine::Transform* stand = map->allLevelPart[w].playerPos.get();
      player->transform().SetPosition(stand->position());
      player->transform().SetRotation(stand->rotation());
      for (const LevelPartConfig& point : map->allLevelPart[w].all) {
        engine::GameObject* m = engine::Instantiate(*matter->GetMonsterData(point.monsterID)->monster);
        m->transform().SetPosition(point.pos->position());
        const float top = m->GetComponent<Monster>()->UINode->localPosition().y - 0.35f;
        const glm::vec3 feet = cam->WorldToScreenPoint(point.pos->position());
        const glm::vec3 head = cam->WorldToScreenPoint(point.pos->position() + glm::vec3(0, top, 0));
        EXPECT_GE(head.y - feet.y, 48.0f) << id << " wave " << w << " " << point.monsterID;
        EXPECT_GT(feet.z, 0.0f) << "in front of the player";
        engine::Destroy(m);
      }
    }
    engine::Destroy(&map->gameObject());
    Steps(1);
  }
}

}  // namespace
}  // namespace battletest
