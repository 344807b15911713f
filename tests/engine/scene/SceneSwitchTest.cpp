/*
 * Checks how Scenes replaces one scene with another: at once, over several frames, held back,
 * queued, asked for in the middle of a frame, and failing. The tests step the world frame by frame
 * and watch the progress of the load, the objects that can be found, the journal of the probes and
 * what the listeners for changes and failures were told. The large-scene tests generate a forest
 * of 3000 linked objects in a data root of their own, so that a load is long enough to be seen
 * advancing in slices.
 */
#include "engine/scene/Scenes.h"
#include "tests/engine/scene/Probes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace engine;
using testing_support::TestWorld;

namespace {

struct SwitchTest : ::testing::Test {
    TestWorld t;
    // Initialised from t, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    Scenes& scenes = t->system<Scenes>();
    // Name and build index of each scene that became active, in order. A load that fails must add
    // nothing here.
    std::vector<std::pair<std::string, int>> changes;
    std::vector<std::string> failures;

    SwitchTest() {
        // In the scene list under this root, Alpha has build index 0, Beta 1 and Unwritten 2, and
        // the tests use both names and numbers.
        scenes.setDataRoot(TestWorld::sourceDir() / "tests/engine/scene/data");
        scenes.onActiveSceneChanged(
            [this](const SceneInfo& s) { changes.emplace_back(s.name, s.buildIndex); });
        scenes.onLoadFailed([this](const SceneError& e) { failures.push_back(e.what()); });
        probes::journal().clear();
    }
};

// A data root of its own with one scene, "Forest": a root holding `trees` objects, each with a
// probe that refers to the tree before it, as large menus refer along their panels. `mend`
// may spoil the text before it is written.
std::filesystem::path forestRoot(const TestWorld& t, int trees,
                                 const std::function<void(std::string&)>& mend = {}) {
    Json children = Json::array();
    for (int i = 0; i < trees; ++i) {
        Json fields = {{"label", "tree " + std::to_string(i)}, {"count", i}};
        // The first tree has no tree before it and gets no target. Tree1 refers to "Forest/Tree0",
        // and so on up the row.
        if (i) fields["target"] = "Forest/Tree" + std::to_string(i - 1);
        // Braces that hold just name and value pairs become an object, so the additional braces
        // around the component make "components" a list with one entry.
        children.push_back({{"name", "Tree" + std::to_string(i)},
                            {"transform", {{"position", {i, 0, 0}}}},
                            {"components", {{{"class", "Probe"}, {"fields", fields}}}}});
    }
    std::string text = Json{{"objects", {{{"name", "Forest"}, {"children", children}}}}}.dump(2);
    // Works on the finished text and not on the Json value, so it can break the syntax as well as
    // the content.
    if (mend) mend(text);
    std::filesystem::path root = t.dataDir() / "forest";
    std::filesystem::create_directories(root / "scenes");
    // The smallest list that lets loadAsync find the scene by its name.
    std::ofstream(root / "scenes.json") << R"({"scenes": ["Forest"]})";
    std::ofstream(root / "scenes" / "Forest.json") << text;
    return root;
}

// Turns the error of a direct load into text that can be searched. If nothing is thrown, the
// result contains none of the phrases the tests look for, so their checks fail.
std::string problemOf(const std::function<void()>& load) {
    try {
        load();
    } catch (const SceneError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

// Reads the game's own data directory and not the fixtures. The position in the list is the build
// index, so reordering or inserting scenes changes the numbers and fails here.
TEST_F(SwitchTest, TheGameListHasTheGamesScenesByBuildIndex) {
    SceneList list = SceneList::read(TestWorld::sourceDir() / "data");
    std::vector<std::string> names;
    for (const SceneEntry& e : list.entries())
        names.push_back(e.name);
    ASSERT_EQ(names.size(), 11u);
    EXPECT_EQ(names[6], "SniperPlay");
    EXPECT_EQ(names[7], "Desert");
    EXPECT_EQ(names[10], "ModernNight");
    EXPECT_EQ(names[1], "MainMenu");
    EXPECT_EQ(names[2], "Inventory");
    EXPECT_EQ(names[3], "Jungle");
    EXPECT_EQ(names[4], "Tropical");
    EXPECT_EQ(names[5], "JungleCar");
    EXPECT_EQ(list.find("JungleCar")->buildIndex, 5);
}

// Separates a scene that is listed but has no file from a name or a number that is not listed. A
// direct load throws to its caller, while loadAsync, tested further down, reports through its
// handle.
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
    // Called between frames, load switches at once: the change is recorded before the world is
    // stepped.
    ASSERT_EQ(changes, (std::vector<std::pair<std::string, int>>{{"Alpha", 0}}));
    SceneObject* kept = t->findByName("Services");
    ASSERT_NE(kept, nullptr);
    EXPECT_TRUE(kept->persistent());
    // Lets Alpha run a frame, so that its own start entries are out of the way before the journal
    // is cleared.
    t.step();
    probes::journal().clear();

    // The second argument holds the activation back: the scene is loaded but may not take over
    // until allowSceneActivation is set.
    auto load = scenes.loadAsync("Beta", false);
    std::vector<float> progress;
    for (int i = 0; i < 6; ++i) {
        t.step();
        progress.push_back(load->progress());
    }
    // For a scene this small the three stages take one frame each, at 0.3 apiece. The bar then
    // rests at 0.9, since the remainder belongs to the switch itself.
    EXPECT_EQ(progress, (std::vector<float>{0.3f, 0.6f, 0.9f, 0.9f, 0.9f, 0.9f}));
    EXPECT_FALSE(load->isDone());
    EXPECT_NE(t->findByName("Manager"), nullptr) << "the old scene runs on while held";
    EXPECT_EQ(t->findByName("Canvas"), nullptr) << "the new scene is built but not found";
    EXPECT_TRUE(probes::journal().empty()) << "nothing of the new scene has woken";

    // Setting the flag changes nothing by itself; the switch happens in the step that follows.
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

// Both loads are requested before a frame runs. The second must wait at 0 until the first has
// taken over.
TEST_F(SwitchTest, LoadsTakeOverInRequestOrderAndByBuildIndex) {
    scenes.load("Alpha");
    auto first = scenes.loadAsync(1);
    auto second = scenes.loadAsync(0);
    EXPECT_EQ(first->buildIndex(), 1);
    // Four frames are three for the stages and one for the switch, as the progress in the test
    // above shows.
    t.step(4);
    EXPECT_TRUE(first->isDone());
    EXPECT_EQ(first->sceneName(), "Beta");
    EXPECT_EQ(second->progress(), 0);
    t.step(4);
    EXPECT_TRUE(second->isDone());
    EXPECT_EQ(t->activeScene().name, "Alpha");
    // Alpha was loaded twice. Its first Keeper outlived both switches, and the second load brought
    // another.
    EXPECT_EQ(t->findAll<probes::Keeper>().size(), 2u)
        << "the persistent object stays and the reloaded scene brings its own";
}

TEST_F(SwitchTest, LoadCalledDuringAFrameWaitsForTheNextSceneSwitch) {
    t.loadSceneJson(R"({"objects": [{"name": "Door", "components": [
        {"class": "Switcher", "fields": {"next": "Beta"}}]}]})");
    t.step(); // its first update asks for Beta: the door must live to the end of this frame
    EXPECT_NE(t->findByName("Door"), nullptr);
    // "Test" is the name that loadSceneJson gives to a scene when the caller passes none.
    EXPECT_EQ(t->activeScene().name, "Test");
    t.step();
    EXPECT_EQ(t->activeScene().name, "Beta");
    EXPECT_EQ(t->findByName("Door"), nullptr);
}

