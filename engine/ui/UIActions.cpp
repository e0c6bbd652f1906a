/*
 * Keeps one process-wide table from action names to their find and call functions, with a mutex
 * held during each insert and lookup.
 */
#include "engine/ui/UIActions.h"

#include <map>
#include <mutex>

namespace engine {

namespace {

struct ActionTable {
  std::mutex mutex;
  std::map<std::string, UIActions::Action> actions;
};

ActionTable& Table() {
  // Allocated once and never deleted, so it can still be used during static destruction.
  static ActionTable* table = new ActionTable();
  return *table;
}

}  // namespace

void UIActions::RegisterErased(const std::string& name, Action action) {
  std::lock_guard lock(Table().mutex);
  // Registering a name again replaces its earlier action.
  Table().actions[name] = std::move(action);
}

const UIActions::Action* UIActions::Find(const std::string& name) {
  std::lock_guard lock(Table().mutex);
  const auto it = Table().actions.find(name);
  // Entries are never erased, so the address stays valid.
  return it == Table().actions.end() ? nullptr : &it->second;
}

}  // namespace engine
