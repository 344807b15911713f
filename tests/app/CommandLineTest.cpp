/*
 * The tests run the program through hunt with a list of arguments and check the exit status, the
 * printed text and the trace records. Status 0 means the run ended as asked, 1 that a scenario was
 * cut short, and 2 that arguments, an input file or a scene could not be used. Scenarios are JSON
 * steps passed through script, and runs within one test share a data directory, so a later run can
 * read what an earlier one saved.
 */
#include "tests/app/RunnerTest.h"

#include "engine/trace/JsonMatch.h"
#include "tests/support/TestWorld.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <sys/stat.h>

using engine::Json;

namespace {
// The newline that ends the text adds no empty row: "a\nb\n" gives two rows, and empty text gives
// none.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}
} // namespace

TEST_F(RunnerTest, ListScenesShowsTheGamesScenesByBuildIndex) {
    auto o = hunt({"--list-scenes", "--game-data",
                   (testing_support::TestWorld::sourceDir() / "data").string()});
    EXPECT_EQ(o.status, 0) << o.err;
    auto rows = lines(o.out);
    const char* names[] = {"Splash",   "MainMenu",  "Inventory",  "Jungle",
                           "Tropical", "JungleCar", "SniperPlay", "Desert",
                           "Ancient",  "ModernDay", "ModernNight"};
    ASSERT_EQ(rows.size(), std::size(names)) << o.out;
    // rfind with start 0 matches only at the beginning: row 3 must open with "3  Jungle", and
    // whatever follows the name is left open.
    for (int i = 0; i < int(std::size(names)); ++i)
        EXPECT_EQ(rows[i].rfind(std::to_string(i) + "  " + names[i], 0), 0u) << rows[i];
}

TEST_F(RunnerTest, ListScenesMarksScenesWithoutAFile) {
    auto o = hunt({"--list-scenes"});
    auto rows = lines(o.out);
    // Without --game-data the run lists a smaller set of scenes, in which index 3 is "Unwritten",
    // the one without a file.
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].find("no file yet"), std::string::npos);
    EXPECT_NE(rows[3].find("(no file yet: "), std::string::npos) << rows[3];
}

TEST_F(RunnerTest, AHeadlessRunStepsTheStartSceneForTheSecondsAsked) {
    auto o = hunt({"--headless", "--scene", "Start", "--seconds", "0.5"});
    EXPECT_EQ(o.status, 0) << o.err;
    // Asserted because front() needs a record. The scene's record comes first and bears frame 0.
    ASSERT_FALSE(o.trace.empty());
    EXPECT_TRUE(engine::jsonMatches(
        o.trace.front(), {{"kind", "scene"}, {"name", "Start"}, {"index", 0}, {"frame", 0}}));
    // Without --scene the run starts at build index 0; --dt sets the real step.
    auto byIndex = hunt({"--headless", "--seconds", "0.5", "--dt", "0.05"});
    EXPECT_EQ(byIndex.status, 0) << byIndex.err;
    EXPECT_TRUE(byIndex.has({{"kind", "scene"}, {"name", "Start"}}));
    // The stamps of the last record tell how far the world ran: frames of 1/60 s and of 0.05 s.
    auto tick = script(
        R"({"steps": [{"wait": 0.5}, {"call": {"component": "Gadget", "method": "Say", "arg": "end"}}]})");
    // Ten steps of 0.05 s make up the wait, so the record must bear frame 10; steps of 1/60 s
    // would need 30 frames for the same 0.5 s.
    auto timed = hunt({"--headless", "--script", tick, "--dt", "0.05"});
    EXPECT_EQ(timed.status, 0) << timed.err;
    EXPECT_TRUE(timed.has({{"kind", "log"}, {"text", "end"}, {"frame", 10}, {"rt", 0.5}}))
        << timed.traceText;
}

TEST_F(RunnerTest, TheTraceCanGoToStandardOutput) {
    auto o = hunt({"--headless", "--seconds", "0.1", "--trace", "-"});
    EXPECT_EQ(o.status, 0) << o.err;
    auto rows = lines(o.out);
    ASSERT_FALSE(rows.empty());
    // The first line must parse as a trace record, so nothing else may be printed ahead of the
    // trace.
    EXPECT_EQ(Json::parse(rows.front())["kind"], "scene");
}

