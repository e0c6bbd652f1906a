#pragma once
// Resources::Load<T>("config/Matter") finds assets/config/Matter.<ext> for an extension that a
// loader of T was registered with, loads it once and caches it. The assets may be a folder or
// one archive (engine/core/Assets.h): a loader reads the path it is given with ReadAsset (or
// ReadJsonFile), never with a plain file read. A missing resource is empty
// plus one error line; bad data is one error line naming the file and the JSON path.
//
// Built in: nlohmann::json (".json": data assets) and Template (".json": object templates).
// Other modules register theirs (audio clips ".wav", sprites ".png").
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
 public:
  template <class T>
  using Loader = std::function<std::shared_ptr<T>(const std::filesystem::path&)>;

  template <class T>
  static std::shared_ptr<T> Load(const std::string& path) {
    return std::static_pointer_cast<T>(LoadErased(typeid(T), path));
  }

  template <class T>
  static void RegisterLoader(std::vector<std::string> extensions, Loader<T> loader) {
    RegisterErased(typeid(T), std::move(extensions),
                   [loader](const std::filesystem::path& p) -> std::shared_ptr<void> { return loader(p); });
  }

  /// The file a resource path resolves to for type T, or empty when there is none.
  template <class T>
  static std::filesystem::path Find(const std::string& path) {
    return FindErased(typeid(T), path);
  }

  /// Forgets every cached resource (tests, reloads).
  static void UnloadAll();

 private:
  using ErasedLoader = std::function<std::shared_ptr<void>(const std::filesystem::path&)>;
  static std::shared_ptr<void> LoadErased(std::type_index type, const std::string& path);
  static void RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader);
  static std::filesystem::path FindErased(std::type_index type, const std::string& path);
};

}  // namespace engine
