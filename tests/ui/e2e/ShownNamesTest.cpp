// The names the panels show (the level's map, the monster that won or reached the player) exist
// in every language of the table for every monster and map of the shipped content: a missing
// one shows the content's identifier, untranslated.
#include "tests/ui/support/GameSession.h"

#include "engine/storage/Localization.h"
#include "game/core/GameSet.h"
#include "game/core/Matter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ShownNames, EveryMonsterAndMapOfTheContentIsNamedInEveryLanguage) {
  GameSession session;
  const Matter& matter = *GameSet::instance().matter;
  std::vector<std::string> terms;
  for (const MonsterConfig& m : matter.allMonster) terms.push_back("Monster_" + m.ID);
  for (const MapConfig& m : matter.allMap) terms.push_back("Map_" + m.ID);
  ASSERT_GT(terms.size(), 10u);
  const std::vector<std::string> languages = engine::Localization::Languages();
  ASSERT_GE(languages.size(), 2u);
  for (const std::string& language : languages) {
    ASSERT_TRUE(engine::Localization::SetLanguage(language));
    for (const std::string& term : terms) EXPECT_NE(engine::Localization::Get(term), "") << language << ": " << term;
  }
}

}  // namespace
