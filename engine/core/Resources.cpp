/*
 * Turns a type and a relative path into a shared, cached object. One process-wide state holds the
 * loaders and the cache, both keyed by type, and one mutex guards them. A load checks the cache,
 * copies the type's loader, resolves the file, runs the loader with the mutex released, then
 * stores the result. Failures are logged and return null without being cached, so a later call
 * tries again.
 */
#include "engine/core/Resources.h"

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonFile.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct TypeLoaders {
  std::vector<std::string> extensions;
  std::function<std::shared_ptr<void>(const std::filesystem::path&)> loader;
};

std::shared_ptr<nlohmann::json> LoadJson(const std::filesystem::path& path) {
  return std::make_shared<nlohmann::json>(ReadJsonFile(path));
}

struct ResourceState {
  std::mutex mutex;
  std::map<std::type_index, TypeLoaders> loaders;
  // The type is part of the key, so one path loaded as json and as Template gives two entries, and
  // the untyped pointer is cast back only to the type it was stored under.
  std::map<std::pair<std::type_index, std::string>, std::shared_ptr<void>> cache;

  ResourceState() {
    loaders[typeid(nlohmann::json)] = {{".json"}, [](const std::filesystem::path& p) { return LoadJson(p); }};
    loaders[typeid(Template)] = {{".json"}, [](const std::filesystem::path& p) { return Template::FromFile(p); }};
  }
};

ResourceState& State() {
  static ResourceState* state = new ResourceState();
  return *state;
}

// Compares whole path parts: "a/../b" is refused although it stays inside the folder, while "a..b"
// passes.
bool SafeRelativePath(const std::string& path) {
  // Resource paths name files below the assets folder; never above it.
  const std::filesystem::path p(path);
  if (p.is_absolute()) return false;
  for (const auto& part : p)
    if (part == "..") return false;
  return !path.empty();
}

}  // namespace

std::filesystem::path Resources::FindErased(std::type_index type, const std::string& path) {
  std::vector<std::string> extensions;
  {
    std::lock_guard lock(State().mutex);
    auto it = State().loaders.find(type);
    if (it == State().loaders.end()) return {};
    extensions = it->second.extensions;
  }
  if (!SafeRelativePath(path)) return {};
  const std::filesystem::path base = Application::dataPath() / path;
  try {
    for (const std::string& ext : extensions) {
      std::filesystem::path candidate = base;
      // Appends instead of replacing an extension, so "config/v1.2" with ".json" becomes
      // "config/v1.2.json".
      candidate += ext;
      if (AssetExists(candidate)) return candidate;
    }
    if (AssetExists(base)) return base;  // the path already has its extension
  } catch (const AssetError& e) {
    Log::Error(std::string("Resources: ") + e.what());
  }
  return {};
}

std::shared_ptr<void> Resources::LoadErased(std::type_index type, const std::string& path) {
  ResourceState& s = State();
  TypeLoaders loaders;
  {
    std::lock_guard lock(s.mutex);
    if (auto hit = s.cache.find({type, path}); hit != s.cache.end()) return hit->second;
    auto it = s.loaders.find(type);
    if (it == s.loaders.end()) {
      Log::Error("Resources.Load: no loader for the type of '" + path + "'");
      return nullptr;
    }
    // A copy, because the lock ends here and a registration may replace the entry meanwhile.
    loaders = it->second;
  }
  // Must run unlocked: FindErased takes the same non-recursive mutex, and a loader may itself load
  // other resources.
  const std::filesystem::path file = FindErased(type, path);
  if (file.empty()) {
    // Names where it was looked for: the folder's file or the archive's entry.
    std::string where;
    if (SafeRelativePath(path) && !loaders.extensions.empty()) {
      std::filesystem::path candidate = Application::dataPath() / path;
      candidate += loaders.extensions.front();
      where = " (no " + AssetLocation(candidate) + ")";
    }
    Log::Error("Resources.Load: '" + path + "' not found" + where);
    return nullptr;
  }
  std::shared_ptr<void> loaded;
  try {
    loaded = loaders.loader(file);
  } catch (const DataError& e) {
    Log::Error(std::string("Resources.Load: ") + e.what());
    return nullptr;
  } catch (const std::exception& e) {
    Log::Error("Resources.Load: " + file.string() + ": " + e.what());
    return nullptr;
  }
  if (!loaded) {
    Log::Error("Resources.Load: '" + path + "' could not be loaded");
    return nullptr;
  }
  std::lock_guard lock(s.mutex);
  s.cache[{type, path}] = loaded;
  return loaded;
}

void Resources::RegisterErased(std::type_index type, std::vector<std::string> extensions, ErasedLoader loader) {
  std::lock_guard lock(State().mutex);
  // Replaces an earlier loader of the type; results already cached stay until UnloadAll.
  State().loaders[type] = {std::move(extensions), std::move(loader)};
}

void Resources::UnloadAll() {
  std::lock_guard lock(State().mutex);
  // Drops only the cache's references; objects still held elsewhere live on, and the next load
  // makes a new one.
  State().cache.clear();
}

}  // namespace engine
