/*
 * Looks up monster types, maps and locked roster slots in the loaded data asset, and builds that
 * asset from its JSON file. LoadMatter parses the file, then walks the root object with a
 * MatterReader, which turns a badly formed field into an error carrying the file name and a path
 * that grows with the nesting. Absent fields are accepted and leave the defaults of the record
 * being filled. The look-ups are linear scans over the tables in file order and hand out pointers
 * into them, so the asset has to outlive those pointers and its tables must not change meanwhile.
 */
#include "game/core/Matter.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/DataError.h"
#include "engine/core/JsonFile.h"
#include "engine/core/JsonMath.h"
#include "engine/core/JsonNumber.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "engine/ui/Sprite.h"
#include "game/core/GameSet.h"

#include <nlohmann/json.hpp>

#include <algorithm>

const MonsterConfig* Matter::GetMonsterData(const std::string& id) const {
  auto it = std::find_if(allMonster.begin(), allMonster.end(), [&](const MonsterConfig& m) { return m.ID == id; });
  return it == allMonster.end() ? nullptr : &*it;
}

const MapConfig* Matter::GetMapData(const std::string& id) const {
  auto it = std::find_if(allMap.begin(), allMap.end(), [&](const MapConfig& m) { return m.ID == id; });
  return it == allMap.end() ? nullptr : &*it;
}

// Reads the level afresh from the player record on each call, so the answer changes as soon as
// Level does.
bool Matter::CheckIsLock(std::int32_t index) const { return CheckIsLock(index, GameSet::instance().userData.Level); }

bool Matter::CheckIsLock(std::int32_t index, std::int32_t level) const {
  // A slot without a record is open. With unlockLevel 3 the slot is locked at levels 0, 1 and 2
  // and opens at 3.
  auto it = std::find_if(allBoxUnLockConfig.begin(), allBoxUnLockConfig.end(),
                         [&](const BoxUnLockConfig& c) { return c.index == index; });
  return it != allBoxUnLockConfig.end() && level < it->unlockLevel;
}

namespace {

// Reads one data-asset file; every error names the file and the JSON path.
class MatterReader {
 public:
  explicit MatterReader(std::string file) : file_(std::move(file)) {}

  // Being noreturn, it lets ResourcePath and Kind end in a call to it without returning a value.
  [[noreturn]] void Fail(const std::string& path, const std::string& what) const {
    throw engine::DataError(file_, path, what);
  }

  // An explicit null counts as absent, so both take the default. The result points into `object`
  // and is valid only as long as that JSON value lives.
  const nlohmann::json* Find(const nlohmann::json& object, const std::string& path, const char* name) const {
    if (!object.is_object()) Fail(path, "expected an object");
    auto it = object.find(name);
    return it == object.end() || it->is_null() ? nullptr : &*it;
  }

  template <class T>
  void Value(const nlohmann::json& object, const std::string& path, const char* name, T& out) const {
    // When the field is absent `out` is left untouched, so the caller's initial value serves as
    // the default.
    const nlohmann::json* field = Find(object, path, name);
    if (!field) return;
    try {
      out = engine::JsonField<T>(*field);  // a number that does not fit its field is an error, never wrapped
    } catch (const nlohmann::json::exception& e) {
      // The library's message knows nothing of the file, so its exception is rethrown as a
      // DataError with the field's path added.
      Fail(path + "/" + name, e.what());
    }
  }

  // {"resource": "sounds/btn"} or "sounds/btn"; "" when absent.
  std::string ResourcePath(const nlohmann::json& object, const std::string& path, const char* name) const {
    const nlohmann::json* field = Find(object, path, name);
    if (!field) return {};
    if (field->is_string()) return field->get<std::string>();
    if (field->is_object() && field->contains("resource") && field->at("resource").is_string())
      return field->at("resource").get<std::string>();
    Fail(path + "/" + name, "expected a resource path (\"path\" or {\"resource\": \"path\"})");
  }

  template <class T>
  std::shared_ptr<T> Resource(const nlohmann::json& object, const std::string& path, const char* name) const {
    const std::string resource = ResourcePath(object, path, name);
    return resource.empty() ? nullptr : engine::Resources::Load<T>(resource);  // missing: empty plus a log line
  }

  template <class Read>
  void List(const nlohmann::json& object, const std::string& path, const char* name, Read read) const {
    const nlohmann::json* field = Find(object, path, name);
    if (!field) return;
    const std::string listPath = path + "/" + name;
    if (!field->is_array()) Fail(listPath, "expected a list");
    // Each element gets its own path, so a bad lifeNum in the third monster is reported at
    // "/allMonster/2/lifeNum".
    for (std::size_t i = 0; i < field->size(); ++i) read((*field)[i], listPath + "/" + std::to_string(i));
  }

