#pragma once
// The keys the game reads, as the familiar engine's Input.GetKeyDown does. There is one: the
// back key, which is Android's back button (SDL's AC Back) and Escape on desktop, both reported
// by the window as KeyCode::Escape.
//
//   if (engine::Keys::GetKeyDown(engine::KeyCode::Escape)) CloseTheOpenPanel();
//
// "Down" means: pressed since the previous frame began (the window pumps its events before
// the frame steps). Main thread only. Engine::Reset forgets every press.
namespace engine {

enum class KeyCode { Escape };

class Keys {
 public:
  /// A press of `key` arriving now (the window, tests).
  static void Press(KeyCode key);
  /// Whether `key` was pressed before this frame began and after the previous one did.
  static bool GetKeyDown(KeyCode key);
};

}  // namespace engine
