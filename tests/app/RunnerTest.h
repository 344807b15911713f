#pragma once
// Runs `hunt` in-process on the fixtures of tests/app/data, each test in a fresh directory.
#include "app/runner/FrameDriver.h"
#include "engine/core/FieldType.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

struct Outcome {
    int status = -1;
    std::string out, err, traceText;
    std::vector<engine::Json> trace;

    std::vector<engine::Json> ofKind(const std::string& kind) const;
    bool has(const engine::Json& pattern) const;
};

class RunnerTest : public ::testing::Test {
protected:
    static std::filesystem::path fixtures();
    // Runs with --game-data fixtures, --data-dir <dir>/data and --trace <dir>/trace.jsonl added
    // unless `args` gives them. A `driver` paces the frames as a window would.
    Outcome hunt(std::vector<std::string> args, runner::FrameDriver* driver = nullptr);
    // Writes a scenario file and returns its path.
    std::string script(const std::string& json);

    testing_support::TempDir tempDir_;
    std::filesystem::path dir_ = tempDir_.path();
    int scripts_ = 0;
};
