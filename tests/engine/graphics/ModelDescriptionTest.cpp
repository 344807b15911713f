// Model descriptions: read from data/models, refused with the file and the field when wrong,
// built on one another, and named by scene data through the asset kind "model".
#include "engine/graphics/ModelDescription.h"
#include "engine/graphics/ModelLibrary.h"
#include "engine/graphics/SkinnedModel.h"

#include "engine/scene/Scenes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

namespace engine {
namespace {

// A world whose game data is a folder of the test's own, with models written into it.
struct ModelData {
    // The folder must exist before the first write, since opening an output file does not create
    // its parents. Moving the data root then makes the library look here and not in the game's own
    // models.
    ModelData() {
        std::filesystem::create_directories(t.dataDir() / "game" / "models");
        t->system<Scenes>().setDataRoot(t.dataDir() / "game");
    }
    // The stream is a temporary that closes at the end of the statement, so the text is complete
    // on disk before a following find() reads it. Writing a name again replaces its file.
    void write(const std::string& name, const std::string& json) {
        std::ofstream(t.dataDir() / "game" / "models" / (name + ".json")) << json;
    }
    // Returns the message of a refused model, or empty text when it loads. Only a FieldError is
    // turned into text; another kind of exception escapes and fails the test.
    std::string problem(const std::string& name) {
        try {
            t->system<ModelLibrary>().find(name);
        } catch (const FieldError& e) {
            return e.what();
        }
        return "";
    }
    // Each ModelData owns its world, so a model loaded under a name such as "Bad" in one case
    // cannot stand in for the next case's file of that name.
    testing_support::TestWorld t;
};

// The smallest model with a parent link and two part shapes. Tests below depend on its numbers and
// bone order, and one searches for the exact text of the colour, so a change here must be carried
// over to them.
constexpr const char* kLeg = R"({
  "gait": {"walkSpeed": 2, "stride": 1},
  "bones": [{"name": "Hip", "head": [0, 1, 0], "role": "body"},
            {"name": "Knee", "parent": "Hip", "head": [0, 0.5, 0], "role": "leg"}],
  "parts": [{"bone": "Hip", "shape": "ellipsoid", "at": [0, 1, 0], "radii": [0.2, 0.2, 0.3]},
            {"bone": "Knee", "shape": "cone", "from": [0, 0.5, 0], "to": [0, 0, 0],
             "radius": [0.08, 0.05], "color": [0.5, 0.4, 0.3]}]})";

TEST(ModelDescription, ReadsBonesPartsAndGait) {
    ModelData data;
    data.write("Leg", kLeg);
    ModelHandle d = data.t->system<ModelLibrary>().find("Leg");
    ASSERT_EQ(d->bones.size(), 2u);
    // Bones are named in the file but linked by index once read: "Hip" is bone 0, so the knee's
    // parent is 0, and the cone on "Knee" gets bone 1.
    EXPECT_EQ(d->bones[1].parent, 0);
    EXPECT_EQ(d->bones[1].role, BoneRole::Leg);
    ASSERT_EQ(d->parts.size(), 2u);
    EXPECT_EQ(d->parts[1].shape, PrimitiveShape::Cone);
    EXPECT_EQ(d->parts[1].bone, 1);
    // A cone's pair of radii runs from its start to its end: 0.08 at "from" and 0.05 at "to".
    EXPECT_FLOAT_EQ(d->parts[1].radiusTo, 0.05f);
    EXPECT_FLOAT_EQ(d->gait.walkSpeed, 2);
    // The same content under another name is the same mesh; any change is another.
    data.write("Twin", kLeg);
    std::string changed = kLeg;
    // 13 is the length of the text replaced. Only the last colour component changes, which shows
    // that the hash covers colour as well as shape.
    changed.replace(changed.find("0.5, 0.4, 0.3"), 13, "0.5, 0.4, 0.2");
    data.write("Changed", changed);
    EXPECT_EQ(data.t->system<ModelLibrary>().find("Twin")->hash, d->hash);
    EXPECT_NE(data.t->system<ModelLibrary>().find("Changed")->hash, d->hash);
}

