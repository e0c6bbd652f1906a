// The facade's own rules over a mock SDK: one-time initialisation, the suppression switches,
// the preference counters, the review-prompt rule and the channel-derived answers.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/manager/PLVSDKManager.h"
#include "sdk/manager/SdkComponents.h"
#include "sdk/util/StaticOtherConfig.h"
#include "sdk/utils/PLVAndroidCNHide.h"
#include "tests/sdk/facade/MockSDK.h"
#include "tests/sdk/facade/RecordingBridge.h"
#include "tests/sdk/facade/TempPrefs.h"

namespace Palvo {
namespace {

using ::testing::_;
using ::testing::InSequence;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;
using testing::MockSDK;
using testing::TempPrefs;

// Puts a mock SDK behind the facade and checks the decisions the facade takes itself before or
// instead of forwarding a call. Install swaps the mock while keeping the facade and its switches;
// NextRun drops the facade too and leaves only what was stored in the preferences, which is how
// per-run and lasting state are told apart. A nice mock ignores calls a test does not care about,
// and a strict one fails on them. Expectations belong to one mock, so they must be set again after
// either step. The later tests drop the mock to cover how the instance is found, created and
// woken.
class Facade : public ::testing::Test {
 protected:
  // The static settings go back to known values before the mock is installed, because Install
  // already creates the facade through Instance().
  void SetUp() override {
    engine::Engine::Reset();
    PLVSDKManager::ResetInstance();
    StaticOtherConfig::IsDebugLog = true;
    StaticOtherConfig::FirstLoginPopLevel = -1;
    StaticOtherConfig::OtherLoginPopLevel = -1;
    Install<NiceMock<MockSDK>>();
  }
  void TearDown() override {
    PLVSDKManager::ResetInstance();
    StaticOtherConfig::IsDebugLog = true;
    StaticOtherConfig::FirstLoginPopLevel = -1;
    StaticOtherConfig::OtherLoginPopLevel = -1;
  }

  /// Puts a fresh mock behind the facade and returns it.
  template <class Mock>
  Mock& Install() {
    // The facade takes ownership and the fixture keeps only a raw pointer. That pointer is good
    // until the next Install or reset, so references to an earlier mock must not be used after it.
    auto mock = std::make_unique<Mock>();
    Mock& raw = *mock;
    // A default answer only: it sets no expectation, so a strict mock still fails when asked for
    // the channel unexpectedly.
    ON_CALL(raw, GetChannel()).WillByDefault(Return(AppChannel::GooglePlay));
    PLVSDKManager::Instance().ReplaceSDKInterface(std::move(mock));
    sdk = &raw;
    return raw;
  }

  /// The process ends and starts again: preferences reread from disk, a new facade.
  void NextRun() {
    // Preferences are reread first, so the new facade starts from what reached the disk and not
    // from values left in memory.
    TempPrefs::NextRun();
    PLVSDKManager::ResetInstance();
    Install<NiceMock<MockSDK>>();
  }

  PLVSDKManager& facade() { return PLVSDKManager::Instance(); }

