/*
 * Checks small engine services without a window or scene: the application's link filter and quit
 * notice, the log's filters, and the seeded random generator. Application and Random are built
 * anew in each test, with lambdas in the application's hooks recording what it passes on. The log
 * is reached without an object, so its settings and sinks outlast a test, and the log test has to
 * put them back.
 */
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

TEST(Application, OpensOnlyWebAndStoreLinksAndHandsThemOverWhole) {
    Application app;
    std::vector<std::string> opened;
    app.linkOpener = [&](const std::string& url) { opened.push_back(url); };
    for (const char* good : {"https://example.org/privacy", "http://example.org",
                             "market://details?id=com.example.game"})
        EXPECT_TRUE(app.openLink(good)) << good;
    // Each entry breaks one rule: a scheme outside the accepted three, a space or line break
    // inside an otherwise good address, no text, or a scheme with nothing after it.
    for (const char* bad : {"javascript:alert(1)", "file:///etc/passwd", "https://a.org/x y",
                            "https://a.org/\n--flag", "", "https://", "ftp://example.org"})
        EXPECT_FALSE(app.openLink(bad)) << bad;
    // A refused link that still reached the opener would show here as an extra entry.
    EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/privacy", "http://example.org",
                                                "market://details?id=com.example.game"}));
}

TEST(Application, QuitIsReportedOnce) {
    Application app;
    int quits = 0;
    app.onQuit = [&] { ++quits; };
    app.quit();
    app.quit();
    EXPECT_TRUE(app.quitRequested());
    EXPECT_EQ(quits, 1);
}

// The ad layer's switch silences the game's lines; the platform's warnings and errors (a store
// that cannot be written) always come through, and --verbose lets every line through.
TEST(Log, TheSwitchSilencesTheGamesLinesButNeverThePlatformsReports) {
    std::vector<std::string> lines;
    // The sink writes into a local vector by reference, so it must be removed before the test
    // returns; the number kept here is what removes it.
    int sink = log::addSink([&](LogLevel, std::string_view text) { lines.emplace_back(text); });
    auto everyKind = [] {
        log::info("platform info");
        log::warning("platform warning");
        log::error("platform error");
        log::game::info("game info");
        log::game::warning("game warning");
        log::game::error("game error");
    };
    const std::vector<std::string> all = {"platform info", "platform warning", "platform error",
                                          "game info",     "game warning",     "game error"};
    everyKind();
    EXPECT_EQ(lines, all) << "switched on";
    lines.clear();
    log::setEnabled(false);
    everyKind();
    // The switch drops the platform's info line as well, so two of the six lines remain.
    EXPECT_EQ(lines, (std::vector<std::string>{"platform warning", "platform error"}));
    lines.clear();
    // Verbose outranks the switch, which is still off here.
    log::setVerbose(true);
    everyKind();
    EXPECT_EQ(lines, all) << "verbose, switched off";
    log::setVerbose(false);
    log::setEnabled(true);
    log::removeSink(sink);
    lines.clear();
    // Logged after the switch is back on, so the silence can only come from the removed sink.
    log::info("after removal");
    EXPECT_TRUE(lines.empty());
}

TEST(Random, SameSeedSameSequenceAndRangesHoldTheirBounds) {
    Random a(42), b(42), c(43);
    std::vector<std::uint64_t> sa, sb, sc;
    for (int i = 0; i < 8; ++i) {
        sa.push_back(a.next());
        sb.push_back(b.next());
        sc.push_back(c.next());
    }
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        // The integer range leaves out its upper bound, giving 0 to 4, while the float range below
        // may return its upper bound.
        int v = a.range(0, 5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
        seen.insert(v);
        float f = a.range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_EQ(seen.size(), 5u) << "every value of the range comes up";
    // An empty range returns its lower bound.
    EXPECT_EQ(a.range(3, 3), 3);
}
