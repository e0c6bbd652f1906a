#include "engine/nav/NavAgentSystem.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"

#include <algorithm>

namespace engine::nav {

NavAgentSystem& NavAgentSystem::Instance() {
  static NavAgentSystem* system = [] {
    auto* s = new NavAgentSystem();
    Engine::RegisterSystem(s);
    return s;
  }();
  return *system;
}

void NavAgentSystem::Add(NavMeshAgent* agent) {
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.push_back(agent);
}

void NavAgentSystem::Remove(NavMeshAgent* agent) {
  auto it = std::find(agents_.begin(), agents_.end(), agent);
  if (it == agents_.end()) return;
  if (stepping_) {
    *it = nullptr;
  } else {
    agents_.erase(it);
  }
}

std::size_t NavAgentSystem::agentCount() const {
  return static_cast<std::size_t>(std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a; }));
}

void NavAgentSystem::Tick(float dt) {
  stepping_ = true;
  const std::size_t count = agents_.size();  // agents enabled during the step start next frame
  for (std::size_t i = 0; i < count; ++i)
    if (NavMeshAgent* agent = agents_[i]) agent->Step(dt);
  if (dt > 0.0f) KeepApart(dt);
  stepping_ = false;
  std::erase(agents_, nullptr);
}

void NavAgentSystem::OnObjectDestroyed(Object& object) {
  if (auto* agent = dynamic_cast<NavMeshAgent*>(&object)) Remove(agent);
}

void NavAgentSystem::Reset() {
  agents_.clear();
  SetActiveMesh(nullptr);
}

}  // namespace engine::nav
