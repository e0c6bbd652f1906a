#pragma once
// The table of user-interface texts: terms × languages, read from a JSON file
// (assets/localization/terms.json by default):
//
//   { "languages": [ { "name": "Chinese", "code": "zh" }, { "name": "English", "code": "en" } ],
//     "terms": { "Lang": { "Chinese": "CN", "English": "EN" }, ... } }
//
// The current language is, in order: the one chosen with SetLanguage (kept in PlayerPrefs
// under "Localization.Language", written with the next PlayerPrefs::Save()), the system locale (LC_ALL, LC_MESSAGES, LANG; "zh_CN.UTF-8"
// matches the code "zh"), and otherwise the first language of the table.
//
// A missing term, or a term without text in the current language, reads as "". A table
// file that is missing or malformed is reported with one error line and leaves the table
// empty. Calls are serialised by a lock.
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Localization {
 public:
  /// The text of `term` in the current language; "" when there is none.
  static std::string Get(const std::string& term);

  static std::string CurrentLanguage();
  /// Chooses and remembers a language by name or code; false (and no change) when the
  /// table does not have it.
  static bool SetLanguage(const std::string& language);
  static std::vector<std::string> Languages();

  /// Replaces the table with the one in `file`; false when it cannot be read.
  static bool LoadTable(const std::filesystem::path& file);
  /// Forgets the table and the current language; the next call reads the default table
  /// under Application::dataPath() and picks the language again.
  static void Reset();
};

}  // namespace engine
