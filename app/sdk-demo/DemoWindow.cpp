#include "DemoWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string_view>

#include "engine/core/Device.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/render/Overlay.h"
#include "engine/render/RunLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "sdk/demo/SdkDemoSession.h"

namespace {

// Lines shown in the log panel, the newest at the bottom.
constexpr std::size_t kPanelRows = 7;
constexpr float kPanelPadding = 0.04f;  // of the panel's height, around the rows

/// Prints the capture's lines as they arrive and keeps the latest few for the panel.
class LogFeed {
 public:
  LogFeed(const engine::LogCapture& log, std::FILE* out) : log_(log), out_(out) {}

  void Poll() {
    const std::vector<engine::LogEntry> entries = log_.Entries();
    for (std::size_t i = printed_; i < entries.size(); ++i) {
      const std::string& message = entries[i].message;
      std::fprintf(out_, "%s\n", message.c_str());
      // A message of several lines takes a row per line.
      std::size_t start = 0;
      while (true) {
        const std::size_t end = message.find('\n', start);
        latest_.push_back(message.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (latest_.size() > kPanelRows) latest_.pop_front();
        if (end == std::string::npos) break;
        start = end + 1;
      }
    }
    if (entries.size() > printed_) std::fflush(out_);
    printed_ = entries.size();
  }

  const std::deque<std::string>& latest() const { return latest_; }

 private:
  const engine::LogCapture& log_;
  std::FILE* out_;
  std::size_t printed_ = 0;
  std::deque<std::string> latest_;
};

/// A RectTransform's screen rectangle (bottom-left origin).
engine::Rect ScreenRect(const engine::RectTransform& rect) {
  const auto corners = rect.GetWorldCorners();
  return engine::Rect::MinMax(glm::vec2(corners[0]), glm::vec2(corners[2]));
}

/// The latest lines over the panel, one clipped row each. Overlay rectangles count from the
/// top-left corner.
void DrawPanel(const engine::RectTransform& panel, const std::deque<std::string>& lines) {
  const engine::Rect area = ScreenRect(panel);
  if (area.width <= 0.0f || area.height <= 0.0f) return;
  const float padding = area.height * kPanelPadding;
  const float rowHeight = (area.height - 2.0f * padding) / static_cast<float>(kPanelRows);
  const float top = static_cast<float>(engine::Device::screenHeight()) - area.yMax() + padding;
  const glm::vec4 oldColor = engine::Overlay::color;
  const int oldSize = engine::Overlay::fontSize;
  engine::Overlay::color = {0.85f, 0.95f, 0.85f, 1.0f};
  engine::Overlay::fontSize = std::max(8, static_cast<int>(rowHeight * 0.8f));
  // Newest at the bottom row, whatever the number of lines so far.
  const std::size_t firstRow = kPanelRows - lines.size();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const float y = top + static_cast<float>(firstRow + i) * rowHeight;
    engine::Overlay::Label({area.x + padding, y, area.width - 2.0f * padding, rowHeight}, lines[i]);
  }
  engine::Overlay::color = oldColor;
  engine::Overlay::fontSize = oldSize;
}

void PushMouseButton(SDL_Window* window, Uint32 type, int x, int y) {
  SDL_Event event{};
  event.type = type;
  event.button.type = type;
  event.button.windowID = SDL_GetWindowID(window);
  event.button.which = 0;  // the mouse, not a finger
  event.button.button = SDL_BUTTON_LEFT;
  event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  event.button.clicks = 1;
  event.button.x = x;
  event.button.y = y;
  SDL_PushEvent(&event);
}

/// A left click on the middle of the button: into the window's event queue, so it takes the
/// path a person's click takes. Without a window (nothing could be drawn) the event system
/// gets the pointer directly.
void Click(const engine::Button& button) {
  const glm::vec2 middle = ScreenRect(*button.GetComponent<engine::RectTransform>()).center();
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) {
    engine::EventSystem& events = engine::EventSystem::current();
    events.PointerDown(-1, middle, 0);
    events.PointerUp(-1, middle);
    return;
  }
  // Screen pixels count from the bottom-left of the drawable; window points from the top-left.
  int windowWidth = 1, windowHeight = 1, drawableWidth = 1, drawableHeight = 1;
  SDL_GetWindowSize(window, &windowWidth, &windowHeight);
  SDL_GL_GetDrawableSize(window, &drawableWidth, &drawableHeight);
  const float sx = static_cast<float>(windowWidth) / static_cast<float>(std::max(drawableWidth, 1));
  const float sy = static_cast<float>(windowHeight) / static_cast<float>(std::max(drawableHeight, 1));
  const int x = static_cast<int>(middle.x * sx);
  const int y = static_cast<int>((static_cast<float>(drawableHeight) - middle.y) * sy);
  PushMouseButton(window, SDL_MOUSEBUTTONDOWN, x, y);
  PushMouseButton(window, SDL_MOUSEBUTTONUP, x, y);
}

}  // namespace

int RunDemoWindow(Palvo::SdkDemoSession& session, const engine::LogCapture& log, const DemoWindowOptions& options,
                  std::FILE* out) {
  LogFeed feed(log, out);
  engine::Ref<engine::RectTransform> panel;
  if (engine::GameObject* object = engine::GameObject::Find("LogPanel"))
    panel = engine::Ref<engine::RectTransform>(object->GetComponent<engine::RectTransform>());

  std::size_t nextPress = 0;
  int framesSinceClick = 0;  // the first frame lays the canvas out for the window first
  auto perFrame = [&] {
    feed.Poll();
    if (nextPress < options.presses.size()) {
      // A click is taken from the queue at the start of the next frame; the next one waits
      // for that and for the answers it brought.
      if (framesSinceClick < 1) {
        ++framesSinceClick;
      } else if (session.Idle()) {
        if (engine::Button* button = session.FindButton(options.presses[nextPress])) {
          session.AwaitAnswersTo(options.presses[nextPress]);
          Click(*button);
        }
        ++nextPress;
        framesSinceClick = 0;
      }
    }
    if (panel) DrawPanel(*panel, feed.latest());
  };

  engine::RunOptions run;
  run.frames = options.frames;
  run.screenshotPath = options.screenshotPath;
  run.width = options.width;
  run.height = options.height;
  run.title = "Palvo SDK demo";
  run.gles = options.gles;
  engine::RunReport report;
  int exitCode = engine::RunLoop(run, perFrame, &report);
  feed.Poll();  // what the last frame and the end of the run wrote
  if (nextPress < options.presses.size()) {
    std::fprintf(stderr, "sdk-demo: the run ended before pressing '%s'\n", options.presses[nextPress].c_str());
    if (exitCode == 0) exitCode = 2;
  }
  return exitCode;
}
