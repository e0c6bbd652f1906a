#pragma once
// The steady fight the frame benchmarks and the allocation test measure: the game scene of a
// GameSession in play, 15 monsters a side around a point in front of the player, lives raised
// so that nobody falls and every frame carries the same load, and a finger held down on the
// touch area that drags back and forth (the stick, the drag handler and the aim every frame).
//
//   GameSession session;
//   SteadyFight fight;          // started, populated, settled
//   fight.Frame();              // one finger move and one engine step
#include <glm/glm.hpp>

class SteadyFight {
 public:
  static constexpr int kPerSide = 15;

  /// Taps start on the main page, spawns the two sides and runs until everyone has a target;
  /// then puts the finger down.
  SteadyFight();
  ~SteadyFight();
  SteadyFight(const SteadyFight&) = delete;
  SteadyFight& operator=(const SteadyFight&) = delete;

  /// The finger moves two pixels (direction flips every 30 frames).
  void MoveFinger();
  /// MoveFinger, then one engine step of 1/60 s.
  void Frame();
  /// Monsters of both sides still alive.
  static int Alive();

 private:
  glm::vec2 finger_{270.0f, 700.0f};
  int frame_ = 0;
};
