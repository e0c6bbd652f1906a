#pragma once
// A scoped JNI local-reference frame: every local reference made while it lives is freed when it
// ends, so threads that never return to Java (the engine's main thread) do not pile up local
// references. Calls with many arguments and the helpers that make several references use one.
#include <jni.h>

namespace engine {

class LocalFrame {
 public:
  /// Throws JavaException when the frame cannot be reserved.
  explicit LocalFrame(JNIEnv* env, jint capacity = 16);
  ~LocalFrame();
  LocalFrame(const LocalFrame&) = delete;
  LocalFrame& operator=(const LocalFrame&) = delete;

  /// Ends the frame early, carrying `result` (a local of this frame) out as a local reference of
  /// the enclosing frame.
  jobject Pop(jobject result);

 private:
  JNIEnv* env_;
  bool open_ = true;
};

}  // namespace engine
