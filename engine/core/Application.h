#pragma once
// Process-wide application facts: where authored content and saved data live, the frame
// rate the loop aims for, and the system's open-URL call.
#include <filesystem>
#include <functional>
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

  /// Whether the application is in the background: on a phone between SDL's will-enter-
  /// background and did-enter-foreground events, on desktop while the window is minimised or
  /// without focus. The window (the platform layer) sets it; tests may too.
  static bool isPaused();
  /// On a change only, in this order and at once (main thread): every engine system's
  /// OnApplicationPause (audio pauses), every awake, active and enabled component's
  /// OnApplicationPause, then the pause listeners in the order they were added.
  static void SetPaused(bool paused);
  using PauseListener = std::function<void(bool paused)>;
  /// Returns an id for RemovePauseListener.
  static int AddPauseListener(PauseListener listener);
  static void RemovePauseListener(int id);

  /// Asks the frame loop to end after the current frame (the game leaving on its own, as a
  /// phone game does when the player confirms leaving with the back button).
  static void Quit();
  static bool quitRequested();
  /// The frame loop takes the request when it ends.
  static void ClearQuitRequest();

  /// Frames per second the windowed loop aims for; -1 means as fast as vsync allows.
  static int targetFrameRate;

  /// Hands the URL to the system's opener (xdg-open) as one argument, never through a
  /// shell. Returns false when the opener could not be started. Tests may replace it.
  static bool OpenURL(const std::string& url);
  using UrlOpener = bool (*)(const std::string& url);
  static void SetUrlOpener(UrlOpener opener);  // nullptr restores the system opener
};

}  // namespace engine
