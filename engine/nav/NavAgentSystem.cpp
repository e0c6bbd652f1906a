/*
 * Keeps the list of agents and the active mesh, and drives both once per frame. Tick steps the
 * agents and then separates them, while Reset and the destructor also clear the static mesh
 * pointer, so it cannot outlive the mesh.
 */
#include "engine/nav/NavAgentSystem.h"

#include "engine/core/Engine.h"
#include "engine/nav/NavAvoidance.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"

#include <algorithm>

namespace engine::nav {

NavAgentSystem& NavAgentSystem::Instance() { return Engine::System<NavAgentSystem>(); }

NavAgentSystem::NavAgentSystem() : EngineSystem(FramePhase::Navigation) {}

NavAgentSystem::~NavAgentSystem() { instanceMesh_ = nullptr; }

void NavAgentSystem::SetActiveMesh(std::unique_ptr<NavMeshData> mesh) {
  mesh_ = std::move(mesh);
  instanceMesh_ = mesh_.get();
}

void NavAgentSystem::Add(NavMeshAgent* agent) {
  if (std::find(agents_.begin(), agents_.end(), agent) == agents_.end()) agents_.Add(agent);
}

void NavAgentSystem::Remove(NavMeshAgent* agent) { agents_.Remove(agent); }

std::size_t NavAgentSystem::agentCount() const {
  return static_cast<std::size_t>(std::count_if(agents_.begin(), agents_.end(), [](auto* a) { return a; }));
}

void NavAgentSystem::Tick(float dt) {
  {
    // The walk's scope closes before Flush, so entries removed by an agent's step are compacted
    // only once nothing iterates the list. With dt 0 agents still step, but KeepApart is skipped.
    auto walk = agents_.Walk();
    agents_.ForEach([dt](NavMeshAgent& agent) { agent.Step(dt); });  // agents enabled now start next frame
    if (dt > 0.0f) KeepApart(dt);
  }
  agents_.Flush();
}

void NavAgentSystem::OnObjectDestroyed(Object& object) {
  if (auto* agent = dynamic_cast<NavMeshAgent*>(&object)) Remove(agent);
}

void NavAgentSystem::Reset() {
  agents_.Clear();
  agents_.Flush();
  SetActiveMesh(nullptr);
}

}  // namespace engine::nav
