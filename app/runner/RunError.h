#pragma once
// A fault that ends a run with an exit status: 2 for bad arguments and bad input (unreadable
// files, bad scene data, a malformed scenario, a step that names nothing).
#include <stdexcept>
#include <string>

namespace runner {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailed = 1;   // an expect failed, a wait_until timed out ...
inline constexpr int kExitBadInput = 2; // bad arguments or input files

class RunError : public std::runtime_error {
public:
    explicit RunError(const std::string& message, int status = kExitBadInput)
        : std::runtime_error(message), status_(status) {}
    int status() const { return status_; }

private:
    int status_;
};

} // namespace runner
