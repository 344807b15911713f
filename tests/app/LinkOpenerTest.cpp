// Links from the game: every run records them, only a player's window hands them to the
// desktop's opener, as one argument and without a shell. A fake xdg-open first on PATH stands in
// for the desktop and writes down what it was given.
#include "tests/app/RunnerTest.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

// Paces a run as the window does, with no window: a player sits at it.
class PlayerAtTheWindow : public runner::FrameDriver {
public:
    void begin(engine::World&) override {}
    double beginFrame() override { return 1.0 / 60; }
    bool endFrame() override { return true; }
    bool opensLinks() const override { return true; }
};

class LinkOpenerTest : public RunnerTest {
protected:
    void SetUp() override {
        std::filesystem::create_directories(bin_);
        std::ofstream(bin_ / "xdg-open")
            << "#!/bin/sh\nprintf '%s|' \"$#\" \"$@\" >> '" << opened_.string() << "'\necho >> '"
            << opened_.string() << "'\n";
        std::filesystem::permissions(bin_ / "xdg-open", std::filesystem::perms::owner_all);
        const char* path = std::getenv("PATH");
        path_ = path ? path : "";
        setenv("PATH", (bin_.string() + ":" + path_).c_str(), 1);
    }
    void TearDown() override { setenv("PATH", path_.c_str(), 1); }

    // What the fake opener wrote, once it has written `lines` lines or a few seconds passed.
    std::string openedAfter(std::size_t lines) {
        std::string text;
        for (int i = 0; i < 100; ++i) {
            std::ifstream in(opened_);
            std::stringstream read;
            read << in.rdbuf();
            text = read.str();
            if (std::size_t(std::count(text.begin(), text.end(), '\n')) >= lines) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return text;
    }

    std::filesystem::path bin_ = dir_ / "bin", opened_ = dir_ / "opened.txt";
    std::string path_;
};

TEST_F(LinkOpenerTest, OnlyAPlayersWindowHandsLinksToTheDesktopAndEveryRunTracesThem) {
    const std::string links = script(R"({"steps": [
        {"call": {"component": "Gadget", "method": "Open", "arg": "https://example.com/a b"}},
        {"call": {"component": "Gadget", "method": "Open", "arg": "file:///etc/passwd"}},
        {"call": {"component": "Gadget", "method": "Open",
                  "arg": "https://example.com/privacy?x=1;touch${IFS}pwned"}},
        {"wait": 0.1}]})");
    Outcome headless = hunt({"--headless", "--script", links});
    EXPECT_EQ(headless.status, 0) << headless.err;
    PlayerAtTheWindow player;
    Outcome window = hunt({"--script", links}, &player);
    EXPECT_EQ(window.status, 0) << window.err;
    for (const Outcome* o : {&headless, &window}) {
        ASSERT_EQ(o->ofKind("link").size(), 1u) << "a space and the file scheme are refused";
        EXPECT_EQ(o->ofKind("link")[0]["url"], "https://example.com/privacy?x=1;touch${IFS}pwned");
    }
    EXPECT_EQ(openedAfter(1), "1|https://example.com/privacy?x=1;touch${IFS}pwned|\n")
        << "once, by the window's run, as one argument no shell has seen";
}

} // namespace
