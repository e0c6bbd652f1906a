// Android: the application's Java code loads the game's native library, and the VM calls
// JNI_OnLoad on that thread, whose class loader is the application's. The engine adopts the VM
// and keeps that loader, so classes are found later on every thread.
#ifdef __ANDROID__
#include "engine/java/JavaVM.h"

#include <jni.h>

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
  if (!engine::JavaVM::AdoptLoadedVM(vm)) return JNI_ERR;
  return JNI_VERSION_1_6;
}
#endif
