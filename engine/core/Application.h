#pragma once
// Process-wide application facts: where authored content and saved data live, the frame
// rate the loop aims for, and the system's open-URL call.
#include <filesystem>
#include <string>

namespace engine {

class Application {
 public:
  /// The assets folder (read-only authored content). Found from ARENA_ASSETS, or next to
  /// the executable ("<exe>/../../assets" in a build tree, "<exe>/../share/arena/assets"
  /// when installed), unless set explicitly.
  static std::filesystem::path dataPath();
  static void SetDataPath(std::filesystem::path path);

  /// Where preferences and saves live: --data-dir, else $XDG_DATA_HOME/capture-arena,
  /// else ~/.local/share/capture-arena. Created on first use.
  static std::filesystem::path persistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  /// Frames per second the windowed loop aims for; -1 means as fast as vsync allows.
  static int targetFrameRate;

  /// Hands the URL to the system's opener (xdg-open) as one argument, never through a
  /// shell. Returns false when the opener could not be started. Tests may replace it.
  static bool OpenURL(const std::string& url);
  using UrlOpener = bool (*)(const std::string& url);
  static void SetUrlOpener(UrlOpener opener);  // nullptr restores the system opener
};

}  // namespace engine