  MonsterKind Kind(const nlohmann::json& object, const std::string& path) const {
    const nlohmann::json* field = Find(object, path, "kind");
    if (!field) return MonsterKind::Pocket;
    // Names match exactly, case included; any other value is an error and does not fall back to
    // Pocket.
    if (*field == "Pocket" || *field == 0) return MonsterKind::Pocket;
    if (*field == "Enemy" || *field == 1) return MonsterKind::Enemy;
    Fail(path + "/kind", "expected \"Pocket\" or \"Enemy\"");
  }

 private:
  std::string file_;
};

}  // namespace

std::shared_ptr<Matter> LoadMatter(const std::filesystem::path& file) {
  const nlohmann::json root = engine::ReadJsonFile(file);
  const MatterReader r(file.string());
  // The empty path stands for the root itself, and paths of its fields start from there, as in
  // "/allBox".
  if (!root.is_object()) r.Fail("", "the data asset must be an object");
  auto m = std::make_shared<Matter>();
  using engine::AudioClip;
  using engine::Template;
  m->CloseBtnAudio = r.Resource<AudioClip>(root, "", "CloseBtnAudio");
  m->BtnAudio = r.Resource<AudioClip>(root, "", "BtnAudio");
  m->ToastAudio = r.Resource<AudioClip>(root, "", "ToastAudio");
  m->addCashAudio = r.Resource<AudioClip>(root, "", "addCashAudio");
  m->BornMonsterAudio = r.Resource<AudioClip>(root, "", "BornMonsterAudio");
  m->MonsterDieAudio = r.Resource<AudioClip>(root, "", "MonsterDieAudio");
  m->flashDoneAudio = r.Resource<AudioClip>(root, "", "flashDoneAudio");
  m->takeTueAudio = r.Resource<AudioClip>(root, "", "takeTueAudio");
  m->takeFalseAudio = r.Resource<AudioClip>(root, "", "takeFalseAudio");
  r.List(root, "", "FightAudio", [&](const nlohmann::json& item, const std::string& path) {
    // Checked before wrapping, because a null item would otherwise pass as an absent field and add
    // an empty clip.
    if (!item.is_string() && !item.is_object()) r.Fail(path, "expected a resource path");
    // Resource reads a named field of an object, while a list item has no name, so the item is
    // wrapped in a one-field object. Errors inside it therefore end in "/clip".
    const nlohmann::json holder = {{"clip", item}};
    m->FightAudio.push_back(r.Resource<AudioClip>(holder, path, "clip"));
  });
  m->toastUI = r.Resource<Template>(root, "", "toastUI");
  m->FlyCash = r.Resource<Template>(root, "", "FlyCash");
  m->lifeBarUI = r.Resource<Template>(root, "", "lifeBarUI");
  m->BornMonsterEff = r.Resource<Template>(root, "", "BornMonsterEff");
  m->HitEff = r.Resource<Template>(root, "", "HitEff");
  m->winAudio = r.Resource<AudioClip>(root, "", "winAudio");
  m->loseAudio = r.Resource<AudioClip>(root, "", "loseAudio");
  r.List(root, "", "allMonster", [&](const nlohmann::json& item, const std::string& path) {
    // A fresh record per item keeps values from leaking into the next one: a monster without a
    // color stays white, whatever the one before it had.
    MonsterConfig c;
    r.Value(item, path, "ID", c.ID);
    c.headIma = r.Resource<engine::Sprite>(item, path, "headIma");
    r.Value(item, path, "color", c.color);
    r.Value(item, path, "lifeNum", c.lifeNum);
    r.Value(item, path, "power", c.power);
    r.Value(item, path, "atkCD", c.atkCD);
    c.monster = r.Resource<Template>(item, path, "monster");
    c.kind = r.Kind(item, path);
    m->allMonster.push_back(std::move(c));
  });
  r.List(root, "", "allMap", [&](const nlohmann::json& item, const std::string& path) {
    MapConfig c;
    r.Value(item, path, "ID", c.ID);
    c.map = r.Resource<Template>(item, path, "map");
    m->allMap.push_back(std::move(c));
  });
  r.List(root, "", "allLevel", [&](const nlohmann::json& item, const std::string& path) {
    LevelConfig c;
    // Entries are appended in file order, which is what makes allLevel the play order.
    r.Value(item, path, "LevelId", c.LevelId);
    m->allLevel.push_back(std::move(c));
  });
  r.List(root, "", "allBoxUnLockConfig", [&](const nlohmann::json& item, const std::string& path) {
    BoxUnLockConfig c;
    r.Value(item, path, "index", c.index);
    r.Value(item, path, "unlockLevel", c.unlockLevel);
    m->allBoxUnLockConfig.push_back(c);
  });
  m->box = r.Resource<Template>(root, "", "box");
  // Without the field the count stays 6. The range is not checked here; GameSet::CheckUserData
  // clamps it when it sizes the roster.
  r.Value(root, "", "allBox", m->allBox);
  return m;
}

// Has to run before GameSet::SetGameConfig, which loads the asset through Resources.
void RegisterMatterLoader() {
  engine::Resources::RegisterLoader<Matter>({".json"}, [](const std::filesystem::path& file) { return LoadMatter(file); });
}
