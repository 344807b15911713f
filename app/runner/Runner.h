#pragma once
// The `hunt` program without its window: reads the command line, sets up the world (world
// settings, preferences store, trace, scenes), runs the start scene for a time or plays a
// scenario, and returns the exit status: 0 when the run ended as asked and every expect held,
// 1 when a check failed, 2 for bad arguments or input.
#include "app/runner/FrameDriver.h"

#include <ostream>
#include <string>
#include <vector>

namespace runner {

// `args` without the program name. Output asked for (the trace with --trace -, the scene list,
// the usage) goes to `out`; messages go to `err`.
// A driver (the window) paces and shows the frames in place of the fixed headless step.
int runMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
            FrameDriver* driver = nullptr);

} // namespace runner
