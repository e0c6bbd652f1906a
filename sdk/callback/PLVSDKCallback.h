#pragma once
// The static registry in which the game's callbacks wait for the Java side's answers. The
// native layer and the bridge fill the slots on the main thread; the callback proxies read or
// empty them when an answer arrives, partly on Java threads (hence CallbackSlot's exchanges).
//
// Slot                                     filled by                    after an answer
// mInitCallback                            bridge Init                  taken (one answer)
// mGameFocusCallback                       bridge SetGameFocusListener  kept
// mPLVUserSourceCallback                   SetUserSourceListener (2)    taken
// mPLVUserSourceCallbackWithCampaignName   SetUserSourceListener (3)    taken
// mFunctionSwitchCalllback                 SetFunctionSwitchListener    kept
// mPLVCommonCallback                       SetPLVCommonCallback         taken
// mRewardClickCallback                     bridge SetRewardClickListener kept
// mInterAdCallback                         ShowInterstitialAd           taken
// mRewardCallback                          ShowRewardAd                 taken
// mRewardShowFailedCallback                ShowRewardAd                 taken
//
// "Taken" slots are read with Take(), so an answer delivered twice runs the callback once;
// "kept" slots are read with Load(). Storing always replaces; a replaced callback never runs.
// The slots are never destroyed (a Java thread may still deliver while the process exits),
// and must not be used from static initialisers of other files.
#include "sdk/callback/CallbackSlot.h"
#include "sdk/callback/PLVCallbackTypes.h"

namespace Palvo {

class PLVSDKCallback {
 public:
  template <typename Signature>
  using Slot = CallbackSlot<Signature>;

  static inline Slot<void()>& mInitCallback = *new Slot<void()>;
  static inline Slot<void(bool)>& mGameFocusCallback = *new Slot<void(bool)>;
  static inline Slot<void(bool, const std::string&)>& mPLVUserSourceCallback =
      *new Slot<void(bool, const std::string&)>;
  static inline Slot<void(bool, const std::string&, const std::string&)>&
      mPLVUserSourceCallbackWithCampaignName =
          *new Slot<void(bool, const std::string&, const std::string&)>;
  static inline Slot<void(FunctionType, bool)>& mFunctionSwitchCalllback =
      *new Slot<void(FunctionType, bool)>;
  static inline Slot<void(CommonCallbackCode, const std::string&)>& mPLVCommonCallback =
      *new Slot<void(CommonCallbackCode, const std::string&)>;
  static inline Slot<void()>& mRewardClickCallback = *new Slot<void()>;
  // The three advertisement slots have no setters: the native layer stores into them directly.
  static inline Slot<void()>& mInterAdCallback = *new Slot<void()>;
  static inline Slot<void(bool)>& mRewardCallback = *new Slot<void(bool)>;
  static inline Slot<void()>& mRewardShowFailedCallback = *new Slot<void()>;

  static void SetInitCallback(PLVAction callback) { mInitCallback.Store(std::move(callback)); }
  static void SetGameFocusCallback(PLVBoolAction callback) {
    mGameFocusCallback.Store(std::move(callback));
  }
  static void SetPLVCommonCallback(PLVCommonCallbackAction callback) {
    mPLVCommonCallback.Store(std::move(callback));
  }
  static void SetPLVUserSourceCallback(PLVUserSourceAction callback) {
    mPLVUserSourceCallback.Store(std::move(callback));
  }
  static void SetPLVUserSourceCallback(PLVUserSourceCampaignAction callback) {
    mPLVUserSourceCallbackWithCampaignName.Store(std::move(callback));
  }
  static void SetFunctionSwitchCalllback(PLVFunctionSwitchAction callback) {
    mFunctionSwitchCalllback.Store(std::move(callback));
  }
  static void SetRewardClickCallback(PLVAction callback) {
    mRewardClickCallback.Store(std::move(callback));
  }

  /// Empties every slot (tests start from the state of a fresh process).
  static void ClearAll() {
    mInitCallback.Clear();
    mGameFocusCallback.Clear();
    mPLVUserSourceCallback.Clear();
    mPLVUserSourceCallbackWithCampaignName.Clear();
    mFunctionSwitchCalllback.Clear();
    mPLVCommonCallback.Clear();
    mRewardClickCallback.Clear();
    mInterAdCallback.Clear();
    mRewardCallback.Clear();
    mRewardShowFailedCallback.Clear();
  }
};

/// Room for Android-only additions to the registry; nothing yet.
class PLVSDKCallbackAndroid {};
/// Room for iOS-only additions to the registry; nothing yet.
class PLVSDKCallbackIOS {};

}  // namespace Palvo