TEST_F(RunnerTest, BadArgumentsExitWithTwoAndSayWhy) {
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // Each message is looked for as a part of the error text. "-1" is refused for its range, not
    // treated as an option or a missing value; 1e300 and 1e-320 can be held in a double but lie
    // outside the limits.
    const Case cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seconds"}, "--seconds needs a value"},
        {{"--seconds", "-1"}, "--seconds expects seconds"},
        {{"--seconds", "soon"}, "--seconds expects seconds"},
        {{"--seconds", "1e300"}, "--seconds expects seconds from 0 to 1e+07"},
        {{"--dt", "0"}, "--dt expects seconds from 0.0001 to 1"},
        {{"--dt", "1e-320"}, "--dt expects seconds from 0.0001 to 1"},
        {{"--dt", "2"}, "--dt expects seconds from 0.0001 to 1"},
        {{"--data-dir", ""}, "--data-dir needs a path"},
        {{"--script", ""}, "--script needs a path"},
        {{"--seed", "-3"}, "--seed expects a whole number"},
        {{"--trace", ""}, "--trace needs a file name"},
    };
    for (const Case& c : cases) {
        auto o = hunt(c.args);
        EXPECT_EQ(o.status, 2) << c.message;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}

TEST_F(RunnerTest, UnusableInputFilesExitWithTwoAndNameTheFile) {
    std::string badWorld = script(R"({"network": "sometimes"})");
    // Opening a FIFO for reading normally blocks until a writer comes, so a runner that simply
    // opened it would hang this test rather than fail it.
    const std::string fifo = (dir_ / "fifo.json").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = (dir_ / "huge.json").string();
    // resize_file needs an existing file, so an empty one is made first. 5 << 20 is 5242880 bytes,
    // which exceeds the 4194304 named in the expected message.
    std::ofstream(huge).close();
    std::filesystem::resize_file(huge, 5u << 20); // sparse: costs no disk
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const Case cases[] = {
        {{"--headless", "--script", (dir_ / "none.json").string()}, "none.json: does not exist"},
        {{"--headless", "--world", badWorld}, badWorld + ": network: expected true or false"},
        {{"--headless", "--world", (dir_ / "w.json").string()}, "w.json: does not exist"},
        {{"--headless", "--scene", "Broken"},
         "Broken.json: GameManager: Counter.count: expected an integer"},
        {{"--headless", "--scene", "Unwritten"},
         "scene 'Unwritten' (build index 3) has no file yet"},
        {{"--headless", "--scene", "Nope"}, "no scene named 'Nope'"},
        {{"--headless", "--scene", "9"}, "no scene at build index 9"},
        {{"--headless", "--trace", (dir_ / "no/such/dir/t.jsonl").string()},
         "cannot write the trace there"},
        {{"--list-scenes", "--game-data", dir_.string()}, "scenes.json: does not exist"},
        // Never read without end, nor waited for.
        {{"--headless", "--world", "/dev/zero"}, "/dev/zero: is a device, not a regular file"},
        {{"--headless", "--world", "/dev/urandom"}, "/dev/urandom: is a device"},
        {{"--headless", "--world", fifo}, "fifo.json: is a FIFO, not a regular file"},
        {{"--headless", "--script", fifo}, "fifo.json: is a FIFO"},
        {{"--headless", "--world", huge}, "huge.json: is 5242880 bytes, more than the 4194304"},
        {{"--headless", "--script", huge}, "huge.json: is 5242880 bytes, more than the 4194304"},
    };
    for (const Case& c : cases) {
        auto o = hunt(c.args);
        EXPECT_EQ(o.status, 2) << c.message;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
    }
}

TEST_F(RunnerTest, ALoadThatFailsDuringTheRunEndsItWithTwo) {
    // The same broken scene gives 2 as a start scene; here a scenario step asks for it after Start
    // has loaded.
    auto s =
        script(R"({"steps": [{"call": {"component": "Gadget", "method": "Go", "arg": "Broken"}},
                                 {"wait": 1}]})");
    auto o = hunt({"--headless", "--script", s});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.err.find("Broken.json: GameManager: Counter.count"), std::string::npos) << o.err;
    auto errors = o.ofKind("error");
    // Guards errors[0], and shows that the failure is recorded once, not repeated.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0]["text"].get<std::string>().find("Broken.json"), std::string::npos);
    EXPECT_TRUE(o.has({{"kind", "scene"}, {"name", "Start"}}));
    // The failed scene must leave no scene record, so such a record can be read as a completed
    // load.
    EXPECT_FALSE(o.has({{"kind", "scene"}, {"name", "Broken"}}));
}

TEST_F(RunnerTest, TheStoreIsRecordedAndKeptInTheDataDirectory) {
    auto save = script(R"({"steps": [{"call": {"component": "Gadget", "method": "Save", "arg": 7}},
                                    {"call": {"component": "Gadget", "method": "SaveName", "arg": "Ann"}}]})");
    auto first = hunt({"--headless", "--script", save});
    EXPECT_EQ(first.status, 0) << first.err;
    EXPECT_TRUE(first.has({{"kind", "prefs"}, {"key", "Score"}, {"value", 7}}));
    EXPECT_TRUE(first.has({{"kind", "prefs"}, {"key", "Name"}, {"value", "Ann"}}));
    EXPECT_TRUE(first.has({{"kind", "flush"}, {"keys", 2}})) << "flushed at the end of the run";
    EXPECT_TRUE(std::filesystem::exists(dir_ / "data/prefs.sqlite"));

    auto check =
        script(R"({"steps": [{"expect": {"prefs": {"Score": 7, "Name": "Ann", "Absent": 0}}}]})");
    // Must follow the first run, as it reads back the values left in the shared data directory.
    auto second = hunt({"--headless", "--script", check});
    EXPECT_EQ(second.status, 0) << second.traceText;
    // One record for each key listed, three in all; "Absent" was never saved and passes as 0.
    EXPECT_EQ(second.ofKind("expect").size(), 3u);
    EXPECT_FALSE(second.has({{"kind", "flush"}})) << "nothing changed, nothing written";
}

