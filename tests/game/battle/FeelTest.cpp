// What monsters show of the fight on top of it: the flash and squash of a blow taken, the pop of
// a released monster; and that showing them leaves the fight's numbers and the collider alone.
#include "tests/game/battle/BattleWorld.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "game/battle/CaptureShrink.h"
#include "game/battle/MonsterFeel.h"
#include "game/battle/MonsterPose.h"
#include "game/battle/ThrowTrail.h"

#include <algorithm>

namespace battletest {
namespace {

// Checks the visual effects by reading renderers and transforms while the battle runs in fixed
// steps. The usual path is to spawn a monster, let it settle, note its own colour or scale, set
// the effect off with a blow, a beam or a throw, and compare after a counted number of steps. The
// fixtures build on each other: this one makes the empty map, the capture fixture adds a box in
// the hand and a held beam, and the gaze fixture adds angle helpers. Tests that loop over several
// monsters must destroy each one and empty the map's lists by hand before the next.
class FeelTest : public BattleWorld {
 protected:
  void SetUp() override {
    BattleWorld::SetUp();
    map = BuildEmptyMap("Meadow");
    Steps(1);
  }

  // Gives null both when the path is missing and when the object there has no renderer, so callers
  // assert before use.
  static engine::MeshRenderer* RendererAt(Monster& m, const char* path) {
    engine::Transform* t = m.transform().Find(path);
    return t ? t->gameObject().GetComponent<engine::MeshRenderer>() : nullptr;
  }
  // The body's own vertical scale, about 1 at rest. The root's scale is not part of it, and a
  // monster without a "Body" would crash here.
  static float BodyHeight(Monster& m) { return m.transform().Find("Body")->localScale().y; }

