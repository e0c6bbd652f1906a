#pragma once
// Shows its scene object only on the GooglePlay channel (content that mainland-China Android
// stores must not carry). Decides once, when it wakes; a later channel change is not followed.
#include "engine/core/Component.h"

namespace Palvo {

class PLVAndroidCNHide : public engine::Behaviour {
 public:
  void Awake() override;
};

}  // namespace Palvo
