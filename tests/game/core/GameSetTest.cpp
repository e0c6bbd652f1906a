// The game context: the one-time start-up, the roster length rule, the SDK services it wraps,
// the language switch and the utilities.
#include "tests/game/core/CoreTestWorld.h"

#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <map>
#include <set>

namespace {

using ::testing::_;
using ::testing::SaveArg;
using coretest::CoreWorld;
using Palvo::PLVAction;
using Palvo::PLVBoolAction;

// Exercises the game context without a game manager: start-up and the saved record, the roster
// rule, haptics, ads, language and the small utilities. Start-up reads the record through
// SaveStore, fills the roster to its length and hands callbacks to the SDK, here a mock whose
// calls are checked. Several tests read the store directly as well as the context, to tell a
// change in memory from a saved one. Expectations on the start-up calls have to be set before
// SetGameConfig runs, since it makes them at once.
class GameContext : public CoreWorld {};

// Sets just the number of ordinary slots, which is what the roster rule reads from the data asset.
std::shared_ptr<Matter> MatterWithSlots(int allBox) {
  auto m = std::make_shared<Matter>();
  m->allBox = allBox;
  return m;
}

TEST_F(GameContext, ConfiguresOnceHoweverOftenCalled) {
  EXPECT_CALL(*sdk, SetGameFocusListener(_)).Times(1);
  engine::LogCapture log;
  // Starts from a value other than 60, so the check below proves that the configuration sets the
  // rate.
  engine::Application::targetFrameRate = -1;
  game().SetGameConfig();
  EXPECT_TRUE(game().isLoad);
  EXPECT_EQ(engine::Application::targetFrameRate, 60);
  ASSERT_NE(game().matter, nullptr);
  // Works as a marker: a second load would bring back the stored 0, and a second save would put 5
  // into the store. The checks below rule out both.
  game().userData.Level = 5;  // changed in memory, not saved
  game().SetGameConfig();
  EXPECT_EQ(game().userData.Level, 5) << "a second call must not reload the record";
  EXPECT_EQ(log.Count("新用户数据"), 1u);
  EXPECT_EQ(engine::SaveStore::Load<UserData>("GameData").Level, 0) << "saved once, at the first call";
}

TEST_F(GameContext, NewPlayerIsSavedWithAFullRosterAndLoadedOnTheNextStart) {
  {
    // The capture ends with this block, so the log of the second start is gathered separately
    // further down.
    engine::LogCapture log;
    game().SetGameConfig();
    EXPECT_TRUE(log.Contains("新用户数据"));
    EXPECT_FALSE(log.Contains("拿取到了老用户数据"));
  }
  // Read from the store and not from the context, which shows that the new record was written
  // during start-up without a call to SaveUserData.
  const UserData stored = engine::SaveStore::Load<UserData>("GameData");
  EXPECT_TRUE(stored.setData.music);
  EXPECT_TRUE(stored.setData.shake);
  EXPECT_EQ(stored.Level, 0);
  EXPECT_TRUE(stored.isDefault);
  EXPECT_FALSE(stored.clickMoreGame);
  EXPECT_EQ(stored.ADAddBoxNum, 0);
  EXPECT_EQ(stored.insertNum, 0);
  ASSERT_EQ(stored.allMonster.size(), static_cast<std::size_t>(game().matter->allBox));
  for (const UserMonsterConfig& slot : stored.allMonster) {
    EXPECT_EQ(slot.id, "");
    EXPECT_FALSE(slot.isADDAdd);
  }

  game().userData.Level = 3;
  game().userData.allMonster[0].id = "Sprout";
  game().SaveUserData();
  // Memory is wiped and the storage folder kept, so the level and the id checked below can come
  // from nowhere but the saved record.
  NextRun();
  engine::LogCapture log;
  game().SetGameConfig();
  EXPECT_TRUE(log.Contains("拿取到了老用户数据"));
  EXPECT_FALSE(log.Contains("新用户数据"));
  EXPECT_EQ(game().userData.Level, 3);
  EXPECT_EQ(game().userData.allMonster[0].id, "Sprout");
}

TEST_F(GameContext, StoredRecordWithTwoAdvertisementSlotsGetsEightEntriesAtStartUp) {
  UserData stored;
  // Two extra slots on top of the six ordinary ones make eight entries. Entries 6 and 7 carry the
  // flag, while the two stored as true at 0 and 1 lose it.
  stored.ADAddBoxNum = 2;
  stored.allMonster = {{"Aqua", true}, {"", true}};  // flags as stored are not trusted
  engine::SaveStore::Save("GameData", stored);
  game().SetGameConfig();
  ASSERT_EQ(game().matter->allBox, 6);
  ASSERT_EQ(game().userData.allMonster.size(), 8u);
  for (std::size_t i = 0; i < 8; ++i) EXPECT_EQ(game().userData.allMonster[i].isADDAdd, i >= 6) << "entry " << i;
  EXPECT_EQ(game().userData.allMonster[0].id, "Aqua");
  // The lengthened roster is saved during start-up too, not just held in memory.
  EXPECT_EQ(engine::SaveStore::Load<UserData>("GameData").allMonster.size(), 8u);
}

struct RosterCase {
  const char* name;
  // Ordinary slots: entries from this index on count as added by advertisement.
  int allBox;
  // Slots gained by advertisement, stored in the record as ADAddBoxNum.
  int adSlots;
  std::vector<UserMonsterConfig> stored;
  // The larger of allBox plus adSlots and the stored length: 6 and 2 with three stored entries
  // give 8, while 6 and 0 with ten stored entries stay at 10.
  std::size_t expectedLength;
};

TEST_F(GameContext, RosterGrowsToItsLengthNeverShrinksAndFlagsFollowTheIndex) {
  const std::vector<RosterCase> cases = {
      {"fresh record", 6, 0, {}, 6},
      {"two advertisement slots", 6, 2, {}, 8},
      {"short list with wrong flags", 6, 2, {{"Sprout", true}, {"", true}, {"Grim", false}}, 8},
      {"longer list is kept", 6, 0, std::vector<UserMonsterConfig>(10, {"Zappy", false}), 10},
      {"longer list with advertisement slots", 2, 1, std::vector<UserMonsterConfig>(5, {"", true}), 5},
      {"one slot", 1, 0, {}, 1},
  };
  for (const RosterCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Both the data asset and the record are replaced for each case, because CheckUserData changes
    // the roster in place.
    game().matter = MatterWithSlots(c.allBox);
    game().userData = UserData{};
    game().userData.ADAddBoxNum = c.adSlots;
    game().userData.allMonster = c.stored;
    game().CheckUserData();
    const auto& roster = game().userData.allMonster;
    ASSERT_EQ(roster.size(), c.expectedLength);
    for (std::size_t i = 0; i < roster.size(); ++i) {
      // The flag depends on the index alone. With 2 ordinary slots and 1 extra, a stored list of
      // five has entries 2, 3 and 4 flagged, even those beyond the third slot.
      EXPECT_EQ(roster[i].isADDAdd, i >= static_cast<std::size_t>(c.allBox)) << "entry " << i;
      EXPECT_EQ(roster[i].id, i < c.stored.size() ? c.stored[i].id : "") << "entry " << i;
    }
  }
}

TEST_F(GameContext, InitActionStartsTheMusicAndFocusListenerSetsItsVolume) {
  PLVAction initDone;
  PLVBoolAction focus;
  EXPECT_CALL(*sdk, InitSDK(_)).WillOnce(SaveArg<0>(&initDone));
  EXPECT_CALL(*sdk, SetGameFocusListener(_)).WillOnce(SaveArg<0>(&focus));
  game().SetGameConfig();
  ASSERT_TRUE(initDone);
  ASSERT_TRUE(focus);
  // Without a game manager the actions have nothing to act on and must not fail.
  initDone();
  focus(false);
}

struct ShakeCase {
  // The kind the game asks for; the two fields below are what the SDK must receive for it.
  AllShake kind;
  int type;
  float intensity;
};

TEST_F(GameContext, ShakeSendsTheKindsParametersWhenHapticsAreOn) {
  const ShakeCase cases[] = {{AllShake::btn, 1, 1.0f}, {AllShake::lit, 0, 0.2f}, {AllShake::tips, 1, 0.5f}};
  for (const ShakeCase& c : cases) {
    // The expectation is verified and cleared in each round, so a kind that sends wrong values
    // fails under its own case.
    EXPECT_CALL(*sdk, Shake(c.type, c.intensity)).Times(1);
    game().Shake(c.kind);
    ::testing::Mock::VerifyAndClearExpectations(sdk);
  }
}

TEST_F(GameContext, ShakeWithHapticsOffCallsNothingOnTheFacade) {
  // The setting is looked up at the moment of the call, so changing it in memory is enough.
  game().userData.setData.shake = false;
  EXPECT_CALL(*sdk, Shake(_, _)).Times(0);
  for (AllShake kind : {AllShake::btn, AllShake::lit, AllShake::tips}) game().Shake(kind);
}

TEST_F(GameContext, LanguageFollowsTheLangTerm) {
  // Only the exact text EN selects English. Lower case, a leading space, another language or no
  // text at all falls back to CN.
  const std::pair<const char*, Lan> cases[] = {
      {"EN", Lan::EN}, {"CN", Lan::CN}, {"en", Lan::CN}, {"FR", Lan::CN}, {"", Lan::CN}, {" EN", Lan::CN}};
  const std::filesystem::path dir = coretest::MakeTempDir("core-terms");
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    const std::filesystem::path file = dir / "terms.json";
    // The text goes into the JSON unescaped, so the cases must not contain quotes or backslashes.
    // The same file is rewritten and loaded again each round.
    coretest::WriteFile(file, std::string(R"({"languages": [{"name": "English", "code": "en"}],
        "terms": {"Lang": {"English": ")") + text + R"("}}})");
    ASSERT_TRUE(engine::Localization::LoadTable(file));
    ASSERT_TRUE(engine::Localization::SetLanguage("English"));
    EXPECT_EQ(game().GetLan(), expected);
  }
  // A table that loads correctly but lacks the term must give the same fallback as an unknown
  // text.
  coretest::WriteFile(dir / "none.json", R"({"languages": [{"name": "English", "code": "en"}], "terms": {}})");
  ASSERT_TRUE(engine::Localization::LoadTable(dir / "none.json"));
  EXPECT_EQ(game().GetLan(), Lan::CN) << "no Lang term";
  // This folder is separate from the fixture's storage, which TearDown removes, so the test clears
  // it away itself.
  std::filesystem::remove_all(dir);
}

