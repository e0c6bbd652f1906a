/*
 * Loads, saves and quarantines the player record, turning storage exceptions into flags and log
 * lines so that the game can always start with some record. LoadPlayerRecord first asks whether
 * the key exists, then parses the value, and calls MoveRecordAside only when the value itself is
 * unreadable. The storeUnknown flag carries a failure on to the caller, which has to check it
 * before SavePlayerRecord.
 */
#include "game/core/PlayerRecordStore.h"

#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/SqliteDatabase.h"

#include <nlohmann/json.hpp>

using engine::StorageError;

std::optional<std::string> MoveRecordAside(const std::string& key) {
  // The save store only hands out parsed records; the backup must keep the bytes as stored,
  // so the row is copied inside the database.
  engine::SqliteDatabase db(engine::StorageDatabasePath());
  // The search for a free key, the copy and the delete share one transaction, so a failure between
  // them cannot leave the value deleted but not copied.
  engine::SqliteTransaction transaction(db);
  {
    engine::SqliteStatement held = db.Prepare("SELECT 1 FROM saves WHERE key = ?1;");
    held.BindText(1, key);
    if (!held.Step()) return std::nullopt;
  }
  std::string backup;
  // Counts up to the first unused name: if "GameData.unreadable.1" is taken, the loop ends with
  // "GameData.unreadable.2".
  for (int n = 1;; ++n) {
    backup = key + ".unreadable." + std::to_string(n);
    engine::SqliteStatement taken = db.Prepare("SELECT 1 FROM saves WHERE key = ?1;");
    taken.BindText(1, backup);
    if (!taken.Step()) break;
  }
  engine::SqliteStatement copy = db.Prepare("INSERT INTO saves(key, data) SELECT ?2, data FROM saves WHERE key = ?1;");
  copy.BindText(1, key);
  copy.BindText(2, backup);
  copy.Step();
  engine::SqliteStatement remove = db.Prepare("DELETE FROM saves WHERE key = ?1;");
  remove.BindText(1, key);
  remove.Step();
  transaction.Commit();
  return backup;
}

PlayerRecordLoad LoadPlayerRecord(const std::string& key) {
  PlayerRecordLoad result;
  bool held = false;
  try {
    // Asked separately from Load so that a missing record (a new player) is not mistaken for a
    // failing store.
    held = engine::SaveStore::Exists(key);
  } catch (const StorageError& e) {
    engine::Log::Error(std::string("The player record cannot be read, playing with a new one: ") + e.what());
    result.storeUnknown = true;
    return result;
  }
  if (!held) {
    engine::Log::Info("新用户数据");
    return result;
  }
  engine::Log::Info("拿取到了老用户数据");
  try {
    result.record = engine::SaveStore::Load<UserData>(key);
    result.wasStored = true;
    return result;
  } catch (const StorageError& e) {
    // Only an unreadable value may be moved. After other storage errors the stored record may
    // still be good, so it stays where it is.
    if (e.kind() != StorageError::Kind::Unreadable) {
      engine::Log::Error(std::string("The player record cannot be read, playing with a new one: ") + e.what());
      result.storeUnknown = true;
      return result;
    }
    try {
      // An empty backupKey here means the key held no value any more when the move began.
      result.backupKey = MoveRecordAside(key).value_or("");
    } catch (const StorageError& moveError) {
      engine::Log::Error(std::string("The unreadable player record could not be moved aside: ") + moveError.what());
      result.storeUnknown = true;
      return result;
    }
    engine::Log::Warning("The player record under \"" + key + "\" could not be read (" + e.what() +
                         "); it was moved to \"" + result.backupKey + "\" and a new player starts");
  }
  return result;
}

bool SavePlayerRecord(const std::string& key, const UserData& record) {
  try {
    engine::SaveStore::Save(key, record);
    return true;
  } catch (const StorageError& e) {
    engine::Log::Error(std::string("The player record could not be saved: ") + e.what());
    return false;
  }
}
