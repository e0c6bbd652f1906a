#pragma once
// GameSet: the game's context, one plain object for the whole run, reached from everywhere
// through GameSet::instance(). It holds the data asset, the player record, the scene-level
// managers that register themselves when they wake, the flag that lets monsters act, the
// events through which the battle tells the game manager and the interface what happened, and
// the pool the battle's repeated effects come from.
//
// SetGameConfig() configures the game once per run, however often it is called: target frame
// rate 60, the data asset from "config/Matter", the player record under "GameData" (or a new
// one), the roster brought to its length and saved, then the SDK initialised through
// PLVSDKManager with an action that starts the background music, and a focus listener that
// mutes or unmutes it.
//
// The player record: a stored value that cannot be read as a record is never lost. It is moved
// to the first free key "GameData.unreadable.<n>" (n = 1, 2, ...; earlier backups are never
// overwritten), one warning line names that key, and the game starts as a new player. A save
// that fails (read-only folder, full disk) writes one error line and the game goes on.
//
// The publisher SDK is reached only through PLVSDKManager::Instance(). Main thread only.
#include "game/core/EffectPool.h"
#include "game/core/GameEvents.h"
#include "game/core/Matter.h"
#include "game/core/UserData.h"

#include "engine/core/Random.h"
#include "engine/core/Ref.h"
#include "sdk/enums/PLVEnums.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class AudioManager;
class GameManager;

class GameSet {
 public:
  /// The one instance, created (with a new player record) on first use.
  static GameSet& instance();
  /// Replaces the instance with a fresh one, as in a new process (tests run many runs).
  static void ResetForTests();

  bool isLoad = false;                         // SetGameConfig has run
  engine::Ref<AudioManager> audioManager;      // registered by the audio manager on wake
  std::shared_ptr<const Matter> matter;        // set by SetGameConfig
  engine::Ref<GameManager> gameManager;        // registered by the game manager on wake
  UserData userData;                           // the player record
  std::function<void()> ADDoneCall;            // reward action of the last rewarded request
  bool canFight = false;                       // monsters may act
  GameEvents events;                           // what the battle tells (GameEvents.h)
  EffectPool effects;                          // effects shown again and again (EffectPool.h)

  /// The data asset's monster type `id`, or nullptr (also before the data asset is loaded).
  const MonsterConfig* GetMonsterData(const std::string& id) const;

  /// The start-up configuration; runs once per run.
  void SetGameConfig();
  /// Brings the roster to allBox + ADAddBoxNum entries (never shortens it) and marks the
  /// entries at index allBox and above as added by advertisement, the others not.
  void CheckUserData();
  /// Stores userData whole under "GameData"; a failure is one error line.
  void SaveUserData();

  /// Shows a rewarded advertisement at `key`; `call` runs when the reward is granted. The
  /// action is read when the result arrives, so the newest request's action runs. When it
  /// cannot be shown, rewardAdUnavailable is emitted (the game manager toasts "ADNotReady").
  void PlayVideoAD(Palvo::PLVRVPositionName key, std::function<void()> call);
  /// Shows an interstitial at `key`, counts it in insertNum and saves.
  void PlayInsertAD(Palvo::PLVIVAdPositionName key);
  /// The haptic of `kind` when the shake setting is on; nothing otherwise.
  void Shake(AllShake kind);
  /// The interface language: the term "Lang" reads "EN" -> EN, anything else -> CN.
  Lan GetLan() const;
  /// MD5 of `strText` encoded as ASCII (other characters become '?'), 32 lower-case hex digits.
  static std::string GetMD5String(const std::string& strText);
  /// GetMD5String of the device's unique identifier.
  std::string GetMachineID() const;
  /// A uniform random permutation of `list` (Fisher-Yates on engine::Random).
  template <class T>
  static std::vector<T> RandomSortList(const std::vector<T>& list);

 private:
  GameSet() = default;
  static std::unique_ptr<GameSet>& Slot();
  bool recordStoreUnknown_ = false;  // the stored record could not be read: never save over it
};

template <class T>
std::vector<T> GameSet::RandomSortList(const std::vector<T>& list) {
  std::vector<T> result(list);
  for (int i = static_cast<int>(result.size()) - 1; i > 0; --i) {
    const int j = engine::Random::Range(0, i + 1);
    if (j != i) std::swap(result[static_cast<std::size_t>(i)], result[static_cast<std::size_t>(j)]);
  }
  return result;
}
