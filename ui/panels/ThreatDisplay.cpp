/*
 * Every frame, in LateUpdate, the map's enemy list is tested for enemies heading for the player,
 * and the result is shown in two ways: a mark and wind-up on the enemy, and arrows at the screen's
 * edge. Both displays ask ComesForThePlayer, so they agree on who is a threat; StrikeWarning also
 * needs SecondsToBlow to be within its lead. Marks and arrows are set again each frame, and
 * OnDisable clears them because no later frame will.
 */
#include "ui/panels/ThreatDisplay.h"

#include "engine/core/Camera.h"
#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/battle/MainCamera.h"
#include "ui/panels/ShownGame.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/MonsterPose.h"
#include "game/battle/Player.h"
#include "game/core/GameSet.h"
#include "ui/widgets/LifeBarUI.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace threat {

bool ComesForThePlayer(const Monster& m) {
  const Map* map = ShownMap();
  if (!GameSet::instance().canFight || !map || !ShownPlayer()) return false;
  if (!m.IsEnemy() || m.isDie || m.atkTarget || !m.gameObject().activeInHierarchy()) return false;
  // True for an empty list too. Dead allies and empty refs do not count, while a single living
  // ally anywhere on the map makes the answer false.
  return std::none_of(map->allPlayerMonster.begin(), map->allPlayerMonster.end(),
                      [](const engine::Ref<Monster>& ally) { return ally && !ally->isDie; });
}

// An enemy 3 units beyond reach at speed 2 gives 3 / 2 + 0.3 = 1.8 s. The cool-down counts only
// once the enemy is within reach.
float SecondsToBlow(const Monster& m) {
  const Player* player = ShownPlayer();
  // Large enough to fail any practical `lead` test, so no player means no warning.
  if (!player) return 1e9f;
  const float distance = glm::distance(m.transform().position(), player->transform().position());
  if (distance > Monster::kReach) {
    // The floor of 0.1 keeps a stopped agent from causing a division by zero.
    const float speed = m.nav ? std::max(m.nav->speed, 0.1f) : 1.0f;
    return (distance - Monster::kReach) / speed + kHitFrame;
  }
  // A cool-down that has run below zero counts as ready, leaving just the 0.3 s run-up.
  return std::max(m.cdTimer, 0.0f) + kHitFrame;
}

}  // namespace threat

namespace {

// The mark on its bar and the wind-up of its body.
void Warn(Monster& m, bool on) {
  if (LifeBarUI* bar = m.lifeBar.get()) bar->ShowThreat(on);
  if (auto* pose = m.GetComponent<MonsterPose>()) pose->ShowWindUp(on);
}

// Into `coming`, emptied first (its room is kept: a frame that reuses it allocates nothing).
void EnemiesComing(std::vector<Monster*>& coming) {
  coming.clear();
  if (const Map* map = ShownMap())
    for (const engine::Ref<Monster>& ref : map->allEnemyMonster)
      if (Monster* m = ref.get(); m && threat::ComesForThePlayer(*m)) coming.push_back(m);
}

}  // namespace

void StrikeWarning::LateUpdate() {
  const Map* map = ShownMap();
  if (!map) return;
  // Visits every enemy, not only the threatening ones, because the same call has to switch the
  // mark off once a threat ends.
  for (const engine::Ref<Monster>& ref : map->allEnemyMonster)
    if (Monster* m = ref.get()) Warn(*m, threat::ComesForThePlayer(*m) && threat::SecondsToBlow(*m) <= lead);
}

void StrikeWarning::OnDisable() {
  if (const Map* map = ShownMap())
    for (const engine::Ref<Monster>& ref : map->allEnemyMonster)
      if (Monster* m = ref.get()) Warn(*m, false);
}

void EdgeArrows::LateUpdate() {
  const engine::Camera* cam = battle::MainCamera();
  const Player* player = ShownPlayer();
  std::vector<Monster*>& coming = coming_;
  // Emptying the list without a camera drops last frame's pointers, keeps the loop below from
  // using a null `cam`, and lets all arrows hide.
  if (cam) EnemiesComing(coming);
  else coming.clear();
  if (player) {
    const glm::vec3 at = player->transform().position();
    // Sorting has to precede the loop, which stops when the arrows run out and so drops the
    // farthest enemies.
    std::sort(coming.begin(), coming.end(), [&](const Monster* a, const Monster* b) {
      return glm::distance(a->transform().position(), at) < glm::distance(b->transform().position(), at);
    });
  }
  const glm::vec2 size(static_cast<float>(engine::Device::screenWidth()), static_cast<float>(engine::Device::screenHeight()));
  const glm::vec2 centre = size * 0.5f;
  // On a 1280 x 720 screen with margin 44 this is (596, 316). The floor of 1 keeps it positive on
  // a screen smaller than twice the margin.
  const glm::vec2 half = glm::max(centre - glm::vec2(margin), glm::vec2(1.0f));
  std::size_t used = 0;
  engine::Transform& self = transform();
  for (const Monster* m : coming) {
    if (used >= static_cast<std::size_t>(self.childCount())) break;
    const glm::vec3 body = m->transform().position() + glm::vec3(0.0f, 0.6f, 0.0f);
    const glm::vec3 p = cam->WorldToScreenPoint(body);
    const bool behind = p.z <= 0.0f;
    // Skipping here leaves `used` alone, so a visible enemy takes no arrow from a hidden one.
    if (!behind && p.x >= 0.0f && p.y >= 0.0f && p.x <= size.x && p.y <= size.y) continue;  // seen
    glm::vec2 dir = glm::vec2(p.x, p.y) - centre;
    if (behind) dir = -dir;  // a point behind the camera projects mirrored
    // A target projected onto the centre gives no direction; down is chosen, since a zero vector
    // would leave the arrow at the centre.
    if (glm::length(dir) < 1e-3f) dir = {0.0f, -1.0f};
    // Where the line from the centre leaves the inset rectangle.
    const float k = std::min(dir.x != 0.0f ? half.x / std::abs(dir.x) : 1e9f, dir.y != 0.0f ? half.y / std::abs(dir.y) : 1e9f);
    engine::Transform& arrow = *self.GetChild(static_cast<int>(used++));
    arrow.gameObject().SetActive(true);
    // On 1280 x 720, a target at (1832, 676) gives dir (1192, 316) and k = min(0.5, 1) = 0.5, so
    // the arrow stands at (1236, 518).
    arrow.SetPosition(glm::vec3(centre + dir * k, 0.0f));
    arrow.SetLocalEulerAngles({0.0f, 0.0f, glm::degrees(std::atan2(dir.y, dir.x))});
  }
  // Hides the arrows left over, including those that were in use last frame.
  for (int i = static_cast<int>(used); i < self.childCount(); ++i) self.GetChild(i)->gameObject().SetActive(false);
}

void EdgeArrows::OnDisable() {
  for (int i = 0; i < transform().childCount(); ++i) transform().GetChild(i)->gameObject().SetActive(false);
}
