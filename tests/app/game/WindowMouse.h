#pragma once
// What a mouse puts in the current window's SDL event queue, for the tests that play the game
// through the desktop frame loop's own window.
#include "engine/input/PointerEvent.h"

#include <SDL.h>
#include <glm/glm.hpp>

// Screen pixels (bottom-left origin) to the window's own coordinates (top-left origin).
inline glm::ivec2 ToWindow(SDL_Window* window, glm::vec2 screen) {
  int ww = 1, wh = 1, dw = 1, dh = 1;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GL_GetDrawableSize(window, &dw, &dh);
  return {static_cast<int>(screen.x * static_cast<float>(ww) / static_cast<float>(dw) + 0.5f),
          static_cast<int>((static_cast<float>(dh) - screen.y) * static_cast<float>(wh) / static_cast<float>(dh) + 0.5f)};
}

// Pushes the mouse event for `action` at `screen`; `pressed` follows the left button. Returns
// whether SDL took the event.
inline bool PushMouse(engine::PointerAction action, glm::vec2 screen, bool& pressed) {
  SDL_Window* window = SDL_GL_GetCurrentWindow();
  if (!window) return false;
  const glm::ivec2 at = ToWindow(window, screen);
  SDL_Event e{};
  if (action == engine::PointerAction::Move) {
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(window);
    e.motion.x = at.x;
    e.motion.y = at.y;
    e.motion.state = pressed ? SDL_BUTTON_LMASK : 0;
  } else {
    pressed = action == engine::PointerAction::Down;
    e.type = pressed ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.windowID = SDL_GetWindowID(window);
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = pressed ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = at.x;
    e.button.y = at.y;
  }
  return SDL_PushEvent(&e) == 1;
}
