// libFuzzer target: arbitrary bytes read as a JSON data file, then built as a scene (when the
// document has "objects") or as a template, with components whose fields take numbers,
// vectors, texts, object references and resource paths. Beyond not crashing, every fault must
// be a DataError (anything else escapes and aborts), and a failed build leaves no object
// behind.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/DataError.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"

namespace {

struct Fields : engine::Behaviour {
  float speed = 0;
  int count = 0;
  unsigned short small = 0;
  glm::vec3 home{0};
  glm::vec4 color{1};
  std::string label;
  std::string sound;
  engine::Ref<engine::GameObject> target;
};

void Require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "scene reader invariant broken: %s\n", what);
  std::abort();
}

const bool kRegistered = [] {
  engine::ComponentRegistry::Register<Fields>("Fields", [](Fields& f, const engine::FieldReader& r) {
    r.Get("speed", f.speed);
    r.Get("count", f.count);
    r.GetInRange<int>("limited", f.count, 1, 512);
    r.Get("small", f.small);
    r.Get("home", f.home);
    r.Get("color", f.color);
    r.Get("label", f.label);
    f.sound = r.ResourcePath("sound");
    f.target = r.Object("target");
  });
  engine::ComponentRegistry::Register<engine::Behaviour>("Plain");
  return true;
}();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  nlohmann::json document;
  try {
    document = engine::ParseJsonText(text, "fuzz.json");
  } catch (const engine::DataError&) {
    return 0;
  }
  engine::Scene scene("Fuzz");
  const bool isScene = document.is_object() && document.contains("objects");
  try {
    if (isScene) {
      engine::LoadSceneJson(scene, document, "fuzz.json");
    } else {
      engine::Scene& active = engine::SceneManager::GetActiveScene();
      const int before = active.rootCount();
      try {
        engine::Instantiate(engine::Template(document, "fuzz.json"));
      } catch (const engine::DataError&) {
        Require(active.rootCount() == before, "a failed template build leaves nothing behind");
        return 0;
      }
      active.Clear();
    }
  } catch (const engine::DataError&) {
    Require(scene.rootCount() == 0, "a failed scene build leaves nothing behind");
  }
  scene.Clear();
  return 0;
}
