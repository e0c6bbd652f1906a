#pragma once
// Measures how large the fights look on screen, from outside, frame by frame (like the level
// watcher it changes nothing and the bot never sees it). A monster is fighting while it and
// its target both stand and are within kMeleeRange of each other; each such monster seen in
// front of the camera gives one sample per frame: its height on screen in pixels (feet to the
// top of its head) and the width of its fight (the span on screen of both bodies,
// each as wide as its capsule), with its distance from the camera. Only fights whose middle is on screen count.
// Samples are kept per map; Table() prints their medians.
//
//   map       samples  height px  width px  distance m   (medians; height 25 % of samples below)
//   Canyon        812   142 (120)       188         6.1
#include <map>
#include <string>
#include <vector>

class Monster;
namespace engine {
class Camera;
}

struct FightSize {
  float height = 0.0f;  // the monster's height on screen, px
  float width = 0.0f;   // the fight's width on screen (it and its target), px
  float distance = 0.0f;  // from the camera to the monster's feet, m
};

class FightGauge {
 public:
  /// Two fighters this far apart or nearer (m, between their feet) are in one fight.
  static constexpr float kMeleeRange = 2.5f;

  /// The fight `fighter` is in as `cam` shows it; false when it is not fighting, either
  /// fighter is behind the camera or the fight's middle is off screen.
  static bool Measure(const Monster& fighter, const engine::Camera& cam, FightSize& out);

  /// Takes this frame's samples from the current map (nothing between levels).
  void Sample();

  const std::map<std::string, std::vector<FightSize>>& samples() const { return samples_; }
  /// The per-map table above, one line a map played, maps in name order.
  std::string Table() const;

  /// The value `q` (0 to 1) of the way up the sorted `values` (0 when empty).
  static float Quantile(std::vector<float> values, float q);

 private:
  std::map<std::string, std::vector<FightSize>> samples_;
};
