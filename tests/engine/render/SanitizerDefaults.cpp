// Leak checking for the rendering tests. The GL driver (Mesa's software rasteriser and the LLVM
// it compiles shaders with) keeps allocations of its own for the life of the process and is
// unloaded when the last window goes, which would leave its leaks unnamed. PinGraphicsLibraries
// keeps every loaded library in memory, so the driver's leaks carry its library names and are
// suppressed by those names only; leaks in our code are still reported.
#include "RenderTestSupport.h"

#include <dlfcn.h>
#include <link.h>

#include <string>
#include <vector>

extern "C" __attribute__((used, visibility("default"))) const char* __lsan_default_suppressions() {
  return "leak:swrast_dri.so\n"
         "leak:libgallium\n"
         "leak:libLLVM\n"
         "leak:libEGL_mesa\n"
         "leak:libGLX_mesa\n"
         "leak:libglapi\n"
         "leak:libicuuc\n"
         "leak:libdbus\n"
         "leak:libfontconfig\n";
}

void PinGraphicsLibraries() {
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        if (info->dlpi_name && *info->dlpi_name) static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &names);
  for (const std::string& name : names) dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
}
