#pragma once
// ExtendFun: delayed calls and a few scene-object helpers.
//
// A delayed call is a routine started on a component: the engine resumes it once per frame and
// drops it, without running the action, when the component's object is destroyed or
// deactivated or when the component stops all its routines.
//
//   ExtendFun::DelayDoSecond(this, 3.0f, [this] { ... });   // after 3 s of game time
//   ExtendFun::DelayDoFrame(this, 2, [this] { ... });       // two frames later; 0: at once
//
// Delays in seconds share one wait object per distinct delay value (secondDic), so repeated
// delays of the same length create no new ones. Main thread only.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <map>
#include <memory>

namespace engine {
class Template;
class Transform;
}  // namespace engine

class ExtendFun {
 public:
  /// Wait objects by delay in seconds (exact value); created on first use, never emptied.
  static std::map<float, std::shared_ptr<engine::WaitForSeconds>>& secondDic();

  static engine::RoutineId DelayDoSecond(engine::Behaviour* mono, float delay, std::function<void()> fun);
  static engine::Routine DelayIESecond(float delay, std::function<void()> fun);
  static engine::RoutineId DelayDoFrame(engine::Behaviour* mono, int delay, std::function<void()> fun);
  static engine::Routine DelayIEFrame(int delay, std::function<void()> fun);

  /// The T on `go`, added when there is none.
  template <class T>
  static T* Get2AddCompont(engine::GameObject& go) {
    if (T* found = go.GetComponent<T>()) return found;
    return go.AddComponent<T>();
  }
  /// Reparents `tf` keeping its world pose; with `init`, then resets its local pose and scale.
  static void SetParent(engine::Transform& tf, engine::Transform* parent, bool init);
  /// A copy of `go` under `go`'s parent at `go`'s world position and rotation, with `go`'s
  /// local scale. The engine copies templates, not live trees, so the copy is built from
  /// `original`, the template `go` was spawned from.
  static engine::GameObject* Clone(engine::GameObject& go, const engine::Template& original);
  /// Clone, then the copy's T (nullptr when it has none).
  template <class T>
  static T* Clone(engine::GameObject& go, const engine::Template& original) {
    engine::GameObject* copy = Clone(go, original);
    return copy ? copy->GetComponent<T>() : nullptr;
  }
};
