#pragma once
// ComponentCast<T>(component): the component seen as T (a component type or a handler
// interface it implements), or nullptr; the same answer as dynamic_cast without its cost on
// the hot paths (GetComponent, FindObjectsOfType, event dispatch, canvas walks).
//
// Each concrete component type gets a small integer id the first time one of its objects is
// cast; per target type T a table keyed by that id remembers whether the type is a T and where
// the T sits inside it, found once with dynamic_cast. A base's offset inside a complete object
// is fixed by the object's type, so the remembered offset holds for every object of the type.
// The tables are per thread (look-ups belong on the main thread; other threads stay correct).
#include "engine/core/Component.h"

#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

namespace detail {

/// The id of the component's concrete type, 1 and up; 0 once the id space is used up.
std::uint16_t ComponentTypeIndex(const Component& component);

struct CastEntry {
  std::int32_t offset = 0;  // bytes from the Component to the T inside it
  std::uint8_t state = 0;   // 0 not yet asked, 1 is a T, 2 is not
};

}  // namespace detail

template <class T>
T* ComponentCast(Component* component) {
  using Target = std::remove_const_t<T>;
  if constexpr (std::is_same_v<Target, Component>) {
    return component;
  } else {
    if (!component) return nullptr;
    std::uint16_t& index = component->typeIndex_;
    if (index == 0) index = detail::ComponentTypeIndex(*component);
    if (index == 0) return dynamic_cast<Target*>(component);
    thread_local std::vector<detail::CastEntry> table;
    if (table.size() <= index) table.resize(index + 1u);
    detail::CastEntry& entry = table[index];
    if (entry.state == 0) {
      Target* cast = dynamic_cast<Target*>(component);
      entry.state = cast ? 1 : 2;
      if (cast)
        entry.offset = static_cast<std::int32_t>(reinterpret_cast<char*>(cast) - reinterpret_cast<char*>(component));
      return cast;
    }
    if (entry.state == 2) return nullptr;
    return reinterpret_cast<Target*>(reinterpret_cast<char*>(component) + entry.offset);
  }
}

template <class T>
const T* ComponentCast(const Component* component) {
  return ComponentCast<std::remove_const_t<T>>(const_cast<Component*>(component));
}

}  // namespace engine
