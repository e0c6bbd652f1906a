/*
 * Turns JSON clip data into key-framed curves and writes the values of those curves onto a game
 * object and its children. Load goes through Resources to FromFile, which parses the file for
 * FromJson, and that hands the curve array to ReadAnimationCurves. Fields that are missing or
 * malformed end in Fail, which throws a DataError with the file and JSON path. Evaluate depends on
 * the keys being sorted, which the reader takes care of.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/core/DataError.h"
#include "engine/core/JsonFile.h"
#include "engine/core/GameObject.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace engine {

using json = nlohmann::json;

glm::vec3 AnimationCurve3::Evaluate(float time) const {
  if (keys.empty()) return glm::vec3(0.0f);
  if (time <= keys.front().time) return keys.front().value;
  if (time >= keys.back().time) return keys.back().value;
  // Between the first and last key, upper_bound gives the first key later than time, so next - 1
  // is valid: with keys at 0 and 0.3, time 0.15 gives f = 0.5. Keys that share a time form a step:
  // with keys at 0, 1, 1 and 2, times just under 1 blend towards the first of the pair, while time
  // 1 starts from the second.
  auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe3& k) { return t < k.time; });
  auto prev = next - 1;
  const float span = next->time - prev->time;
  const float f = span > 0.0f ? (time - prev->time) / span : 1.0f;
  return glm::mix(prev->value, next->value, f);
}

// Paths are looked up again on each call, so the hierarchy may change between samples. When two
// curves drive the same property of one target, the later one wins.
void AnimationClip::SampleAnimation(GameObject& root, float time) const {
  for (const AnimationCurve3& curve : curves) {
    Transform* target = curve.path.empty() ? &root.transform() : root.transform().Find(curve.path);
    if (!target) continue;  // a missing child is skipped, as a missing binding would be
    const glm::vec3 value = curve.Evaluate(time);
    switch (curve.property) {
      case AnimatedProperty::LocalPosition: target->SetLocalPosition(value); break;
      case AnimatedProperty::LocalScale: target->SetLocalScale(value); break;
      // The angles are mixed as plain numbers, so keys of 350 and 10 pass through 180 halfway, not
      // through 0.
      case AnimatedProperty::LocalEulerAngles: target->SetLocalEulerAngles(value); break;
    }
  }
}

namespace {

[[noreturn]] void Fail(const std::string& file, const std::string& path, const std::string& what) {
  throw DataError(file, path, what);
}

// A failed conversion is rethrown as DataError, so callers handle one error type. A value that is
// not an object is reported as lacking the field.
template <class T>
T Get(const json& object, const std::string& file, const std::string& path, const char* key) {
  if (!object.is_object() || !object.contains(key)) Fail(file, path + "/" + key, "required field is missing");
  try {
    return object.at(key).get<T>();
  } catch (const json::exception& e) {
    Fail(file, path + "/" + key, e.what());
  }
}

}  // namespace

std::vector<AnimationCurve3> ReadAnimationCurves(const json& curves, const std::string& file,
                                                 const std::string& at) {
  static const std::map<std::string, AnimatedProperty> kProperties = {
      {"localPosition", AnimatedProperty::LocalPosition},
      {"localScale", AnimatedProperty::LocalScale},
      {"localEulerAngles", AnimatedProperty::LocalEulerAngles}};
  if (!curves.is_array()) Fail(file, at, "expected an array");
  std::vector<AnimationCurve3> out;
  for (std::size_t i = 0; i < curves.size(); ++i) {
    const std::string path = at + "/" + std::to_string(i);
    AnimationCurve3 curve;
    // An absent path stays empty, which selects the animated object itself. An entry that is not
    // an object also gets past this test and fails on "property" below.
    if (curves[i].contains("path")) curve.path = Get<std::string>(curves[i], file, path, "path");
    const std::string property = Get<std::string>(curves[i], file, path, "property");
    auto it = kProperties.find(property);
    if (it == kProperties.end())
      Fail(file, path + "/property", "unknown property '" + property + "' (localPosition, localScale, localEulerAngles)");
    curve.property = it->second;
    const json keys = Get<json>(curves[i], file, path, "keys");
    // FromJson calls keys.back() on each curve, so an empty key list must be rejected here.
    if (!keys.is_array() || keys.empty()) Fail(file, path + "/keys", "expected a non-empty array");
    for (std::size_t k = 0; k < keys.size(); ++k) {
      const std::string keyPath = path + "/keys/" + std::to_string(k);
      curve.keys.push_back({Get<float>(keys[k], file, keyPath, "time"), Get<glm::vec3>(keys[k], file, keyPath, "value")});
    }
    // A stable sort keeps keys of equal time in file order, which decides the direction of a step.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const Keyframe3& a, const Keyframe3& b) { return a.time < b.time; });
    out.push_back(std::move(curve));
  }
  return out;
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const json& root, const std::string& file) {
  static const std::map<std::string, WrapMode> kWrapModes = {{"Once", WrapMode::Once},
                                                             {"Loop", WrapMode::Loop},
                                                             {"PingPong", WrapMode::PingPong},
                                                             {"ClampForever", WrapMode::ClampForever}};
  if (!root.is_object()) Fail(file, "", "expected an object");
  auto clip = std::make_shared<AnimationClip>();
  clip->name = Get<std::string>(root, file, "", "name");
  if (root.contains("wrapMode")) {
    const std::string mode = Get<std::string>(root, file, "", "wrapMode");
    auto it = kWrapModes.find(mode);
    if (it == kWrapModes.end()) Fail(file, "/wrapMode", "unknown wrap mode '" + mode + "'");
    clip->wrapMode = it->second;
  }
  clip->curves = ReadAnimationCurves(root.value("curves", json::array()), file, "/curves");
  // Starting from 0 gives a clip without curves a length of 0. An explicit "length" replaces this
  // value and may be shorter or longer than the last key.
  float lastKey = 0.0f;
  for (const AnimationCurve3& curve : clip->curves) lastKey = std::max(lastKey, curve.keys.back().time);
  clip->length = root.contains("length") ? Get<float>(root, file, "", "length") : lastKey;
  if (clip->length < 0.0f) Fail(file, "/length", "the length is not negative");
  return clip;
}

std::shared_ptr<AnimationClip> AnimationClip::FromFile(const std::filesystem::path& path) {
  return FromJson(ReadJsonFile(path), path.string());
}

std::shared_ptr<AnimationClip> AnimationClip::Load(const std::string& resourcePath) {
  // The loader has to be registered before the first Resources::Load, and call_once does it a
  // single time even when threads race here.
  static std::once_flag registered;
  std::call_once(registered, [] {
    Resources::RegisterLoader<AnimationClip>({".json"}, [](const std::filesystem::path& p) { return FromFile(p); });
  });
  return Resources::Load<AnimationClip>(resourcePath);
}

}  // namespace engine
