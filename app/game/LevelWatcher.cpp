/*
 * Works out when levels begin and end by watching which panels are visible, and counts captures
 * and throws between those moments. Poll() compares the panels with what it saw on its last call,
 * so it must run regularly, and it returns a result only on the call that finds a level just
 * ended. The event handlers add to the same `current_` record, but only while `playing_` is set.
 */
#include "LevelWatcher.h"

#include "game/core/GameManager.h"
#include "game/core/GameSet.h"
#include "ui/panels/GameOverUI.h"
#include "ui/panels/GameUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cstdio>

namespace {

bool Shown(const engine::Component* c) { return c && c->gameObject().activeInHierarchy(); }
bool Shown(const engine::GameObject* g) { return g && g->activeInHierarchy(); }

}  // namespace

std::string LevelResult::Line() const {
  char text[256];
  // The same words for every count, so the lines read alike for a program as for a person.
  std::snprintf(text, sizeof text, "level %d (map %s): %s, %.1f s game time, %d captures, %d throws", level,
                map.c_str(), won ? "won" : "lost", gameSeconds, captures, throws);
  return text;
}

std::string LevelResult::Label() const {
  return "level " + std::to_string(level) + " (map " + map + ") " + (won ? "won" : "lost");
}

LevelWatcher::LevelWatcher() {
  GameEvents& events = GameSet::instance().events;
  // The handlers keep `this`, so the watcher must stay at the same address while they are
  // registered.
  captures_ = events.captureMade.Listen([this](Monster&, std::int32_t) {
    if (playing_) ++current_.captures;
  });
  throws_ = events.boxThrown.Listen([this](Box&) {
    if (playing_) ++current_.throws;
  });
}

bool LevelWatcher::MainPageShown() {
  GameManager* manager = GameSet::instance().gameManager.get();
  return manager && Shown(manager->mainPageUI.get());
}

std::optional<LevelResult> LevelWatcher::Poll() {
  GameSet& game = GameSet::instance();
  GameManager* manager = game.gameManager.get();
  if (!manager) return std::nullopt;
  auto* over = dynamic_cast<GameOverUI*>(manager->gameOverUI.get());
  const bool overShown = over && Shown(over);
  const bool gameShown = Shown(manager->gameUI.get());

  // Only the change from hidden to shown counts; a game panel that stays open doesn't start a
  // second level.
  const bool gameAppeared = gameShown && !gameShown_;
  gameShown_ = gameShown;
  if (!playing_ && gameAppeared && !overShown) {
    // The start button was pressed: a level begins.
    playing_ = true;
    current_ = LevelResult{};
    // Level counts from 0 and the result from 1. With 8 maps in the list, Level 8 is reported as
    // level 9 on the first map.
    current_.level = game.userData.Level + 1;
    if (game.matter && !game.matter->allLevel.empty()) {
      const auto count = static_cast<int>(game.matter->allLevel.size());
      current_.map = game.matter->allLevel[static_cast<std::size_t>(game.userData.Level % count)].LevelId;
    }
    startTime_ = engine::Time::time();
  }
  std::optional<LevelResult> ended;
  // Needs the game-over panel to have just appeared, so each level yields one result however long
  // the panel stays open.
  if (playing_ && overShown && !overShown_) {
    playing_ = false;
    current_.won = Shown(over->winNode.get());
    current_.gameSeconds = engine::Time::time() - startTime_;
    ended = current_;
  }
  // Updated even when no level is running, so a panel that was already open isn't mistaken for a
  // new ending.
  overShown_ = overShown;
  return ended;
}
