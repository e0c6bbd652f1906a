#pragma once
// Pointer state as game code reads it, kept by the event system from the same calls the
// window makes. Positions are screen pixels with the origin at the bottom-left corner.
// "Down" and "Up" mean: in the frame (Time::frameCount()) the input arrived before.
#include <glm/glm.hpp>

#include <vector>

namespace engine {

struct Touch {
  int fingerId = 0;
  glm::vec2 position{0.0f};
  glm::vec2 deltaPosition{0.0f};
};

class Input {
 public:
  /// Where the most recent pointer event happened (mouse or finger), z = 0.
  static glm::vec3 mousePosition();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  /// Fingers down now, by id.
  static int touchCount();
  static Touch GetTouch(int index);
};

}  // namespace engine
