/*
 * Builds an animator controller from JSON and answers lookups by name hash. The reader fills the
 * controller's vectors in dependency order, turning each name that refers to a parameter, clip or
 * state into an index, so later users need no string searches. That makes the order of entries in
 * the vectors part of the data: an index stays valid only while they are neither reordered nor
 * shortened. FromFile and Load both end in FromJson, which hands out a controller only after the
 * whole document has been read.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/anim/StringHash.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonFile.h"
#include "engine/core/JsonMath.h"
#include "engine/core/Resources.h"

#include <algorithm>
#include <map>
#include <mutex>

namespace engine {

using json = nlohmann::json;
using ParamType = AnimatorControllerParameterType;

// Reads one controller file top to bottom; every fault names the JSON path it was found at.
class AnimatorControllerReader {
 public:
  // Holds the controller by reference and writes its private members as a friend, so the
  // controller must outlive the reader.
  AnimatorControllerReader(const std::string& file, AnimatorController& out) : file_(file), out_(out) {}

  // The order of the calls matters: states look up clips and parameters, while the default state
  // and the transitions look up states. Moving a section ahead of one it refers to would make
  // valid names fail as unknown.
  void Read(const json& root) {
    if (!root.is_object()) Fail("", "expected an object");
    ReadParameters(Member(root, "", "parameters", false));
    ReadClips(Member(root, "", "clips", true));
    ReadStates(Member(root, "", "states", true));
    // Without this field defaultState_ keeps its initial 0, the first state listed. That index
    // exists because ReadStates refuses an empty list.
    if (root.contains("defaultState")) {
      const std::string name = Get<std::string>(root, "", "defaultState");
      out_.defaultState_ = StateIndex(name, "/defaultState");
    }
    ReadTransitions(Member(root, "", "transitions", false));
  }

 private:
  // Being noreturn lets callers such as Get and StateIndex end in Fail without returning a value.
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const { throw DataError(file_, path, what); }

  // Returns a reference into the document, or to a shared empty array when an optional field is
  // absent, so callers can loop without a special case. The array is static because the reference
  // outlives this call.
  const json& Member(const json& object, const std::string& path, const char* key, bool required) const {
    static const json kEmptyArray = json::array();
    // contains is false for a value that is not an object, so a list entry such as 5 is reported
    // as lacking its field.
    if (!object.contains(key)) {
      if (required) Fail(path + "/" + key, "required field is missing");
      return kEmptyArray;
    }
    const json& value = object.at(key);
    if (!value.is_array()) Fail(path + "/" + key, "expected an array");
    return value;
  }

  // Conversion errors from the JSON library are rethrown through Fail, which adds the file and the
  // path of the field; for the first clip's duration that path is /clips/0/duration.
  template <class T>
  T Get(const json& object, const std::string& path, const char* key) const {
    if (!object.contains(key)) Fail(path + "/" + key, "required field is missing");
    try {
      return object.at(key).get<T>();
    } catch (const json::exception& e) {
      Fail(path + "/" + key, e.what());
    }
  }

  // The fallback stands in for an absent field only; one that is present with the wrong type still
  // fails. T is deduced from the fallback, so 0.0f reads a float and 0 an int.
  template <class T>
  T GetOr(const json& object, const std::string& path, const char* key, T fallback) const {
    return object.contains(key) ? Get<T>(object, path, key) : fallback;
  }

  void ReadParameters(const json& list) {
    static const std::map<std::string, ParamType> kTypes = {
        {"Float", ParamType::Float}, {"Int", ParamType::Int}, {"Bool", ParamType::Bool}, {"Trigger", ParamType::Trigger}};
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/parameters/" + std::to_string(i);
      const json& p = list[i];
      AnimatorControllerParameter param;
      param.name = Get<std::string>(p, path, "name");
      param.nameHash = StringToHash(param.name);
      const std::string type = Get<std::string>(p, path, "type");
      auto it = kTypes.find(type);
      if (it == kTypes.end()) Fail(path + "/type", "unknown parameter type '" + type + "' (Float, Int, Bool, Trigger)");
      param.type = it->second;
      // Only the default that belongs to the type is read. A Trigger has none, and a "default"
      // given for it is ignored.
      switch (param.type) {
        case ParamType::Float: param.defaultFloat = GetOr(p, path, "default", 0.0f); break;
        case ParamType::Int: param.defaultInt = GetOr(p, path, "default", 0); break;
        case ParamType::Bool: param.defaultBool = GetOr(p, path, "default", false); break;
        case ParamType::Trigger: break;
      }
      // The check is on the hash, which is the map's key, so two different names with the same
      // hash are refused too.
      if (out_.parameterByHash_.count(param.nameHash)) Fail(path + "/name", "parameter '" + param.name + "' is declared twice");
      // The size before the push is the index the new parameter will get: 0 for the first, 1 for
      // the second. This line must therefore stay ahead of push_back.
      out_.parameterByHash_[param.nameHash] = static_cast<int>(out_.parameters_.size());
      out_.parameters_.push_back(std::move(param));
    }
  }

  void ReadClips(const json& list) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/clips/" + std::to_string(i);
      const json& c = list[i];
      MotionClip clip;
      clip.name = Get<std::string>(c, path, "name");
      clip.duration = Get<float>(c, path, "duration");
      // Written as a negated comparison so that NaN is refused as well as zero and negatives.
      // SamplePose relies on a positive duration as the divisor of its fmod.
      if (!(clip.duration > 0.0f)) Fail(path + "/duration", "a clip lasts more than 0 seconds");
      clip.loop = GetOr(c, path, "loop", false);
      // A clip without this block keeps the zero velocity and turn rate set in MotionClip, and so
      // do fields left out of the block.
      if (c.contains("rootMotion")) {
        const json& rm = c["rootMotion"];
        const std::string rmPath = path + "/rootMotion";
        if (!rm.is_object()) Fail(rmPath, "expected an object");
        clip.rootVelocity = GetOr(rm, rmPath, "velocity", glm::vec3(0.0f));
        clip.rootTurnRate = GetOr(rm, rmPath, "turnRate", 0.0f);
      }
      if (c.contains("curves")) clip.curves = ReadAnimationCurves(c["curves"], file_, path + "/curves");
      const json& events = Member(c, path, "events", false);
      for (std::size_t e = 0; e < events.size(); ++e) {
        const std::string evPath = path + "/events/" + std::to_string(e);
        AnimationEvent ev;
        ev.time = Get<float>(events[e], evPath, "time");
        // Both ends are allowed: with a duration of 1.0, events at 0 and 1.0 pass and one at 1.2
        // fails.
        if (ev.time < 0.0f || ev.time > clip.duration) Fail(evPath + "/time", "an event lies within its clip's duration");
        ev.functionName = Get<std::string>(events[e], evPath, "function");
        ev.stringParameter = GetOr(events[e], evPath, "string", std::string());
        ev.floatParameter = GetOr(events[e], evPath, "float", 0.0f);
        ev.intParameter = GetOr(events[e], evPath, "int", 0);
        clip.events.push_back(std::move(ev));
      }
      // Events may be listed in any order in the JSON. The sort is stable so that events at the
      // same time keep their listed order: A at 0.5, B at 0.2 and C at 0.5 become B, A, C.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
      out_.clips_.push_back(std::move(clip));
    }
  }

  void ReadStates(const json& list) {
    if (list.empty()) Fail("/states", "a controller has at least one state");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/states/" + std::to_string(i);
      const json& s = list[i];
      AnimatorStateDef state;
      state.name = Get<std::string>(s, path, "name");
      // ReadTransitions reads this name as the any-state marker, so a real state carrying it could
      // not be named as a transition's source.
      if (state.name == AnimatorController::kAnyStateName) Fail(path + "/name", "'Any State' is reserved");
      // Names must be unique because StateIndex returns the first match, which would leave a
      // second state of that name out of reach.
      for (const auto& other : out_.states_)
        if (other.name == state.name) Fail(path + "/name", "state '" + state.name + "' is declared twice");
      state.nameHash = StringToHash(state.name);
      // For a state named Walk this hashes "Base Layer.Walk". Keeping both hashes lets FindState
      // accept either form.
      state.fullPathHash = StringToHash(std::string(AnimatorController::kLayerName) + "." + state.name);
      const std::string clip = Get<std::string>(s, path, "clip");
      // Clip names are not checked for duplicates; when two clips share a name, the first one
      // listed is used.
      auto it = std::find_if(out_.clips_.begin(), out_.clips_.end(), [&](const MotionClip& c) { return c.name == clip; });
      if (it == out_.clips_.end()) Fail(path + "/clip", "no clip named '" + clip + "'");
      state.clip = static_cast<int>(it - out_.clips_.begin());
      state.speed = GetOr(s, path, "speed", 1.0f);
      if (s.contains("speedParameter")) {
        const std::string param = Get<std::string>(s, path, "speedParameter");
        // The index is resolved before the type check below, which uses it to reach the parameter.
        // A state without this field keeps -1.
        state.speedParameter = ParameterIndex(param, path + "/speedParameter");
        if (out_.parameters_[static_cast<std::size_t>(state.speedParameter)].type != ParamType::Float)
          Fail(path + "/speedParameter", "parameter '" + param + "' is not a Float");
      }
      out_.states_.push_back(std::move(state));
    }
  }

  void ReadTransitions(const json& list) {
    static const std::map<std::string, AnimatorConditionMode> kModes = {
        {"If", AnimatorConditionMode::If},           {"IfNot", AnimatorConditionMode::IfNot},
        {"Greater", AnimatorConditionMode::Greater}, {"Less", AnimatorConditionMode::Less},
        {"Equals", AnimatorConditionMode::Equals},   {"NotEqual", AnimatorConditionMode::NotEqual}};
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = "/transitions/" + std::to_string(i);
      const json& t = list[i];
      AnimatorTransition transition;
      const std::string from = Get<std::string>(t, path, "from");
      // The marker is -1, which cannot clash with a state index. Only "from" accepts it: in "to"
      // the same name fails, since no state can have it.
      transition.from = from == AnimatorController::kAnyStateName ? AnimatorTransition::kAnyState
                                                                  : StateIndex(from, path + "/from");
      transition.to = StateIndex(Get<std::string>(t, path, "to"), path + "/to");
      // The presence of the field is what counts, so an exit time of 0 is still an exit time.
      // Without it exitTime keeps its 1.0, but hasExitTime stays false.
      if (t.contains("exitTime")) {
        transition.hasExitTime = true;
        transition.exitTime = Get<float>(t, path, "exitTime");
        if (transition.exitTime < 0.0f) Fail(path + "/exitTime", "the exit time is not negative");
      }
      transition.canTransitionToSelf = GetOr(t, path, "canTransitionToSelf", true);
      transition.duration = GetOr(t, path, "duration", 0.0f);
      if (!(transition.duration >= 0.0f)) Fail(path + "/duration", "a transition's duration is not negative");
      const json& conditions = Member(t, path, "conditions", false);
      for (std::size_t c = 0; c < conditions.size(); ++c) {
        const std::string cPath = path + "/conditions/" + std::to_string(c);
        AnimatorCondition condition;
        condition.parameter = ParameterIndex(Get<std::string>(conditions[c], cPath, "parameter"), cPath + "/parameter");
        const std::string mode = Get<std::string>(conditions[c], cPath, "mode");
        auto it = kModes.find(mode);
        if (it == kModes.end()) Fail(cPath + "/mode", "unknown condition mode '" + mode + "'");
        condition.mode = it->second;
        // The threshold is read whatever the mode and is 0 when left out, so "Greater" alone means
        // greater than 0.
        condition.threshold = GetOr(conditions[c], cPath, "threshold", 0.0f);
        // Needs both the parameter index and the mode, so it runs after they are set.
        CheckMode(condition, cPath);
        transition.conditions.push_back(condition);
      }
      // With neither, nothing would hold the transition back, as an empty list of conditions
      // counts as met.
      if (transition.conditions.empty() && !transition.hasExitTime)
        Fail(path, "a transition needs a condition or an exit time");
      out_.transitions_.push_back(std::move(transition));
    }
  }

  // Matches the mode against the declared type of the parameter. Equals on an Int passes, while
  // Equals on a Float or Greater on a Bool leaves fits false and fails.
  void CheckMode(const AnimatorCondition& c, const std::string& path) const {
    const AnimatorControllerParameter& p = out_.parameters_[static_cast<std::size_t>(c.parameter)];
    bool fits = false;
    switch (c.mode) {
      case AnimatorConditionMode::If:
      case AnimatorConditionMode::IfNot: fits = p.type == ParamType::Bool || p.type == ParamType::Trigger; break;
      case AnimatorConditionMode::Greater:
      case AnimatorConditionMode::Less: fits = p.type == ParamType::Float || p.type == ParamType::Int; break;
      case AnimatorConditionMode::Equals:
      case AnimatorConditionMode::NotEqual: fits = p.type == ParamType::Int; break;
    }
    if (!fits) Fail(path + "/mode", "this mode does not apply to parameter '" + p.name + "'");
  }

  // Takes the path of the field that used the name, so the error points at the reference and not
  // at the list of states.
  int StateIndex(const std::string& name, const std::string& path) const {
    for (std::size_t i = 0; i < out_.states_.size(); ++i)
      if (out_.states_[i].name == name) return static_cast<int>(i);
    Fail(path, "no state named '" + name + "'");
  }

  // Finds the parameter through its hash, so it sees only what ReadParameters has already stored.
  int ParameterIndex(const std::string& name, const std::string& path) const {
    auto it = out_.parameterByHash_.find(StringToHash(name));
    if (it == out_.parameterByHash_.end()) Fail(path, "no parameter named '" + name + "'");
    return it->second;
  }

  std::string file_;
  AnimatorController& out_;
};

// If reading throws, the partly filled controller is destroyed with its shared_ptr and the caller
// gets the exception instead.
std::shared_ptr<AnimatorController> AnimatorController::FromJson(const json& root, const std::string& file) {
  auto controller = std::make_shared<AnimatorController>();
  AnimatorControllerReader(file, *controller).Read(root);
  return controller;
}

std::shared_ptr<AnimatorController> AnimatorController::FromFile(const std::filesystem::path& path) {
  return FromJson(ReadJsonFile(path), path.string());
}

std::shared_ptr<AnimatorController> AnimatorController::Load(const std::string& resourcePath) {
  static std::once_flag registered;
  // The loader must be registered before the Resources::Load below. call_once does this on the
  // first call and makes other threads arriving meanwhile wait until it is done.
  std::call_once(registered, [] {
    Resources::RegisterLoader<AnimatorController>({".json"}, [](const std::filesystem::path& p) { return FromFile(p); });
  });
  return Resources::Load<AnimatorController>(resourcePath);
}

int AnimatorController::FindParameter(int nameHash) const {
  auto it = parameterByHash_.find(nameHash);
  return it == parameterByHash_.end() ? -1 : it->second;
}

// Scans in list order and returns the first state for which either hash matches, so the hashes of
// "Walk" and "Base Layer.Walk" lead to the same index.
int AnimatorController::FindState(int hash) const {
  for (std::size_t i = 0; i < states_.size(); ++i)
    if (states_[i].nameHash == hash || states_[i].fullPathHash == hash) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
