// Sanitizer settings for the test binaries that embed a JVM, built in so they hold however the
// binary is run. Without a sanitizer these functions are never called.
//  - AddressSanitizer: HotSpot never frees some of what it allocates, so leak checking is off.
//  - ThreadSanitizer: libjvm and the JDK's native libraries are not instrumented, so their own
//    synchronisation is invisible; everything inside them is suppressed.
extern "C" __attribute__((used, visibility("default"))) const char* __asan_default_options() {
  return "detect_leaks=0";
}

extern "C" __attribute__((used, visibility("default"))) const char* __tsan_default_suppressions() {
  return "called_from_lib:libjvm.so\n"
         "race:libjvm.so\n"
         "called_from_lib:libjimage.so\n"
         "race:libjimage.so\n"
         "called_from_lib:libjava.so\n"
         "race:libjava.so\n"
         "called_from_lib:libzip.so\n"
         "race:libzip.so\n";
}
