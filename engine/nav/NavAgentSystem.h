#pragma once
// Steps every enabled NavMeshAgent once per frame, then keeps the agents apart. It runs in
// FramePhase::Navigation, i.e. after Update, the routines and the tweens and before the
// animators, so a root-motion hook (which runs with the
// animators) sees the agent's freshly simulated position, steering target and path, as in the
// familiar engine, whose navigation update precedes its animator update. It also owns the
// active navigation mesh's lifetime across Engine::Reset. Internal to engine/nav.
#include "engine/base/DeferredList.h"
#include "engine/core/EngineSystem.h"

#include <memory>
#include <vector>

namespace engine {
class Engine;
class NavMeshAgent;
}

namespace engine::nav {

class NavMeshData;
struct AvoidanceScratch;

class NavAgentSystem final : public EngineSystem {
 public:
  /// The engine instance's system, made on first use; freed by Engine::Shutdown.
  static NavAgentSystem& Instance();

  void Add(NavMeshAgent* agent);
  void Remove(NavMeshAgent* agent);
  std::size_t agentCount() const;

  /// The baked mesh the agents walk on (nav::ActiveMesh), freed with the system.
  NavMeshData* activeMesh() const { return mesh_.get(); }
  void SetActiveMesh(std::unique_ptr<NavMeshData> mesh);
  /// The instance's mesh, or nullptr when there is no system (agents ask for it many times a
  /// step, so the system keeps this one pointer up to date instead of being looked up).
  static NavMeshData* ActiveMeshOfInstance() { return instanceMesh_; }
  ~NavAgentSystem() override;

  void Tick(float dt) override;
  void OnObjectDestroyed(Object& object) override;
  void Reset() override;

 private:
  friend class engine::Engine;
  NavAgentSystem();
  /// After every agent has stepped: sidesteps, overlaps pushed apart, standing rings
  /// (NavAvoidance.cpp).
  void KeepApart(float dt);
  // Walked by Tick (the agents' steps and KeepApart); a removal during it is flushed at its end.
  DeferredList<NavMeshAgent*> agents_;
  std::unique_ptr<NavMeshData> mesh_;
  std::unique_ptr<AvoidanceScratch> scratch_;  // KeepApart's buffers, reused every frame
  static inline NavMeshData* instanceMesh_ = nullptr;  // mesh_ of the instance's system
};

}  // namespace engine::nav