  TempPrefs prefs;
  // Points at the mock installed last; it does not own it.
  MockSDK* sdk = nullptr;
};

TEST_F(Facade, SecondInitSDKIsIgnoredEntirely) {
  PLVAction forwarded;
  // The callback is captured rather than run, so the test decides when the SDK answers and can
  // look at the state before that.
  EXPECT_CALL(*sdk, InitSDK(_)).WillOnce(SaveArg<0>(&forwarded));
  // The second InitSDK must not ask for the channel either; the single call comes from the first
  // one.
  EXPECT_CALL(*sdk, GetChannel()).Times(1);
  int firstRuns = 0, secondRuns = 0;
  facade().InitSDK([&] { ++firstRuns; });
  facade().InitSDK([&] { ++secondRuns; });

  EXPECT_EQ(facade().mLoginCount(), 1);
  EXPECT_TRUE(facade().IsInitialised());
  ASSERT_TRUE(forwarded);
  forwarded();  // the SDK reports back
  EXPECT_EQ(firstRuns, 1);
  EXPECT_EQ(secondRuns, 0);
}

// An SDK that answers at once runs the callback inside InitSDK; asking again from there must
// neither initialise twice nor count a second login.
TEST_F(Facade, InitSDKAskedAgainFromAnImmediateAnswerIsIgnored) {
  // The answer arrives while the outer InitSDK is still running. The facade must therefore have
  // marked itself initialised before it forwards, or the nested request would reach the SDK again
  // and break the single expected call.
  EXPECT_CALL(*sdk, InitSDK(_)).WillOnce([](PLVAction callback) { callback(); });
  int answers = 0;
  facade().InitSDK([&] {
    ++answers;
    facade().InitSDK([&] { ++answers; });
  });
  EXPECT_EQ(answers, 1);
  EXPECT_EQ(facade().mLoginCount(), 1);
}

// The first run initialises once and counts 1, the second asks twice and counts 2, and the third
// never asks, so the total stays at 2. An empty callback is accepted.
TEST_F(Facade, LoginCountCountsRunsThatInitialised) {
  facade().InitSDK(nullptr);
  NextRun();
  facade().InitSDK(nullptr);
  facade().InitSDK(nullptr);
  NextRun();
  EXPECT_EQ(facade().mLoginCount(), 2);
}

// What reaches the SDK for each combination of the switches.
TEST_F(Facade, SwitchesDecideWhichAdvertisementsReachTheSDK) {
  struct Row {
    bool noAllAD, removeAds;
    bool interstitial, rewarded, banner, native;
  };
  // noAllAD stops all four kinds of advertisement. removeAds alone leaves the rewarded one, which
  // the player asks for, and stops the other three.
  const Row rows[] = {
      {false, false, true, true, true, true},
      {false, true, false, true, false, false},
      {true, false, false, false, false, false},
      {true, true, false, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::Message() << "noAllAD=" << row.noAllAD
                                      << " removeAds=" << row.removeAds);
    // Both switches are written in every row, so nothing carries over from the row before. They
    // live in the facade, so they survive the change of mock two lines down.
    facade().IsNoAllAD(row.noAllAD);  // still on the nice mock: side effects not checked here
    facade().IsRemoveAds(row.removeAds);
    auto& strict = Install<StrictMock<MockSDK>>();

    // The callback is matched with a wildcard because function objects cannot be compared. Zero
    // expected calls on a strict mock means that the request must stop in the facade.
    EXPECT_CALL(strict, ShowInterstitialAd(PLVIVAdPositionName::IV_Success, _, IVADType::IV2))
        .Times(row.interstitial ? 1 : 0);
    {
      // The toast setting has to reach the SDK before the advertisement it applies to, so the
      // order of the two calls is part of the check.
      InSequence order;
      EXPECT_CALL(strict, SetShowSDKToast(true)).Times(row.rewarded ? 1 : 0);
      EXPECT_CALL(strict, ShowRewardAd(PLVRVPositionName::RV_GetBox, _, _))
          .Times(row.rewarded ? 1 : 0);
    }
    EXPECT_CALL(strict, ShowBanner(PLVBannerAlign::BannerCenterBottomAlign))
        .Times(row.banner ? 1 : 0);
    EXPECT_CALL(strict, ShowNativeAd(nullptr, nullptr, "end")).Times(row.native ? 1 : 0);
    // These ignore the switches.
    EXPECT_CALL(strict, HideBanner());
    // Removal and readiness go through even with every switch on, so an advertisement already on
    // screen can still be taken away, and readiness is reported as the SDK gives it.
    EXPECT_CALL(strict, RemoveNativeAd());
    EXPECT_CALL(strict, IsReadyRewardAd()).WillOnce(Return(true));
    EXPECT_CALL(strict, IsReadyInterstitialAd()).WillOnce(Return(true));
    EXPECT_CALL(strict, IsReadyNativeAd()).WillOnce(Return(true));

    int interstitialDone = 0, rewardTrue = 0, rewardFalse = 0, showFailed = 0;
    facade().ShowInterstitialAd(PLVIVAdPositionName::IV_Success, [&] { ++interstitialDone; },
                                IVADType::IV2);
    facade().ShowRewardAd(
        PLVRVPositionName::RV_GetBox, [&](bool ok) { ++(ok ? rewardTrue : rewardFalse); },
        [&] { ++showFailed; }, true);
    facade().ShowBanner(PLVBannerAlign::BannerCenterBottomAlign);
    facade().ShowNative(nullptr, nullptr, "end");
    facade().HideBanner();
    facade().RemoveNative();
    EXPECT_TRUE(facade().IsReadyRewardAd());
    EXPECT_TRUE(facade().IsReadyInterstitialAd());
    EXPECT_TRUE(facade().IsReadyNativeAd());

    // A suppressed request completes at once; a forwarded one waits for the SDK.
    EXPECT_EQ(interstitialDone, row.interstitial ? 0 : 1);
    // A suppressed rewarded advertisement reports true, so the player still gets the reward.
    // Neither a false result nor the show-failed callback may come with it.
    EXPECT_EQ(rewardTrue, row.rewarded ? 0 : 1);
    EXPECT_EQ(rewardFalse, 0);
    EXPECT_EQ(showFailed, 0);
    ::testing::Mock::VerifyAndClearExpectations(&strict);
    // The next row may turn a switch on, which calls PurchasedRemoveAds and HideBanner. The strict
    // mock would fail on those, so a nice one has to be back first.
    Install<NiceMock<MockSDK>>();
  }
}

TEST_F(Facade, SuppressedRequestsWithEmptyCallbacksCompleteSilently) {
  // Switched on before the strict mock arrives, because this step does notify the SDK.
  facade().IsNoAllAD(true);
  auto& strict = Install<StrictMock<MockSDK>>();
  (void)strict;
  // With no expectations set, a call that reaches the SDK fails the test. The facade must also
  // check each callback before completing through it.
  facade().ShowInterstitialAd(PLVIVAdPositionName::IV_Back, nullptr, IVADType::IV1);
  facade().ShowRewardAd(PLVRVPositionName::RV_Get_Skip, nullptr, nullptr, false);
}

// Three switch-on calls give three pairs, including the one that changes nothing. The two
// switch-off calls must add none: all six expectations are used up by then, so a further call
// would fail.
TEST_F(Facade, SwitchingOnTellsTheSDKEveryTimeSwitchingOffNever) {
  {
    InSequence order;
    EXPECT_CALL(*sdk, PurchasedRemoveAds());
    EXPECT_CALL(*sdk, HideBanner());
    EXPECT_CALL(*sdk, PurchasedRemoveAds());
    EXPECT_CALL(*sdk, HideBanner());
    EXPECT_CALL(*sdk, PurchasedRemoveAds());
    EXPECT_CALL(*sdk, HideBanner());
  }
  // Turning advertisements back on does not bring the hidden banner back; the game has to ask for
  // it.
  EXPECT_CALL(*sdk, ShowBanner(_)).Times(0);
  facade().IsNoAllAD(true);
  facade().IsNoAllAD(true);  // already on: told again
  facade().IsRemoveAds(true);
  facade().IsNoAllAD(false);
  facade().IsRemoveAds(false);
  EXPECT_FALSE(facade().IsNoAllAD());
  EXPECT_FALSE(facade().IsRemoveAds());
}

// Unlike the counters, the switches are not stored. A game that wants them to last must set them
// again after each start.
TEST_F(Facade, SwitchesStartOffInEveryRun) {
  facade().IsNoAllAD(true);
  facade().IsRemoveAds(true);
  NextRun();
  EXPECT_FALSE(facade().IsNoAllAD());
  EXPECT_FALSE(facade().IsRemoveAds());
}

TEST_F(Facade, LevelEndCountsOnlyWonLevels) {
  struct Row {
    int level;
    StageResult result;
    const char* text;
    int passDelta;
  };
  // Only StageSucc adds to the pass count. The level number plays no part in that, so -3 counts
  // like 5, and repeating a level is not filtered out.
  const Row rows[] = {{5, StageResult::StageSucc, "5", 1},   {5, StageResult::StageFail, "5", 0},
                      {0, StageResult::StageRetry, "0", 0},  {12, StageResult::StageBack, "12", 0},
                      {-3, StageResult::StageSucc, "-3", 1}, {100, StageResult::StageSucc, "100", 1}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    // The count is compared with its value just before the call, since it keeps growing from row
    // to row.
    const int before = facade().mPassCount();
    EXPECT_CALL(*sdk, LevelEnd(std::string(row.text), row.result)).WillOnce(Return(true));
    EXPECT_TRUE(facade().LevelEnd(row.level, row.result));
    EXPECT_EQ(facade().mPassCount(), before + row.passDelta);
  }
  EXPECT_CALL(*sdk, LevelEnd(std::string("S_1"), StageResult::StageSucc)).WillOnce(Return(false));
  EXPECT_TRUE(facade().LevelEnd("S_1", StageResult::StageSucc));  // true whatever the SDK says
  // Three won rows (5, -3 and 100) plus S_1 make 4, although the SDK answered false for S_1.
  EXPECT_EQ(facade().mPassCount(), 4);
}

// Integers become decimal text with their sign, and a text level passes through unchanged, so both
// overloads end in the same SDK operation.
TEST_F(Facade, LevelStartSendsPlainDecimalText) {
  EXPECT_CALL(*sdk, LevelStart(std::string("7")));
  EXPECT_CALL(*sdk, LevelStart(std::string("-1")));
  EXPECT_CALL(*sdk, LevelStart(std::string("S_2")));
  facade().LevelStart(7);
  facade().LevelStart(-1);
  facade().LevelStart("S_2");
}

TEST_F(Facade, ReviewPopsOnceOnTheFirstRunAtItsLevel) {
  StaticOtherConfig::FirstLoginPopLevel = 3;
  StaticOtherConfig::OtherLoginPopLevel = 5;
  // InitSDK comes first because the rule depends on the login count; this makes it run 1.
  facade().InitSDK(nullptr);
  engine::LogCapture capture;
  EXPECT_CALL(*sdk, Review()).Times(1);
  EXPECT_FALSE(facade().CheckReviewPop(5));  // the other-run level does not count on run 1
  EXPECT_FALSE(facade().CheckReviewPop(2));
  EXPECT_TRUE(facade().CheckReviewPop(3));
  // The level still matches, but the prompt has been recorded as shown, so the rule refuses.
  EXPECT_FALSE(facade().CheckReviewPop(3));
  EXPECT_EQ(capture.Count("pop first review"), 1u);
  EXPECT_TRUE(facade().mHasPoppedReview());

  NextRun();
  facade().InitSDK(nullptr);
  // NextRun installed a new mock, so the expectation is set afresh. Run 2 would prompt at level 5,
  // but the stored flag from run 1 prevents it.
  EXPECT_CALL(*sdk, Review()).Times(0);
  EXPECT_FALSE(facade().CheckReviewPop(5));
  EXPECT_FALSE(facade().CheckReviewPop(3));
}

TEST_F(Facade, LaterRunsPopOnlyAtTheOtherLevel) {
  StaticOtherConfig::FirstLoginPopLevel = 3;
  StaticOtherConfig::OtherLoginPopLevel = 5;
  // With a login count of 0 neither the first-run rule nor the later-run rule applies, even at a
  // matching level.
  EXPECT_FALSE(facade().CheckReviewPop(3));  // before any InitSDK: no run counted yet
  facade().InitSDK(nullptr);
  NextRun();
  facade().InitSDK(nullptr);
  engine::LogCapture capture;
  StaticOtherConfig::IsDebugLog = false;  // the review lines are not debug lines
  EXPECT_CALL(*sdk, Review()).Times(1);
  // This is run 2, so the first-run level 3 no longer counts and only level 5 prompts.
  EXPECT_FALSE(facade().CheckReviewPop(3));
  EXPECT_TRUE(facade().CheckReviewPop(5));
  EXPECT_EQ(capture.Count("pop other review"), 1u);

  NextRun();
  facade().InitSDK(nullptr);
  // Run 3 also uses level 5 but stays quiet, because the prompt of run 2 was stored.
  EXPECT_EQ(facade().mLoginCount(), 3);
  EXPECT_FALSE(facade().CheckReviewPop(5));
}

TEST_F(Facade, ShippedLevelsNeverPopForARealLevel) {
  // The fixture leaves both levels at -1, which no level from 0 to 60 equals.
  EXPECT_CALL(*sdk, Review()).Times(0);
  for (int run = 0; run < 3; ++run) {
    facade().InitSDK(nullptr);
    for (int level = 0; level <= 60; ++level) EXPECT_FALSE(facade().CheckReviewPop(level));
    NextRun();
    // Set again because NextRun replaced the mock that carried the earlier expectation.
    EXPECT_CALL(*sdk, Review()).Times(0);
  }
}

TEST_F(Facade, PoppedReviewReadsTrueOnlyForTheStoredValueOne) {
  StaticOtherConfig::FirstLoginPopLevel = 1;
  facade().InitSDK(nullptr);
  // The value is written past the facade to get one that its own setter does not produce. 2 reads
  // as not shown, so the prompt still appears and overwrites it with 1.
  engine::PlayerPrefs::SetInt("mHasPoppedReview", 2);
  EXPECT_FALSE(facade().mHasPoppedReview());
  EXPECT_TRUE(facade().CheckReviewPop(1));
  EXPECT_EQ(engine::PlayerPrefs::GetInt("mHasPoppedReview"), 1);
  facade().mHasPoppedReview(false);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("mHasPoppedReview"), 0);
}

// Stored values are found again only under the same key, so renaming one of these would reset that
// value for existing players. Each name serves as setter with an argument and as getter without.
TEST_F(Facade, CountersUseTheirPlainKeys) {
  facade().mLoginCount(4);
  facade().mPassCount(9);
  facade().mHasPoppedReview(true);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("mLoginCount"), 4);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("mPassCount"), 9);
  EXPECT_EQ(engine::PlayerPrefs::GetInt("mHasPoppedReview"), 1);
  EXPECT_FALSE(engine::PlayerPrefs::HasKey("Palvo_mPassCount"));
}

