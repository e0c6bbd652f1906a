#pragma once
// What side a monster shows on screen, and the colours that say it. Three sides read apart:
// the player's own monsters, enemies (a kind that refuses the beam) and wild monsters (enemy
// side, index -1, of a kind the beam may catch). The side is shown by the ring under the
// monster, the colour of its life bar and, for the player's own, a collar. Each marker keeps
// its contrast against every map's ground through what is drawn round it (the ring: a dark rim
// and a light halo; the bar: a dark frame); the hues stay apart for colour-blind eyes (blue
// and green / vermilion and red / yellow), and the wild one, which may be caught, is the bright
// ring among dark ones.
#include <glm/glm.hpp>

class Monster;

enum class ShownSide { Own, Enemy, Wild };

struct SideColors {
  glm::vec4 ring;  // the ring under the monster and the own monsters' collar
  glm::vec4 bar;   // the life bar's fill and its pointer
};

/// The side a configured monster shows: its index first, then its type's kind.
ShownSide SideOf(const Monster& m);
SideColors ColorsOf(ShownSide side);
