/*
 * Runs one window's whole life on SDL: Open builds the video subsystem, window and GL context,
 * PumpEvents drains SDL's queue through HandleEvent, and Close tears everything down in reverse.
 * Pointer events are converted to drawable pixels and sent to the current PointerStream, while
 * resizes go to Device and lifecycle changes to Application. The held-press state (finger and
 * mouse buttons, with last positions) is shared between the input handlers and
 * SetBackgroundReason, which uses it to cancel presses when the application pauses.
 */
#include "engine/render/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/input/Keys.h"
#include "engine/input/PointerStream.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace engine {

namespace {

// Null, which SDL returns when no video driver is running, counts as not off screen.
bool IsOffscreenDriver(const char* driver) {
  return driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
}

// The result is both the slot in `mouseHeld_` and the source of the pointer id, -1 - index: right
// is 1, hence pointer -2. SDL numbers middle before right, so its values can't be used directly.
// HandleEvent drops buttons that give -1.
int ButtonIndex(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    default: return -1;
  }
}

}  // namespace

bool Window::Open(const WindowOptions& options) {
  // Reopening starts from nothing: Close also resets the driver hint, so it has to run before the
  // hint is chosen below.
  Close();
  error_.clear();
  quit_ = false;
  // Headless runs, and runs without a display, draw off screen unless the environment picked a
  // video driver itself.
  if ((options.headless || !DisplayAvailable()) && !std::getenv("SDL_VIDEODRIVER"))
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    // No display: fall back to drawing off screen.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      error_ = std::string("no video: ") + SDL_GetError();
      return false;
    }
  }
  // SDL counts subsystem starts, so Close quits video only when this Open started it.
  videoStarted_ = true;
  // The driver in use is known only after the start, since the environment or the fallback may
  // have chosen it.
  offscreen_ = options.headless || IsOffscreenDriver(SDL_GetCurrentVideoDriver());

  gles_ = options.gles;
  // SDL reads these attributes when it creates the window and the context, so they must be set
  // before both.
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, gles_ ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, gles_ ? 0 : 3);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  Uint32 flags = SDL_WINDOW_OPENGL;
  flags |= offscreen_ ? SDL_WINDOW_HIDDEN : (SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.width,
                             options.height, flags);
  if (!window_) {
    // The message is copied before Close, whose own SDL calls could replace it. Close leaves
    // `error_` alone, so the caller can still read it.
    error_ = std::string("no window: ") + SDL_GetError();
    Close();
    return false;
  }
  context_ = SDL_GL_CreateContext(window_);
  if (!context_) {
    error_ = std::string(gles_ ? "no OpenGL ES 3.0 context: " : "no OpenGL 3.3 context: ") + SDL_GetError();
    Close();
    return false;
  }
  SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
  if (!offscreen_) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
  // The drawable can be larger than the requested size on a high-density display, so it is
  // measured instead of taken from `options`.
  const glm::ivec2 size = drawableSize();
  Device::SetScreenSize(size.x, size.y);
  return true;
}

