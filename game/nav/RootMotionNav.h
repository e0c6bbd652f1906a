#pragma once
// RootMotionNav: a hand test for root-motion navigation. A press of the secondary mouse button
// sends the character to the clicked point of the scene; the animator's "Speed" slows the walk
// down near that point, and the animation's root motion moves the character over the mesh. The
// navigation agent no longer moves the object, but it still turns it along its path.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMeshAgent.h"

#include <glm/glm.hpp>

class RootMotionNav : public engine::Behaviour {
 public:
  engine::Ref<engine::Animator> at;
  engine::Ref<engine::NavMeshAgent> ag;
  /// The point last sent to.
  glm::vec3 target{0.0f};

  void Start() override;
  void Update() override;
  void OnAnimatorMove() override;
  bool HandlesAnimatorMove() const override { return true; }
};
