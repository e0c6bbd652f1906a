#include "ui/widgets/LifeBarLayout.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/MainCamera.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/MonsterPose.h"
#include "ui/panels/ShownGame.h"
#include "ui/widgets/LifeBarUI.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

constexpr float kGap = 2.0f;  // pixels kept between two bars
// The content puts a monster's anchor this far over the top of its head.
constexpr float kAnchorOverHead = 0.35f;

bool Overlap(const LifeBarSpot& a, glm::vec2 at, const LifeBarSpot& b, glm::vec2 bt) {
  return std::abs(at.x - bt.x) < a.halfWidth + b.halfWidth + kGap && at.y - a.below < bt.y + b.above + kGap &&
         at.y + a.above > bt.y - b.below - kGap;
}

// The lowest and highest y and the widest x of the element's corners, around `centre`.
void Extend(engine::GameObject& element, glm::vec3 centre, LifeBarSpot& spot) {
  auto* rect = element.GetComponent<engine::RectTransform>();
  if (!rect) return;
  glm::vec3 corners[4];
  rect->GetWorldCorners(corners);
  for (const glm::vec3& c : corners) {
    spot.halfWidth = std::max(spot.halfWidth, std::abs(c.x - centre.x));
    spot.below = std::max(spot.below, centre.y - c.y);
    spot.above = std::max(spot.above, c.y - centre.y);
  }
}

// Where the top of the monster's head shows on screen: the head seen as a ball, its top edge
// where the camera's up meets it. The ball's radius is what the content leaves between the
// head's centre and the anchor (kAnchorOverHead over the head's top).
float HeadTopOnScreen(const Monster& m, const engine::Camera& cam) {
  const glm::vec3 anchor = m.UINode->position();
  const engine::Transform* head = m.transform().Find("Body/Head");
  if (!head) return cam.WorldToScreenPoint(anchor - glm::vec3(0.0f, kAnchorOverHead, 0.0f)).y;
  const float radius = std::max(0.05f, m.UINode->localPosition().y - kAnchorOverHead - head->localPosition().y);
  // Where the head shows, wound up or not (the pose may be laid after this, in the same frame).
  const auto* pose = m.GetComponent<MonsterPose>();
  const glm::vec3 centre = pose ? pose->HeadPosition() : head->position();
  return cam.WorldToScreenPoint(centre + cam.transform().up() * radius).y;
}

}  // namespace

void LayOutLifeBars(std::span<const LifeBarSpot> spots, float screenHeight, float maxGap, float margin,
                    std::vector<glm::vec2>& out) {
  thread_local std::vector<std::size_t> order;
  out.resize(spots.size());
  order.resize(spots.size());
  std::iota(order.begin(), order.end(), std::size_t{0});
  // (std::sort with the index as tie-break: stable_sort would take a buffer every frame.)
  std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    return spots[a].depth != spots[b].depth ? spots[a].depth < spots[b].depth : a < b;
  });
  auto underTop = [&](const LifeBarSpot& s, float y) { return std::min(y, screenHeight - margin - s.above); };
  for (std::size_t k = 0; k < order.size(); ++k) {
    const LifeBarSpot& s = spots[order[k]];
    glm::vec2 at = s.anchor;
    at.y = underTop(s, std::min(at.y, s.headTop + maxGap));
    // Rise over every nearer bar it would cover; each rise can meet another, at most once each.
    for (std::size_t round = 0; round <= k; ++round) {
      bool rose = false;
      for (std::size_t j = 0; j < k; ++j) {
        const LifeBarSpot& placed = spots[order[j]];
        const glm::vec2 there = out[order[j]];
        if (!Overlap(s, at, placed, there)) continue;
        at.y = there.y + placed.above + s.below + kGap;
        rose = true;
      }
      if (!rose) break;
    }
    out[order[k]] = {at.x, underTop(s, at.y)};
  }
}

void LifeBarLayout::LateUpdate() {
  const engine::Camera* cam = battle::MainCamera();
  const Map* map = ShownMap();
  if (!cam || !map) return;
  spots_.clear();
  bars_.clear();
  for (const auto* list : {&map->allEnemyMonster, &map->allPlayerMonster})
    for (const engine::Ref<Monster>& ref : *list) {
      const Monster* m = ref.get();
      LifeBarUI* bar = m ? m->lifeBar.get() : nullptr;
      engine::Transform* stack = bar ? bar->stack.get() : nullptr;
      if (!stack || !m->UINode) continue;
      const glm::vec3 anchor = m->UINode->position();
      const glm::vec3 p = cam->WorldToScreenPoint(anchor);
      // Behind the camera the anchor projects to a mirrored point in front: no bar there.
      const bool inFront = p.z > 0.0f;
      if (stack->gameObject().activeSelf() != inFront) stack->gameObject().SetActive(inFront);
      if (!inFront) continue;
      LifeBarSpot spot;
      spot.anchor = {p.x, p.y};
      spot.headTop = HeadTopOnScreen(*m, *cam);
      spot.depth = p.z;
      // The extents are measured at rest, about the stack's centre: the stack's own rectangle
      // stands for the bar (which shakes inside it), the pointer and a shown mark add theirs.
      const glm::vec3 centre = stack->position();
      Extend(stack->gameObject(), centre, spot);
      if (engine::Transform* pointer = stack->Find("Pointer")) Extend(pointer->gameObject(), centre, spot);
      if (engine::GameObject* mark = bar->threat.get(); mark && mark->activeSelf()) Extend(*mark, centre, spot);
      spots_.push_back(spot);
      bars_.push_back(bar);
    }
  if (bars_.empty()) return;
  // Canvas units to pixels: the bars are drawn at the canvas's scale.
  const engine::GameObject& first = bars_.front()->stack->gameObject();
  float unit = 1.0f;
  if (const auto* rect = first.GetComponent<engine::RectTransform>(); rect && rect->rect().width > 0.0f) {
    glm::vec3 corners[4];
    rect->GetWorldCorners(corners);
    unit = (corners[2].x - corners[0].x) / rect->rect().width;
  }
  LayOutLifeBars(spots_, static_cast<float>(cam->pixelHeight()), maxGap * unit, margin * unit, shown_);
  for (std::size_t i = 0; i < bars_.size(); ++i) bars_[i]->stack->SetPosition(glm::vec3(shown_[i], 0.0f));
}
