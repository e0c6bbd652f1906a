#pragma once
// The desktop window with its OpenGL 3.3 core context, or an off-screen surface when running
// headless (SDL's offscreen video driver). Input arriving at the window goes through the
// pointer stream (engine/input) to the event system as pointer events, positions in drawable
// pixels from the bottom-left corner:
//   - the mouse as pointers -1 (left), -2 (right), -3 (middle);
//   - touch as pointer 0, following the first finger only while it is down (a second finger
//     neither steals the drag nor ends the press); SDL's normalised finger positions are
//     scaled to the drawable. The duplicates SDL synthesises (mouse events from fingers,
//     finger events from the mouse) are dropped, so one touch is one press.
// The back key (Android's back button, SDL's AC Back; Escape on desktop) is Keys' Escape.
// The window is also the platform's lifecycle: SDL's will-enter-background and did-enter-
// foreground events (a phone), and the window minimised, hidden or losing focus (desktop), put the
// application in the background (Application::SetPaused) until every one of them is undone.
// Going to the background cancels the press in progress (PointerStream::Cancel), so a finger
// held while the system takes over is no release.
#include <glm/glm.hpp>

#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

class EventSystem;

struct WindowOptions {
  /// Off screen: no window is shown (also chosen when there is no display).
  bool headless = false;
  int width = 540;
  int height = 960;
  std::string title = "Capture Arena";
  bool vsync = true;
  /// An OpenGL ES 3.0 context (the one phones give) instead of OpenGL 3.3 core.
  bool gles = false;
};

class Window {
 public:
  Window() = default;
  ~Window() { Close(); }
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Returns false, with the reason in error(), when no GL context could be made. Sets the
  /// device's screen size to the drawable size.
  bool Open(const WindowOptions& options);
  /// Whether a display is there to show a window on (else windows are drawn off screen).
  static bool DisplayAvailable();
  void Close();

  bool isOpen() const { return context_ != nullptr; }
  /// True when drawing goes to an invisible surface.
  bool offscreen() const { return offscreen_; }
  /// True when the context is OpenGL ES.
  bool gles() const { return gles_; }
  const std::string& error() const { return error_; }
  glm::ivec2 drawableSize() const;

  /// Handles the pending window events and feeds pointer input to `events`. Returns false
  /// once the window was asked to close.
  bool PumpEvents(EventSystem& events);
  /// One event (exposed so input conversion can be tested with synthetic events).
  void HandleEvent(const SDL_Event& event, EventSystem& events);
  void Swap();

  SDL_Window* sdlWindow() const { return window_; }
  void* glContext() const { return context_; }

 private:
  glm::vec2 ToScreen(float windowX, float windowY) const;
  void HandleFinger(const SDL_Event& event, EventSystem& events);
  /// Background reasons: the app (phone), the window minimised, the window without focus.
  void SetBackgroundReason(int reason, bool on, EventSystem& events);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  bool offscreen_ = false;
  bool gles_ = false;
  bool quit_ = false;
  bool videoStarted_ = false;
  std::string error_;
  // The finger that is pointer 0 while it is down, and where it last was.
  bool fingerDown_ = false;
  long long finger_ = 0;
  glm::vec2 fingerAt_{0.0f};
  // Mouse buttons held (left, right, middle) and where the mouse last was.
  bool mouseHeld_[3] = {false, false, false};
  glm::vec2 mouseAt_{0.0f};
  unsigned backgroundReasons_ = 0;
};

}  // namespace engine
