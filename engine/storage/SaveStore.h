#pragma once
// A keyed store of whole records, each kept as one JSON document in the storage database
// ("storage.db" under Application::persistentDataPath(), shared with PlayerPrefs).
//
// Records go through nlohmann::json: any type with to_json/from_json can be saved and
// loaded. A save replaces the record in one SQLite transaction (WAL, synchronous=FULL),
// so a process killed mid-save leaves either the old record or the new one.
//
// Save reports a record that could not be stored (a database that cannot be opened or
// written: read-only file or folder, full disk) by returning false after one error line
// naming the database file; the stored record is then the old one. Other errors are thrown
// as StorageError:
//   Missing     Load of a key that holds no record
//   Unreadable  the stored text is not JSON, or does not fit the requested type; the
//               stored record is left exactly as it was
//   Unwritable  the record cannot be encoded as JSON (e.g. a string that is not UTF-8)
//   Io          the database cannot be opened or read (Exists, Load, Delete)
//
// A database that cannot be opened for writing is still read. The connection is closed at
// a normal exit, so the database file alone holds every saved record.
//
// The database follows persistentDataPath(): when the path changes, the next call opens
// the database at the new place. Calls are serialised by a lock.
#include "engine/storage/StorageError.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine {

class SaveStore {
 public:
  static bool Exists(const std::string& key);

  template <class T>
  static T Load(const std::string& key) {
    const nlohmann::json document = LoadJson(key);
    try {
      return document.get<T>();
    } catch (const nlohmann::json::exception& error) {
      throw StorageError(StorageError::Kind::Unreadable,
                         "SaveStore: record \"" + key + "\" does not fit its type: " + error.what());
    }
  }

  /// True when the record is stored; false (logged, old record kept) when it could not be.
  template <class T>
  static bool Save(const std::string& key, const T& record) {
    return SaveJson(key, nlohmann::json(record));
  }

  static nlohmann::json LoadJson(const std::string& key);
  static bool SaveJson(const std::string& key, const nlohmann::json& record);

  /// Removes the record; returns whether one was stored.
  static bool Delete(const std::string& key);

  /// Closes the database; the next call opens it again.
  static void Close();
};

}  // namespace engine
