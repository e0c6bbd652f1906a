#pragma once
// Named operations without arguments that scene data can bind to a button's click, the way a
// scene editor binds a button to a panel's public handler:
//
//   engine::UIActions::Register<MainPageUI>("MainPageUI.StartGameClick", &MainPageUI::StartGameClick);
//   { "type": "Button", "onClick": { "ref": "Canvas/MainPage", "method": "MainPageUI.StartGameClick" } }
#include "engine/core/GameObject.h"

#include <functional>
#include <string>

namespace engine {

class UIActions {
 public:
  struct Action {
    /// The component on the target object that the method belongs to, or nullptr.
    std::function<Component*(GameObject&)> find;
    std::function<void(Component&)> call;
  };

  template <class T>
  static void Register(const std::string& name, void (T::*method)()) {
    RegisterErased(name, {[](GameObject& g) -> Component* { return g.GetComponent<T>(); },
                          [method](Component& c) { (static_cast<T&>(c).*method)(); }});
  }
  static void RegisterErased(const std::string& name, Action action);
  /// nullptr when nothing is registered under the name.
  static const Action* Find(const std::string& name);
};

}  // namespace engine
