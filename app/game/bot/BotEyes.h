#pragma once
// What the bot sees of the game, taken fresh each frame: which panels are on screen, where
// their buttons are, the crosshair and its capture bar, the red cross of a refused capture,
// the roster bar's entries, the touch area, and the monsters on the field as the camera shows
// them (screen position, distance, species by look, side by the colour of their life bar and
// ring, fallen or standing). Nothing here changes the game, and nothing that a person looking
// at the screen could not tell is read.
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <vector>

/// A rectangle on screen, in pixels from the bottom-left corner.
struct ScreenRect {
  glm::vec2 min{0.0f};
  glm::vec2 max{0.0f};
  glm::vec2 centre() const { return (min + max) * 0.5f; }
  glm::vec2 size() const { return max - min; }
  bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

struct SeenMonster {
  int id = 0;  // which one it is (a person keeps track of individuals by watching them)
  glm::vec2 screen{0.0f};  // the middle of its body
  glm::vec2 feet{0.0f};    // where it stands
  float distance = 0.0f;  // from the camera, world units (how big it looks)
  bool onScreen = false;
  std::string species;
  bool enemySide = true;  // red bar / vermilion ring: wild or enemy; else one of the player's
  bool wild = false;      // on that side and marked as one the beam can catch, not as an enemy
  bool fallen = false;
};

struct SeenRosterEntry {
  ScreenRect button;          // the entry's own button
  std::optional<ScreenRect> revive;  // the revive button, when the fallen mark shows
  bool locked = false;
  bool selected = false;      // the box in hand is this one
  bool boxShown = false;      // a box icon (the monster is not on the field)
  bool boxFilled = false;     // the icon is tinted: a monster waits inside
  bool onField = false;       // the portrait shows
  bool fallen = false;
  bool blocked = false;       // the blocker: a thrown box is in the air
};

struct BotView {
  bool mainPage = false;
  bool settings = false;
  bool playing = false;  // the game panel
  bool gameOver = false;
  bool won = false;
  /// Seconds each panel has been on screen (for waiting until its opening animation settles).
  float panelAge = 0.0f;

  /// The level number the main page shows ("Level 3" -> 3), 0 when none is shown.
  int levelShown = 0;
  std::optional<ScreenRect> startButton;
  std::optional<ScreenRect> settingsButton;
  std::optional<ScreenRect> nextLevelButton;
  std::optional<ScreenRect> continueButton;

  glm::vec2 crosshair{0.0f};
  float captureFill = 0.0f;
  bool captureRefused = false;  // the red cross shows
  /// Where a press reaches the touch panel: its area less the roster bar drawn over it.
  std::optional<ScreenRect> touchArea;
  std::vector<SeenRosterEntry> roster;
  std::vector<SeenMonster> monsters;
  glm::vec2 screenSize{540.0f, 960.0f};

  /// The selected entry (the box in hand), if any.
  const SeenRosterEntry* Hand() const;
  bool BoxInFlight() const;
};

class BotEyes {
 public:
  /// Looks at the screen now.
  BotView Look();

 private:
  int lastPanel_ = -1;
  float panelSince_ = 0.0f;
};