TEST_F(GameContext, ShippedTermsGiveEachLanguageItsLang) {
  ASSERT_TRUE(engine::Localization::SetLanguage("English"));
  EXPECT_EQ(game().GetLan(), Lan::EN);
  ASSERT_TRUE(engine::Localization::SetLanguage("Chinese"));
  EXPECT_EQ(game().GetLan(), Lan::CN);
}

// The text is reduced to ASCII before hashing: every UTF-16 unit outside ASCII becomes one
// question mark. Different texts can therefore share a digest, as é and 中 do here, so the result
// does not identify non-ASCII text uniquely.
TEST_F(GameContext, Md5IsLowerCaseHexOfTheAsciiBytes) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"\xC3\xA9", "d1457b72c3fb323a2671125aef3eab5d"},          // é: one '?'
      {"\xE4\xB8\xAD", "d1457b72c3fb323a2671125aef3eab5d"},      // 中: one '?'
      {"\xF0\x9F\x98\x80", "ea03fcb8c47822bce772cf6c07d0ebbb"},  // an emoji is two UTF-16 units: "??"
      // Ill-formed UTF-8 is read as the engine reads it: one '?' per byte.
      {"a\x80" "b", "0166d849f21a9d699d896ea2a79a375f"},  // a stray continuation byte: "a?b"
      {"\xE0\x80\x80", "0d1b08c34858921bc7c662b228acb7ba"},  // an overlong form: "???"
      {"\xED\xA0\x80", "0d1b08c34858921bc7c662b228acb7ba"},  // an encoded surrogate: "???"
      {"\xE4\xB8", "ea03fcb8c47822bce772cf6c07d0ebbb"},     // cut short: "??"
  };
  for (const auto& [text, digest] : cases) EXPECT_EQ(GameSet::GetMD5String(text), digest) << text;
}

