#pragma once
// Ref<T>: a non-owning handle to a scene object that reads as empty once the object has been
// freed, so game code can keep references between objects without dangling pointers.
//
// The engine has three ways to refer to a thing that may be gone; each fits where the others
// do not:
//   Ref<T>       objects that live on their own (scene objects, owned by their scene or parent)
//                and carry a life token: the handle is the object's address plus a weak token.
//   TweenHandle  tweens, which live only in the TweenManager's slots: the handle is a slot
//                index plus its generation, so it needs no per-tween token and stays dead
//                when the slot is reused (engine/tween/TweenHandle.h).
//   RoutineId    a started routine, as the key for RoutineScheduler::Stop; it never addresses
//                the routine and does not read as empty once it ended (stopping an ended
//                routine does nothing), so a plain number that is never reused is enough
//                (engine/routine/RoutineScheduler.h).
// A new kind of referent picks the first of these that fits, rather than a fourth scheme.
#include <cassert>
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) token_ = object->LifeToken();
  }
  Ref(T& object) : Ref(&object) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : ptr_(other.ptr_), token_(other.token_) {}

  /// The object, or nullptr once it has been freed.
  T* get() const { return token_.expired() ? nullptr : ptr_; }
  T* operator->() const {
    T* p = get();
    assert(p && "Ref used after its object was destroyed");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return get() != nullptr; }
  void reset() {
    ptr_ = nullptr;
    token_.reset();
  }

  /// The same object seen as U (dynamic_cast), or an empty Ref.
  template <class U>
  Ref<U> As() const {
    return Ref<U>(dynamic_cast<U*>(get()));
  }

  friend bool operator==(const Ref& a, std::nullptr_t) { return a.get() == nullptr; }
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

 private:
  template <class U>
  friend class Ref;
  T* ptr_ = nullptr;
  std::weak_ptr<void> token_;
};

template <class T>
Ref(T*) -> Ref<T>;

}  // namespace engine
