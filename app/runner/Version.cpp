/*
 * Builds the one-line version text from the constants in BuildInfo.h.
 */
#include "app/runner/Version.h"

#include "BuildInfo.h"

namespace runner {

std::string versionText() {
    return std::string("hunt ") + HUNT_VERSION + " (commit " + HUNT_COMMIT + ")\n";
}

} // namespace runner
