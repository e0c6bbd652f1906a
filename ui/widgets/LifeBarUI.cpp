#include "ui/widgets/LifeBarUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/Image.h"

namespace {

constexpr glm::vec4 kEnemyColor{1.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kFriendColor{0.0f, 1.0f, 0.0f, 1.0f};

}  // namespace

void LifeBarUI::SetUIState(bool isEnemy) {
  value = 1.0f;
  value_slow = 1.0f;
  if (engine::Image* fill = bar_write.get()) {
    fill->fillAmount = 1.0f;
    fill->color = isEnemy ? kEnemyColor : kFriendColor;
  }
  if (engine::Image* slow = bar_slow.get()) slow->fillAmount = 1.0f;
}

void LifeBarUI::SetSideColor(const glm::vec4& color) {
  if (engine::Image* fill = bar_write.get()) fill->color = color;
  if (engine::Image* mark = pointer.get()) mark->color = color;
}

void LifeBarUI::ShowThreat(bool on) {
  if (engine::GameObject* mark = threat.get(); mark && mark->activeSelf() != on) mark->SetActive(on);
}

void LifeBarUI::SetUIState(float v) {
  value = v;
  if (engine::Image* fill = bar_write.get()) fill->fillAmount = v;

  if (engine::Transform* root = allUI.get()) {
    engine::DOTween::Kill(root, false);
    // The shake completes only while its target, allUI (a child of this bar), is alive; the
    // callback holds just `this`, so it fits in the callback without an allocation.
    engine::DOShakePosition(*root, 0.1f, 10.0f, 10, 90.0f, false, true).OnComplete([this] {
      if (engine::Transform* bar = allUI.get()) engine::DOLocalMove(*bar, glm::vec3(0.0f), 0.1f);
    });
  }

  // Targets the bar itself, not allUI, so the kill above leaves earlier trailing animations
  // running; each one ends on the value current at its end.
  auto showSlow = [this] {
    if (engine::Image* slow = bar_slow.get()) slow->fillAmount = value_slow;
  };
  engine::DOTween::To([this] { return value_slow; }, [this](float x) { value_slow = x; }, value, 0.5f)
      .SetTarget(this)
      .OnUpdate(showSlow)
      .OnComplete([this, showSlow] {
        value_slow = value;
        showSlow();
      });
}