  Map* map = nullptr;
};

TEST_F(FeelTest, ABlowFlashesTheBodyWhiteForAMomentThenItsOwnColourComesBack) {
  Monster* m = Spawn("Flamo", -1, {0, 0, 5});
  Steps(20);
  engine::MeshRenderer* head = RendererAt(*m, "Body/Head");
  engine::MeshRenderer* pupil = RendererAt(*m, "Body/Head/EyeL/Pupil");
  ASSERT_TRUE(head && pupil);
  // Copied by value before the blow; a reference would follow the flash and make the later
  // comparisons pass for nothing.
  const glm::vec4 own = head->materials[0].color;
  const glm::vec4 pupilColor = pupil->materials[0].color;
  ASSERT_NE(own, glm::vec4(1.0f)) << "a body colour the flash can be told from";

  m->HitMe(1);
  Steps(1);
  // The flash replaces red, green and blue but keeps the material's own alpha.
  EXPECT_EQ(head->materials[0].color, glm::vec4(1.0f, 1.0f, 1.0f, own.a));
  EXPECT_EQ(pupil->materials[0].color, pupilColor) << "the pupils stay dark";
  Steps(6);  // 140 ms: past the 80-ms flash
  EXPECT_EQ(head->materials[0].color, own);

  // A second blow flashes again.
  m->HitMe(1);
  // The first flash has ended by now, so this one must start from the restored colour, not from a
  // white left behind.
  Steps(1);
  EXPECT_EQ(head->materials[0].color, glm::vec4(1.0f, 1.0f, 1.0f, own.a));
}

TEST_F(FeelTest, ABlowSquashesTheBodyThenItSpringsBackToItsPose) {
  Monster* m = Spawn("Sprout", -1, {0, 0, 5});
  Steps(20);
  EXPECT_GE(BodyHeight(*m), 0.99f) << "the idle pose before the blow";
  m->HitMe(1);
  Steps(1);
  EXPECT_LT(BodyHeight(*m), 0.9f);
  EXPECT_GT(m->transform().Find("Body")->localScale().x, 1.0f) << "a little wider while squashed";
  // With the step above that makes 16 steps since the blow. The two bounds below belong together:
  // one catches a body left squashed, the other a scale that grew past the pose.
  Steps(15);  // 300 ms
  EXPECT_GE(BodyHeight(*m), 0.99f);
  EXPECT_LE(BodyHeight(*m), 1.05f) << "back to the pose, not compounded";
}

TEST_F(FeelTest, AReleasedMonsterPopsInOvershootingThenSettlesAndAnEnemyAppearsAtFullSize) {
  // Index 0 puts it on the player's side, which is what makes it pop; the Grim with index -1 must
  // not.
  Monster* released = Spawn("Sprout", 0, {-1, 0, 4});
  Monster* enemy = Spawn("Grim", -1, {1, 0, 6});
  Steps(1);
  EXPECT_LT(BodyHeight(*released), 0.5f) << "it starts small";
  EXPECT_GE(BodyHeight(*enemy), 0.99f);
  // The overshoot is brief, so the height is sampled after each step and the highest kept; looking
  // at the end alone would miss it.
  float peak = 0.0f;
  for (int i = 0; i < 15; ++i) {  // 300 ms
    Steps(1);
    peak = std::max(peak, BodyHeight(*released));
  }
  EXPECT_GT(peak, 1.1f) << "it overshoots to about 1.15";
  EXPECT_GE(BodyHeight(*released), 0.99f);
  EXPECT_LE(BodyHeight(*released), 1.05f);
}

TEST_F(FeelTest, TheEffectsLeaveTheLifeAndTheColliderAsTheFightLeftThem) {
  // On the player's side and hit before its first step, so the pop and the squash are both under
  // way when the numbers are read.
  Monster* m = Spawn("Sprout", 0, {0, 0, 4});
  // The monster holds its collider as the general type; the cast gives null if the shape is not a
  // capsule, and the assertion stops there.
  auto* capsule = dynamic_cast<engine::CapsuleCollider*>(m->col.get());
  ASSERT_NE(capsule, nullptr);
  const float radius = capsule->radius();
  const glm::vec3 rootScale = m->transform().localScale();
  m->HitMe(1);
  Steps(2);
  EXPECT_EQ(m->life, m->maxLife - 1);
  EXPECT_EQ(capsule->radius(), radius);
  EXPECT_EQ(m->transform().localScale(), rootScale) << "only the body is scaled";
}

// Every species with eyes shows crosses for eyes once it falls, from the frame after the
// killing blow, and while alive shows its whites and pupils, no cross.
TEST_F(FeelTest, AFallenMonstersEyesBecomeCrosses) {
  // Counts the species really checked. Without the bound at the end, a renamed eye path would skip
  // every species and the test would still pass.
  int withEyes = 0;
  for (const MonsterConfig& type : matter->allMonster) {
    SCOPED_TRACE(type.ID);
    Monster* m = Spawn(type.ID, -1, {0, 0, 5});
    engine::Transform* eyes[] = {m->transform().Find("Body/Head/EyeL"), m->transform().Find("Body/Head/EyeR")};
    if (!eyes[0] || !eyes[1]) {  // a face without eyes (a band) has nothing to cross
      engine::Destroy(&m->gameObject());
      // Destroying the object does not empty the map's list here, so the test does it; the step
      // after lets the destruction finish before the next species takes the same place.
      map->allEnemyMonster.clear();
      Steps(1);
      continue;
    }
    ++withEyes;
    Steps(3);
    // The cross hangs under the head beside the eye, not inside it, so the eye's own flattening
    // when shut does not reach it.
    auto crossOf = [m](engine::Transform& eye) {
      return m->transform().Find(eye.gameObject().name == "EyeL" ? "Body/Head/CrossL" : "Body/Head/CrossR");
    };
    // A missing cross counts as not shown, and one under an inactive parent does too.
    auto crossShown = [&](engine::Transform& eye) {
      engine::Transform* cross = crossOf(eye);
      return cross && cross->gameObject().activeInHierarchy();
    };
    for (engine::Transform* eye : eyes) {
      ASSERT_NE(crossOf(*eye), nullptr) << eye->gameObject().name;
      EXPECT_FALSE(crossShown(*eye)) << "alive";
      EXPECT_TRUE(eye->Find("Pupil")->gameObject().activeInHierarchy());
    }
    // A blow of exactly the life left is enough to kill.
    m->HitMe(m->life);
    ASSERT_TRUE(m->isDie);
    Steps(1);  // the next frame, while the killing blow's flash is on
    for (engine::Transform* eye : eyes) {
      SCOPED_TRACE(eye->gameObject().name);
      EXPECT_TRUE(crossShown(*eye));
      // The white goes by its renderer and the pupil by its whole object, so the two are checked
      // in different ways.
      EXPECT_FALSE(eye->gameObject().GetComponent<engine::MeshRenderer>()->enabled()) << "the white gives way";
      EXPECT_FALSE(eye->Find("Pupil")->gameObject().activeInHierarchy());
      const engine::Transform& cross = *crossOf(*eye);
      EXPECT_LT(glm::distance(cross.position(), eye->position()), 0.1f) << "over the eye";
      // World scale is compared, which includes the body's squash; 0.6 leaves room for that but
      // not for a flattened cross.
      EXPECT_GT(cross.lossyScale().y, 0.6f * cross.lossyScale().x) << "a whole X (the body squashes a little), not shut like the eye";
      for (engine::MeshRenderer* bar : cross.gameObject().GetComponentsInChildren<engine::MeshRenderer>()) {
        const glm::vec4 c = bar->materials[0].color;
        // A bar turned white by the flash would sum to 3.0, far above this bound.
        EXPECT_LT(c.r + c.g + c.b, 0.6f) << "dark, even under the flash of the killing blow";
      }
    }
    Steps(40);  // the fall has played out: still crosses
    EXPECT_TRUE(crossShown(*eyes[0]) && crossShown(*eyes[1]));
    engine::Destroy(&m->gameObject());
    map->allEnemyMonster.clear();
    Steps(1);
  }
  EXPECT_GE(withEyes, 5);
}

class CaptureFeelTest : public FeelTest {
 protected:
  void SetUp() override {
    FeelTest::SetUp();
    player->TakeBox("", 0);
    Steps(1);
  }
  /// Holds the beam on `m` until its capture is decided.
  void Capture(Monster& m) {
    // canRay turns false once the capture is decided, whether the catch is made or refused. The
    // limit of 80 steps ends the loop if that does not happen, and lies a little above the 76 that
    // suffice for a catch in the event tests.
    player->DealTouch(true);
    for (int i = 0; i < 80 && player->canRay; ++i) {
      AimAt(m.transform().position() + glm::vec3(0, 0.5f, 0));
      Steps(1);
    }
  }
  // Finds the shrinking copy among the scene's root objects, or null. An object already marked for
  // destruction can still be in the list, so it is passed over; otherwise an effect that has ended
  // would look as if it were still running.
  static CaptureShrink* Shrinking() {
    for (engine::GameObject* g : engine::SceneManager::GetActiveScene().GetRootGameObjects())
      if (g->name == "CaptureShrink" && !g->IsDestroyPending()) return g->GetComponent<CaptureShrink>();
    return nullptr;
  }
};

TEST_F(CaptureFeelTest, ACaughtMonstersBodyShrinksIntoTheBoxThenGoes) {
  Monster* wild = Spawn("Aqua", -1, {0, 0, -8});
  Spawn("Grim", -1, {8, 0, 10});  // the wave goes on
  Capture(*wild);
  ASSERT_TRUE(wild->isDie);
  // With the real monster hidden from the first moment, whatever shrinks on the screen has to be a
  // separate object.
  ASSERT_FALSE(wild->gameObject().activeSelf()) << "the capture itself still takes it off at once";
  CaptureShrink* copy = Shrinking();
  ASSERT_NE(copy, nullptr);
  EXPECT_TRUE(copy->gameObject().GetComponentsInChildren<engine::Collider>(true).empty()) << "shapes only";
  EXPECT_GE(copy->gameObject().GetComponentsInChildren<engine::MeshRenderer>(true).size(), 4u);

  const glm::vec3 box = player->usingBox->transform().position();
  // Scale and gap are taken as they stand now, and the checks below ask for a fifth less of each,
  // so no absolute size is assumed.
  const float startScale = copy->transform().localScale().y;
  const float startGap = glm::distance(copy->transform().position(), box);
  Steps(8);  // 160 ms
  // Confirms that the same copy still exists before it is read again. After the last steps the
  // pointer must not be used, only the search repeated.
  ASSERT_EQ(Shrinking(), copy);
  EXPECT_LT(copy->transform().localScale().y, startScale * 0.8f);
  EXPECT_LT(glm::distance(copy->transform().position(), player->usingBox->transform().position()), startGap * 0.8f);
  Steps(10);  // 360 ms in all
  EXPECT_EQ(Shrinking(), nullptr);
}

TEST_F(CaptureFeelTest, ARefusedCaptureLeavesNoShrinkingCopy) {
  Monster* enemy = Spawn("Grim", -1, {0, 0, -8});
  Capture(*enemy);
  EXPECT_FALSE(enemy->isDie);
  EXPECT_EQ(Shrinking(), nullptr);
}

// Counts dots that exist and are not fully transparent; each true condition adds 1. Empty entries
// are passed over.
int VisibleDots(const ThrowTrail& trail) {
  int n = 0;
  for (const auto& dot : trail.dots()) n += dot && dot->materials[0].color.a > 0.0f;
  return n;
}

TEST_F(FeelTest, AFlyingBoxLeavesATrailOfFadingDotsInItsColourAndNoneInTheHand) {
  Spawn("Grim", -1, {12, 0, 14})->SetEnabled(false);  // far away: the wave goes on
  game().canFight = true;
  player->TakeBox("Rocky", 1);
  Steps(2);
  engine::Ref<Box> box = player->usingBox;
  ThrowTrail* trail = box->GetComponent<ThrowTrail>();
  ASSERT_NE(trail, nullptr);
  EXPECT_EQ(VisibleDots(*trail), 0) << "in the hand";

  ThrowAt(player->transform().position() + glm::vec3(0, 0, 6));
  // The box is kinematic until it is let go, so a body that is no longer kinematic marks the start
  // of the flight.
  ASSERT_TRUE(StepUntil([&] { return box && box->rg && !box->rg->isKinematic(); }, 10));
  // Time for the trail to fill: the next checks want all kLength dots visible at once.
  Steps(12);
  ASSERT_TRUE(box) << "still in the air";
  ASSERT_EQ(VisibleDots(*trail), ThrowTrail::kLength);
  const auto& dots = trail->dots();
  const glm::vec3 at = box->transform().position();
  // Index 0 is the newest dot. Starting at 1 lets each dot be compared with the one just newer
  // than it.
  for (std::size_t i = 1; i < dots.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_LT(dots[i]->materials[0].color.a, dots[i - 1]->materials[0].color.a) << "older is fainter";
    EXPECT_LT(dots[i]->size.x, dots[i - 1]->size.x) << "and smaller";
    EXPECT_GT(glm::distance(dots[i]->transform().position(), at),
              glm::distance(dots[i - 1]->transform().position(), at)) << "and further behind";
  }
  const glm::vec3 band(box->SecondMaterialColor());
  const glm::vec3 dot(dots[0]->materials[0].color);
  EXPECT_EQ(dot, ThrowTrail::Tint(box->SecondMaterialColor()));
  EXPECT_GT(dot.r + dot.g + dot.b, band.r + band.g + band.b) << "the band's colour, lighter";
  EXPECT_TRUE(dots[0]->gameObject().GetComponents<engine::Collider>().empty());

  // Taken before the landing because `dots` refers into the trail, which goes with the box.
  // Afterwards this Ref can still be asked whether its dot exists.
  const engine::Ref<engine::MeshRenderer> first = dots[0];
  ASSERT_TRUE(StepUntil([&] { return !box; }, 200)) << "the box lands";
  Steps(1);
  EXPECT_FALSE(first) << "the dots go with the box";
}


// The pupils turn toward what the monster is after, never more than the gaze limit from ahead,
// and stay on the eye's surface; with nothing to look at they rest straight ahead.
class GazeTest : public CaptureFeelTest {
 protected:
  /// Degrees between where `eye`'s pupil sits and the direction from the eye to `point`.
  static float PupilOffAngle(const engine::Transform& eye, const glm::vec3& point) {
    // The pupil's offset from the eye's centre is the direction of the gaze. Only the eye's
    // rotation is applied, not its scale, so a blink that flattens the eye does not bend the
    // angle.
    const glm::vec3 pupil = eye.rotation() * eye.Find("Pupil")->localPosition();
    const glm::vec3 toward = point - eye.position();
    // The clamp matters: rounding can push the dot product of two unit vectors just past 1, and
    // acos would then give NaN.
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(pupil), glm::normalize(toward)), -1.0f, 1.0f)));
  }
  // The angle a resting pupil would have to the point, since the eye looks along its own +z. The
  // difference from PupilOffAngle is how far the pupil has turned.
  static float AheadOffAngle(const engine::Transform& eye, const glm::vec3& point) {
    const glm::vec3 toward = glm::normalize(point - eye.position());
    return glm::degrees(std::acos(std::clamp(glm::dot(eye.rotation() * glm::vec3(0, 0, 1), toward), -1.0f, 1.0f)));
  }
  glm::vec3 Viewer() const { return engine::Camera::main()->transform().position(); }
};