TEST_F(SwitchTest, AFailedLoadLeavesTheCurrentSceneAndReportsWhy) {
    scenes.load("Alpha");
    t.step();
    std::size_t objects = t->objects().size();
    // Neither call throws, though one scene has no file and the other has bad data. The faults
    // arrive through the handles and the listener while the world is stepped.
    auto missing = scenes.loadAsync("Unwritten");
    auto faulty = scenes.loadAsync("Faulty");
    t.step(5);
    EXPECT_TRUE(missing->failed());
    EXPECT_NE(missing->error().find("has no file yet"), std::string::npos);
    EXPECT_TRUE(faulty->failed());
    // A failed load does not count as done, so code that waits for isDone alone would wait
    // forever.
    EXPECT_FALSE(faulty->isDone());
    EXPECT_NE(faulty->error().find("Faulty.json: Faulty: Probe.target: no object 'Missing'"),
              std::string::npos)
        << faulty->error();
    ASSERT_EQ(failures.size(), 2u);
    EXPECT_EQ(t->activeScene().name, "Alpha");
    EXPECT_NE(t->findByName("Manager"), nullptr);
    EXPECT_EQ(t->objects().size(), objects) << "the half-built scene is gone";
}

TEST(LargeSceneLoad, GoesInSlicesOverFramesTheSameWayInEveryRun) {
    // The progress goes out through a parameter because ASSERT needs a function that returns void.
    // A failed ASSERT leaves just this lambda, not the test.
    auto loadForest = [](std::vector<float>& progress) {
        TestWorld t;
        Scenes& scenes = t->system<Scenes>();
        scenes.setDataRoot(forestRoot(t, 3000));
        t.step();
        auto load = scenes.loadAsync("Forest", false);
        // The limit of 600 frames ends the loop if the load stalls, and the check for an empty
        // list protects back() in the first round.
        while (progress.size() < 600 && (progress.empty() || progress.back() < 0.9f)) {
            t.step();
            progress.push_back(load->progress());
        }
        t.step(3);
        EXPECT_FLOAT_EQ(load->progress(), 0.9f) << "held until allowed";
        EXPECT_EQ(t->findByName("Forest"), nullptr);
        // This test has no fixture to clear the journal, and the first entry after activation is
        // examined below.
        probes::journal().clear();
        load->allowSceneActivation = true;
        t.step();
        EXPECT_TRUE(load->isDone());
        SceneObject* forest = t->findByName("Forest");
        ASSERT_NE(forest, nullptr);
        ASSERT_EQ(forest->children().size(), 3000u);
        auto* last = forest->children().back()->get<probes::Probe>();
        EXPECT_EQ(last->count, 2999);
        // The children are in file order, so the tree before the last one is at index 2998.
        EXPECT_EQ(last->target.get(), forest->children()[2998]);
        EXPECT_EQ(probes::journal().front(), "awake Tree0 count=0");
    };
    std::vector<float> first, second;
    loadForest(first);
    loadForest(second);
    // Compares the number of frames as well as the values. Slices measured by elapsed time could
    // end at different points in the two runs.
    EXPECT_EQ(first, second) << "the loading bar moves alike in every run";
    // Read, made and set in slices: each stage takes several frames, and the bar never stalls
    // or goes back on the way.
    for (float stageEnd : {0.3f, 0.6f, 0.9f})
        EXPECT_GT(std::count_if(first.begin(), first.end(),
                                [&](float p) { return p > stageEnd - 0.3f && p < stageEnd; }),
                  1)
            << "before " << stageEnd;
    for (std::size_t i = 1; i < first.size(); ++i)
        EXPECT_GT(first[i], first[i - 1]) << "frame " << i;
}

