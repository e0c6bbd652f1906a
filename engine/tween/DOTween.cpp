/*
 * Builds tweens and sequences, passes them to TweenManager::Instance() and returns handles to
 * them. The To overloads differ only in value type and meet in MakeValueTween; killing and target
 * queries go to the same manager by key. EasedValue is plain arithmetic and involves no tween.
 */
#include "engine/tween/DOTween.h"

#include "engine/core/Engine.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ValueTween.h"

#include <memory>

namespace engine {

namespace {

// Fills the tween before Add, because it is moved away there and the handle has to come from what
// Add returns. The getter is only stored, so no start value is read here.
template <class T>
TweenHandle MakeValueTween(std::function<T()> getter, std::function<void(T)> setter, T endValue, float duration) {
  auto tween = TweenManager::Instance().Make<ValueTween<T>>();
  tween->getter = std::move(getter);
  tween->setter = std::move(setter);
  tween->endValue = endValue;
  tween->duration = duration;
  return TweenHandle(TweenManager::Instance().Add(std::move(tween)));
}

}  // namespace

TweenHandle DOTween::To(std::function<float()> getter, std::function<void(float)> setter, float endValue,
                        float duration) {
  return MakeValueTween<float>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle DOTween::To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
                        glm::vec2 endValue, float duration) {
  return MakeValueTween<glm::vec2>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle DOTween::To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
                        glm::vec3 endValue, float duration) {
  return MakeValueTween<glm::vec3>(std::move(getter), std::move(setter), endValue, duration);
}

TweenHandle DOTween::To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
                        glm::vec4 endValue, float duration) {
  return MakeValueTween<glm::vec4>(std::move(getter), std::move(setter), endValue, duration);
}

SequenceHandle DOTween::Sequence() {
  // Qualified because inside this class plain Sequence names the member function.
  return SequenceHandle(TweenManager::Instance().Add(std::make_unique<engine::Sequence>()));
}

int DOTween::Kill(const Object* target, bool complete) {
  // Matching is by address: the key is that of the Object part, which under multiple inheritance
  // can differ from the address of the whole object.
  return TweenManager::Instance().KillTarget(static_cast<const void*>(target), complete);
}

int DOTween::Kill(const void* key, bool complete) { return TweenManager::Instance().KillTarget(key, complete); }

int DOTween::KillAll(bool complete) { return TweenManager::Instance().KillAll(complete); }

bool DOTween::IsTweening(const Object* target) {
  return TweenManager::Instance().CountTarget(static_cast<const void*>(target)) > 0;
}

bool DOTween::IsTweening(const void* key) { return TweenManager::Instance().CountTarget(key) > 0; }

int DOTween::TotalActiveTweens() {
  const TweenManager* manager = Engine::FindSystem<TweenManager>();  // none yet: none active
  return manager ? manager->ActiveCount() : 0;
}

float DOTween::EasedValue(float from, float to, float fraction, Ease ease) {
  // From 10 to 20 with an ease result of 0.25 gives 12.5; a result above 1 lands past the end, as
  // nothing is clamped here.
  return from + (to - from) * EaseEvaluate(ease, fraction, 1.0f);
}

}  // namespace engine
