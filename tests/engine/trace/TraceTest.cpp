/*
 * Tests Trace, which stamps each record with frame, scaled time and real time, keeps it for
 * queries and can write it out as a line of JSON. The tests cover the exact text of the lines,
 * loose matching through contains() and jsonMatches(), the hash over a run, and recording from a
 * second thread.
 */
#include "engine/trace/Trace.h"
#include "engine/trace/JsonMatch.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>

using namespace engine;
using testing_support::TestWorld;

TEST(Trace, WritesOneStampedLinePerRecordStampFirst) {
    TestWorld t;
    std::ostringstream out;
    Trace& trace = t->system<Trace>();
    trace.setOutput(&out);
    // Set before the first step, so all three frames run at half speed: rt reaches 0.05 and t
    // 0.025.
    t->setTimeScale(0.5);
    t.step(3);
    trace.record("prefs", {{"key", "HightScore"}, {"value", 2000}, {"kind", "forged"}});
    trace.record("expect", {{"what", "scene"}, {"expected", "A"}, {"actual", "A"}, {"ok", true}});

    std::istringstream lines(out.str());
    std::string first, second;
    std::getline(lines, first);
    std::getline(lines, second);
    // rfind() with position 0 can only match at the start, so this checks that the line begins
    // with the stamp.
    EXPECT_EQ(first.rfind(R"({"frame":3,"t":0.025,"rt":0.05,"kind":"prefs",)", 0), 0u) << first;
    Json record = Json::parse(first);
    EXPECT_EQ(record["kind"], "prefs") << "members cannot overwrite the stamp";
    EXPECT_EQ(record["key"], "HightScore");
    EXPECT_EQ(record["value"], 2000);
    EXPECT_EQ(second, R"({"frame":3,"t":0.025,"rt":0.05,"kind":"expect","what":"scene",)"
                      R"("expected":"A","actual":"A","ok":true})")
        << "members keep the order they were given in";
    EXPECT_EQ(trace.records().size(), 2u);
}

TEST(Trace, ContainsMatchesLooselyOnTheMembersAsked) {
    TestWorld t;
    Trace& trace = t->system<Trace>();
    trace.record("event", {{"service", "firebase"},
                           {"name", "ad_impression"},
                           {"params", {{"value", 0.1f}, {"currency", "USD"}}}});
    // Members that are not asked for, such as "service", do not hinder a match; the next check
    // shows the same inside "params", where "currency" is left out.
    EXPECT_TRUE(trace.contains({{"kind", "event"}, {"name", "ad_impression"}}));
    EXPECT_TRUE(trace.contains({{"kind", "event"}, {"params", {{"value", 0.1}}}}))
        << "a float written out as 0.10000000149 still equals 0.1";
    EXPECT_FALSE(trace.contains({{"kind", "event"}, {"name", "Placements"}}));
    EXPECT_FALSE(trace.contains({{"kind", "ad"}}));
    // Arrays get no such leniency: a shorter one does not match a longer one, and a string does
    // not match a number of the same spelling.
    EXPECT_FALSE(jsonMatches(Json::array({1, 2}), Json::array({1})));
    EXPECT_FALSE(jsonMatches("1", 1));

    // With retaining off, even the record made before is no longer found.
    trace.setRetain(false);
    EXPECT_FALSE(trace.contains({{"kind", "event"}}));
}

TEST(Trace, EqualRunsHashEqualAndADifferenceShows) {
    // Each run has a world of its own and differs from the others only in the value of its last
    // record, so a changed hash must come from that one number.
    auto run = [](int value) {
        TestWorld t;
        Trace& trace = t->system<Trace>();
        for (int i = 0; i < 5; ++i) {
            t.step();
            trace.record("log", {{"level", "info"}, {"text", "frame " + std::to_string(i)}});
        }
        trace.record("prefs", {{"key", "Coins"}, {"value", value}});
        return trace.hash();
    };
    EXPECT_EQ(run(1), run(1));
    EXPECT_NE(run(1), run(2));
}

TEST(Trace, RecordsFromAnotherThreadCarryTheLastFrameStamp) {
    TestWorld t;
    Trace& trace = t->system<Trace>();
    t.step(2);
    // The thread uses trace by reference, so it is joined before the records are read and the
    // world goes away.
    std::thread sdk([&] { trace.record("ad", {{"action", "loaded"}}); });
    t.step(); // the main thread runs on at the same time
    sdk.join();
    auto records = trace.records();
    ASSERT_EQ(records.size(), 1u);
    // The record may fall before or after the third step takes effect, so both 2 and 3 are right.
    EXPECT_GE(records[0]["frame"].get<int>(), 2);
    EXPECT_LE(records[0]["frame"].get<int>(), 3);
}
