/*
 * Fills the labels and portraits of the game-over panel from the state the level ended in. Show
 * reads the player's tally and the current map, then takes one of two branches and writes just the
 * widgets of that variant. Texts pass through FillTerm and DisplayName, which fall back to the
 * term or the ID when the table has no entry. A missing player, map or widget is tolerated.
 */
#include "ui/panels/LevelReport.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/storage/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "ui/panels/ShownGame.h"
#include "game/battle/Box.h"
#include "game/battle/Map.h"
#include "game/battle/Monster.h"
#include "game/battle/Player.h"
#include "game/core/GameSet.h"

#include <algorithm>
#include <cstdio>

// Replaces placeholders pair by pair: "Level {level}" with level = 3 becomes "Level 3". A later
// pair also searches the text inserted by earlier ones.
std::string FillTerm(const std::string& term, const std::vector<std::pair<std::string, std::string>>& values) {
  std::string text = engine::Localization::Get(term);
  if (text.empty()) text = term;
  for (const auto& [name, value] : values) {
    const std::string key = "{" + name + "}";
    // The search resumes after the inserted value; otherwise a value containing its own
    // placeholder would be replaced forever.
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  }
  return text;
}

std::string DisplayName(const std::string& prefix, const std::string& id) {
  const std::string name = engine::Localization::Get(prefix + id);
  return name.empty() ? id : name;
}

namespace {

// List order decides. References to monsters that are gone are skipped like fallen ones, and null
// means nobody is standing.
const Monster* FirstStanding(const std::vector<engine::Ref<Monster>>& list) {
  for (const engine::Ref<Monster>& ref : list)
    if (const Monster* m = ref.get(); m && !m->isDie) return m;
  return nullptr;
}

const Monster* NearestEnemyTo(const Map& map, glm::vec3 at) {
  const Monster* best = nullptr;
  float bestDistance = 0.0f;
  for (const engine::Ref<Monster>& ref : map.allEnemyMonster) {
    const Monster* m = ref.get();
    if (!m || m->isDie) continue;
    // The first candidate is taken whatever its distance, so the initial 0 is not compared. The
    // strict comparison keeps the earlier enemy on a tie.
    const float d = glm::distance(m->transform().position(), at);
    if (!best || d < bestDistance) {
      best = m;
      bestDistance = d;
    }
  }
  return best;
}

void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
  if (engine::Text* t = label.get()) t->text = text;
}

/// Shows the portrait of `id` in `image`; with none to show, hides the portrait's plate (its
/// parent).
void SetPortrait(const engine::Ref<engine::Image>& image, const std::string& id) {
  engine::Image* img = image.get();
  if (!img) return;
  const MonsterConfig* type = id.empty() ? nullptr : GameSet::instance().GetMonsterData(id);
  img->sprite = type ? type->headIma : nullptr;
  // The plate is also switched back on when there is a sprite, undoing an earlier hide. An image
  // without a parent toggles its own object.
  engine::Transform* plate = img->transform().parent();
  (plate ? plate->gameObject() : img->gameObject()).SetActive(img->sprite != nullptr);
}

}  // namespace

void LevelReport::Show(bool isWin, std::int32_t playedLevel) {
  GameSet& game = GameSet::instance();
  const Player* player = ShownPlayer();
  const Map* map = ShownMap();
  const Player::Tally tally = player ? player->tally : Player::Tally{};
  if (isWin) {
    std::string mapId;
    if (game.matter && !game.matter->allLevel.empty()) {
      const auto count = game.matter->allLevel.size();
      // The list repeats once it is used up: with 5 entries, playedLevel 7 picks index 2 while the
      // label says level 8. playedLevel must not be negative, since the cast would turn it into a
      // huge number.
      mapId = game.matter->allLevel[static_cast<std::size_t>(playedLevel) % count].LevelId;
    }
    SetText(levelLab, FillTerm("ReportLevel", {{"level", std::to_string(playedLevel + 1)},
                                               {"map", DisplayName("Map_", mapId)}}));
    char seconds[32];
    // Rounds to whole seconds, so 59.6 shows as 60.
    std::snprintf(seconds, sizeof seconds, "%.0f", std::max(0.0f, engine::Time::time() - tally.startTime));
    SetText(statsLab, FillTerm("ReportStats", {{"catches", std::to_string(tally.captures)},
                                               {"throws", std::to_string(tally.throws)},
                                               {"time", seconds}}));
    // The monster that won: one still standing, else one that fought and fell, else the one
    // in the box in hand (a level won by catching).
    std::string hero;
    if (const Monster* m = map ? FirstStanding(map->allPlayerMonster) : nullptr) hero = m->monsterID;
    else if (map && !map->allPlayerMonster.empty() && map->allPlayerMonster.front()) hero = map->allPlayerMonster.front()->monsterID;
    else if (const Box* box = player ? player->usingBox.get() : nullptr) hero = box->monsterID;
    SetPortrait(winPortrait, hero);
    SetText(heroLab, hero.empty() ? "" : FillTerm("ReportHero", {{"monster", DisplayName("Monster_", hero)}}));
    return;
  }
  // Without both a map and a player there is no foe: the portrait hides and the reason uses the
  // "AnEnemy" text.
  const Monster* foe = map && player ? NearestEnemyTo(*map, player->transform().position()) : nullptr;
  const std::string foeId = foe ? foe->monsterID : "";
  SetPortrait(losePortrait, foeId);
  SetText(reasonLab, FillTerm("ReportReached", {{"monster", foe ? DisplayName("Monster_", foeId)
                                                                : engine::Localization::Get("AnEnemy")}}));
  // Throws outweigh catches: 0 catches and 0 throws give TipCatch, 2 and 0 give TipThrow, and one
  // throw gives TipSendMore whatever the catches.
  const char* tip = tally.captures == 0 && tally.throws == 0 ? "TipCatch" : tally.throws == 0 ? "TipThrow" : "TipSendMore";
  SetText(tipLab, FillTerm(tip, {}));
}
