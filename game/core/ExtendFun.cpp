/*
 * Wraps engine routines into delayed calls and adds helpers for reparenting and copying scene
 * objects. The DelayDo functions start a routine on the given component, which must not be null.
 */
#include "game/core/ExtendFun.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"

std::map<float, std::shared_ptr<engine::WaitForSeconds>>& ExtendFun::secondDic() {
  static std::map<float, std::shared_ptr<engine::WaitForSeconds>> dic;
  return dic;
}

engine::RoutineId ExtendFun::DelayDoSecond(engine::Behaviour* mono, float delay, std::function<void()> fun) {
  return mono->StartCoroutine(DelayIESecond(delay, std::move(fun)));
}

engine::Routine ExtendFun::DelayIESecond(float delay, std::function<void()> fun) {
  auto& dic = secondDic();
  auto it = dic.find(delay);
  if (it == dic.end()) it = dic.emplace(delay, std::make_shared<engine::WaitForSeconds>(delay)).first;
  // The routine holds its own shared_ptr, so the wait object stays alive while the routine is
  // suspended on it.
  const std::shared_ptr<engine::WaitForSeconds> wait = it->second;
  co_await *wait;
  if (fun) fun();
}

engine::RoutineId ExtendFun::DelayDoFrame(engine::Behaviour* mono, int delay, std::function<void()> fun) {
  return mono->StartCoroutine(DelayIEFrame(delay, std::move(fun)));
}

engine::Routine ExtendFun::DelayIEFrame(int delay, std::function<void()> fun) {
  // A delay of 0 or less skips the loop, and fun runs without waiting a frame.
  for (int i = 0; i < delay; ++i) co_await engine::NextFrame(1);
  if (fun) fun();
}

void ExtendFun::SetParent(engine::Transform& tf, engine::Transform* parent, bool init) {
  tf.SetParent(parent, true);
  if (!init) return;
  tf.SetLocalScale({1.0f, 1.0f, 1.0f});
  tf.SetLocalPosition({0.0f, 0.0f, 0.0f});
  tf.SetLocalRotation({1.0f, 0.0f, 0.0f, 0.0f});
}

engine::GameObject* ExtendFun::Clone(engine::GameObject& go, const engine::Template& original) {
  engine::Transform& source = go.transform();
  engine::GameObject* copy = engine::Instantiate(original, source.position(), source.rotation(), source.parent());
  // Instantiate is given no scale, so it is copied here; under the same parent, local scales can
  // be copied directly.
  copy->transform().SetLocalScale(source.localScale());
  return copy;
}