TEST_F(GameContext, MachineIdIsTheDigestOfTheDeviceIdentifier) {
  // The expected value is the digest of abc from the table above, so the identifier is hashed as
  // it stands, with nothing added.
  engine::Device::SetDeviceUniqueIdentifier("abc");
  EXPECT_EQ(game().GetMachineID(), "900150983cd24fb0d6963f7d28e17f72");
  engine::Device::ResetOverrides();
}

TEST_F(GameContext, RandomSortListIsAUniformShuffle) {
  engine::Random::InitState(1234);
  EXPECT_EQ(GameSet::RandomSortList(std::vector<int>{}), std::vector<int>{});
  EXPECT_EQ(GameSet::RandomSortList(std::vector<std::string>{"a"}), std::vector<std::string>{"a"});
  std::map<std::vector<char>, int> seen;
  // With six orders, 6000 draws give about 1000 of each. The standard deviation is near 29, so the
  // limits of 850 and 1150 lie about five deviations out, and the fixed seed makes the result
  // repeatable.
  constexpr int kDraws = 6000;
  for (int i = 0; i < kDraws; ++i) ++seen[GameSet::RandomSortList(std::vector<char>{'a', 'b', 'c'})];
  ASSERT_EQ(seen.size(), 6u) << "every order of three elements occurs";
  for (const auto& [order, count] : seen) {
    EXPECT_GT(count, 850) << std::string(order.begin(), order.end());
    EXPECT_LT(count, 1150) << std::string(order.begin(), order.end());
  }
  std::vector<int> many(50);
  // Values repeat on purpose (0 comes up eight times, 1 to 6 seven times each); the multisets then
  // show that duplicates are neither lost nor multiplied.
  for (int i = 0; i < 50; ++i) many[static_cast<std::size_t>(i)] = i % 7;
  std::vector<int> shuffled = GameSet::RandomSortList(many);
  std::multiset<int> before(many.begin(), many.end()), after(shuffled.begin(), shuffled.end());
  EXPECT_EQ(before, after) << "the same elements, in another order";
}

