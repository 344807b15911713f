#include "engine/scene/Scenes.h"
#include "tests/engine/scene/Probes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

struct SwitchTest : ::testing::Test {
    TestWorld t;
    Scenes& scenes = t->system<Scenes>();
    std::vector<std::pair<std::string, int>> changes;
    std::vector<std::string> failures;

    SwitchTest() {
        scenes.setDataRoot(TestWorld::sourceDir() / "tests/engine/scene/data");
        scenes.onActiveSceneChanged(
            [this](const SceneInfo& s) { changes.emplace_back(s.name, s.buildIndex); });
        scenes.onLoadFailed([this](const SceneError& e) { failures.push_back(e.what()); });
        probes::journal().clear();
    }
};

std::string problemOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const SceneError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST_F(SwitchTest, TheGameListHasItsSevenSlots) {
    SceneList list = SceneList::read(TestWorld::sourceDir() / "data");
    std::vector<std::string> names;
    for (const SceneEntry& e : list.entries())
        names.push_back(e.name);
    ASSERT_EQ(names.size(), 7u);
    EXPECT_EQ(names[1], "MainMenu");
    EXPECT_EQ(names[2], "Inventory");
    EXPECT_EQ(names[3], "Jungle");
    EXPECT_EQ(names[4], "Tropical");
    EXPECT_EQ(names[5], "JungleCar");
    EXPECT_EQ(list.find("JungleCar")->buildIndex, 5);
}

TEST_F(SwitchTest, ScenesThatCannotBeHadAreReportedAsSuch) {
    EXPECT_NE(problemOf([&] {
                  scenes.load("Unwritten");
              }).find("scene 'Unwritten' (build index 2) has no file yet"),
              std::string::npos);
    EXPECT_NE(problemOf([&] { scenes.load("Gamma"); }).find("no scene named 'Gamma'"),
              std::string::npos);
    EXPECT_NE(problemOf([&] { scenes.load(9); }).find("no scene at build index 9"),
              std::string::npos);
    EXPECT_TRUE(changes.empty());
}

TEST_F(SwitchTest, HeldActivationWaitsAtNinetyPercentThenReplacesTheSceneKeepingPersistentOnes) {
    scenes.load("Alpha");
    ASSERT_EQ(changes, (std::vector<std::pair<std::string, int>>{{"Alpha", 0}}));
    SceneObject* kept = t->findByName("Services");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->persistent());
    t.step();
    probes::journal().clear();

    auto load = scenes.loadAsync("Beta", false);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        t.step();
        progress.push_back(load->progress());
    }
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(t->findByName("Manager"), nullptr) << "the old scene runs on while held";
    EXPECT_EQ(t->findByName("Canvas"), nullptr) << "the new scene is built but not found";
    EXPECT_TRUE(probes::journal().empty()) << "nothing of the new scene has woken";

    load->allowSceneActivation = true;
    t.step();
    EXPECT_TRUE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 1);
    EXPECT_EQ(t->activeScene().name, "Beta");
    EXPECT_EQ(t->activeScene().buildIndex, 1);
    EXPECT_EQ(t->findByName("Manager"), nullptr);
    EXPECT_NE(t->findByName("Canvas"), nullptr);
    EXPECT_EQ(t->findByName("Services"), kept) << "persistent objects survive";
    EXPECT_EQ(changes.back(), (std::pair<std::string, int>{"Beta", 1}));
    EXPECT_EQ(changes.size(), 2u);
    // The old scene goes before the new one wakes; the new one starts in the same frame.
    EXPECT_EQ(probes::journal(),
              (std::vector<std::string>{"destroy Manager", "awake Canvas count=0",
                                        "awake Spawner count=0", "start Canvas", "start Spawner"}));
}

TEST_F(SwitchTest, LoadsTakeOverInRequestOrderAndByBuildIndex) {
    scenes.load("Alpha");
    auto first = scenes.loadAsync(1);
    auto second = scenes.loadAsync(0);
    EXPECT_EQ(first->buildIndex(), 1);
    t.step(4);
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(first->sceneName(), "Beta");
    EXPECT_EQ(second->progress(), 0);
    t.step(4);
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(t->activeScene().name, "Alpha");
    EXPECT_EQ(t->findAll<probes::Keeper>().size(), 2u)
        << "the persistent object stays and the reloaded scene brings its own";
}

TEST_F(SwitchTest, LoadCalledDuringAFrameWaitsForTheNextSceneSwitch) {
    t.loadSceneJson(R"({"objects": [{"name": "Door", "components": [
        {"class": "Switcher", "fields": {"next": "Beta"}}]}]})");
    t.step(); // its first update asks for Beta: the door must live to the end of this frame
    EXPECT_NE(t->findByName("Door"), nullptr);
    EXPECT_EQ(t->activeScene().name, "Test");
    t.step();
    EXPECT_EQ(t->activeScene().name, "Beta");
    EXPECT_EQ(t->findByName("Door"), nullptr);
}

TEST_F(SwitchTest, AFailedLoadLeavesTheCurrentSceneAndReportsWhy) {
    scenes.load("Alpha");
    t.step();
    std::size_t objects = t->objects().size();
    auto missing = scenes.loadAsync("Unwritten");
    auto faulty = scenes.loadAsync("Faulty");
    t.step(5);
    EXPECT_TRUE(missing->failed());
    EXPECT_NE(missing->error().find("has no file yet"), std::string::npos);
    EXPECT_TRUE(faulty->failed());
    EXPECT_FALSE(faulty->isDone());
    EXPECT_NE(faulty->error().find("Faulty.json: Faulty: Probe.target: no object 'Missing'"),
              std::string::npos)
        << faulty->error();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(t->activeScene().name, "Alpha");
    EXPECT_NE(t->findByName("Manager"), nullptr);
    EXPECT_EQ(t->objects().size(), objects) << "the half-built scene is gone";
}