TEST_F(Facade, InAppPurchasesOnlyOnTheTwoStoreChannels) {
  for (const auto& member : EnumMembers<AppChannel>()) {
    SCOPED_TRACE(std::string(member.name));
    // One answer per member means that the facade asks again for each question; a cached channel
    // would give the first answer throughout. The newest expectation is matched first, so used
    // ones from earlier rounds do not interfere.
    EXPECT_CALL(*sdk, GetChannel()).WillOnce(Return(member.value));
    const bool expected =
        member.value == AppChannel::AppStore_GB || member.value == AppChannel::GooglePlay;
    EXPECT_EQ(facade().IsIAPEnabled(), expected);
  }
}

TEST_F(Facade, ParameterKeysTravelAsTheirNames) {
  // The SDK operation takes plain text, so the facade has to turn the enumeration key into its
  // name before forwarding. The answer comes back unchanged.
  EXPECT_CALL(*sdk, GetConfigInt(std::string("UserGroup"))).WillOnce(Return(3));
  EXPECT_CALL(*sdk, GetConfigStr(std::string("UserGroup"))).WillOnce(Return("B"));
  EXPECT_CALL(*sdk, GetConfigBool(std::string("UserGroup"))).WillOnce(Return(true));
  EXPECT_EQ(facade().GetConfigInt(PLVParamKey::UserGroup), 3);
  EXPECT_EQ(facade().GetConfigStr(PLVParamKey::UserGroup), "B");
  EXPECT_TRUE(facade().GetConfigBool(PLVParamKey::UserGroup));
}

