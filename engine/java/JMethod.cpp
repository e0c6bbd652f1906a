/*
 * Builds method handles. The three public resolvers share Make and differ only in the static flag
 * and in how a missing method is treated. A handle keeps the record the lookup found, so later
 * calls go straight to InvokeMethod.
 */
#include "engine/java/JMethod.h"

#include "engine/java/JavaException.h"
#include "engine/java/JavaInternal.h"

namespace engine {

JMethod JMethod::Make(const JClass& cls, bool isStatic, std::string_view name,
                      std::string_view signature, bool logMissing, JavaFailures failures) {
  const detail::MethodInfo* method =
      detail::ResolveMethod(cls.Data(), isStatic, name, signature, logMissing);
  // Reached with `logMissing` false; otherwise the lookup has already thrown for a missing method.
  if (!method) return {};
  return JMethod(cls.Data(), method, isStatic, failures);
}

JMethod JMethod::Resolve(const JClass& cls, std::string_view name, std::string_view signature,
                         JavaFailures failures) {
  return Make(cls, false, name, signature, true, failures);
}

JMethod JMethod::ResolveStatic(const JClass& cls, std::string_view name,
                               std::string_view signature, JavaFailures failures) {
  return Make(cls, true, name, signature, true, failures);
}

JMethod JMethod::TryResolve(const JClass& cls, std::string_view name, std::string_view signature,
                            JavaFailures failures) {
  return Make(cls, false, name, signature, false, failures);
}

jmethodID JMethod::Id() const noexcept { return method_ ? method_->id : nullptr; }

// Run calls this when the target contradicts the handle: CallStatic passes a null target, Call a
// non-null one.
void JMethod::ThrowWrongKind(bool callIsStatic) const {
  throw JavaException(Description() + (callIsStatic ? ": an instance method called as static"
                                                    : ": a static method called on an object"));
}

}  // namespace engine
