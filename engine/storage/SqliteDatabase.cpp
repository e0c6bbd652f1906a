#include "engine/storage/SqliteDatabase.h"

#include "engine/core/Application.h"
#include "engine/storage/StorageError.h"

#include <system_error>

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value);"
    "CREATE TABLE IF NOT EXISTS saves(key TEXT PRIMARY KEY NOT NULL, data TEXT);";

std::string ErrorText(sqlite3* db) { return db ? sqlite3_errmsg(db) : "out of memory"; }

// Runs `sql`; on failure returns false and sets `error`.
bool TryExec(sqlite3* db, const char* sql, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : ErrorText(db);
  sqlite3_free(message);
  return false;
}

// "file:" URI of `file` with its special characters escaped.
std::string FileUri(const std::filesystem::path& file, const char* query) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (const unsigned char c : file.string()) {
    if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7F) {
      uri += '%';
      uri += kHex[c >> 4];
      uri += kHex[c & 0x0F];
    } else {
      uri += static_cast<char>(c);
    }
  }
  return uri + "?" + query;
}

}  // namespace

std::filesystem::path StorageDatabasePath() { return Application::persistentDataPath() / "storage.db"; }

SqliteStatement::SqliteStatement(sqlite3* db, const std::filesystem::path& file, std::string_view sql)
    : db_(db), file_(file.string()) {
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt_, nullptr) != SQLITE_OK)
    Fail("cannot prepare statement");
}

SqliteStatement::~SqliteStatement() { sqlite3_finalize(stmt_); }

void SqliteStatement::Fail(std::string_view what) const {
  throw StorageError(StorageError::Kind::Io, file_ + ": " + std::string(what) + ": " + ErrorText(db_));
}

void SqliteStatement::BindText(int index, std::string_view text) {
  if (sqlite3_bind_text(stmt_, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
    Fail("cannot bind text");
}

void SqliteStatement::BindInt(int index, std::int64_t value) {
  if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) Fail("cannot bind integer");
}

bool SqliteStatement::Step() {
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Fail("statement failed");
}

void SqliteStatement::Reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

int SqliteStatement::ColumnType(int column) const { return sqlite3_column_type(stmt_, column); }

std::int64_t SqliteStatement::ColumnInt(int column) const { return sqlite3_column_int64(stmt_, column); }

std::string SqliteStatement::ColumnText(int column) const {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  const int size = sqlite3_column_bytes(stmt_, column);
  return text ? std::string(text, static_cast<std::size_t>(size)) : std::string();
}

SqliteDatabase::SqliteDatabase(const std::filesystem::path& file) : file_(file) {
  if (OpenWritable()) return;
  const std::string writeError = openError_;
  // Only an existing database is worth reading; a missing one cannot be created here.
  std::error_code ec;
  if (std::filesystem::is_regular_file(file_, ec)) {
    // A read-only WAL database needs its shared-memory file; where that cannot be made
    // (a read-only folder), the file is read as immutable: after a clean close it holds
    // every committed change.
    if (OpenReadOnly(false) || OpenReadOnly(true)) return;
  }
  throw StorageError(StorageError::Kind::Io, "cannot open " + file_.string() + ": " + writeError);
}

bool SqliteDatabase::OpenWritable() {
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    openError_ = ErrorText(db_);
    CloseConnection();
    return false;
  }
  // SQLite quietly opens a write-protected file read-only: that is the fallback's case.
  if (sqlite3_db_readonly(db_, "main") == 1) {
    openError_ = "the file is read-only";
    CloseConnection();
    return false;
  }
  // Another connection (PlayerPrefs and SaveStore each hold one) may briefly hold the lock.
  sqlite3_busy_timeout(db_, 5000);
  if (!TryExec(db_, "PRAGMA journal_mode=WAL;", openError_) || !TryExec(db_, "PRAGMA synchronous=FULL;", openError_) ||
      !TryExec(db_, kSchema, openError_)) {
    CloseConnection();
    return false;
  }
  writable_ = true;
  return true;
}

bool SqliteDatabase::OpenReadOnly(bool immutable) {
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  const std::string uri = FileUri(file_, immutable ? "mode=ro&immutable=1" : "mode=ro");
  std::string error;
  if (sqlite3_open_v2(uri.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
    CloseConnection();
    return false;
  }
  sqlite3_busy_timeout(db_, 5000);
  // The first read shows whether the file (and its log) can be read at all.
  if (!TryExec(db_, "SELECT count(*) FROM sqlite_master;", error)) {
    CloseConnection();
    return false;
  }
  writable_ = false;
  return true;
}

void SqliteDatabase::CloseConnection() {
  sqlite3_close(db_);
  db_ = nullptr;
}

SqliteDatabase::~SqliteDatabase() { sqlite3_close(db_); }

bool SqliteDatabase::HasTable(std::string_view table) {
  SqliteStatement select = Prepare("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?1;");
  select.BindText(1, table);
  return select.Step();
}

void SqliteDatabase::Exec(const char* sql) {
  std::string error;
  if (!TryExec(db_, sql, error)) throw StorageError(StorageError::Kind::Io, file_.string() + ": " + error);
}

SqliteTransaction::SqliteTransaction(SqliteDatabase& db) : db_(db) { db_.Exec("BEGIN IMMEDIATE;"); }

SqliteTransaction::~SqliteTransaction() {
  if (done_) return;
  try {
    db_.Exec("ROLLBACK;");
  } catch (const StorageError&) {
    // SQLite may already have rolled back on its own after the failure that got us here.
  }
}

void SqliteTransaction::Commit() {
  db_.Exec("COMMIT;");
  done_ = true;
}

}  // namespace engine