TEST_F(RunnerTest, QuittingFlushesAndEndsTheRun) {
    auto s = script(R"({"steps": [
        {"call": {"component": "Gadget", "method": "Save", "arg": 3}},
        {"call": {"component": "Gadget", "method": "QuitNow"}},
        {"wait": 2},
        {"call": {"component": "Gadget", "method": "Say", "arg": "after quit"}}]})");
    auto o = hunt({"--headless", "--script", s});
    // Quitting with steps left is a success, unlike running out of --seconds, which gives 1.
    EXPECT_EQ(o.status, 0) << o.err;
    auto quit = std::find_if(o.trace.begin(), o.trace.end(),
                             [](const Json& r) { return r["kind"] == "quit"; });
    ASSERT_NE(quit, o.trace.end());
    // Guards the dereference of quit + 1. The flush must be the very next record, with one key
    // because only Score was saved.
    ASSERT_NE(quit + 1, o.trace.end());
    EXPECT_TRUE(engine::jsonMatches(*(quit + 1), {{"kind", "flush"}, {"keys", 1}}));
    EXPECT_FALSE(o.has({{"kind", "log"}, {"text", "after quit"}}));
    EXPECT_EQ(o.trace.back()["frame"], 0) << "no frame ran after the quit";
}

TEST_F(RunnerTest, LinksAreRecordedNotOpened) {
    auto s = script(R"({"steps": [
        {"call": {"component": "Gadget", "method": "Open", "arg": "https://example.com/privacy"}},
        {"call": {"component": "Gadget", "method": "Open", "arg": "file:///etc/passwd"}}]})");
    auto o = hunt({"--headless", "--script", s});
    EXPECT_EQ(o.status, 0) << o.err;
    auto links = o.ofKind("link");
    ASSERT_EQ(links.size(), 1u) << "only http, https and store links go out";
    EXPECT_EQ(links[0]["url"], "https://example.com/privacy");
    EXPECT_TRUE(o.has({{"kind", "log"}, {"level", "warning"}}));
}

TEST_F(RunnerTest, SecondsCutAScenarioShortAndThatFails) {
    auto s = script(
        R"({"steps": [{"wait": 2}, {"call": {"component": "Gadget", "method": "Say", "arg": "late"}}]})");
    auto o = hunt({"--headless", "--script", s, "--seconds", "1"});
    // The wait of 2 s outlasts the 1 s allowed, so the last step is not reached; status 1 sets
    // this apart from unusable input, which gives 2.
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("before the scenario ended"), std::string::npos) << o.err;
    EXPECT_FALSE(o.has({{"kind", "log"}, {"text", "late"}}));
    // With time to spare the run goes on after the scenario until the seconds have passed.
    auto spare = hunt({"--headless", "--script", s, "--seconds", "3"});
    EXPECT_EQ(spare.status, 0) << spare.err;
    EXPECT_TRUE(spare.has({{"kind", "log"}, {"text", "late"}}));
}

TEST_F(RunnerTest, VersionNamesTheReleaseAndTheCommitAndRunsNothing) {
    // An unknown scene ends a normal run with 2, so status 0 shows that --version is answered
    // without looking the scene up.
    auto o = hunt({"--version", "--scene", "NoSuchScene"});
    EXPECT_EQ(o.status, 0) << o.err;
    // "hunt 1.2.3 (commit abc1234)" and nothing else.
    int major = -1, minor = -1, patch = -1, consumed = 0;
    char commit[64] = {};
    // %n does not add to the result, hence 4 and not 5, and %63 leaves room in commit for the
    // terminating zero.
    EXPECT_EQ(std::sscanf(o.out.c_str(), "hunt %d.%d.%d (commit %63[^ ()])%n", &major, &minor,
                          &patch, commit, &consumed),
              4)
        << o.out;
    // consumed is set only if the closing parenthesis matched: for the sample above it is 27,
    // leaving just the newline. Otherwise it stays 0 and the whole output is compared, which
    // fails.
    EXPECT_EQ(o.out.substr(std::size_t(consumed)), "\n") << o.out;
    EXPECT_EQ(o.traceText, "") << "no run";
}
