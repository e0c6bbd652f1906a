#pragma once
// The immediate-mode overlay: debug text drawn over everything, rebuilt every frame. Call it
// from a component's OnGUI; what is drawn lasts one frame.
//
//   void OnGUI() override {
//     const glm::vec4 oldColor = engine::Overlay::color;
//     engine::Overlay::color = {0, 0, 0, 1};
//     engine::Overlay::Label({screenWidth - 60.0f, 0, 200, 200}, std::to_string(fps));
//     engine::Overlay::color = oldColor;
//     engine::Overlay::Text("enemies: 3");   // a line in the debug panel
//   }
//
// Rectangles are in screen pixels from the top-left corner (the immediate-mode convention).
// Without a renderer the calls are recorded and dropped at the end of the frame.
#include "engine/ui/Rect.h"

#include <glm/glm.hpp>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Overlay {
 public:
  /// Colour of the following Label calls.
  static inline glm::vec4 color{1.0f};
  /// Pixel size of the following Label calls.
  static inline int fontSize = 16;

  /// A line in the debug panel at the top-left corner.
  static void Text(std::string_view line);
  /// Text at the top-left of `rect`, wrapped at its width and clipped to it.
  static void Label(const Rect& rect, std::string_view text);

  struct LabelCommand {
    Rect rect;
    std::string text;
    glm::vec4 color;
    int fontSize;
  };
  struct Frame {
    std::vector<std::string> lines;
    std::vector<LabelCommand> labels;
    bool empty() const { return lines.empty() && labels.empty(); }
  };
  /// What this frame recorded so far.
  static const Frame& current();

  /// The renderer's drawing of a recorded frame, called in the Overlay phase of every frame
  /// (empty to draw nothing). The frame is dropped after it.
  using Presenter = std::function<void(const Frame&)>;
  static void SetPresenter(Presenter presenter);
};

}  // namespace engine
