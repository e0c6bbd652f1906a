/*
 * Sends a character to a clicked point and lets root motion carry it there. Update sets the
 * animator's speed from the distance to target and handles the click, while OnAnimatorMove keeps
 * object and agent together.
 */
#include "game/nav/RootMotionNav.h"

#include "engine/core/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/ui/Input.h"

namespace {

constexpr int kSecondaryButton = 1;
constexpr float kClickRange = 100.0f;

// The "Speed" the animator gets at a distance from the target: standing close by, slowing down
// over the last two units, walking at 0.5 beyond.
float SpeedFor(float distance) {
  // At distance 1 the result is 0.25; at 2 the slope reaches 0.5 and meets the constant, so the
  // speed does not jump there.
  if (distance < 0.3f) return 0.0f;
  if (distance < 2.0f) return distance * 0.5f * 0.5f;
  return 0.5f;
}

}  // namespace

void RootMotionNav::Start() {
  at = GetComponent<engine::Animator>();
  ag = GetComponent<engine::NavMeshAgent>();
  // Targeting its own position keeps "Speed" at 0 until the first click.
  target = transform().position();
  if (!ag) return;
  ag->ResetPath();
  ag->SetUpdatePosition(false);
}

void RootMotionNav::Update() {
  if (!at || !ag) return;
  at->SetFloat("Speed", SpeedFor(glm::distance(transform().position(), target)));
  if (!engine::Input::GetMouseButtonDown(kSecondaryButton)) return;
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return;
  engine::RaycastHit hit;
  const engine::Ray ray = camera->ScreenPointToRay(engine::Input::mousePosition());
  if (engine::Physics::Raycast(ray, hit, kClickRange, ~0)) {
    target = hit.point;
    ag->SetDestination(target);
  }
}

void RootMotionNav::OnAnimatorMove() {
  if (!at || !ag) return;
  const glm::vec3 p = at->rootPosition();
  ag->SetNextPosition({p.x, ag->nextPosition().y, p.z});
  // The height is read again after SetNextPosition, so it is the agent's height for the new x and
  // z.
  transform().SetPosition({p.x, ag->nextPosition().y, p.z});
}
