#include "game/core/GameSet.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Device.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/text/Utf8.h"
#include "engine/storage/Localization.h"
#include "game/core/GameManager.h"
#include "game/core/Md5.h"
#include "game/core/PlayerRecordStore.h"
#include "sdk/manager/PLVSDKManager.h"

#include <algorithm>


namespace {

constexpr const char* kRecordKey = "GameData";
constexpr const char* kMatterPath = "config/Matter";

struct ShakeParameters {
  int type;
  float intensity;
};

ShakeParameters ParametersOf(AllShake kind) {
  switch (kind) {
    case AllShake::btn: return {1, 1.0f};
    case AllShake::lit: return {0, 0.2f};
    case AllShake::tips: return {1, 0.5f};
  }
  // Reached only by a value outside the enumerators, which gets the same haptic as btn.
  return {1, 1.0f};
}

// The text as the platform's ASCII encoder sees it: one byte per UTF-16 unit, '?' for every
// unit outside ASCII (so a character beyond U+FFFF, a surrogate pair, gives two). Ill-formed
// UTF-8 is read as the engine reads every Java string: one replacement, so one '?', per byte.
std::string ToAscii(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  engine::text::ForEachUtf16Unit(text, engine::text::BadUtf8::ReplaceEachByte, [&out](char16_t unit) {
    out.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  });
  return out;
}

}  // namespace

std::unique_ptr<GameSet>& GameSet::Slot() {
  // A function-local static is built on the first call, so instance() also works from other static
  // initialisers.
  static std::unique_ptr<GameSet> slot;
  return slot;
}

GameSet& GameSet::instance() {
  std::unique_ptr<GameSet>& slot = Slot();
  if (!slot) slot.reset(new GameSet());
  return *slot;
}

void GameSet::ResetForTests() { Slot().reset(new GameSet()); }

const MonsterConfig* GameSet::GetMonsterData(const std::string& id) const {
  return matter ? matter->GetMonsterData(id) : nullptr;
}

void GameSet::SetGameConfig() {
  if (isLoad) return;
  // Set before the work starts, so a nested or later call returns at once. A failed load is
  // therefore not retried in the same run.
  isLoad = true;
  engine::Application::targetFrameRate = 60;
  matter = engine::Resources::Load<Matter>(kMatterPath);
  PlayerRecordLoad loaded = LoadPlayerRecord(kRecordKey);
  userData = std::move(loaded.record);
  // Must be set before SaveUserData below, which would otherwise write the new record over one
  // that could not be read.
  recordStoreUnknown_ = loaded.storeUnknown;
  CheckUserData();
  SaveUserData();
  Palvo::PLVSDKManager::Instance().InitSDK([] {
    if (GameManager* manager = GameSet::instance().gameManager.get()) manager->SetBGMState();
  });
  Palvo::PLVSDKManager::Instance().SetGameFocusListener([](bool isOn) {
    GameManager* manager = GameSet::instance().gameManager.get();
    if (manager && manager->BGM) manager->BGM->SetVolume(isOn ? 1.0f : 0.0f);
  });
}

void GameSet::CheckUserData() {
  if (!matter) return;  // no data asset: the roster length is unknown (one error line was written)
  // Content beyond the roster limits is refused at start-up; the roster never grows past them.
  const std::size_t allBox = static_cast<std::size_t>(std::clamp(matter->allBox, 0, kMaxBaseSlots));
  const std::size_t need = static_cast<std::size_t>(userData.ADAddBoxNum) + allBox;
  while (userData.allMonster.size() < need) userData.allMonster.push_back(UserMonsterConfig{});
  for (std::size_t i = 0; i < userData.allMonster.size(); ++i) userData.allMonster[i].isADDAdd = i >= allBox;
}

void GameSet::SaveUserData() {
  if (recordStoreUnknown_) {
    engine::Log::Error("The player record is not saved: the stored one could not be read and would be lost");
    return;
  }
  SavePlayerRecord(kRecordKey, userData);
}

void GameSet::PlayVideoAD(Palvo::PLVRVPositionName key, std::function<void()> call) {
  ADDoneCall = std::move(call);
  Palvo::PLVSDKManager::Instance().ShowRewardAd(
      key,
      [](bool state) {
        if (!state) return;
        // Read when the result arrives: the newest request's action is the one that runs.
        std::function<void()> reward = GameSet::instance().ADDoneCall;
        if (reward) reward();
      },
      [] { GameSet::instance().events.rewardAdUnavailable.Emit(); },
      true);
}

void GameSet::PlayInsertAD(Palvo::PLVIVAdPositionName key) {
  Palvo::PLVSDKManager::Instance().ShowInterstitialAd(key, nullptr, Palvo::IVADType::IV1);
  // No result callback is passed, so this counts requests whatever their outcome.
  ++userData.insertNum;
  SaveUserData();
}

void GameSet::Shake(AllShake kind) {
  if (!userData.setData.shake) return;
  const ShakeParameters p = ParametersOf(kind);
  Palvo::PLVSDKManager::Instance().Shake(p.type, p.intensity);
}

Lan GameSet::GetLan() const { return engine::Localization::Get("Lang") == "EN" ? Lan::EN : Lan::CN; }

// The ASCII mapping comes before hashing, so 'é' enters the digest as the single byte '?'.
std::string GameSet::GetMD5String(const std::string& strText) { return Md5Hex(ToAscii(strText)); }

std::string GameSet::GetMachineID() const { return GetMD5String(engine::Device::deviceUniqueIdentifier()); }
