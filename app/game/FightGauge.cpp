/*
 * Projects fighting monsters through the camera and gathers their sizes in pixels by map. Sample()
 * walks both sides of the current map, passes each monster it finds to Measure(), and appends
 * every accepted size to the list held under the level's LevelId. Measure() keeps no state and
 * gives up at the first test a pair fails. Table() splits each list into three columns and reduces
 * them with Quantile(); it changes nothing, so it can be called while samples are still coming in.
 */
#include "FightGauge.h"

#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>
#include <cstdio>

namespace {

bool Standing(const Monster* m) { return m && !m->isDie && m->gameObject().activeInHierarchy(); }

// The life bar's mount stands this far above the top of the head, in the monster's own units.
constexpr float kBarAboveHead = 0.35f;

// The top of a monster's head: a little below its life-bar mount, else a metre above its feet.
glm::vec3 TopOf(const Monster& m) {
  const glm::vec3 feet = m.transform().position();
  const engine::Transform* node = m.UINode.get();
  // The mount must be higher than the gap taken off it, which also keeps the division below away
  // from zero.
  if (!node || node->localPosition().y <= kBarAboveHead) return feet + glm::vec3(0.0f, 1.0f, 0.0f);
  const float y = node->localPosition().y;
  // Shortens the line from the feet to the mount by a ratio of local heights, so the monster's
  // scale carries over. With the mount at local y 2.35 the ratio is 2.0 / 2.35; at double scale
  // the mount is 4.7 above the feet and the result 4.0.
  return feet + (node->position() - feet) * ((y - kBarAboveHead) / y);
}

// Half the width of a monster's body: its capsule's radius, else nothing (a point).
float HalfWidthOf(const Monster& m) {
  const auto* body = dynamic_cast<const engine::CapsuleCollider*>(m.col.get());
  return body ? body->radius() : 0.0f;
}

}  // namespace

bool FightGauge::Measure(const Monster& fighter, const engine::Camera& cam, FightSize& out) {
  const Monster* target = fighter.atkTarget.get();
  // Standing() accepts null, so a fighter without a target ends here. `out` is written only after
  // the last test has passed.
  if (!Standing(&fighter) || !Standing(target)) return false;
  const glm::vec3 feet = fighter.transform().position();
  const glm::vec3 otherFeet = target->transform().position();
  if (glm::distance(feet, otherFeet) > kMeleeRange) return false;
  const glm::vec3 points[] = {cam.WorldToScreenPoint(feet), cam.WorldToScreenPoint(TopOf(fighter)),
                              cam.WorldToScreenPoint(otherFeet), cam.WorldToScreenPoint(TopOf(*target))};
  // A point level with or behind the camera has no usable screen position, so one such point
  // rejects the fight.
  for (const glm::vec3& p : points)
    if (p.z <= 0.0f) return false;
  // The fight's span: both bodies, each as wide as its capsule, across the view.
  const glm::vec3 across = cam.transform().right();
  float left = points[0].x, right = points[0].x;
  for (const Monster* m : {&fighter, target}) {
    const glm::vec3 at = m->transform().position();
    for (const float side : {-1.0f, 1.0f}) {
      // A half width of 0 puts both sides on the monster's feet, so the span still takes in its
      // position.
      const float x = cam.WorldToScreenPoint(at + across * (side * HalfWidthOf(*m))).x;
      left = std::min(left, x);
      right = std::max(right, x);
    }
  }
  const glm::vec3 middle = (points[0] + points[1] + points[2] + points[3]) * 0.25f;
  if (middle.x < 0.0f || middle.x > static_cast<float>(cam.pixelWidth()) || middle.y < 0.0f ||
      middle.y > static_cast<float>(cam.pixelHeight()))
    return false;
  out.height = points[1].y - points[0].y;
  out.distance = glm::distance(cam.transform().position(), feet);
  out.width = right - left;
  return true;
}

void FightGauge::Sample() {
  GameSet& game = GameSet::instance();
  const GameManager* manager = game.gameManager.get();
  const Map* map = manager ? manager->nowMap.get() : nullptr;
  const engine::Camera* cam = engine::Camera::main();
  // The empty list has to be ruled out before the remainder below, which would divide by zero.
  if (!game.canFight || !map || !cam || !game.matter || game.matter->allLevel.empty()) return;
  const auto count = game.matter->allLevel.size();
  // Levels go round the list: with 8 entries, Level 9 uses entry 1, and its samples join those
  // already taken on that map.
  const std::string& id = game.matter->allLevel[static_cast<std::size_t>(game.userData.Level) % count].LevelId;
  // The lookup creates the map's entry even if no fight is seen, so Table() shows such a map with
  // 0 samples.
  std::vector<FightSize>& into = samples_[id];
  for (const auto* side : {&map->allPlayerMonster, &map->allEnemyMonster}) {
    for (const engine::Ref<Monster>& m : *side) {
      FightSize size;
      // Two monsters that target each other are measured separately and give two samples.
      if (const Monster* fighter = m.get(); fighter && Measure(*fighter, *cam, size)) into.push_back(size);
    }
  }
}

// Takes its own copy to sort, so the caller's values keep their order.
float FightGauge::Quantile(std::vector<float> values, float q) {
  if (values.empty()) return 0.0f;
  std::sort(values.begin(), values.end());
  // Interpolates between neighbours: for 10, 20, 40, 80 and q 0.5 the position is 1.5, giving 20 +
  // 20 * 0.5 = 30. At q 1 `above` is held to the last index.
  const float at = std::clamp(q, 0.0f, 1.0f) * static_cast<float>(values.size() - 1);
  const auto below = static_cast<std::size_t>(at);
  const std::size_t above = std::min(below + 1, values.size() - 1);
  return values[below] + (values[above] - values[below]) * (at - static_cast<float>(below));
}

std::string FightGauge::Table() const {
  std::string text = "map       samples  height px  width px  distance m   (medians; height 25 % of samples below)\n";
  for (const auto& [id, sizes] : samples_) {
    std::vector<float> heights, widths, distances;
    for (const FightSize& s : sizes) {
      heights.push_back(s.height);
      widths.push_back(s.width);
      distances.push_back(s.distance);
    }
    char line[128];
    std::snprintf(line, sizeof line, "%-9s %7zu %5.0f (%3.0f) %9.0f %11.1f\n", id.c_str(), sizes.size(),
                  Quantile(heights, 0.5f), Quantile(heights, 0.25f), Quantile(widths, 0.5f),
                  Quantile(distances, 0.5f));
    text += line;
  }
  return text;
}
