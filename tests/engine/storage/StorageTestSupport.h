#pragma once
// Shared pieces of the storage tests: a scratch data folder per test and raw SQLite
// access for planting bad rows behind the store's back.
#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/storage/SaveStore.h"
#include "engine/storage/SqliteDatabase.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace storage_test {

inline std::filesystem::path MakeScratchDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "arena-storage-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  return pattern;
}

inline std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

/// Runs one statement straight on the storage database, bypassing PlayerPrefs and SaveStore.
inline void ExecRaw(const std::filesystem::path& dbFile, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(dbFile.c_str(), &db), SQLITE_OK);
  char* error = nullptr;
  const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error);
  const std::string message = error ? error : "";
  sqlite3_free(error);
  sqlite3_close(db);
  ASSERT_EQ(rc, SQLITE_OK) << message;
}

/// The first column of the first row of `sql`, as text ("<none>" when no row).
inline std::string QueryRaw(const std::filesystem::path& dbFile, const std::string& sql) {
  sqlite3* db = nullptr;
  sqlite3_open(dbFile.c_str(), &db);
  sqlite3_stmt* stmt = nullptr;
  std::string result = "<error>";
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK) {
    result = "<none>";
    if (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      result = text ? text : "<null>";
    }
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

// A database whose journal cannot be created next to it (a directory stands in its way, as
// a read-only folder would) cannot be opened for writing; `walMode` picks the journal kind.
inline void PlantUnwritableDatabase(const std::filesystem::path& dir, bool walMode) {
  const auto file = dir / "storage.db";
  if (walMode) ExecRaw(file, "PRAGMA journal_mode=WAL");
  ExecRaw(file, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, value)");
  ExecRaw(file, "INSERT INTO prefs VALUES('mLoginCount', 3), ('Palvo_date', 'then')");
  std::filesystem::create_directory(dir / (walMode ? "storage.db-wal" : "storage.db-journal"));
}

/// Points the persistent data path at a fresh folder and makes both stores start from it.
class StorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = MakeScratchDir();
    UseDataDir(dir_);
  }

  void TearDown() override {
    engine::SaveStore::Close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static void UseDataDir(const std::filesystem::path& dir) {
    engine::Application::SetPersistentDataPath(dir);
    engine::SaveStore::Close();
    engine::PlayerPrefs::ReloadFromDisk();
  }

  std::filesystem::path dbFile() const { return engine::StorageDatabasePath(); }

  std::filesystem::path dir_;
};

}  // namespace storage_test
