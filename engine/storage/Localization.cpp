/*
 * Looks up user-interface texts in an in-memory table and keeps one language of that table as the
 * current one. The public calls share one state behind a lock. Calls that look up a text or deal
 * with languages first load the default table if no load has been tried, then settle the current
 * language from the stored preference, the locale or the table's first entry. A lookup goes from
 * term to language name to text, so the current language is held under the table's own spelling of
 * its name, not its code.
 */
#include "engine/storage/Localization.h"

#include "engine/core/Application.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"

#include <nlohmann/json.hpp>

#include <cctype>
#include <cstdlib>
#include <map>
#include <mutex>

namespace engine {

namespace {

constexpr const char* kLanguagePref = "Localization.Language";

struct Language {
  std::string name;
  std::string code;
};

// Texts are keyed by language name, and parsing does not check those names against `languages`; a
// text under an unlisted name is never selected.
struct Table {
  std::vector<Language> languages;
  std::map<std::string, std::map<std::string, std::string>> terms;  // term -> language name -> text
};

struct LocalizationState {
  std::mutex mutex;
  // Means that a load was tried, not that the table holds anything.
  bool loaded = false;
  Table table;
  std::string current;  // a language name of the table, "" until chosen
};

// Leaked on purpose, like the other process-wide tables.
LocalizationState& State() {
  static LocalizationState* state = new LocalizationState();
  return *state;
}

// Throws nlohmann::json exceptions for a table of the wrong shape; the caller names the file.
Table ParseTable(const nlohmann::json& document) {
  Table table;
  // `name` is required, while a missing `code` becomes "" and leaves the language reachable by
  // name only.
  for (const auto& entry : document.at("languages")) {
    table.languages.push_back({entry.at("name").get<std::string>(), entry.value("code", std::string())});
  }
  for (const auto& [term, texts] : document.at("terms").items()) {
    auto& row = table.terms[term];
    for (const auto& [language, text] : texts.items()) row[language] = text.get<std::string>();
  }
  return table;
}

bool ReadTable(const std::filesystem::path& file, Table& table) {
  try {
    // Parsing finishes before the assignment, so on failure the caller's table keeps what it had.
    table = ParseTable(ReadJsonFile(file));
    return true;
  } catch (const DataError& error) {
    Log::Error(std::string("Localization: ") + error.what());
    return false;
  } catch (const nlohmann::json::exception& error) {
    Log::Error("Localization: " + file.string() + ": " + error.what());
    return false;
  }
}

// The table's language called `wanted` by name or code (case-insensitive), or nullptr.
const Language* FindLanguage(const Table& table, const std::string& wanted) {
  auto lower = [](std::string text) {
    // The cast matters because tolower is undefined for negative values, which non-ASCII bytes are
    // where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
  };
  const std::string key = lower(wanted);
  if (key.empty()) return nullptr;
  for (const Language& language : table.languages) {
    // The first entry that matches by either field wins: with Chinese/zh before English/en, "EN"
    // skips Chinese and finds English by code. The returned pointer leads into `table.languages`,
    // so it must not outlive a change of that table.
    if (lower(language.name) == key || (!language.code.empty() && lower(language.code) == key)) return &language;
  }
  return nullptr;
}

// "zh_CN.UTF-8" -> "zh"; "C" and "POSIX" name no language.
std::string LocaleLanguageCode() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string locale(value);
    const std::size_t end = locale.find_first_of("_.@");
    // The first non-empty variable decides alone: LC_ALL=C hides LANG=en_US and yields "C".
    // Without a separator `end` is npos and the whole value is kept.
    return locale.substr(0, end);
  }
  return {};
}

// The caller holds the lock.
void PickLanguage(LocalizationState& state) {
  const Table& table = state.table;
  // With no stored preference the first candidate is "", which FindLanguage rejects, so the locale
  // is tried next. A language picked here is not written back to the preferences.
  for (const std::string& wanted : {PlayerPrefs::GetString(kLanguagePref), LocaleLanguageCode()}) {
    if (const Language* language = FindLanguage(table, wanted)) {
      state.current = language->name;
      return;
    }
  }
  state.current = table.languages.empty() ? std::string() : table.languages.front().name;
}

// The caller holds the lock.
void EnsureLoaded(LocalizationState& state) {
  if (state.loaded) return;
  // Set before reading, so a failed load is not repeated and logged again on every lookup.
  state.loaded = true;
  Table table;
  if (ReadTable(Application::dataPath() / "localization" / "terms.json", table)) state.table = std::move(table);
  PickLanguage(state);
}

}  // namespace

std::string Localization::Get(const std::string& term) {
  LocalizationState& state = State();
  std::lock_guard lock(state.mutex);
  EnsureLoaded(state);
  // Uses find rather than operator[], so asking for an unknown term adds no row.
  const auto row = state.table.terms.find(term);
  if (row == state.table.terms.end()) return {};
  const auto text = row->second.find(state.current);
  return text == row->second.end() ? std::string() : text->second;
}

std::string Localization::CurrentLanguage() {
  LocalizationState& state = State();
  std::lock_guard lock(state.mutex);
  EnsureLoaded(state);
  return state.current;
}

bool Localization::SetLanguage(const std::string& language) {
  LocalizationState& state = State();
  std::lock_guard lock(state.mutex);
  EnsureLoaded(state);
  const Language* found = FindLanguage(state.table, language);
  if (!found) return false;
  // Stores the table's name whatever the caller passed: "en" becomes "English", the key that Get
  // needs.
  state.current = found->name;
  PlayerPrefs::SetString(kLanguagePref, found->name);
  return true;
}

std::vector<std::string> Localization::Languages() {
  LocalizationState& state = State();
  std::lock_guard lock(state.mutex);
  EnsureLoaded(state);
  std::vector<std::string> names;
  for (const Language& language : state.table.languages) names.push_back(language.name);
  return names;
}

bool Localization::LoadTable(const std::filesystem::path& file) {
  LocalizationState& state = State();
  std::lock_guard lock(state.mutex);
  Table table;
  // Set even if the read below fails, so later calls work on the emptied table instead of falling
  // back to the default file.
  state.loaded = true;
  if (!ReadTable(file, table)) {
    state.table = {};
    state.current.clear();
    return false;
  }
  state.table = std::move(table);
  // The new table may lack the old language, so the choice starts again from the stored
  // preference.
  PickLanguage(state);
  return true;
}

void Localization::Reset() {
  LocalizationState& state = State();
  std::lock_guard lock(state.mutex);
  state.loaded = false;
  state.table = {};
  state.current.clear();
}

}  // namespace engine
