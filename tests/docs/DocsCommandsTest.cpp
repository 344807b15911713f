// Every command the README and docs/ show runs as shown: exit 0, or the status its comment names
// ("# exits 2"). One case per code block, whose commands run in order in a folder of their own
// (the game's data and tests linked in, a fresh home), so a block may build on its first lines.
// Commands that build, install or benchmark are too long for the suite: for those the programs,
// presets and benchmark filters they name must exist.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const fs::path kSource = HUNT_SOURCE_TREE;

struct Block {
    std::string name; // page and line, for the test's name
    std::vector<std::string> commands;
};

void PrintTo(const Block& block, std::ostream* out) {
    *out << block.name;
}

std::string readFile(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool startsWith(const std::string& s, const std::string& prefix) {
    return s.rfind(prefix, 0) == 0;
}

// A line that shows a command to type, not a usage synopsis ("hunt [--headless] ...") or a
// placeholder ("scripts/install PREFIX").
bool isCommand(const std::string& line) {
    std::string program = line.substr(0, line.find(' '));
    bool known = startsWith(program, "scripts/") || startsWith(program, "build/release/");
    for (const char* p : {"hunt", "taskset", "xvfb-run", "cmake", "ctest", "sqlite3", "python3"})
        known = known || program == p;
    if (!known) return false;
    // A bracket or a word in capitals (FILE, PREFIX) is a placeholder; quoted text (an SQL
    // query) and the comment are the command's own.
    std::string bare = line.substr(0, line.find(" #"));
    char quote = 0;
    std::string word;
    for (char c : bare + " ") {
        if (quote) {
            quote = c == quote ? 0 : quote;
            continue;
        }
        if (c == '\'' || c == '"') quote = c;
        if (c == '[') return false;
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '/') {
            word += c;
            continue;
        }
        bool capitals = word.size() >= 3 && std::all_of(word.begin(), word.end(), [](char w) {
                            return std::isupper(static_cast<unsigned char>(w));
                        });
        if (capitals) return false;
        word.clear();
    }
    return true;
}

// The page's fenced blocks without a language (json blocks are data) and its inline commands.
std::vector<Block> blocksOf(const fs::path& page) {
    std::vector<Block> blocks;
    std::istringstream in(readFile(page));
    std::string line, name = page.filename().replace_extension().string();
    std::replace(name.begin(), name.end(), '-', '_');
    bool fenced = false, plain = false;
    Block current;
    for (int number = 1; std::getline(in, line); ++number) {
        if (startsWith(line, "```")) {
            if (!fenced) {
                plain = line == "```";
                current = Block{name + "_line" + std::to_string(number), {}};
            } else if (!current.commands.empty()) {
                blocks.push_back(current);
            }
            fenced = !fenced;
            continue;
        }
        if (fenced) {
            if (!plain) continue;
            // A line ending in a backslash goes on in the next.
            if (!current.commands.empty() && current.commands.back().ends_with("\\")) {
                current.commands.back().pop_back();
                current.commands.back() += " " + line.substr(line.find_first_not_of(' '));
            } else if (isCommand(line)) {
                current.commands.push_back(line);
            }
            continue;
        }
        for (std::size_t open = line.find('`'); open != std::string::npos;) {
            std::size_t close = line.find('`', open + 1);
            if (close == std::string::npos) break;
            std::string code = line.substr(open + 1, close - open - 1);
            // In a sentence only whole commands count, not a fragment such as `xvfb-run -a`.
            bool whole = startsWith(code, "scripts/") || startsWith(code, "hunt ") ||
                         startsWith(code, "python3 ") || startsWith(code, "cmake ");
            if (whole && isCommand(code) && code.find(' ') != std::string::npos)
                blocks.push_back({name + "_line" + std::to_string(number) + "_inline", {code}});
            open = line.find('`', close + 1);
        }
    }
    return blocks;
}

std::vector<Block> allBlocks() {
    std::vector<fs::path> pages{kSource / "README.md"};
    for (const auto& entry : fs::directory_iterator(kSource / "docs"))
        if (entry.path().extension() == ".md") pages.push_back(entry.path());
    std::sort(pages.begin() + 1, pages.end());
    std::vector<Block> all;
    for (const fs::path& page : pages)
        for (Block& b : blocksOf(page))
            all.push_back(std::move(b));
    return all;
}

std::vector<std::string> words(const std::string& command) {
    std::istringstream in(command.substr(0, command.find(" #")));
    std::vector<std::string> out;
    for (std::string w; in >> w;)
        out.push_back(w);
    return out;
}

// The value after `option` ("--preset asan", "--benchmark_filter=Mesh").
std::string optionValue(const std::vector<std::string>& w, const std::string& option) {
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i] == option && i + 1 < w.size()) return w[i + 1];
        if (startsWith(w[i], option + "=")) return w[i].substr(option.size() + 1);
    }
    return "";
}

// The benchmark names a bench folder registers: BENCHMARK(Name) and
// BENCHMARK_CAPTURE(Function, Case) as "Function/Case".
std::vector<std::string> benchmarksIn(const fs::path& folder) {
    std::vector<std::string> names;
    auto argument = [](const std::string& text, std::size_t at) {
        std::size_t from = text.find_first_not_of(" \n", at);
        return text.substr(from, text.find_first_of(",)", from) - from);
    };
    for (const auto& entry : fs::directory_iterator(folder)) {
        std::string text = readFile(entry.path());
        for (std::size_t at = text.find("BENCHMARK"); at != std::string::npos;
             at = text.find("BENCHMARK", at + 1)) {
            if (text.compare(at, 10, "BENCHMARK(") == 0)
                names.push_back(argument(text, at + 10));
            else if (text.compare(at, 18, "BENCHMARK_CAPTURE(") == 0)
                names.push_back(argument(text, at + 18) + "/" +
                                argument(text, text.find(',', at + 18) + 1));
        }
    }
    return names;
}

