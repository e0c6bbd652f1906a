/*
 * Walks a loaded Matter and the JSON of the templates it holds, and gathers broken content rules
 * as record/problem pairs instead of stopping at the first. CheckContent makes one Checker per
 * pass: Run calls the groups of checks in a fixed order, each appends through Add, and the list is
 * handed out at the end. Rules about template contents rest on two helpers, Components, which
 * gathers component nodes by type, and FindNode, which follows a ref path. CheckGameContent puts
 * finding and loading the asset in front of this and folds the outcome into one optional line.
 */
#include "game/core/ContentCheck.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/DataError.h"
#include "engine/core/Resources.h"
#include "engine/core/Template.h"
#include "game/core/UserData.h"
#include "game/core/WaveShape.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include <sstream>
#include <string_view>

namespace {

using nlohmann::json;

// The components of one template node with the given type, depth first, the node first.
void FindComponents(const json& node, std::string_view type, std::vector<const json*>& out) {
  // A node that is not an object, such as a stray number in a children list, ends its branch here
  // and adds nothing.
  if (!node.is_object()) return;
  // The node's own matches are stored before those of its children, so front() of the result is
  // the first match in depth-first order. MapWaves and Box rely on this when they take front().
  if (auto components = node.find("components"); components != node.end() && components->is_array())
    for (const json& c : *components)
      if (c.is_object() && c.value("type", "") == type) out.push_back(&c);
  if (auto children = node.find("children"); children != node.end() && children->is_array())
    for (const json& child : *children) FindComponents(child, type, out);
}

// withChildren chooses between the whole subtree and the node's own component list. The result
// holds pointers into the node's JSON, so it is usable only while that document lives and stays
// unchanged.
std::vector<const json*> Components(const json& node, std::string_view type, bool withChildren) {
  std::vector<const json*> out;
  if (withChildren) {
    FindComponents(node, type, out);
    return out;
  }
  if (auto components = node.find("components"); components != node.end() && components->is_array())
    for (const json& c : *components)
      if (c.is_object() && c.value("type", "") == type) out.push_back(&c);
  return out;
}

// The node a {"ref": "A/B"} path names from the template's root ("" is the root itself).
const json* FindNode(const json& root, const std::string& path) {
  // Descends one name at a time: "A/B" goes to the root's child A, then to A's child B. An empty
  // path never enters the loop and gives back the root.
  const json* node = &root;
  std::size_t start = 0;
  while (start < path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    const std::string name = path.substr(start, end - start);
    // Steps over the slash. For "A/B" the first round takes "A" and leaves start at 2; the second
    // takes "B" and leaves it at 4, past the size of 3, which ends the loop.
    start = end + 1;
    const json* next = nullptr;
    if (auto children = node->find("children"); children != node->end() && children->is_array())
      for (const json& child : *children)
        if (child.is_object() && child.value("name", "") == name) {
          // Siblings may share a name; the first in the list wins.
          next = &child;
          break;
        }
    // One unmatched name fails the whole path, so a broken ref gives nullptr and not the last node
    // reached.
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

// One pass over one Matter. It keeps a reference and no copy, so the Matter has to outlive it, and
// Run is good for a single call because it moves the problems out.
class Checker {
 public:
  explicit Checker(const Matter& matter) : matter_(matter) {}

  // The order of the calls is the order of the report, and CheckGameContent spells out only the
  // first entry, so table problems take precedence over template problems. MapWaves and Box return
  // silently on an empty template, counting on Templates to report it.
  std::vector<ContentProblem> Run() {
    Tables();
    Stats();
    Clips();
    Templates();
    for (std::size_t i = 0; i < matter_.allMap.size(); ++i) MapWaves(i);
    Box();
    // problems_ is a member, so a plain return would copy the vector.
    return std::move(problems_);
  }

 private:
  void Add(std::string record, std::string problem) { problems_.push_back({std::move(record), std::move(problem)}); }

  void Tables() {
    if (matter_.allLevel.empty()) Add("allLevel", "is empty: the game needs at least one level");
    for (std::size_t i = 0; i < matter_.allLevel.size(); ++i)
      if (!matter_.GetMapData(matter_.allLevel[i].LevelId))
        Add("allLevel[" + std::to_string(i) + "]", "names the map \"" + matter_.allLevel[i].LevelId + "\", which allMap does not have");
    if (matter_.allMonster.empty()) Add("allMonster", "is empty: every spawn point names a monster type");
    if (matter_.FightAudio.empty()) Add("FightAudio", "is empty: every hit plays one of its clips");
    if (matter_.allBox < 1) Add("allBox", "is " + std::to_string(matter_.allBox) + ": at least one roster slot is needed");
    if (matter_.allBox > kMaxBaseSlots)
      Add("allBox", "is " + std::to_string(matter_.allBox) + ": the roster bar has room for at most " +
                        std::to_string(kMaxBaseSlots) + " base slots");
    for (std::size_t i = 0; i < matter_.allBoxUnLockConfig.size(); ++i) {
      const BoxUnLockConfig& c = matter_.allBoxUnLockConfig[i];
      const std::string record = "allBoxUnLockConfig[" + std::to_string(i) + "]";
      // The upper limit is exclusive: an index equal to kMaxRosterSlots is already refused, which
      // is why the message prints the limit less one.
      if (c.index < 0 || c.index >= kMaxRosterSlots)
        Add(record + " index", "is " + std::to_string(c.index) + ": roster slots are 0 to " +
                                   std::to_string(kMaxRosterSlots - 1));
      if (c.unlockLevel < 0) Add(record + " unlockLevel", "is " + std::to_string(c.unlockLevel) + ": levels start at 0");
    }
  }

  void Stats() {
    for (std::size_t i = 0; i < matter_.allMonster.size(); ++i) {
      const MonsterConfig& m = matter_.allMonster[i];
      if (m.lifeNum < 1) Add(MonsterName(i) + " lifeNum", "is " + std::to_string(m.lifeNum) + ": it must be at least 1");
      if (m.power < 1) Add(MonsterName(i) + " power", "is " + std::to_string(m.power) + ": it must be at least 1");
      // The negated comparison also catches NaN, which compares false with everything; a test for
      // atkCD <= 0 would let it through.
      if (!(m.atkCD > 0.0f)) Add(MonsterName(i) + " atkCD", "is " + Number(m.atkCD) + ": it must be above 0");
      // Without a template there is no agent to read; Templates reports that case.
      if (m.monster) Agent(MonsterName(i), *m.monster);
    }
  }

  // The navigation fields a monster template sets on its agent (absent ones keep their defaults).
  void Agent(const std::string& record, const engine::Template& t) {
    // Agents on child nodes are checked as well as those on the root.
    for (const json* agent : Components(t.json(), "NavMeshAgent", true)) {
      for (const char* name : {"speed", "angularSpeed", "acceleration"}) {
        const auto field = agent->find(name);
        if (field == agent->end()) continue;
        // The type test has to come first, because get<double> throws on a value such as a string.
        // dump() can print the offending value whatever its JSON type is.
        if (!field->is_number() || !(field->get<double>() > 0.0))
          Add(record + " NavMeshAgent." + name, "is " + field->dump() + " in " + t.file() + ": it must be above 0");
      }
      const auto stop = agent->find("stoppingDistance");
      // Zero passes here, unlike for the three fields above.
      if (stop != agent->end() && (!stop->is_number() || stop->get<double>() < 0.0))
        Add(record + " NavMeshAgent.stoppingDistance", "is " + stop->dump() + " in " + t.file() + ": it must not be negative");
    }
  }

  // Streams the value because std::to_string prints six fixed decimals: 0.5 would read "0.500000",
  // and a tiny negative value would look like zero in the message.
  static std::string Number(float value) {
    std::ostringstream out;
    out << value;
    return out.str();
  }

  void Clips() {
    // The table points at the Matter's own shared_ptr members, so building it copies no pointers
    // and changes no reference counts.
    const std::pair<const char*, const std::shared_ptr<engine::AudioClip>*> clips[] = {
        {"CloseBtnAudio", &matter_.CloseBtnAudio},     {"BtnAudio", &matter_.BtnAudio},
        {"ToastAudio", &matter_.ToastAudio},           {"addCashAudio", &matter_.addCashAudio},
        {"BornMonsterAudio", &matter_.BornMonsterAudio}, {"MonsterDieAudio", &matter_.MonsterDieAudio},
        {"flashDoneAudio", &matter_.flashDoneAudio},   {"takeTueAudio", &matter_.takeTueAudio},
        {"takeFalseAudio", &matter_.takeFalseAudio},   {"winAudio", &matter_.winAudio},
        {"loseAudio", &matter_.loseAudio}};
    for (const auto& [name, clip] : clips)
      if (!*clip) Add(name, "has no clip (absent, or the file could not be loaded)");
    // An empty list passes this loop without a message; Tables reports it.
    for (std::size_t i = 0; i < matter_.FightAudio.size(); ++i)
      if (!matter_.FightAudio[i]) Add("FightAudio[" + std::to_string(i) + "]", "has no clip (the file could not be loaded)");
  }

  // Tests presence only. What is inside is read elsewhere: monster agents by Agent, maps by
  // MapWaves and the box by Box.
  void Templates() {
    const std::pair<const char*, const std::shared_ptr<engine::Template>*> templates[] = {
        {"toastUI", &matter_.toastUI}, {"FlyCash", &matter_.FlyCash}, {"lifeBarUI", &matter_.lifeBarUI},
        {"BornMonsterEff", &matter_.BornMonsterEff}, {"HitEff", &matter_.HitEff}, {"box", &matter_.box}};
    for (const auto& [name, t] : templates)
      if (!*t) Add(name, "has no template (absent, or the file could not be loaded)");
    for (std::size_t i = 0; i < matter_.allMonster.size(); ++i) {
      const MonsterConfig& m = matter_.allMonster[i];
      if (!m.monster) Add(MonsterName(i), "has no monster template (absent, or the file could not be loaded)");
    }
    for (std::size_t i = 0; i < matter_.allMap.size(); ++i)
      if (!matter_.allMap[i].map) Add(MapName(i), "has no map template (absent, or the file could not be loaded)");
  }

  // Works down from the Map component to its waves and their spawn points. A missing level returns
  // or skips at once, so one gap gives one message and not a string of follow-ups.
  void MapWaves(std::size_t mapIndex) {
    const MapConfig& record = matter_.allMap[mapIndex];
    if (!record.map) return;  // reported above
    const std::vector<const json*> maps = Components(record.map->json(), "Map", true);
    if (maps.empty()) {
      Add(MapName(mapIndex), "its template " + record.map->file() + " has no Map component");
      return;
    }
    // Only the first Map component found is read; further ones in the same template are ignored.
    const WaveShape shape = ReadWaveShape(*maps.front());
    if (shape.waves.empty()) {
      Add(MapName(mapIndex), "has no waves (Map.allLevelPart is empty)");
      return;
    }
    for (std::size_t w = 0; w < shape.waves.size(); ++w) {
      const std::string wave = MapName(mapIndex) + " wave " + std::to_string(w);
      const std::vector<AuthoredSpawn>& spawns = shape.waves[w].all;
      if (spawns.empty()) {
        Add(wave, "has no spawn points");
        // Goes on with the next wave, so one empty wave does not hide problems in later ones.
        continue;
      }
      for (std::size_t s = 0; s < spawns.size(); ++s) {
        const std::string& id = spawns[s].monsterID;
        if (!matter_.GetMonsterData(id))
          Add(wave + " spawn " + std::to_string(s), "names the monster \"" + id + "\", which allMonster does not have");
      }
    }
  }

  void Box() {
    if (!matter_.box) return;  // reported above
    const json& root = matter_.box->json();
    const std::vector<const json*> boxes = Components(root, "Box", true);
    if (boxes.empty()) {
      Add("box", "its template " + matter_.box->file() + " has no Box component");
      return;
    }
    // mesh stays null however the reference fails: no meshRenderer field, a field that is not an
    // object, a ref that is absent or not a string, or a path that leads nowhere. All of these end
    // in the same message below.
    const json* field = boxes.front()->contains("meshRenderer") ? &boxes.front()->at("meshRenderer") : nullptr;
    const json* mesh = nullptr;
    if (field && field->is_object() && field->contains("ref") && field->at("ref").is_string())
      mesh = FindNode(root, field->at("ref").get<std::string>());
    if (!mesh) {
      Add("box", "the Box component's meshRenderer does not name an object of its template");
      return;
    }
    // The materials of the renderer on that object: its "materials" list, or one "color".
    std::size_t materials = 0;
    for (const json* renderer : Components(*mesh, "MeshRenderer", false)) {
      const auto list = renderer->find("materials");
      materials = std::max(materials, list != renderer->end() && list->is_array() ? list->size() : std::size_t{1});
    }
    if (materials < 2)
      Add("box", "its mesh has " + std::to_string(materials) + " material(s); the monster's colour tints the second");
  }

  // The position comes before the ID so that records with a repeated or empty ID can still be told
  // apart. The index is not checked, so callers must keep it within allMonster.
  std::string MonsterName(std::size_t i) const {
    return "allMonster[" + std::to_string(i) + "] " + matter_.allMonster[i].ID;
  }
  std::string MapName(std::size_t i) const { return "allMap[" + std::to_string(i) + "] " + matter_.allMap[i].ID; }

  const Matter& matter_;
  std::vector<ContentProblem> problems_;
};

}  // namespace

std::vector<ContentProblem> CheckContent(const Matter& matter) { return Checker(matter).Run(); }

// Gives nullopt only when the asset was found, loaded and free of problems; a missing file, a load
// error and a broken rule each become text.
std::optional<std::string> CheckGameContent() {
  const std::filesystem::path file = engine::Resources::Find<Matter>("config/Matter");
  if (file.empty()) return std::string("the data asset config/Matter is missing");
  std::shared_ptr<Matter> matter;
  try {
    // A DataError's text is returned as it stands, while other standard exceptions get the file
    // path put in front.
    matter = LoadMatter(file);
  } catch (const engine::DataError& e) {
    return std::string(e.what());
  } catch (const std::exception& e) {
    return file.string() + ": " + e.what();
  }
  const std::vector<ContentProblem> problems = CheckContent(*matter);
  if (problems.empty()) return std::nullopt;
  std::string line = problems.front().record + ": " + problems.front().problem;
  // The first problem is spelt out and the others are only counted: three problems end in "(and 2
  // more problems)".
  if (problems.size() > 1) line += " (and " + std::to_string(problems.size() - 1) + " more problems)";
  return line;
}

std::string DescribeProblems(const std::vector<ContentProblem>& problems) {
  std::ostringstream out;
  for (const ContentProblem& p : problems) out << p.record << ": " << p.problem << "\n";
  return out.str();
}
