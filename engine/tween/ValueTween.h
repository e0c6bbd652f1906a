#pragma once
// A tween of one value (float or glm vector) through a getter and a setter: the start
// value is read at startup and each update sets start + change * ease.
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <cmath>
#include <functional>
#include <type_traits>

namespace engine {

template <class T>
class ValueTween final : public Tween {
 public:
  std::function<T()> getter;
  std::function<void(T)> setter;
  T startValue{};
  T endValue{};  // relative to the start when isRelative
  T changeValue{};
  AxisConstraint axis = AxisConstraint::None;  // glm::vec3 only
  bool snapping = false;                       // round to whole numbers

  bool Startup() override {
    if (ApplyGuarded([&] { startValue = getter(); })) return false;
    if (isRelative) endValue = startValue + endValue;
    changeValue = endValue - startValue;
    return true;
  }

  bool ApplyTween(float, int, int, bool useInversePosition, UpdateMode) override {
    T from = startValue;
    if (loopType == LoopType::Incremental)
      from += changeValue * static_cast<float>(LoopsBeforePosition());
    const float eased = EasedLoopFraction(useInversePosition);
    return ApplyGuarded([&] { setter(Compose(from + changeValue * eased)); });
  }

 private:
  T Compose(T value) const {
    if (snapping) value = Round(value);
    if constexpr (std::is_same_v<T, glm::vec3>) {
      if (axis != AxisConstraint::None) {
        const int index = axis == AxisConstraint::X ? 0 : axis == AxisConstraint::Y ? 1 : 2;
        glm::vec3 current = getter();
        current[index] = value[index];
        return current;
      }
    }
    return value;
  }

  static T Round(T value) {
    if constexpr (std::is_same_v<T, float>) {
      return std::nearbyint(value);
    } else {
      for (int i = 0; i < T::length(); ++i) value[i] = std::nearbyint(value[i]);
      return value;
    }
  }
};

}  // namespace engine