TEST(ModelDescription, FaultsNameTheFileAndTheField) {
    // Each row pairs a faulty model with a piece of the message it must cause, so a row may give
    // just the start of a long message. In the 0.001 row the part has radius 1 and spans 2 m, and
    // 2 / 0.001 gives the 2000 cells named. The 3e38 coordinates still fit in a float, so a check
    // for infinity alone would let them through; the limit of 100000 m is what refuses them.
    const struct {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"parts": []})", "bones: missing"},
        {R"({"bones": [{"name": "A", "head": [0, 0, 0]}], "parts": [{"bone": "B", "at": [0, 0, 0],
            "radii": [1, 1, 1]}]})",
         "parts[0].bone: no bone 'B'"},
        {R"({"bones": [{"name": "A", "head": [0, 0, 0]}, {"name": "C", "parent": "D",
            "head": [0, 0, 0]}], "parts": [{"at": [0, 0, 0], "radii": [1, 1, 1]}]})",
         "bones[1].parent: no bone 'D'"},
        {R"({"bones": [{"name": "A", "head": [0, 0]}], "parts": []})", "bones[0].head"},
        {R"({"bones": [{"name": "A", "head": [0, 0, 0], "role": "wing"}],
            "parts": [{"at": [0, 0, 0], "radii": [1, 1, 1]}]})",
         "bones[0].role: 'wing' is none of"},
        {R"({"bones": [{"name": "A", "head": [0, 0, 0]}], "parts": [{"shape": "torus"}]})",
         "parts[0].shape"},
        {R"({"bones": [{"name": "A", "head": [0, 0, 0]}], "parts": [{"at": [0, 0, 0],
            "radii": [1, 0, 1]}]})",
         "parts[0].radii"},
        {R"({"bones": [{"name": "A", "head": [0, 0, 0]}], "parts": [{"shape": "capsule",
            "from": [0, 0, 0], "to": [0, 1, 0], "radius": "thick"}]})",
         "parts[0].radius"},
        {R"({"bones": [{"name": "A", "head": [0, 0, 0]}], "parts": [{"at": [0, 0, 0],
            "radii": [1, 1, 1], "pattern": {"kind": "belly", "amount": 2}}]})",
         "parts[0].pattern.amount"},
        {R"({"cellSize": 0.001, "bones": [{"name": "A", "head": [0, 0, 0]}],
            "parts": [{"at": [0, 0, 0], "radii": [1, 1, 1]}]})",
         "cellSize: makes 2000 cells"},
        {R"({"cellSize": 1e-30, "bones": [{"name": "A", "head": [0, 0, 0]}],
            "parts": [{"at": [0, 0, 0], "radii": [1, 1, 1]}]})",
         "cellSize: expected 0 (chosen for the model) or a number from 0.0001 to 10, got 1e-30"},
        {R"({"bones": [{"name": "A", "head": [0, 0, 0]}], "parts": [{"at": [3e38, 0, 0],
            "radii": [1, 1, 1]}]})",
         "parts[0].at: expected a coordinate from -100000 to 100000 m, got [3e+38, 0, 0]"},
        {R"({"bones": [{"name": "A", "head": [0, 0, 0]}], "parts": [{"shape": "capsule",
            "from": [0, 0, 0], "to": [0, -3e38, 0], "radius": 1}]})",
         "parts[0].to: expected a coordinate"},
        {R"({"bones": [{"name": "A", "head": [0, 1e6, 0]}], "parts": [{"at": [0, 0, 0],
            "radii": [1, 1, 1]}]})",
         "bones[0].head: expected a coordinate"},
        {R"([1, 2])", "expected an object"},
        {R"({"base": "Nowhere"})", "Nowhere.json"},
    };
    for (const auto& c : cases) {
        ModelData data;
        data.write("Bad", c.json);
        std::string problem = data.problem("Bad");
        // This holds for the row with a missing base too: its message has to name both the file
        // that asked and the file that was not found.
        EXPECT_NE(problem.find("Bad.json"), std::string::npos) << problem;
        EXPECT_NE(problem.find(c.field), std::string::npos) << c.field << " in: " << problem;
    }
}

