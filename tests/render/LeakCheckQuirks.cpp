// What the leak checker must know about the libraries under the window tests, not about our
// code: Mesa's software driver is unloaded when the X display closes, so the blocks it keeps
// for the process's life look lost (a driver kept loaded shows them reachable), and SDL never
// shuts down its desktop-bus connection.
#include <dlfcn.h>

namespace {
const bool driverKept =
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE) != nullptr;
} // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n";
}
