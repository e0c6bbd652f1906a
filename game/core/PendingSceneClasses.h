#pragma once
// TEMPORARY: the panel, roster-bar, player and map classes the game manager calls, taken from
// their own headers once those are in the tree. Until then each one falls back to the
// smallest declaration with the operations the game manager uses, so the core builds and its
// tests can put stand-ins in their place. Nothing registers these fallbacks with the component
// registry. Delete this file once ui/panels, ui/roster and game/battle are merged.
#include "engine/core/Component.h"

#include <functional>
#include <string>

#if __has_include("ui/panels/UI.h")
#include "ui/panels/UI.h"
#else
#define CORE_PENDING_UI 1
class UI : public engine::Behaviour {
 public:
  virtual void ShowUI() {}
  virtual void ShowUI(bool) {}
  virtual void ShowUI(std::function<void()>, std::function<void()>) {}
  virtual void ShowUI(const std::string&) {}
  virtual void HideUI() {}
};
#endif

#if __has_include("ui/panels/GameUI.h")
#include "ui/panels/GameUI.h"
#else
#define CORE_PENDING_GAME_UI 1
class GameUI : public UI {};
#endif

#if __has_include("ui/roster/MonsterBarUI.h")
#include "ui/roster/MonsterBarUI.h"
#else
#define CORE_PENDING_MONSTER_BAR_UI 1
class MonsterBarUI : public engine::Behaviour {};
#endif

#if __has_include("game/battle/Player.h")
#include "game/battle/Player.h"
#else
#define CORE_PENDING_PLAYER 1
class Player : public engine::Behaviour {
 public:
  virtual void TakeBox(const std::string&, int) {}
};
#endif

#if __has_include("game/battle/Map.h")
#include "game/battle/Map.h"
#else
#define CORE_PENDING_MAP 1
class Map : public engine::Behaviour {
 public:
  virtual void Init() {}
};
#endif

/// True while every class above is a fallback (the core's stand-in tests run only then).
#if defined(CORE_PENDING_UI) && defined(CORE_PENDING_GAME_UI) && defined(CORE_PENDING_PLAYER) && \
    defined(CORE_PENDING_MAP)
#define CORE_PENDING_SCENE_CLASSES 1
#endif