TEST(ModelDescription, ABaseGivesItsBonesAndPartsAndTheWholeIsScaled) {
    ModelData data;
    data.write("Leg", kLeg);
    // The base's entries come first and the model's own are appended, so "Toe" becomes bone 2 and
    // its part becomes part 2. Its parent "Knee" is found among the inherited bones, at index 1.
    // The scale applies after the two are joined, to positions, radii and walking speed alike.
    data.write("BigLeg", R"({"base": "Leg", "scale": 2,
        "bones": [{"name": "Toe", "parent": "Knee", "head": [0, 0, 0.1]}],
        "parts": [{"bone": "Toe", "at": [0, 0, 0.1], "radii": [0.05, 0.05, 0.05]}]})");
    ModelHandle d = data.t->system<ModelLibrary>().find("BigLeg");
    ASSERT_EQ(d->bones.size(), 3u);
    ASSERT_EQ(d->parts.size(), 3u);
    EXPECT_EQ(d->bones[2].parent, 1);
    EXPECT_FLOAT_EQ(d->bones[1].head.y, 1.0f);  // 0.5 x 2
    EXPECT_FLOAT_EQ(d->parts[0].radii.z, 0.6f); // the base's part, scaled
    EXPECT_FLOAT_EQ(d->parts[2].radii.x, 0.1f); // its own, scaled too
    EXPECT_FLOAT_EQ(d->gait.walkSpeed, 4.0f);   // a larger animal walks faster
    // A model that names itself as its base would be followed without end; the limit on depth
    // turns this into an ordinary refusal.
    data.write("Loop", R"({"base": "Loop"})");
    EXPECT_NE(data.problem("Loop").find("too deep"), std::string::npos) << data.problem("Loop");
}

TEST(ModelDescription, EveryModelOfTheGameReads) {
    // Uses a plain TestWorld, without moving the data root to a folder of the test's own as
    // ModelData does.
    testing_support::TestWorld t;
    for (const char* name :
         {"Deer",   "Stag",   "Boar",        "Elk",          "Wolf",         "Bear",
          "Raptor", "TRex",   "SniperRifle", "HuntingRifle", "AssaultRifle", "Shotgun",
          "Smg",    "Pistol", "Grenade",     "Jeep",         "Wheel",        "Pine",
          "Oak",    "Palm",   "Bush",        "Rock"}) {
        // The handle stays empty if find() throws, so the bone check is skipped for that name and
        // the loop still reports on the remaining models.
        ModelHandle d;
        EXPECT_NO_THROW(d = t->system<ModelLibrary>().find(name)) << name;
        if (d) {
            EXPECT_LE(d->bones.size(), kMaxBones) << name;
        }
    }
}

// The cases cover a file that is not there, a file with a fault inside, a name that tries to leave
// the models folder, and a value without the "model:" prefix. Each must stop the scene load, not
// leave an object without its model.
TEST(SkinnedModelField, AMissingOrBadModelFailsTheSceneLoadNamingBoth) {
    const struct {
        const char* model;
        const char* expected;
    } cases[] = {
        {"model:Missing", "Missing.json"},
        {"model:Bad", "parts[0].bone"},
        {"model:../scenes/Secret", "not a model name"},
        {"Deer", "expected \"model:NAME\""},
    };
    for (const auto& c : cases) {
        ModelData data;
        // Written for every case though one row refers to it, so the cases differ only in the
        // value of the field.
        data.write("Bad", R"({"bones": [{"name": "A", "head": [0, 0, 0]}],
                               "parts": [{"bone": "Z", "at": [0, 0, 0], "radii": [1, 1, 1]}]})");
        // The raw strings on either side of the model value supply its quotes, so the value goes
        // in bare.
        std::string scene = R"({"objects": [{"name": "Animal", "components": [
            {"class": "SkinnedModel", "fields": {"model": ")" +
                            std::string(c.model) + R"("}}]}]})";
        try {
            data.t.loadSceneJson(scene, "Field");
            ADD_FAILURE() << c.model << " loaded";
        } catch (const SceneError& e) {
            // The library's own tests expect a FieldError, but a scene load has to report a
            // SceneError. It adds the object and the field, and keeps the reason the model was
            // refused.
            std::string what = e.what();
            EXPECT_NE(what.find("Animal"), std::string::npos) << what;
            EXPECT_NE(what.find("model"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << c.expected << " in: " << what;
        }
    }
    // The counterpart to the refusals: the same kind of object with a sound model loads, so it was
    // the model value that failed above.
    ModelData data;
    data.write("Leg", kLeg);
    data.t.loadSceneJson(R"({"objects": [{"name": "Animal", "components": [
        {"class": "SkinnedModel", "fields": {"model": "model:Leg", "scale": 2}}]}]})");
    auto* model = data.t->findFirst<SkinnedModel>();
    ASSERT_NE(model, nullptr);
    // The component gives the bare name, without the prefix the scene data needs.
    EXPECT_EQ(model->modelName(), "Leg");
}

} // namespace
} // namespace engine
