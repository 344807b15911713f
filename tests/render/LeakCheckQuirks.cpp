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

// The driver's threads use the thread-local storage of a loaded library. The sanitizer's guess
// at those blocks' bounds (from intercepted __tls_get_addr calls) once sent the exit leak check
// scanning from address 0x1f78, and its tracer crashed after every test had passed. Without the
// guess, those blocks are still scanned as the loader's own heap blocks.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
