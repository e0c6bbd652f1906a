#pragma once
// A thin owner of one SQLite connection to the storage database, shared by PlayerPrefs
// and SaveStore. Every failure becomes a StorageError of kind Io whose message names the
// database file and carries SQLite's message.
//
// The database runs in WAL mode with synchronous=FULL: a committed transaction survives
// a crash or power loss, and a process killed mid-transaction leaves the previous state.
// Destroying the object closes the connection; the last connection to close checkpoints
// the write-ahead log into the database file and removes the log, so after a normal exit
// the database file alone holds every change.
//
// A database that exists but cannot be opened for writing (a read-only file or folder, a
// journal that cannot be created) is opened read-only instead: what it holds can still be
// read, and every write fails with a StorageError naming the file.
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

/// The storage database file under Application::persistentDataPath().
std::filesystem::path StorageDatabasePath();

class SqliteStatement {
 public:
  SqliteStatement(sqlite3* db, const std::filesystem::path& file, std::string_view sql);
  ~SqliteStatement();
  SqliteStatement(const SqliteStatement&) = delete;
  SqliteStatement& operator=(const SqliteStatement&) = delete;

  /// Parameters are numbered from 1, as in SQLite.
  void BindText(int index, std::string_view text);
  void BindInt(int index, std::int64_t value);

  /// Runs one step: true while a row is available, false when done.
  bool Step();
  void Reset();

  int ColumnType(int column) const;  // SQLITE_INTEGER, SQLITE_TEXT, SQLITE_NULL, ...
  std::int64_t ColumnInt(int column) const;
  std::string ColumnText(int column) const;

 private:
  [[noreturn]] void Fail(std::string_view what) const;

  sqlite3* db_;
  std::string file_;
  sqlite3_stmt* stmt_ = nullptr;
};

class SqliteDatabase {
 public:
  /// Opens (creating when absent) the database file and its tables; falls back to a
  /// read-only connection when an existing file cannot be opened for writing.
  explicit SqliteDatabase(const std::filesystem::path& file);
  ~SqliteDatabase();
  SqliteDatabase(const SqliteDatabase&) = delete;
  SqliteDatabase& operator=(const SqliteDatabase&) = delete;

  void Exec(const char* sql);
  SqliteStatement Prepare(std::string_view sql) { return SqliteStatement(db_, file_, sql); }
  const std::filesystem::path& file() const { return file_; }
  /// False for the read-only fallback connection.
  bool writable() const { return writable_; }
  /// Whether the database holds `table` (a read-only database may predate a table).
  bool HasTable(std::string_view table);

 private:
  bool OpenWritable();
  bool OpenReadOnly(bool immutable);
  void CloseConnection();

  std::filesystem::path file_;
  sqlite3* db_ = nullptr;
  bool writable_ = false;
  std::string openError_;
};

/// BEGIN IMMEDIATE on construction; rolls back on destruction unless Commit() ran.
class SqliteTransaction {
 public:
  explicit SqliteTransaction(SqliteDatabase& db);
  ~SqliteTransaction();
  SqliteTransaction(const SqliteTransaction&) = delete;
  SqliteTransaction& operator=(const SqliteTransaction&) = delete;
  void Commit();

 private:
  SqliteDatabase& db_;
  bool done_ = false;
};

}  // namespace engine
