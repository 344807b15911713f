#pragma once
// What `hunt --version` prints: the game's version and the commit it was built from.
#include <string>

namespace runner {

std::string versionText();

} // namespace runner
