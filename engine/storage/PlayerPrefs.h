#pragma once
// Small named settings (ints and strings) that survive between runs, kept in the same
// SQLite database as the SaveStore ("storage.db" under Application::persistentDataPath()).
//
// Reads and writes go to an in-memory table; Save() writes every pending change to disk
// in one transaction, so a crash leaves either the previous saved state or the new one.
// Unsaved changes are lost if the process dies; they are also written when the process
// exits normally. Meant for the main thread, but every call takes a lock so a call from
// another thread cannot corrupt the table.
//
// The database location is read from Application::persistentDataPath() on first use and
// again on ReloadFromDisk(). If the database cannot be opened or read, the error is logged,
// the file is left untouched and the values live in memory only until the next
// ReloadFromDisk(); a failed Save() is logged and keeps the changes pending.
//
// A value of one type reads as absent through the getter of the other type.
#include <string>

namespace engine {

class PlayerPrefs {
 public:
  static int GetInt(const std::string& key, int defaultValue = 0);
  static void SetInt(const std::string& key, int value);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetString(const std::string& key, const std::string& value);

  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void DeleteAll();

  /// Writes all pending changes (sets and deletions) to disk in one transaction.
  static void Save();

  /// Drops unsaved changes, reopens the database at the current persistentDataPath()
  /// and reads what was saved, as a freshly started process would.
  static void ReloadFromDisk();
};

}  // namespace engine