// Checks what a command too long to run names; false when it is a command to run.
bool checkedWithoutRunning(const std::string& command) {
    std::vector<std::string> w = words(command);
    if (std::size_t at = command.find("build/release/bench_"); at != std::string::npos) {
        std::size_t from = at + std::strlen("build/release/bench_");
        fs::path folder = kSource / "bench" / command.substr(from, command.find(' ', from) - from);
        EXPECT_TRUE(fs::is_directory(folder)) << command;
        // The filters shown are plain names, which match as parts of a benchmark's name.
        std::string filter = optionValue(w, "--benchmark_filter");
        if (!filter.empty() && fs::is_directory(folder)) {
            std::vector<std::string> names = benchmarksIn(folder);
            EXPECT_TRUE(std::any_of(
                names.begin(), names.end(),
                [&](const std::string& n) { return n.find(filter) != std::string::npos; }))
                << "no benchmark matches " << filter << ": " << command;
        }
        return true;
    }
    if (w[0] == "cmake" || w[0] == "ctest") {
        std::string preset = optionValue(w, "--preset");
        if (!preset.empty()) {
            EXPECT_NE(readFile(kSource / "CMakePresets.json").find("\"name\": \"" + preset + "\""),
                      std::string::npos)
                << command;
        }
        return true;
    }
    for (const char* slow : {"scripts/test", "scripts/test-tsan", "scripts/fuzz", "scripts/install",
                             "scripts/setup", "scripts/compare-render", "python3"}) {
        if (w[0] != slow) continue;
        // What they run must be there: the script, or the generator a python3 line names.
        EXPECT_TRUE(fs::exists(kSource / (w[0] == "python3" ? w.at(1) : w[0]))) << command;
        return true;
    }
    return false;
}

// The command as the suite runs it: the game this build made in place of scripts/hunt (which
// would build the release preset), and scripts/play as a short headless run of its options.
std::string asRun(const std::string& command) {
    const std::string hunt = HUNT_EXE;
    for (const char* wrapper : {"scripts/hunt ", "hunt "})
        if (startsWith(command, wrapper)) return hunt + " " + command.substr(std::strlen(wrapper));
    if (command == "scripts/hunt" || command == "hunt") return hunt;
    if (startsWith(command, "scripts/play")) {
        std::string options = command.substr(std::strlen("scripts/play"));
        return hunt + " --headless --seconds 0.5" + options.substr(0, options.find(" #"));
    }
    return command;
}

int expectedStatus(const std::string& command) {
    std::size_t at = command.find("# exits ");
    return at == std::string::npos ? 0 : std::stoi(command.substr(at + 8));
}

// A folder to run a block in: the game's data and test data linked in, and fresh folders for
// what the commands write (screenshots of docs/images and packaging/icons land there, not on the
// committed pictures).
struct Workspace {
    fs::path root;
    Workspace() {
        std::string pattern = (fs::temp_directory_path() / "hunt-docs-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary folder");
        root = pattern;
        fs::create_directory_symlink(kSource / "data", root / "data");
        fs::create_directory_symlink(kSource / "tests", root / "tests");
        fs::create_directories(root / "packaging/icons");
        fs::create_directory_symlink(kSource / "packaging/icon", root / "packaging/icon");
        fs::create_directories(root / "docs/images");
        fs::create_directories(root / "home");
    }
    ~Workspace() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
};

// Mesa's software driver, unloaded at exit, leaves blocks that look lost to a sanitizer build's
// exit check (tests/render/LeakCheckQuirks.cpp keeps it loaded in the render suite); the suites
// check the game's own code for leaks in process.
const std::string kNoExitLeakCheck = "ASAN_OPTIONS=detect_leaks=0";

int runShell(const Workspace& ws, const std::string& command) {
    std::string quoted;
    for (char c : command)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    std::string script = "cd '" + ws.root.string() + "' && HOME='" + (ws.root / "home").string() +
                         "' XDG_DATA_HOME= " + kNoExitLeakCheck + " bash -o pipefail -c '" +
                         quoted + "' >/dev/null";
    int status = std::system(script.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class DocsCommands : public ::testing::TestWithParam<Block> {};

TEST_P(DocsCommands, RunAsShown) {
    Workspace ws;
    for (const std::string& command : GetParam().commands) {
        if (checkedWithoutRunning(command)) continue;
        EXPECT_EQ(runShell(ws, asRun(command)), expectedStatus(command)) << command;
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, DocsCommands, ::testing::ValuesIn(allBlocks()),
                         [](const auto& info) { return info.param.name; });

TEST(DocsCommandsFound, EveryPageShowsItsCommandsToTheTest) {
    // A change of fence or prefix must not quietly leave the pages untested.
    std::vector<Block> blocks = allBlocks();
    auto shown = [&](const std::string& text) {
        for (const Block& b : blocks)
            for (const std::string& c : b.commands)
                if (c.find(text) != std::string::npos) return true;
        return false;
    };
    for (const char* command :
         {"scripts/play", "scripts/test", "scripts/install", "--trace -", "--screenshot", "sqlite3",
          "bench_render", "--benchmark_filter=Mesh", "hunt --version"})
        EXPECT_TRUE(shown(command)) << command;
}

} // namespace
