#include "ui/panels/ScreenFeedback.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/CanvasGroup.h"
#include "game/battle/Player.h"
#include "game/core/GameManager.h"
#include "game/core/GameSet.h"

#include <cmath>

void ButtonPressFeedback::OnPointerDown(engine::PointerEventData&) {
  engine::Transform& t = transform();
  engine::DOTween::Kill(&t);
  engine::DOScale(t, 0.93f, 0.05f);
}

void ButtonPressFeedback::OnPointerUp(engine::PointerEventData&) {
  engine::Transform& t = transform();
  engine::DOTween::Kill(&t);
  const engine::Ref<engine::Transform> target(&t);
  engine::DOScale(t, 1.05f, 0.06f).OnComplete([target] {
    if (target) engine::DOScale(*target, 1.0f, 0.06f);
  });
}

void CrosshairFeedback::OnEnable() {
  if (errorMark) errorMark->SetLocalScale(glm::vec3(0.0f));
}

void CrosshairFeedback::Update() {
  const GameManager* manager = GameSet::instance().gameManager.get();
  const Player* player = manager ? manager->player.get() : nullptr;
  const float goal = player && player->canRay ? beamScale : 1.0f;
  const float now = transform().localScale().x;
  const float k = response > 0.0f ? 1.0f - std::exp(-engine::Time::deltaTime() * 3.0f / response) : 1.0f;
  const float next = now + (goal - now) * k;
  transform().SetLocalScale({next, next, 1.0f});
}

namespace {

void ShowWhenFilled(engine::GameObject& bar, const engine::Image* fill) {
  if (auto* group = bar.GetComponent<engine::CanvasGroup>()) group->alpha = fill && fill->fillAmount > 0.0f ? 1.0f : 0.0f;
}

}  // namespace

void CaptureBarFeedback::OnEnable() { ShowWhenFilled(gameObject(), fill.get()); }

void CaptureBarFeedback::LateUpdate() { ShowWhenFilled(gameObject(), fill.get()); }
