#pragma once
// A legacy animation clip: key frames for the local position, scale or Euler angles of an
// object or of a child found by path, played by the Animation component. Read from JSON:
//
//   { "name": "pop", "length": 0.3, "wrapMode": "Once",
//     "curves": [ { "path": "", "property": "localScale",
//                   "keys": [ { "time": 0, "value": [0, 0, 0] }, { "time": 0.3, "value": [1, 1, 1] } ] } ] }
//
// Values between keys are interpolated linearly; before the first key the first value holds,
// after the last the last. "length" defaults to the last key's time.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

enum class WrapMode { Once, Loop, PingPong, ClampForever };
enum class AnimatedProperty { LocalPosition, LocalScale, LocalEulerAngles };

struct Keyframe3 {
  float time = 0.0f;
  glm::vec3 value{0.0f};
};

struct AnimationCurve3 {
  std::string path;  // "" for the animated object itself, else "Child/Grandchild"
  AnimatedProperty property = AnimatedProperty::LocalPosition;
  std::vector<Keyframe3> keys;  // sorted by time

  glm::vec3 Evaluate(float time) const;
};

/// Reads a "curves" array (the form above); bad data throws DataError naming `file` and the
/// JSON path below `path`. Shared by legacy clips and animator clips.
std::vector<AnimationCurve3> ReadAnimationCurves(const nlohmann::json& curves, const std::string& file,
                                                 const std::string& path);

class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;
  WrapMode wrapMode = WrapMode::Once;
  std::vector<AnimationCurve3> curves;

  /// Writes every curve's value at `time` (seconds, not wrapped) into `root` and its children.
  void SampleAnimation(GameObject& root, float time) const;

  static std::shared_ptr<AnimationClip> FromJson(const nlohmann::json& root, const std::string& file);
  static std::shared_ptr<AnimationClip> FromFile(const std::filesystem::path& path);
  /// Resources::Load for clips ("anim/pop" finds assets/anim/pop.json).
  static std::shared_ptr<AnimationClip> Load(const std::string& resourcePath);
};

}  // namespace engine