// The call has two effects, the static flag that governs the facade's debug lines and the SDK's
// own logging, and both must follow the same value.
TEST_F(Facade, SetLogEnableSwitchesDebugLinesAndTellsTheSDK) {
  EXPECT_CALL(*sdk, SetLogEnable(false));
  EXPECT_CALL(*sdk, SetLogEnable(true));
  facade().SetLogEnable(false);
  EXPECT_FALSE(StaticOtherConfig::IsDebugLog);
  facade().SetLogEnable(true);
  EXPECT_TRUE(StaticOtherConfig::IsDebugLog);
}

TEST_F(Facade, RenamedForwardsReachTheirSDKOperation) {
  // Share and RemoveNative differ in name from the SDK operations they reach, so a mix-up would
  // still compile. The other two keep their names.
  EXPECT_CALL(*sdk, ShareTxt(std::string("look")));
  EXPECT_CALL(*sdk, RemoveNativeAd());
  EXPECT_CALL(*sdk, LogRewardAdBtnShow(std::string("slot2")));
  EXPECT_CALL(*sdk, OpenUrlByBrowser(std::string("https://example.org")));
  facade().Share("look");
  facade().RemoveNative();
  facade().LogRewardAdBtnShow("slot2");
  facade().OpenUrlByBrowser("https://example.org");
}