enum class Sought { Target, BeamOn, GoesForPlayer };

struct GazeCase {
  const char* name;
  Sought sought;
  glm::vec3 targetOffset;  // for Sought::Target: where its target stands, from the monster
};

TEST_F(GazeTest, PupilsTurnTowardWhatTheMonsterIsAfterWithinTheLimit) {
  const GazeCase cases[] = {{"a target to the left", Sought::Target, {-3, 0, 0}},
                            {"a target ahead and to the right", Sought::Target, {1.5f, 0, 3}},
                            {"a target behind", Sought::Target, {0, 0, -3}},
                            {"a wild monster under the capture beam", Sought::BeamOn, {}},
                            {"an enemy going for the player", Sought::GoesForPlayer, {}}};
  const glm::vec3 front = player->transform().position() + player->transform().forward() * 5.0f;
  for (const GazeCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A Sprout with index 0 is the player's and may have a Grim as its target; with -1 it is wild,
    // as the beam and player cases need.
    Monster* m = Spawn("Sprout", c.sought == Sought::Target ? 0 : -1, front);
    Monster* other = nullptr;
    // A function rather than a fixed position, so the point is read after the steps, when heads
    // and camera stand where the pupils last saw them. The default is the camera.
    std::function<glm::vec3()> point = [this] { return Viewer(); };
    if (c.sought == Sought::Target) {
      other = Spawn("Grim", -1, front + c.targetOffset);
      m->atkTarget = other;  // the fight is off, so it keeps this target
      point = [other] { return other->transform().Find("Body/Head")->position(); };
    } else if (c.sought == Sought::GoesForPlayer) {
      game().canFight = true;
    }
    engine::Ref<Monster> beamOn;
    // Declared after beamOn, which the listener writes to, so the subscription goes first at the
    // end of each case.
    engine::Subscription beam = game().events.beamProgress.Listen([&](const BeamProgress& b) { beamOn = b.target; });
    if (c.sought == Sought::BeamOn) player->DealTouch(true);
    // Enough steps for the pupils to turn, but far too few for the beam to finish a capture.
    for (int i = 0; i < 15; ++i) {
      if (c.sought == Sought::BeamOn) AimAt(m->transform().position() + glm::vec3(0, 0.5f, 0));
      Steps(1);
    }
    if (c.sought == Sought::BeamOn) {
      ASSERT_EQ(beamOn.get(), m);
    }
    for (const char* side : {"Body/Head/EyeL", "Body/Head/EyeR"}) {
      SCOPED_TRACE(side);
      const engine::Transform& eye = *m->transform().Find(side);
      const glm::vec3 at = point();
      // What the limit leaves over: a point 10 degrees inside the limit gives 0, so the pupil
      // should face it; one 10 degrees beyond gives 10.
      const float expected = std::max(0.0f, AheadOffAngle(eye, at) - MonsterPose::kGazeLimit);
      EXPECT_NEAR(PupilOffAngle(eye, at), expected, 4.0f);
      // Guards the check above, which a motionless pupil would also pass if the point lay almost
      // straight ahead.
      EXPECT_GT(AheadOffAngle(eye, at) - PupilOffAngle(eye, at), 5.0f) << "the pupil moved off ahead";
    }
    // Nothing to look at: back to straight ahead, on the eye's surface.
    m->atkTarget.reset();
    // All three causes are withdrawn whatever the case was, so the same lines serve each row.
    game().canFight = false;
    player->DealTouch(false);
    Steps(15);
    const engine::Transform& eye = *m->transform().Find("Body/Head/EyeL");
    // For a unit vector, z is the cosine of its angle from straight ahead; below 1 degree means z
    // above about 0.9998.
    EXPECT_LT(glm::degrees(std::acos(std::min(1.0f, glm::normalize(eye.Find("Pupil")->localPosition()).z))), 1.0f);

    // `other` is null in the cases without a target monster.
    for (Monster* gone : {m, other}) {
      if (!gone) continue;
      gone->DeleBar();
      engine::Destroy(&gone->gameObject());
    }
    map->allEnemyMonster.clear();
    map->allPlayerMonster.clear();
    Steps(1);
  }
}

}  // namespace
}  // namespace battletest
