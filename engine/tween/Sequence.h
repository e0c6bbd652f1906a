#pragma once
// A timeline of nested tweens. Each nested tween has a place on the timeline; updating the
// sequence moves every nested tween that the step touches to the matching time. The
// sequence's own ease warps the whole timeline (the default ease applies here too).
//
// Nested tweens lose their own delay (it moves their place on the timeline), never loop
// endlessly and are never auto-killed: they live and die with the sequence. If one fails
// (its setter throws, its target is freed), the whole sequence is killed.
#include "engine/tween/Tween.h"

#include <vector>

namespace engine {

class Sequence final : public Tween {
 public:
  /// Places `child` at `atPosition` on the timeline. The caller checked it may be nested.
  void Insert(float atPosition, Tween& child);
  /// Where the next Join goes: the place of the last inserted tween.
  float lastInsertTime = 0.0f;
  const std::vector<Tween*>& children() const { return children_; }

  bool TargetGone() const override;
  const std::vector<Tween*>* Nested() const override { return &children_; }
  bool Startup() override;
  bool ApplyTween(float prevPosition, int prevCompletedLoops, int newCompletedSteps, bool useInversePosition,
                  UpdateMode mode) override;

 private:
  bool ApplyCycle(float fromPosition, float toPosition, UpdateMode mode);
  std::vector<Tween*> children_;
};

}  // namespace engine
