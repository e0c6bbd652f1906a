/*
 * Keeps JSON records as text rows, one per key, in a SQLite database reached through a single
 * shared connection. Each public operation takes the lock and, except for closing, goes through
 * OpenDatabase, which opens or reopens the connection as needed. JSON is encoded before the lock
 * is taken and decoded after it is released, so the lock covers only database work.
 */
#include "engine/storage/SaveStore.h"

#include "engine/core/Log.h"
#include "engine/storage/SqliteDatabase.h"

#include <cstdlib>
#include <memory>
#include <mutex>
#include <optional>

namespace engine {

namespace {

struct StoreState {
  std::mutex mutex;
  // Null before the first use, after Close() and after a failed open; the next operation then
  // tries to open it.
  std::unique_ptr<SqliteDatabase> db;
};

// Declared ahead because State() registers it and it calls State() in turn.
void CloseAtExit();

// Leaked on purpose: a save from a static destructor must still find its lock.
StoreState& State() {
  static StoreState* state = [] {
    auto* created = new StoreState();
    std::atexit(CloseAtExit);
    return created;
  }();
  return *state;
}

// Closing checkpoints the write-ahead log into the database file.
void CloseAtExit() {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  state.db.reset();
}

// The caller holds the lock.
SqliteDatabase& OpenDatabase(StoreState& state) {
  const std::filesystem::path file = StorageDatabasePath();
  if (!state.db || state.db->file() != file) {
    // Dropping the old connection first leaves `db` null if the constructor throws, so a later
    // call cannot go on using the database at the former path.
    state.db.reset();
    state.db = std::make_unique<SqliteDatabase>(file);
  }
  return *state.db;
}

// The stored text, or nothing when no row holds the key.
std::optional<std::string> ReadRow(SqliteDatabase& db, const std::string& key) {
  SqliteStatement select = db.Prepare("SELECT data FROM saves WHERE key = ?1;");
  select.BindText(1, key);
  if (!select.Step()) return std::nullopt;
  // The type is checked before the text is read, because SQLite would convert a blob to text on
  // request. A null or blob therefore raises an error instead of passing for a missing record.
  if (select.ColumnType(0) != SQLITE_TEXT)
    throw StorageError(StorageError::Kind::Unreadable, "SaveStore: record \"" + key + "\" is not text");
  return select.ColumnText(0);
}

}  // namespace

bool SaveStore::Exists(const std::string& key) {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  // The statement is declared after the lock guard, so it is finalized before another thread can
  // close the connection.
  SqliteStatement select = OpenDatabase(state).Prepare("SELECT 1 FROM saves WHERE key = ?1;");
  select.BindText(1, key);
  return select.Step();
}

nlohmann::json SaveStore::LoadJson(const std::string& key) {
  std::optional<std::string> text;
  {
    StoreState& state = State();
    std::lock_guard lock(state.mutex);
    text = ReadRow(OpenDatabase(state), key);
  }
  if (!text) throw StorageError(StorageError::Kind::Missing, "SaveStore: no record under \"" + key + "\"");
  // With exceptions off, bad input, including empty text, gives a discarded value. The stored text
  // "null" is valid and returns a null document, not a Missing error.
  nlohmann::json document = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded())
    throw StorageError(StorageError::Kind::Unreadable, "SaveStore: record \"" + key + "\" is not valid JSON");
  return document;
}

bool SaveStore::SaveJson(const std::string& key, const nlohmann::json& record) {
  std::string text;
  // An encoding failure belongs to the record, so it is thrown before the database is touched;
  // storage failures further down return false instead.
  try {
    text = record.dump();
  } catch (const nlohmann::json::exception& error) {
    throw StorageError(StorageError::Kind::Unwritable,
                       "SaveStore: record \"" + key + "\" cannot be encoded: " + error.what());
  }
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  try {
    SqliteDatabase& db = OpenDatabase(state);
    // One statement is one implicit transaction: the old row stays until the new one commits.
    SqliteStatement upsert = db.Prepare(
        "INSERT INTO saves(key, data) VALUES(?1, ?2) ON CONFLICT(key) DO UPDATE SET data = excluded.data;");
    upsert.BindText(1, key);
    upsert.BindText(2, text);
    upsert.Step();
    return true;
  } catch (const StorageError& error) {
    Log::Error("SaveStore: cannot save \"" + key + "\": " + error.what());
    return false;
  }
}

bool SaveStore::Delete(const std::string& key) {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  SqliteDatabase& db = OpenDatabase(state);
  SqliteStatement remove = db.Prepare("DELETE FROM saves WHERE key = ?1 RETURNING 1;");
  remove.BindText(1, key);
  const bool removed = remove.Step();
  // Runs the statement to its end so that its implicit transaction completes here and a failure
  // throws; the destructor ignores the result of finalizing. For a stored key, the first step
  // returns the deleted row and the next one ends the loop.
  while (remove.Step()) {
  }
  return removed;
}

void SaveStore::Close() {
  StoreState& state = State();
  std::lock_guard lock(state.mutex);
  state.db.reset();
}

}  // namespace engine
