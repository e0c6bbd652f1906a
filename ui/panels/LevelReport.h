#pragma once
// LevelReport (on the game-over panel, next to GameOverUI): what the panel says about the level
// that just ended, filled by GameOverUI::ShowUI once the variant is chosen.
//
// Won: the level and its map ("Level 3 · Meadow"), what the player did (catches, throws, game
// time since the start button), and the monster that won: the first of the player's monsters
// still standing, else the first that fought and fell, else the one in the box in hand (a
// level won by catching). Lost: why (the
// enemy nearest the player reached it: its portrait and "Grim reached you") and a one-line tip
// chosen by what the player did: nothing caught, caught but never thrown, or thrown.
//
//   { "type": "LevelReport", "levelLab": {"ref": ".../Win/Body/Level"},
//     "statsLab": {"ref": ".../Win/Body/Stats"}, "winPortrait": {"ref": ".../Win/Body/Hero/Portrait"},
//     "heroLab": {"ref": ".../Win/Body/HeroName"}, "reasonLab": {"ref": ".../Lose/Body/Reason"},
//     "losePortrait": {"ref": ".../Lose/Body/Foe/Portrait"}, "tipLab": {"ref": ".../Lose/Body/Tip"} }
//
// Texts come from the localisation table ("ReportLevel", "ReportStats", "ReportHero",
// "ReportReached", "TipCatch", "TipThrow", "TipSendMore", "Map_<ID>", "Monster_<ID>"), with
// {level}, {map}, {catches}, {throws}, {time} and {monster} filled in. A portrait with nothing
// to show hides with its plate (the portrait's parent). It only shows things: nothing of the game reads it.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Image;
class Text;
}  // namespace engine

class LevelReport : public engine::Behaviour {
 public:
  engine::Ref<engine::Text> levelLab;
  engine::Ref<engine::Text> statsLab;
  engine::Ref<engine::Image> winPortrait;
  engine::Ref<engine::Text> heroLab;
  engine::Ref<engine::Text> reasonLab;
  engine::Ref<engine::Image> losePortrait;
  engine::Ref<engine::Text> tipLab;

  /// `playedLevel`: the 0-based level that ended (a win has already advanced the record's).
  void Show(bool isWin, std::int32_t playedLevel);
};

/// The term's text in the current language with each {name} replaced by its value; the term
/// itself when the table has no text for it.
std::string FillTerm(const std::string& term, const std::vector<std::pair<std::string, std::string>>& values);
/// A monster type's or a map's name on screen ("Monster_Grim", "Map_Frost"), or its ID.
std::string DisplayName(const std::string& prefix, const std::string& id);