TEST_F(GameContext, RewardRunsTheNewestRequestsActionOnlyWhenGranted) {
  std::vector<PLVBoolAction> rewards;
  EXPECT_CALL(*sdk, SetShowSDKToast(true)).Times(2);
  // The reward callbacks are kept instead of run, so the test can answer the two requests late and
  // in any order.
  EXPECT_CALL(*sdk, ShowRewardAd(Palvo::PLVRVPositionName::RV_GetBox, _, _))
      .WillRepeatedly([&](Palvo::PLVRVPositionName, PLVBoolAction r, PLVAction) { rewards.push_back(r); });
  int first = 0, second = 0;
  game().PlayVideoAD(Palvo::PLVRVPositionName::RV_GetBox, [&] { ++first; });
  game().PlayVideoAD(Palvo::PLVRVPositionName::RV_GetBox, [&] { ++second; });
  ASSERT_EQ(rewards.size(), 2u);
  rewards[0](false);
  EXPECT_EQ(first + second, 0) << "closed without reward";
  // The context holds one reward action and the second request has replaced the first. A late
  // grant for the first ad therefore runs the second action.
  rewards[0](true);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
  // The action is not cleared after it runs, so another grant runs it again.
  rewards[1](true);
  EXPECT_EQ(second, 2) << "the action is kept after it ran";
}

TEST_F(GameContext, InterstitialIsCountedAndSavedWhetherShownOrNot) {
  game().SetGameConfig();
  EXPECT_CALL(*sdk, ShowInterstitialAd(Palvo::PLVIVAdPositionName::IV_Fail, _, Palvo::IVADType::IV1)).Times(1);
  game().PlayInsertAD(Palvo::PLVIVAdPositionName::IV_Fail);
  EXPECT_EQ(game().userData.insertNum, 1);
  // The store already holds the new count, so PlayInsertAD saves by itself and needs no
  // SaveUserData after it.
  EXPECT_EQ(engine::SaveStore::Load<UserData>("GameData").insertNum, 1);
  Palvo::PLVSDKManager::Instance().IsNoAllAD(true);  // suppressed: nothing reaches the SDK
  EXPECT_CALL(*sdk, ShowInterstitialAd(_, _, _)).Times(0);
  // The count goes from 1 to 2 although no ad is shown: it counts requests, not ads that appeared.
  game().PlayInsertAD(Palvo::PLVIVAdPositionName::IV_Success);
  EXPECT_EQ(engine::SaveStore::Load<UserData>("GameData").insertNum, 2);
}

}  // namespace