// Both faults lie at the end of the text, so much of the work is done before they are met, and all
// of it has to be undone.
TEST(LargeSceneLoad, AFaultFoundLateFailsTheWholeLoadAndNamesWhere) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
        const char* problem;
    } cases[] = {
        {"a reference to nothing in the last object",
         [](std::string& text) {
             // With its "Forest/" prefix this text occurs as the target of Tree2999, not as the
             // name of a tree. It is 15 characters long, the count that replace takes out.
             auto at = text.rfind("Forest/Tree2998");
             text.replace(at, 15, "Forest/Nowhere");
         },
         "Forest.json: Forest/Tree2999: Probe.target: no object 'Forest/Nowhere'"},
        {"the text cut short", [](std::string& text) { text.resize(text.size() - 3); },
         "Forest.json: not valid JSON: parse error at line"},
    };
    for (const Case& c : cases) {
        TestWorld t;
        Scenes& scenes = t->system<Scenes>();
        std::vector<std::string> failures;
        scenes.onLoadFailed([&](const SceneError& e) { failures.push_back(e.what()); });
        scenes.setDataRoot(forestRoot(t, 3000, c.spoil));
        t.loadSceneJson(R"({"objects": [{"name": "Before"}]})", "Before");
        t.step();
        std::size_t objects = t->objects().size();
        auto load = scenes.loadAsync("Forest");
        int frames = 0;
        // Stops on either outcome, so a load that wrongly succeeds is reported by the check below
        // and does not run on to the limit.
        while (!load->failed() && !load->isDone() && frames < 600) {
            t.step();
            ++frames;
        }
        EXPECT_TRUE(load->failed()) << c.what;
        EXPECT_GT(frames, 2) << c.what << ": found after some slices";
        // Exactly one report: a fault must not be announced again in later frames or slices.
        ASSERT_EQ(failures.size(), 1u) << c.what;
        EXPECT_NE(failures[0].find(c.problem), std::string::npos) << failures[0];
        t.step(); // the half-built scene is gone by the end of the frame
        EXPECT_EQ(t->activeScene().name, "Before");
        EXPECT_EQ(t->objects().size(), objects) << c.what;
    }
}
