#include "sdk/config/PLVLoadPlistConfig.h"

#include "engine/core/Application.h"
#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "sdk/config/TextResource.h"
#include "sdk/plist/PLVPlist.h"

#include <filesystem>
#include <system_error>

namespace Palvo {

namespace {

// Below the data path the file may be an entry of the packaged archive.
bool FileExists(const std::string& path) {
  try {
    return engine::AssetExists(path);
  } catch (const engine::AssetError&) {
    return false;
  }
}

std::vector<PlayerPrefPair> PairsOfRoot(PlistValue root, const std::string& source) {
  PlistDictionary* dictionary = root.As<PlistDictionary>();
  if (!dictionary) {
    throw PlistError(PlistErrorKind::Type, source + ": the root of the property list is " +
                                               std::string(PlistKindName(root.kind())) + ", not a dictionary");
  }
  std::vector<PlayerPrefPair> pairs;
  pairs.reserve(dictionary->size());
  for (std::size_t i = 0; i < dictionary->size(); ++i) {
    PlistValue& value = dictionary->ValueAt(i);
    // Top-level reals are handed out in single precision, as the static table's users expect.
    if (const double* real = value.As<double>()) value = PlistValue(static_cast<float>(*real));
    pairs.push_back({dictionary->EntryAt(i).key, std::make_shared<const PlistValue>(std::move(value))});
  }
  return pairs;
}

// A resource name below the data path; leading separators would make it absolute.
std::string RelativeName(const std::string& name) {
  const std::size_t start = name.find_first_not_of('/');
  return start == std::string::npos ? std::string() : name.substr(start);
}

}  // namespace

std::string PLVLoadPlistConfig::resourcePath() {
  std::string path = engine::Application::dataPath().string();
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

std::vector<PlayerPrefPair> PLVLoadPlistConfig::GetPalvoConfig(const std::string& _configFile,
                                                              const std::string& region) {
  return GetAllFromPlist(resourcePath() + "/Configs/" + region + "/" + _configFile + extraStr);
}

std::vector<PlayerPrefPair> PLVLoadPlistConfig::GetAllFromPlist(const std::string& _configPath) {
  if (!FileExists(_configPath)) {
    engine::Log::Error(_configPath + " Not Exist!");
    return {};
  }
  std::string bytes;
  try {
    bytes = engine::ReadAsset(_configPath);
  } catch (const engine::AssetError& e) {
    throw PlistError(PlistErrorKind::Io, std::string("cannot open '") + e.what() + "'");
  }
  return PairsOfRoot(PLVPlist::readPlistSource(bytes), _configPath);
}

std::vector<PlayerPrefPair> PLVLoadPlistConfig::GetAllFromXML(const std::string& _configPath) {
  // The file test and the resource load look at the same file: the resource store's root is
  // the data path.
  const std::string name = RelativeName(_configPath);
  if (name.empty() || !FileExists(resourcePath() + "/" + name + ".xml")) {
    engine::Log::Error(_configPath + " Not Exist!");
    return {};
  }
  RegisterTextResources();
  const std::shared_ptr<TextResource> resource = engine::Resources::Load<TextResource>(name);
  if (!resource) return {};  // vanished since the test; Resources has written its line
  return PairsOfRoot(PLVPlist::readPlistSource(resource->text), _configPath);
}

}  // namespace Palvo