TEST_F(Facade, TrackingEventsHaveNoEffect) {
  // Strict and without expectations, so a forwarded tracking event would fail the test.
  auto& strict = Install<StrictMock<MockSDK>>();
  (void)strict;
  facade().LogTrackingEvent(TrackingEventType::FirstOperateGame);
}

// ---- the singleton ----

TEST_F(Facade, CreatedInstanceIsHiddenPersistentAndAwake) {
  // SetUp has already made an instance through Install, so it must go before creation can be
  // observed.
  PLVSDKManager::ResetInstance();
  PLVSDKManager& created = PLVSDKManager::Instance();
  EXPECT_EQ(&created, &PLVSDKManager::Instance());
  EXPECT_EQ(created.gameObject().name, "Palvo::PLVSDKManager");
  EXPECT_EQ(created.gameObject().hideFlags, engine::HideFlags::HideInHierarchy);
  EXPECT_EQ(created.gameObject().scene(), &engine::SceneManager::PersistentScene());
  // Waking made the native layer: there is an SDK implementation to hand back.
  auto previous = created.ReplaceSDKInterface(std::make_unique<NiceMock<MockSDK>>());
  EXPECT_NE(previous, nullptr);
  // An empty replacement leaves a working implementation, not a hole.
  created.ReplaceSDKInterface(nullptr);
  // Handing in nothing returns what was in place, here the implementation that the previous empty
  // replacement left behind.
  EXPECT_NE(created.ReplaceSDKInterface(nullptr), nullptr);
}

