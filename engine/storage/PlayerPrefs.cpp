#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/StorageError.h"

#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <variant>

namespace engine {

namespace {

// A stored value of a kind this table does not hold; it reads as absent and is left on disk.
struct ForeignValue {};

using PrefValue = std::variant<int, std::string, ForeignValue>;

struct PrefsState {
  std::mutex mutex;
  bool loaded = false;
  std::unique_ptr<SqliteDatabase> db;  // null when the database could not be opened
  std::map<std::string, PrefValue> values;
  std::set<std::string> changed;  // set by this process since the last save
  std::set<std::string> deleted;  // deleted by this process since the last save

  bool pending() const { return !changed.empty() || !deleted.empty(); }

  // Writes this process's changes; throws StorageError and keeps them pending on failure.
  void WriteChanges() {
    SqliteTransaction transaction(*db);
    SqliteStatement upsert = db->Prepare(
        "INSERT INTO prefs(key, value) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET value = excluded.value;");
    for (const std::string& key : changed) {
      const PrefValue& value = values.at(key);
      upsert.BindText(1, key);
      if (const int* number = std::get_if<int>(&value))
        upsert.BindInt(2, *number);
      else
        upsert.BindText(2, std::get<std::string>(value));
      upsert.Step();
      upsert.Reset();
    }
    SqliteStatement remove = db->Prepare("DELETE FROM prefs WHERE key = ?1;");
    for (const std::string& key : deleted) {
      remove.BindText(1, key);
      remove.Step();
      remove.Reset();
    }
    transaction.Commit();
    changed.clear();
    deleted.clear();
  }

  void ReadRows() {
    if (!db->writable() && !db->HasTable("prefs")) return;  // a read-only database without preferences
    SqliteStatement select = db->Prepare("SELECT key, value FROM prefs;");
    while (select.Step()) {
      std::string key = select.ColumnText(0);
      switch (select.ColumnType(1)) {
        case SQLITE_INTEGER: {
          const std::int64_t number = select.ColumnInt(1);
          if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
            Log::Warning("PlayerPrefs: the value of key \"" + key + "\" is beyond the 32-bit range; it reads as the default");
            values[key] = ForeignValue{};
            continue;
          }
          values[key] = static_cast<int>(number);
          break;
        }
        case SQLITE_TEXT:
          values[key] = select.ColumnText(1);
          break;
        default:
          Log::Warning("PlayerPrefs: the value of key \"" + key + "\" is of a type it does not read; it reads as the default");
          values[key] = ForeignValue{};
          break;
      }
    }
  }

  void LoadFromDisk() {
    db.reset();
    values.clear();
    changed.clear();
    deleted.clear();
    loaded = true;
    try {
      db = std::make_unique<SqliteDatabase>(StorageDatabasePath());
      if (!db->writable())
        Log::Error("PlayerPrefs: " + db->file().string() + " cannot be opened for writing; preferences are read but not saved");
      ReadRows();
    } catch (const StorageError& error) {
      // The database file is left as it is; the values live in memory for this run only.
      Log::Error(std::string("PlayerPrefs: cannot load preferences: ") + error.what());
      db.reset();
      values.clear();
    }
  }

  void EnsureLoaded() {
    if (!loaded) LoadFromDisk();
  }
};

// A normal exit writes what was set but never saved (callers such as the SDK counters
// rely on it) and closes the database, so that its file alone holds every change.
void SaveAtExit();

// Leaked on purpose, like the engine's own state: static destructors may still use it.
PrefsState& State() {
  static PrefsState* state = [] {
    auto* created = new PrefsState();
    std::atexit(SaveAtExit);
    return created;
  }();
  return *state;
}

void SaveAtExit() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  if (state.pending() && state.db) {
    try {
      state.WriteChanges();
    } catch (const StorageError& error) {
      Log::Error(std::string("PlayerPrefs: cannot save preferences at exit: ") + error.what());
    }
  }
  state.db.reset();
}

template <class T>
T GetValue(const std::string& key, const T& defaultValue) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  state.EnsureLoaded();
  const auto found = state.values.find(key);
  if (found == state.values.end()) return defaultValue;
  // A value of the other type reads as absent, as it would in the familiar engine.
  const T* value = std::get_if<T>(&found->second);
  return value ? *value : defaultValue;
}

void SetValue(const std::string& key, PrefValue value) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  state.EnsureLoaded();
  state.values[key] = std::move(value);
  state.changed.insert(key);
  state.deleted.erase(key);
}

// The caller holds the lock.
void Forget(PrefsState& state, const std::string& key) {
  state.changed.erase(key);
  state.deleted.insert(key);
}

}  // namespace

int PlayerPrefs::GetInt(const std::string& key, int defaultValue) { return GetValue<int>(key, defaultValue); }

void PlayerPrefs::SetInt(const std::string& key, int value) { SetValue(key, value); }

std::string PlayerPrefs::GetString(const std::string& key, const std::string& defaultValue) {
  return GetValue<std::string>(key, defaultValue);
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) { SetValue(key, value); }

bool PlayerPrefs::HasKey(const std::string& key) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  state.EnsureLoaded();
  return state.values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  state.EnsureLoaded();
  if (state.values.erase(key) > 0) Forget(state, key);
}

void PlayerPrefs::DeleteAll() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  state.EnsureLoaded();
  for (const auto& entry : state.values) Forget(state, entry.first);
  state.values.clear();
}

bool PlayerPrefs::Save() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  state.EnsureLoaded();
  if (!state.pending()) return true;
  if (!state.db) {
    Log::Error("PlayerPrefs: cannot save preferences to " + StorageDatabasePath().string() +
               ": the database could not be opened");
    return false;
  }
  try {
    state.WriteChanges();
    return true;
  } catch (const StorageError& error) {
    Log::Error(std::string("PlayerPrefs: cannot save preferences: ") + error.what());
    return false;
  }
}

void PlayerPrefs::ReloadFromDisk() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  state.LoadFromDisk();
}

}  // namespace engine
