/*
 * Reserves a JNI local-reference frame on construction and pops it at most once, in Pop or the
 * destructor, with open_ telling whether that is still due.
 */
#include "engine/java/LocalFrame.h"

#include "engine/java/JavaInternal.h"

namespace engine {

LocalFrame::LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
  if (env_->PushLocalFrame(capacity) != JNI_OK) {
    open_ = false;
    detail::ThrowPendingJavaException(env_, "PushLocalFrame");
  }
}

LocalFrame::~LocalFrame() {
  if (open_) env_->PopLocalFrame(nullptr);
}

jobject LocalFrame::Pop(jobject result) {
  if (!open_) return nullptr;
  open_ = false;
  return env_->PopLocalFrame(result);
}

}  // namespace engine
