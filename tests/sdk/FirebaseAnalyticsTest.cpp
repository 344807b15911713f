// The Firebase Analytics stand-in: every event reaches the trace and the log, by name.
#include "sdk/firebase/FirebaseAnalytics.h"

#include "engine/core/Log.h"
#include "engine/trace/Trace.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using testing_support::TestWorld;

TEST(FirebaseAnalytics, AnEventIsTracedWithoutParametersAndLogged) {
    TestWorld t;
    std::vector<std::string> lines;
    // The sink is in place before the steps, so the exact comparison at the end also requires that
    // those three frames log nothing. It writes into a local vector and is removed before that
    // vector goes away.
    int sink = engine::log::addSink(
        [&](engine::LogLevel, std::string_view text) { lines.emplace_back(text); });
    std::ostringstream out;
    t->system<engine::Trace>().setOutput(&out);
    t.step(3);

    sdk::FirebaseAnalytics::LogEvent(t.world(), "Sniper_Level_Start_4");
    engine::log::removeSink(sink);

    auto records = t->system<engine::Trace>().records();
    // Stops the test here when nothing was traced, since `back()` needs at least one record.
    ASSERT_FALSE(records.empty());
    const engine::Json& event = records.back();
    EXPECT_EQ(event["kind"], "event");
    EXPECT_EQ(event["service"], "firebase");
    EXPECT_EQ(event["name"], "Sniper_Level_Start_4");
    // An event logged without parameters carries an empty object rather than lacking the member.
    EXPECT_EQ(event["params"], engine::Json::object());
    EXPECT_EQ(event["frame"], 3);
    EXPECT_NE(out.str().find("\"name\":\"Sniper_Level_Start_4\""), std::string::npos);
    EXPECT_EQ(lines, std::vector<std::string>{"Firebase Analytics event: Sniper_Level_Start_4"});
}

} // namespace
