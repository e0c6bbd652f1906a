/*
 * Drives the SDK facade from a screen of buttons. Start runs first: it sets the user-source
 * listener, initializes the SDK, then sets the function-switch listener and logs the product list.
 * After that, Press finds a handler by name and runs it; the handler logs its line and, where it
 * has an operation to try, calls the PLVSDKManager singleton. Results come back to static
 * callbacks, and those with a DemoAnswer kind report to DemoAnswers first, so that their lines can
 * carry the late prefix.
 */
#include "sdk/demo/PalvoSDKDemo.h"

#include <map>

#include "engine/core/Log.h"
#include "sdk/demo/DemoAnswers.h"
#include "sdk/manager/PLVSDKManager.h"

namespace Palvo {

namespace {

const char* BoolText(bool value) { return value ? "True" : "False"; }

void Line(const std::string& text) { engine::Log::Info(text); }

PLVSDKManager& Facade() { return PLVSDKManager::Instance(); }

}  // namespace

// The macro makes the name and the member pointer from one token, so the two always agree. A
// handler left out of this list cannot be reached through Press.
const std::vector<PalvoSDKDemo::NamedHandler>& PalvoSDKDemo::Handlers() {
#define PALVO_HANDLER(Name) NamedHandler{#Name, &PalvoSDKDemo::Name}
  // Allocated once and never freed, so the returned reference stays valid until the process ends,
  // even while other static objects are being destroyed.
  static const auto* handlers = new std::vector<NamedHandler>{
      PALVO_HANDLER(OnButton_Init),
      PALVO_HANDLER(OnButton_UserSource),
      PALVO_HANDLER(OnButton_SetLogEnable),
      PALVO_HANDLER(OnButton_ShowInterstitialAd),
      PALVO_HANDLER(OnButton_ShowRewardAd),
      PALVO_HANDLER(OnButton_IsReadyIV),
      PALVO_HANDLER(OnButton_IsReadyRV),
      PALVO_HANDLER(OnButton_ShowBanner),
      PALVO_HANDLER(OnButton_HideBanner),
      PALVO_HANDLER(OnButton_LevelStart),
      PALVO_HANDLER(OnButton_LevelSucc),
      PALVO_HANDLER(OnButton_LevelFailed),
      PALVO_HANDLER(OnButton_LevelRetry),
      PALVO_HANDLER(OnButton_LevelBack),
      PALVO_HANDLER(OnButton_LogEventClick),
      PALVO_HANDLER(OnButton_GetConfigInt),
      PALVO_HANDLER(OnButton_GetConfigStr),
      PALVO_HANDLER(OnButton_GetConfigBool),
      PALVO_HANDLER(OnButton_OpenPrivacyUrl),
      PALVO_HANDLER(OnButton_OpenUserTermBtn),
      PALVO_HANDLER(OnButton_OpenMoreGame),
      PALVO_HANDLER(OnButton_ReviewBtn),
      PALVO_HANDLER(OnButton_showPictureCross),
      PALVO_HANDLER(OnButton_removePictureCross),
      PALVO_HANDLER(OnButton_showMoreGameIcon),
      PALVO_HANDLER(OnButton_removeMoreGameIcon),
      PALVO_HANDLER(OnButton_SetGameFocusListener),
      PALVO_HANDLER(OnButton_OpenLocalPush),
      PALVO_HANDLER(OnButton_CommonCallback),
      PALVO_HANDLER(OnButton_GetChannel),
      PALVO_HANDLER(OnShowNativeAd),
  };
#undef PALVO_HANDLER
  return *handlers;
}

// The whole name is compared, case included, so "onButton_Init" finds nothing. True says that a
// handler ran, not that the SDK operation inside it succeeded.
bool PalvoSDKDemo::Press(std::string_view name) {
  for (const NamedHandler& entry : Handlers()) {
    if (entry.name == name) {
      (this->*entry.handler)();
      return true;
    }
  }
  return false;
}

void PalvoSDKDemo::Start() {
  InitSDK();
  // One callback serves both function types and tells them apart by its first argument.
  // DemoAnswers counts the kind and not the type, so the first answer for either one satisfies the
  // FunctionSwitch part of a start-up ticket.
  Facade().SetFunctionSwitchListener({FunctionType::Function_wangz, FunctionType::Function_bing},
                                     &PalvoSDKDemo::OnFunsSwitchCallback);
  for (const auto& [key, value] : Facade().GetIAPProductList())
    Line("key:" + key + ";value:" + value);
}

void PalvoSDKDemo::InitSDK() {
  // Sets the user-source listener ahead of the facade's InitSDK, the order that the handler's own
  // log line asks for.
  OnButton_UserSource();
  // This handler only writes its line; the facade's SetLogEnable is called separately below, after
  // InitSDK.
  OnButton_SetLogEnable();
  Facade().InitSDK(&PalvoSDKDemo::initCallback);
  Facade().SetLogEnable(true);
  Facade().SetRewardClickListener(&PalvoSDKDemo::ClickRewardCallback);
  Line(std::string("vordex isdebug moden:") + BoolText(Facade().IsDebugMode()));
}

// Only logs, because Start has already initialized the SDK through InitSDK.
void PalvoSDKDemo::OnButton_Init() {
  Line("[PalvoSDKDemo] OnButton_Init click, InitSDK auto Callfirst");
}

// Also runs as the first step of InitSDK, so its line appears at start-up without a press.
// ExpectedAnswers lists the UserSource kind under this name, and UserSourceCallback reports it.
void PalvoSDKDemo::OnButton_UserSource() {
  Line("[PalvoSDKDemo] Set UserSource Click, call before init");
  Facade().SetUserSourceListener(PLVUserSourceAction(&PalvoSDKDemo::UserSourceCallback));
}

void PalvoSDKDemo::OnButton_SetLogEnable() { Line("[PalvoSDKDemo] SetLogEnable btn click"); }

void PalvoSDKDemo::OnButton_ShowInterstitialAd() {
  Line("[PalvoSDKDemo] OnButton_ShowInterstitialAd click");
  for (const auto& [key, value] : Facade().GetIAPProductList())
    Line("dic key:" + key + ",value:" + value);
}

void PalvoSDKDemo::OnButton_ShowRewardAd() {
  Line("[PalvoSDKDemo] OnButton_ShowRewardAd click");
  // Both callbacks report DemoAnswer::Reward, so a ticket for this button is complete whether the
  // ad gives a result or fails to show.
  Facade().ShowRewardAd(PLVRVPositionName::RV_GetDoubleCoin, &PalvoSDKDemo::RewardResult,
                        &PalvoSDKDemo::RvShowFailed, true);
}

// The answer is the return value, so there is no callback and ExpectedAnswers lists nothing for
// this name. The same holds for OnButton_IsReadyRV.
void PalvoSDKDemo::OnButton_IsReadyIV() {
  Line("[PalvoSDKDemo] OnButton_IsReadyIV click");
  Line(std::string("[PalvoSDKDemo] isReadyIV : ") + BoolText(Facade().IsReadyInterstitialAd()));
}

void PalvoSDKDemo::OnButton_IsReadyRV() {
  Line("[PalvoSDKDemo] OnButton_IsReadyRV click");
  Line(std::string("[PalvoSDKDemo] isReadyRV : ") + BoolText(Facade().IsReadyRewardAd()));
}

void PalvoSDKDemo::OnButton_ShowBanner() {
  Line("[PalvoSDKDemo] OnButton_ShowBanner click");
  Facade().ShowBanner(PLVBannerAlign::BannerCenterBottomAlign);
}

void PalvoSDKDemo::OnButton_HideBanner() {
  Line("[PalvoSDKDemo] OnButton_HideBanner click");
  Facade().HideBanner();
}

// No handler keeps track of a running level, so an end button works without a start before it. The
// end handlers send the fixed levels 1, 2, 3 and "S_1", which lets each result be recognized by
// its level too.
void PalvoSDKDemo::OnButton_LevelStart() {
  Line("[PalvoSDKDemo] OnButton_LevelStart click");
  Facade().LevelStart(1);
}

void PalvoSDKDemo::OnButton_LevelSucc() {
  Line("[PalvoSDKDemo] OnButton_LevelSucc click");
  Facade().LevelEnd(1, StageResult::StageSucc);
}

void PalvoSDKDemo::OnButton_LevelFailed() {
  Line("[PalvoSDKDemo] OnButton_LevelFailed click");
  Facade().LevelEnd(2, StageResult::StageFail);
}

void PalvoSDKDemo::OnButton_LevelRetry() {
  Line("[PalvoSDKDemo] OnButton_LevelRetry click");
  Facade().LevelEnd(3, StageResult::StageRetry);
}

void PalvoSDKDemo::OnButton_LevelBack() {
  Line("[PalvoSDKDemo] OnButton_LevelBack click");
  // Passes the level as text, where the other level handlers pass a number.
  Facade().LevelEnd(std::string("S_1"), StageResult::StageBack);
}

// Tries four call shapes of LogEvent: a bare name, one key with its value, two such pairs, and a
// map. The numbered names show which shape an event came from.
void PalvoSDKDemo::OnButton_LogEventClick() {
  Line("[PalvoSDKDemo] OnButton_LogEventClick click");
  Facade().LogEvent("logEvent01");
  Facade().LogEvent("logEvent02", "key02", "value02");
  Facade().LogEvent("logEvent03", "key03-1", "value03-1", "key03-2", "value03-2");
  Facade().LogEvent("logEvent04", PLVSDKManager::StringMap{{"DicKey04", "DicKey04"}});
}

void PalvoSDKDemo::OnButton_GetConfigInt() {}
void PalvoSDKDemo::OnButton_GetConfigStr() {}
void PalvoSDKDemo::OnButton_GetConfigBool() {}

void PalvoSDKDemo::OnButton_OpenPrivacyUrl() {
  Line("[PalvoSDKDemo] OnButton_OpenPrivacyUrl click");
  Facade().OpenPolicyPop();
}

void PalvoSDKDemo::OnButton_OpenUserTermBtn() {
  Line("[PalvoSDKDemo] OnButton_OpenUserTermBtn click");
}

void PalvoSDKDemo::OnButton_OpenMoreGame() { Line("[PalvoSDKDemo] OnButton_OpenMoreGame click"); }

void PalvoSDKDemo::OnButton_ReviewBtn() {
  Line("[PalvoSDKDemo] OnButton_ReviewBtn click");
  Facade().Review();
}

// The handlers for the picture cross and the more-game icon keep no record of what is shown. A
// second show, or a remove without a show, goes straight to the facade.
void PalvoSDKDemo::OnButton_showPictureCross() {
  Line("[PalvoSDKDemo] OnButton_showPictureCross click");
  Facade().showPictureCross();
}

void PalvoSDKDemo::OnButton_removePictureCross() {
  Line("[PalvoSDKDemo] OnButton_removePictureCross click");
  Facade().removePictureCross();
}

void PalvoSDKDemo::OnButton_showMoreGameIcon() {
  Line("[PalvoSDKDemo] OnButton_showMoreGameIcon click");
  Facade().showMoreGameIcon();
}

void PalvoSDKDemo::OnButton_removeMoreGameIcon() {
  Line("[PalvoSDKDemo] OnButton_removeMoreGameIcon click");
  Facade().removeMoreGameIcon();
}

// Start does not set this listener, so GameFocusCallback is not registered until this button is
// pressed.
void PalvoSDKDemo::OnButton_SetGameFocusListener() {
  Line("[PalvoSDKDemo] OnButton_SetGameFocusListener click");
  Facade().SetGameFocusListener(&PalvoSDKDemo::GameFocusCallback);
}

void PalvoSDKDemo::OnButton_OpenLocalPush() { Line("[PalvoSDKDemo] OpenLocalPush click"); }

// Like the focus listener, the common callback is registered by a press and not by Start.
void PalvoSDKDemo::OnButton_CommonCallback() {
  Line("[PalvoSDKDemo] Set commonCallback Click");
  Facade().SetPLVCommonCallback(&PalvoSDKDemo::CommonCallback);
}

void PalvoSDKDemo::OnButton_GetChannel() {
  Line("[PalvoSDKDemo] getChannel click");
  Line("channel : " + ToString(Facade().GetChannel()));
}

// Has no OnButton_ prefix, so Press needs exactly "OnShowNativeAd".
void PalvoSDKDemo::OnShowNativeAd() {
  // A screen-space canvas: no camera. Without its image the SDK gets no rectangle.
  engine::Image* image = nativeImage.get();
  Facade().ShowNative(image ? &image->rectTransform() : nullptr, nullptr, "");
}

// The answers a press may wait for report themselves, and a late one says which press it answers.
void PalvoSDKDemo::initCallback() {
  // Answer does more than supply the prefix: it counts the answer. Without this call a start-up
  // ticket would stay incomplete until the session gives up on it.
  Line(DemoAnswers::Answer(DemoAnswer::Init) + "[PalvoSDKDemo] init callback");
}

// Clicks have no DemoAnswer kind, so no ticket waits for them and this line never gets a late
// prefix.
void PalvoSDKDemo::ClickRewardCallback() { Line("[PalvoSDKDemo] click reward callback"); }

// A false result counts as an answer too: a ticket waits for the outcome, not for success.
void PalvoSDKDemo::RewardResult(bool pSucceed) {
  Line(DemoAnswers::Answer(DemoAnswer::Reward) + "[PalvoSDKDemo] Reward result：" +
       BoolText(pSucceed));
}

void PalvoSDKDemo::RvShowFailed() {
  Line(DemoAnswers::Answer(DemoAnswer::Reward) + "[PalvoSDKDemo] Reward ads show failed");
}

void PalvoSDKDemo::OnFunsSwitchCallback(FunctionType _type, bool result) {
  Line(DemoAnswers::Answer(DemoAnswer::FunctionSwitch) + "[PalvoSDKDemo]：FunctionType:" +
       ToString(_type) + "result:" + BoolText(result));
}

void PalvoSDKDemo::UserSourceCallback(bool isOrigin, const std::string& source) {
  // Fetched once and used for both lines, since a second Answer call would count this one answer
  // twice.
  const std::string late = DemoAnswers::Answer(DemoAnswer::UserSource);
  // The parts are joined without separators: false with the source "abc" reads
  // "usersourceFalseabc".
  Line(late + "usersource" + BoolText(isOrigin) + source);
  Line(late + (isOrigin ? "is origin user" : "is not origin user"));
}

// Not tied to a request: the code and message are logged as they come, without a count in
// DemoAnswers.
void PalvoSDKDemo::CommonCallback(CommonCallbackCode code, const std::string& msg) {
  Line("common callback, code : " + ToString(code) + " , msg : " + msg);
}

// True leads to the resume line and false to the pause line. ResumeGame and PauseGame only log;
// they do not stop or restart anything in the engine.
void PalvoSDKDemo::GameFocusCallback(bool flag) {
  if (flag) {
    Line("[PalvoSDKDemo] OnButton_SetGameFocusListener true flg");
    ResumeGame();
  } else {
    Line("[PalvoSDKDemo] OnButton_SetGameFocusListener false flg");
    PauseGame();
  }
}

void PalvoSDKDemo::PauseGame() { Line("[PalvoSDKDemo] pause game callback"); }
void PalvoSDKDemo::ResumeGame() { Line("[PalvoSDKDemo] resume game callback"); }
void PalvoSDKDemo::IV2Callback() { Line("kinro [PalvoSDKDemo] IVCallback"); }
void PalvoSDKDemo::IVCallback() { Line("kinro [PalvoSDKDemo] IVCallback 2"); }

}  // namespace Palvo