TEST_F(Facade, AnActiveManagerInTheSceneIsFoundAndNotMadePersistent) {
  PLVSDKManager::ResetInstance();
  // Created before the active one, so a search that ignored the active state could pick it.
  engine::GameObject* inactive = engine::GameObject::Create("Sleeping");
  inactive->SetActive(false);
  inactive->AddComponent<PLVSDKManager>();
  engine::GameObject* holder = engine::GameObject::Create("SceneManagerObject");
  auto* placed = holder->AddComponent<PLVSDKManager>();
  EXPECT_EQ(&PLVSDKManager::Instance(), placed);
  // A manager found in a scene stays there and ends with that scene; only one that Instance()
  // creates itself is moved to the persistent scene.
  EXPECT_EQ(holder->scene(), &engine::SceneManager::GetActiveScene());
}

// A manager placed in a scene that is still being built has not woken yet.
TEST_F(Facade, AManagerUsedBeforeItWokeStillWorks) {
  PLVSDKManager::ResetInstance();
  // No mock is installed in this test, so the real native layer runs and needs a recording bridge
  // to answer it.
  testing::BridgeGuard bridge;
  engine::Scene& scene = engine::SceneManager::GetActiveScene();
  // Objects added inside a batch wake only at EndBatch, which leaves the manager findable but not
  // yet awake.
  scene.BeginBatch();
  auto* early = engine::GameObject::Create("Early")->AddComponent<PLVSDKManager>();
  EXPECT_EQ(&PLVSDKManager::Instance(), early);
  facade().IsRemoveAds(true);  // reaches the SDK instead of a missing implementation
  // Both calls arrive before waking, so the facade must create its implementation on first use and
  // not only when it wakes.
  EXPECT_EQ(bridge->calls, (std::vector<std::string>{"PurchasedRemoveAds", "hideBannerAd"}));
  scene.EndBatch();  // waking keeps what is there
  auto kept = early->ReplaceSDKInterface(std::make_unique<NiceMock<MockSDK>>());
  EXPECT_NE(kept, nullptr);
}