bool Window::DisplayAvailable() { return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY"); }

// Each step is guarded and clears its member, so this works on a half-opened window and when
// called twice. The context goes before its window, and both before the video subsystem.
void Window::Close() {
  // The renderer's GL objects go while their context still exists.
  if (Renderer::Instance().attachedTo(this)) Renderer::Instance().Detach();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  context_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  videoStarted_ = false;
  SDL_ResetHint(SDL_HINT_VIDEODRIVER);  // the next Open chooses afresh
  fingerDown_ = false;
  for (bool& held : mouseHeld_) held = false;
  // A closed window keeps nothing in the background.
  if (backgroundReasons_ != 0) {
    // Cleared directly, without SetBackgroundReason, because there is no EventSystem here to send
    // to.
    backgroundReasons_ = 0;
    Application::SetPaused(false);
  }
}

// With no window the size is {0, 0}.
glm::ivec2 Window::drawableSize() const {
  int w = 0, h = 0;
  if (window_) SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

// Scales window units to drawable pixels and flips y to count from the bottom. In a 540x960 window
// with a 1080x1920 drawable, (100, 200) becomes (200, 1920 - 400) = (200, 1520).
glm::vec2 Window::ToScreen(float windowX, float windowY) const {
  int ww = 1, wh = 1;
  SDL_GetWindowSize(window_, &ww, &wh);
  const glm::ivec2 d = drawableSize();
  const float sx = ww > 0 ? static_cast<float>(d.x) / static_cast<float>(ww) : 1.0f;
  const float sy = wh > 0 ? static_cast<float>(d.y) / static_cast<float>(wh) : 1.0f;
  return {windowX * sx, static_cast<float>(d.y) - windowY * sy};
}

namespace {

// Separate bits, so that reasons can overlap in one mask.
enum BackgroundReason : unsigned { kAppBackground = 1, kMinimized = 2, kUnfocused = 4 };

}  // namespace

// Only the first reason set and the last one cleared change the pause. Minimising (2) pauses;
// losing focus as well makes 6 and changes nothing; restoring leaves 4, still paused, until focus
// returns.
void Window::SetBackgroundReason(int reason, bool on, EventSystem& events) {
  const bool wasPaused = backgroundReasons_ != 0;
  if (on) {
    backgroundReasons_ |= static_cast<unsigned>(reason);
  } else {
    backgroundReasons_ &= ~static_cast<unsigned>(reason);
  }
  const bool paused = backgroundReasons_ != 0;
  if (paused == wasPaused) return;
  if (paused) {
    // The press in progress is the system's now: cancelled, not released.
    PointerStream& input = PointerStream::current();
    if (fingerDown_) input.Send({0, PointerAction::Cancel, 0, fingerAt_, 0}, events);
    // With the flag cleared, HandleFinger ignores this finger's later motion and release, so no Up
    // follows the Cancel.
    fingerDown_ = false;
    for (int i = 0; i < 3; ++i) {
      if (mouseHeld_[i]) input.Send({0, PointerAction::Cancel, -1 - i, mouseAt_, 0}, events);
      mouseHeld_[i] = false;
    }
  }
  Application::SetPaused(paused);
}

void Window::HandleFinger(const SDL_Event& e, EventSystem& events) {
  if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return;  // the mouse, already sent as the mouse
  const auto id = static_cast<long long>(e.tfinger.fingerId);
  // A new finger is taken only when none is down; motion and release must match the one followed.
  // If finger 7 is down, finger 9 is ignored, and stays ignored after 7 lifts until it is pressed
  // anew.
  if (e.type == SDL_FINGERDOWN ? fingerDown_ : (!fingerDown_ || id != finger_)) return;  // not the first finger
  const glm::ivec2 d = drawableSize();
  // Finger positions are fractions of the window, y down: (0.25, 0.75) on a 1080x1920 drawable
  // gives (270, 480).
  const glm::vec2 p{std::clamp(e.tfinger.x, 0.0f, 1.0f) * static_cast<float>(d.x),
                    (1.0f - std::clamp(e.tfinger.y, 0.0f, 1.0f)) * static_cast<float>(d.y)};
  fingerAt_ = p;
  PointerStream& input = PointerStream::current();
  if (e.type == SDL_FINGERDOWN) {
    fingerDown_ = true;
    finger_ = id;
    input.Send({0, PointerAction::Down, 0, p, 0}, events);
  } else if (e.type == SDL_FINGERMOTION) {
    input.Send({0, PointerAction::Move, 0, p, 0}, events);
  } else {
    fingerDown_ = false;
    input.Send({0, PointerAction::Up, 0, p, 0}, events);
  }
}

void Window::HandleEvent(const SDL_Event& e, EventSystem& events) {
  // Pointer input goes through the stream, which records it and holds it back during a replay.
  PointerStream& input = PointerStream::current();
  switch (e.type) {
    case SDL_QUIT: quit_ = true; break;
    case SDL_APP_WILLENTERBACKGROUND: SetBackgroundReason(kAppBackground, true, events); break;
    case SDL_APP_DIDENTERFOREGROUND: SetBackgroundReason(kAppBackground, false, events); break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
        case SDL_WINDOWEVENT_RESIZED: {
          // The event carries the size in window units, so the drawable is asked for again.
          const glm::ivec2 size = drawableSize();
          Device::SetScreenSize(size.x, size.y);
          break;
        }
        case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
        // Minimised or hidden (an iconified X window is unmapped, and some desktops report
        // only that): nobody sees the game.
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: SetBackgroundReason(kMinimized, true, events); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
        case SDL_WINDOWEVENT_SHOWN: SetBackgroundReason(kMinimized, false, events); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: SetBackgroundReason(kUnfocused, true, events); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: SetBackgroundReason(kUnfocused, false, events); break;
        default: break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) break;  // the finger events carry it
      const int index = ButtonIndex(e.button.button);
      if (index < 0) break;
      const bool down = e.type == SDL_MOUSEBUTTONDOWN;
      if (!down && !mouseHeld_[index]) break;  // its press was cancelled (or never seen)
      mouseHeld_[index] = down;
      const glm::vec2 p = ToScreen(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
      mouseAt_ = p;
      input.Send({0, down ? PointerAction::Down : PointerAction::Up, -1 - index, p, index}, events);
      break;
    }
    case SDL_MOUSEMOTION: {
      if (e.motion.which == SDL_TOUCH_MOUSEID) break;
      const glm::vec2 p = ToScreen(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
      mouseAt_ = p;
      // Pointer -1 moves even with no button held, which gives hovering; -2 and -3 move only while
      // SDL reports their button down.
      input.Send({0, PointerAction::Move, -1, p, 0}, events);
      if (e.motion.state & SDL_BUTTON_RMASK) input.Send({0, PointerAction::Move, -2, p, 0}, events);
      if (e.motion.state & SDL_BUTTON_MMASK) input.Send({0, PointerAction::Move, -3, p, 0}, events);
      break;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: HandleFinger(e, events); break;
    // Key repeats are skipped, so holding the key is one press.
    case SDL_KEYDOWN:
      // Android's back button arrives as AC Back; Escape is the desktop's back key.
      if (!e.key.repeat && (e.key.keysym.sym == SDLK_AC_BACK || e.key.keysym.sym == SDLK_ESCAPE))
        Keys::Press(KeyCode::Escape);
      break;
    default: break;
  }
}

// Empties the queue even after a quit request. `quit_` stays set until the next Open, so later
// calls also return false.
bool Window::PumpEvents(EventSystem& events) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) HandleEvent(e, events);
  return !quit_;
}

void Window::Swap() {
  if (!window_) return;
  SDL_GL_SwapWindow(window_);
  // An off-screen surface has nothing to swap, so the swap does not hand the frame to the
  // driver either: Mesa would keep every frame's commands queued and grow without end.
  if (offscreen_) glFlush();
}

}  // namespace engine
