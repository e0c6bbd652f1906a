#pragma once
// A lazily created, process-wide instance for plain classes:
//
//   class Wallet : public NormalSingleton<Wallet> { ... };
//   Wallet::Instance().Add(5);
//
// Created with T's parameterless constructor on first use and kept until the process ends
// (or a test calls ResetInstance). No lock: main-thread use only.
#include <memory>

namespace Palvo {

template <typename T>
class NormalSingleton {
 public:
  static T& Instance() {
    if (!mInstance) mInstance = std::make_unique<T>();
    return *mInstance;
  }

  /// Drops the instance; the next Instance() creates a fresh one. For tests.
  static void ResetInstance() { mInstance.reset(); }

 protected:
  NormalSingleton() = default;
  ~NormalSingleton() = default;

 private:
  static inline std::unique_ptr<T> mInstance;
};

}  // namespace Palvo
