// The `hunt` executable: see app/OPTIONS.md.
#include "app/runner/Runner.h"

#include <iostream>

int main(int argc, char** argv) {
    return runner::runMain(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
