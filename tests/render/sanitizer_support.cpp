// Under the sanitizers only: feed tests/render/lsan.supp to LeakSanitizer, and keep Mesa's libraries mapped
// until exit so the leaks they report at exit can be matched by library name (a dlclose'd library shows up as
// "<unknown module>", which no suppression matches).
#ifdef QV_RENDER_LSAN
#include <dlfcn.h>

#include <initializer_list>

#include "lsan_suppressions.hpp"  // generated from lsan.supp: kLsanSuppressions

extern "C" const char* __lsan_default_suppressions() { return kLsanSuppressions; }

namespace {
[[maybe_unused]] const bool kPinned = [] {
    for (const char* lib : {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
        dlopen(lib, RTLD_LAZY | RTLD_NODELETE);
    }
    return true;
}();
}  // namespace
#endif
