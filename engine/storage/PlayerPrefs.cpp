#include "engine/storage/PlayerPrefs.h"

#include "engine/core/Log.h"
#include "engine/storage/SqliteDatabase.h"
#include "engine/storage/StorageError.h"

#include <cstdlib>
#include <limits>
#include <map>
#include <memory>
#include <mutex>
#include <variant>

namespace engine {

namespace {

using PrefValue = std::variant<int, std::string>;

struct PrefsState {
  std::mutex mutex;
  bool loaded = false;
  bool dirty = false;
  std::unique_ptr<SqliteDatabase> db;  // null when the database could not be opened
  std::map<std::string, PrefValue> values;

  void WriteAll() {
    SqliteTransaction transaction(*db);
    db->Exec("DELETE FROM prefs;");
    SqliteStatement insert = db->Prepare("INSERT INTO prefs(key, value) VALUES(?1, ?2);");
    for (const auto& [key, value] : values) {
      insert.BindText(1, key);
      if (const int* number = std::get_if<int>(&value))
        insert.BindInt(2, *number);
      else
        insert.BindText(2, std::get<std::string>(value));
      insert.Step();
      insert.Reset();
    }
    transaction.Commit();
    dirty = false;
  }

  void LoadFromDisk() {
    db.reset();
    values.clear();
    dirty = false;
    loaded = true;
    try {
      db = std::make_unique<SqliteDatabase>(StorageDatabasePath());
      SqliteStatement select = db->Prepare("SELECT key, value FROM prefs;");
      while (select.Step()) {
        std::string key = select.ColumnText(0);
        switch (select.ColumnType(1)) {
          case SQLITE_INTEGER: {
            const std::int64_t number = select.ColumnInt(1);
            if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max()) {
              Log::Warning("PlayerPrefs: ignoring out-of-range value for key \"" + key + "\"");
              continue;
            }
            values[key] = static_cast<int>(number);
            break;
          }
          case SQLITE_TEXT:
            values[key] = select.ColumnText(1);
            break;
          default:
            Log::Warning("PlayerPrefs: ignoring value of unknown type for key \"" + key + "\"");
            break;
        }
      }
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
// rely on it). Nothing is logged: the process is going away.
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
  if (!state.dirty || !state.db) return;
  try {
    state.WriteAll();
  } catch (...) {
  }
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
  state.dirty = true;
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
  if (state.values.erase(key) > 0) state.dirty = true;
}

void PlayerPrefs::DeleteAll() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  state.EnsureLoaded();
  state.values.clear();
  state.dirty = true;
}

void PlayerPrefs::Save() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  state.EnsureLoaded();
  if (!state.dirty) return;
  if (!state.db) {
    Log::Error("PlayerPrefs: cannot save, the preferences database is not open");
    return;
  }
  try {
    state.WriteAll();
  } catch (const StorageError& error) {
    Log::Error(std::string("PlayerPrefs: cannot save preferences: ") + error.what());
  }
}

void PlayerPrefs::ReloadFromDisk() {
  PrefsState& state = State();
  std::lock_guard lock(state.mutex);
  state.LoadFromDisk();
}

}  // namespace engine
