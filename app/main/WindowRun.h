#pragma once
// The `hunt` program: plays in a window (or writes a screenshot) unless the command line asks
// for a headless run, which goes to the runner as it is. Without a display, playing falls back
// to the headless demo and says so; a screenshot fails.
#include <ostream>
#include <string>
#include <vector>

namespace app {

int runHunt(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace app
