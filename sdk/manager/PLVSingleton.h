#pragma once
// A scene component reached through one lazily found-or-created instance:
//
//   class PLVSDKManager : public PLVSingleton<PLVSDKManager> { ... };
//   PLVSDKManager::Instance().ShowBanner(...);
//
// Instance() returns the stored component while its object lives; otherwise the first active
// T in the loaded scenes; otherwise it creates a hidden object named after T (e.g.
// "Palvo::PLVSDKManager") that survives scene loads, and adds a T to it. Adding the component
// wakes it at once, so OnInstanceCreate has run before Instance() returns. Waking never stores
// the component itself: a T that is never asked for stays unknown to Instance().
// Main thread only, no lock.
#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <typeinfo>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Scene.h"

namespace Palvo {

template <class T>
class PLVSingleton : public engine::Behaviour {
 public:
  static T& Instance() {
    if (T* live = _instance.get()) return *live;
    if (T* found = engine::FindObjectOfType<T>()) {
      _instance = found;
      return *found;
    }
    engine::GameObject* holder = engine::GameObject::Create(TypeName());
    holder->hideFlags = engine::HideFlags::HideInHierarchy;
    T* created = holder->AddComponent<T>();
    _instance = created;
    engine::DontDestroyOnLoad(holder);
    return *created;
  }

  /// Destroys the instance created or found so far, at once; the next Instance() finds or
  /// creates another. For tests that need a fresh component, as in a new process.
  static void ResetInstance() {
    if (T* live = _instance.get()) engine::DestroyImmediate(&live->gameObject());
    _instance.reset();
  }

  void Awake() override { OnInstanceCreate(); }

  /// Runs when the component wakes; nothing in the base.
  virtual void OnInstanceCreate() {}

 private:
  static std::string TypeName() {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(typeid(T).name(), nullptr, nullptr, &status), std::free);
    return status == 0 && demangled ? std::string(demangled.get()) : typeid(T).name();
  }

  static inline engine::Ref<T> _instance;
};

}  // namespace Palvo