TEST_F(Facade, ADestroyedInstanceIsReplaced) {
  PLVSDKManager* first = &PLVSDKManager::Instance();
  // Destroying the object leaves any pointer to the manager dangling, so callers should go through
  // Instance() each time and not hold on to the result.
  engine::DestroyImmediate(&first->gameObject());
  PLVSDKManager* second = &PLVSDKManager::Instance();
  // Exactly one manager proves that the old one is gone and that asking again did not create two.
  EXPECT_EQ(engine::FindObjectsOfType<PLVSDKManager>().size(), 1u);
  EXPECT_EQ(second->gameObject().name, "Palvo::PLVSDKManager");
}

// ---- the channel-dependent object ----

TEST_F(Facade, ChannelHideShowsItsObjectOnlyOnGooglePlay) {
  struct Row {
    AppChannel channel;
    bool active;
  };
  const Row rows[] = {{AppChannel::GooglePlay, true}, {AppChannel::DY012, false},
                      {AppChannel::None, false},      {AppChannel::AppStore_GB, false},
                      {AppChannel::AndroidRoot, false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(ToString(row.channel));
    // The expectation must stand before the component is added: outside a batch it wakes within
    // AddComponent and asks for the channel right there, once.
    EXPECT_CALL(*sdk, GetChannel()).WillOnce(Return(row.channel));
    engine::GameObject* promo = engine::GameObject::Create("Promo");
    promo->AddComponent<PLVAndroidCNHide>();
    EXPECT_EQ(promo->activeSelf(), row.active);
  }
}

// Both components can be authored in a scene: the channel-dependent object decides when the
// scene wakes, asking the authored manager (found, not created) for the channel.
TEST_F(Facade, AuthoredComponentsWakeFromTemplates) {
  // The template names its components by text, so these types must be registered before it is
  // instantiated.
  RegisterSdkComponents();
  RegisterSdkComponents();  // a second registration is harmless
  const engine::Template authored(nlohmann::json::parse(R"({
    "name": "Screen",
    "children": [
      {"name": "Promo", "components": [{"type": "PLVAndroidCNHide"}]},
      {"name": "SDK", "components": [{"type": "PLVSDKManager"}]}
    ]})"),
                                  "inline");
  struct Row {
    const char* channelText;
    bool promoActive;
  };
  const Row rows[] = {{"GooglePlay", true}, {"DY012", false}, {"", false}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.channelText);
    // Drops the manager left by SetUp or the previous row, so that the search can only find the
    // one authored in the template.
    PLVSDKManager::ResetInstance();
    testing::BridgeGuard bridge;
    bridge->channelAnswers = {row.channelText};
    engine::GameObject* screen = engine::Instantiate(authored);
    engine::GameObject* promo = &screen->transform().Find("Promo")->gameObject();
    EXPECT_EQ(promo->activeSelf(), row.promoActive);
    PLVSDKManager* placed =
        screen->transform().Find("SDK")->gameObject().GetComponent<PLVSDKManager>();
    EXPECT_EQ(&PLVSDKManager::Instance(), placed);
    // The two entries come from a single channel question, as the native layer asks the bridge
    // twice. A second manager or a second decision would lengthen the list.
    EXPECT_EQ(bridge->calls, (std::vector<std::string>{"GetChannel", "GetChannel"}));
    // Removes the authored manager with its screen, so the next row does not find it in place of
    // its own.
    engine::DestroyImmediate(screen);
  }
}

}  // namespace
}  // namespace Palvo
