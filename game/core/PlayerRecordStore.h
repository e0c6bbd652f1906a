#pragma once
// Loading and saving the player record in the keyed save store, with the failure rules the
// game relies on:
//
//  - a stored value that cannot be read as a record (not JSON, not of the record's shape, not
//    text) is never lost: LoadPlayerRecord moves its exact bytes to the first free key
//    "<key>.unreadable.<n>" (n = 1, 2, ...; earlier backups are never overwritten), writes one
//    warning line naming that key, and answers with a new record;
//  - a store that cannot be opened or written is one error line: the caller goes on with the
//    record it has in memory (after a failed read it must not save over the unknown value).
//
// Main thread only (the save store serialises its own calls).
#include "game/core/UserData.h"

#include <optional>
#include <string>

struct PlayerRecordLoad {
  UserData record;            // the stored record, or a new one
  bool wasStored = false;     // the store held a readable record under the key
  std::string backupKey;      // where an unreadable value was moved ("" when none was)
  /// The store could not be read (or an unreadable value not moved aside): what it holds is
  /// unknown, so this run must not save over it.
  bool storeUnknown = false;
};

/// The record under `key`: the stored one, or a new one when there is none or it is
/// unreadable. Writes "拿取到了老用户数据" when the store holds the key, "新用户数据" otherwise.
PlayerRecordLoad LoadPlayerRecord(const std::string& key);

/// Stores `record` whole under `key`; false after one error line when the store failed.
bool SavePlayerRecord(const std::string& key, const UserData& record);

/// Moves the value under `key` to the first free "<key>.unreadable.<n>" in one transaction and
/// returns that key; nullopt when no value is stored under `key`. Throws StorageError (Io).
std::optional<std::string> MoveRecordAside(const std::string& key);
