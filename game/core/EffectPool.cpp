#include "game/core/EffectPool.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "game/core/AutoDestroy.h"

#include <algorithm>

namespace {

// The live pools, by template; a pool leaves it when it is destroyed.
std::vector<EffectPool*>& Pools() {
  static std::vector<EffectPool*> pools;
  return pools;
}

}  // namespace

engine::GameObject* EffectPool::Spawn(const engine::Template& effect, const glm::vec3& position,
                                      const glm::quat& rotation) {
  engine::Scene* scene = &engine::SceneManager::GetActiveScene();
  EffectPool* pool = nullptr;
  for (EffectPool* p : Pools())
    if (p->effect_ == &effect && p->gameObject().scene() == scene && !p->IsDestroyPending()) pool = p;
  if (!pool) {
    engine::GameObject* holder = engine::GameObject::Create("EffectPool", nullptr, scene);
    pool = holder->AddComponent<EffectPool>();
    pool->effect_ = &effect;
  }
  return pool->Take(position, rotation);
}

void EffectPool::Awake() { Pools().push_back(this); }

void EffectPool::OnDestroy() {
  std::erase(Pools(), this);
  for (const Copy& copy : copies_)
    if (engine::GameObject* g = copy.object.get()) engine::Destroy(g);
  copies_.clear();
}

engine::GameObject* EffectPool::Take(const glm::vec3& position, const glm::quat& rotation) {
  const double now = engine::Time::timeAsDouble();
  for (Copy& copy : copies_) {
    engine::GameObject* g = copy.object.get();
    if (!g || g->activeSelf() || g->IsDestroyPending()) continue;
    g->transform().SetPosition(position);
    g->transform().SetRotation(rotation);
    copy.until = now + lifetime_;
    g->SetActive(true);
    return g;
  }
  engine::GameObject* g = nullptr;
  try {
    g = engine::Instantiate(*effect_, position, rotation);
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("EffectPool: ") + e.what());
    return nullptr;
  }
  if (AutoDestroy* timer = g->GetComponent<AutoDestroy>()) {
    lifetime_ = timer->time;
    timer->StopAllCoroutines();  // its delayed destroy; Awake, which started it, never runs again
  }
  copies_.push_back({g, now + lifetime_});
  return g;
}

void EffectPool::LateUpdate() {
  const double now = engine::Time::timeAsDouble();
  for (const Copy& copy : copies_)
    if (engine::GameObject* g = copy.object.get(); g && g->activeSelf() && now >= copy.until) g->SetActive(false);
}
