#pragma once
// Small named settings (ints and strings) that survive between runs, kept in the same
// SQLite database as the SaveStore ("storage.db" under Application::persistentDataPath()).
//
// Reads and writes go to an in-memory table; Save() writes the changes of this process to
// disk in one transaction: an upsert for every key it set and a delete for every key it
// deleted, nothing else. Keys written by another process (or another tool) on the same
// database are never touched unless this process deleted or set them itself, so two
// processes on one data folder keep each other's keys. A crash during Save() leaves either
// the previous saved state or the new one. Unsaved changes are lost if the process dies;
// at a normal exit they are written and the database is closed, which checkpoints its
// write-ahead log into the database file. Meant for the main thread, but every call takes
// a lock so a call from another thread cannot corrupt the table.
//
// A stored value this table does not hold (a real, a blob, null, an integer beyond the
// 32-bit range) reads as the default through both getters, is never cut to fit, and stays
// on disk as it is; HasKey() is true for it.
//
// The database location is read from Application::persistentDataPath() on first use and
// again on ReloadFromDisk(). A database that cannot be opened for writing is still read.
// If it cannot be opened or read at all, the error is logged, the file is left untouched
// and the values live in memory only until the next ReloadFromDisk(). A failed Save() logs
// one error line naming the database file and keeps the changes pending.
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
  /// Deletes every key this process holds (read from disk or set since).
  static void DeleteAll();

  /// Writes all pending changes (sets and deletions) to disk in one transaction; false
  /// (after one logged error line) when they could not be written.
  static bool Save();

  /// Drops unsaved changes, reopens the database at the current persistentDataPath()
  /// and reads what was saved, as a freshly started process would.
  static void ReloadFromDisk();
};

}  // namespace engine
