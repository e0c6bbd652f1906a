#pragma once
// A test screen for the publisher SDK layer: one public handler per button, each writing its
// log line and calling one facade operation with fixed arguments, plus the callbacks those
// operations report back to. Every line goes straight to the engine's information log, so it
// appears whatever the SDK's debug switch says.
//
// The callbacks handed to the SDK only write log lines and capture nothing, so an answer that
// arrives after the screen is gone is harmless.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "sdk/enums/PLVEnums.h"

namespace Palvo {

class PalvoSDKDemo : public engine::Behaviour {
 public:
  /// Where a native advertisement is placed: the screen rectangle of this image.
  engine::Ref<engine::Image> nativeImage;

  using Handler = void (PalvoSDKDemo::*)();
  struct NamedHandler {
    std::string_view name;
    Handler handler;
  };
  /// Every button handler by name, in screen order (the scene binds buttons to these names).
  static const std::vector<NamedHandler>& Handlers();
  /// Runs the handler called `name`; false when there is none.
  bool Press(std::string_view name);

  /// The start-up sequence, once, before the first frame.
  void Start() override;
  void InitSDK();

  // ---- button handlers ----
  void OnButton_Init();
  void OnButton_UserSource();
  void OnButton_SetLogEnable();
  void OnButton_ShowInterstitialAd();
  void OnButton_ShowRewardAd();
  void OnButton_IsReadyIV();
  void OnButton_IsReadyRV();
  void OnButton_ShowBanner();
  void OnButton_HideBanner();
  void OnButton_LevelStart();
  void OnButton_LevelSucc();
  void OnButton_LevelFailed();
  void OnButton_LevelRetry();
  void OnButton_LevelBack();
  void OnButton_LogEventClick();
  void OnButton_GetConfigInt();
  void OnButton_GetConfigStr();
  void OnButton_GetConfigBool();
  void OnButton_OpenPrivacyUrl();
  void OnButton_OpenUserTermBtn();
  void OnButton_OpenMoreGame();
  void OnButton_ReviewBtn();
  void OnButton_showPictureCross();
  void OnButton_removePictureCross();
  void OnButton_showMoreGameIcon();
  void OnButton_removeMoreGameIcon();
  void OnButton_SetGameFocusListener();
  void OnButton_OpenLocalPush();
  void OnButton_CommonCallback();
  void OnButton_GetChannel();
  void OnShowNativeAd();

  // ---- callbacks ----
  static void initCallback();
  static void ClickRewardCallback();
  static void RewardResult(bool pSucceed);
  static void RvShowFailed();
  static void OnFunsSwitchCallback(FunctionType _type, bool result);
  static void UserSourceCallback(bool isOrigin, const std::string& source);
  static void CommonCallback(CommonCallbackCode code, const std::string& msg);
  static void GameFocusCallback(bool flag);
  static void PauseGame();
  static void ResumeGame();
  static void IV2Callback();
  static void IVCallback();
};

}  // namespace Palvo
