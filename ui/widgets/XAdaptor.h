#pragma once
// XAdaptor: on a screen with a notch, moves the top edge of its layout rectangle OffsetY
// canvas units below the rectangle's upper anchor (the y of the upper-right offset becomes
// -OffsetY; x is kept). Runs once, at wake-up.
//
//   { "type": "XAdaptor", "OffsetY": 65 }
//
// The notch rule (IsIphoneX): a device model containing "iPhone" is read as "<major>,<minor>"
// once every "iPhone" is removed. Major 12 has a notch unless minor is 8; major 10 with minor
// 3 or 6 has one; any major above 10 has one. Every other device, and a model that does not
// read as two numbers, has a notch when its screen's height is more than 1.95 times its width.
// A device whose platform reports a top safe-area inset (engine::Device::safeAreaInsets) has
// one too, and the offset is then at least that inset in canvas units, so a deeper notch than
// OffsetY allows for never covers the rectangle.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace engine {
class RectTransform;
}

class XAdaptor : public engine::Behaviour {
 public:
  float OffsetY = 65.0f;
  engine::Ref<engine::RectTransform> mRect;

  void Awake() override;
  bool IsIphoneX() const;
  /// The offset applied: OffsetY, or the top inset in canvas units when that is larger.
  float AppliedOffset() const;

  /// The notch rule for explicit device facts.
  static bool HasNotch(const std::string& deviceModel, int screenWidth, int screenHeight);
};
