// The `hunt` executable: see docs/running.md.
#include "app/main/WindowRun.h"

#include <iostream>

int main(int argc, char** argv) {
    return app::runHunt(std::vector<std::string>(argv + 1, argv + argc), std::cout, std::cerr);
}
