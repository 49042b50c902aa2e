// ALSA's error handler, set through the library SDL itself loads at run time (see alsa_quiet.hpp); the game does
// not link ALSA, so the symbol is looked up and a missing library is fine.
#include "host/audio/alsa_quiet.hpp"

#include <dlfcn.h>

namespace host::audio {
namespace {

using ErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetHandler = int (*)(ErrorHandler);

void Silent(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void QuietAlsaErrors() {
    static const bool done = [] {
        // Kept open for the life of the process: the handler must outlive every ALSA call SDL makes.
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!lib) return false;
        auto set = reinterpret_cast<SetHandler>(dlsym(lib, "snd_lib_error_set_handler"));
        if (set) set(&Silent);
        return set != nullptr;
    }();
    (void)done;
}

}  // namespace host::audio
