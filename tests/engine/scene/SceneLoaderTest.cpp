/*
 * Loads scenes from JSON text and from files, and checks both outcomes: good data fills the fields
 * before a behaviour wakes, and bad data throws a SceneError and leaves the world as it was. The
 * fixture points Scenes at the test data and registers a few assets under made-up kinds, which the
 * scenes then name in the form "kind:name". Probes write what they see into one journal shared by
 * the whole process, so tests clear it before the part they watch and then compare its text. A
 * table of faulty scenes runs through a single parameterised test that expects the file, the
 * object path, the field and the problem to be named.
 */
#include "engine/scene/Assets.h"
#include "engine/scene/Scenes.h"
#include "tests/engine/scene/Probes.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/stat.h>

using namespace engine;
using probes::Probe;
using testing_support::TestWorld;

namespace {

// Serves as the data root of the fixture, and also as the place of the missing file and of the
// directory that FileFaultsNameTheFile tries to load as scenes.
std::filesystem::path fixtures() {
    return TestWorld::sourceDir() / "tests/engine/scene/data";
}

// GoogleTest builds a new fixture for each test, so worlds, assets and templates are not carried
// from one test to the next. The journal is, because it lives outside the world.
struct LoaderTest : ::testing::Test {
    TestWorld t;
    LoaderTest() {
        // References such as "template:Deer", "template:Broken" and "template:Loop" depend on this
        // root, so it has to be set before a scene is loaded.
        t->system<Scenes>().setDataRoot(fixtures());
        // The first two arguments are the two halves of a reference: a field holding "blob:hello"
        // gets this object, whose text is "hi there".
        t->system<Assets>().add<probes::Blob>("blob", "hello",
                                              std::make_shared<probes::Blob>("hi there"));
        // Stored as an int on purpose. "number:one" is found by kind and name, yet cannot go into
        // a field that holds a Blob, which is what the case "asset of another type" checks.
        t->system<Assets>().add<int>("number", "one", std::make_shared<const int>(1));
        // A provider is asked by name when a reference needs it, in place of assets added
        // beforehand. Null means that it has no such asset: "tone:beep" gives "served", while
        // "tone:boop" ends as the problem "no tone asset 'boop'".
        t->system<Assets>().provide("tone", typeid(probes::Blob), [](std::string_view name) {
            return name == "beep" ? std::make_shared<const probes::Blob>("served") : nullptr;
        });
        // Entries of earlier tests in the same process would otherwise still be there, and the
        // comparison of the whole journal would fail.
        probes::journal().clear();
    }
};

// Health refers to Director and Director refers back to Health, so neither order of reading the
// two could resolve both references at once; the objects have to exist before references are
// looked up. The scene also uses both ways to name a component: "Director#Probe" spells out the
// class, while "Canvas/Health" leaves it to the type of the field.
const char* kGoodScene = R"({"objects": [
  {"name": "Canvas", "tag": "UI", "layer": 5,
   "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2]},
   "children": [
     {"name": "Health", "components": [{"class": "Probe", "fields": {"peer": "Director#Probe"}}]},
     {"name": "PausePanel", "active": false}
   ]},
  {"name": "Director", "components": [{"class": "Probe", "enabled": false, "fields": {
     "count": 7, "speed": 2.5, "weight": 0.25, "flag": true, "label": "lead",
     "offset": [1, 2, 3], "turn": [0, 90, 0], "tint": [1, 0, 0], "mood": "Alert",
     "names": ["a", "b"], "tuning": {"speed": 4, "steps": [1, 2]},
     "tunings": [{"speed": 5}, {"steps": [9]}],
     "target": "Canvas/PausePanel", "peer": "Canvas/Health", "spawn": "template:Deer",
     "bindings": [{"target": "Canvas/Health", "component": "Probe", "method": "Ping"}],
     "blob": "blob:hello"}}]},
  {"name": "Speaker", "components": [{"class": "Probe", "fields": {"blob": "tone:beep"}}]}
]})";

} // namespace

// Sets each field that Probe declares to something other than its default, so that a field the
// loader skipped would show up as a failed comparison.
TEST_F(LoaderTest, AGoodSceneSetsEveryKindOfFieldBeforeAwake) {
    const SceneInfo& scene = t.loadSceneJson(kGoodScene, "Good");
    EXPECT_EQ(scene.name, "Good");
    // The load takes effect before loadSceneJson returns: the scene is active without a step of
    // the world.
    EXPECT_EQ(t->activeScene().id, scene.id);

    SceneObject* canvas = t->findByName("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->tag(), "UI");
    EXPECT_EQ(canvas->layer(), 5);
    EXPECT_EQ(canvas->localPosition(), Vec3(1, 2, 3));
    // The file gives degrees about three axes, and the angle read back has gone through a
    // rotation, so it is compared with a tolerance. Position and scale are stored as given and
    // compared exactly.
    EXPECT_NEAR(canvas->localEuler().y, 90, 1e-3);
    EXPECT_EQ(canvas->localScale(), Vec3(2));
    SceneObject* panel = t->findByPath("Canvas/PausePanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->activeSelf());

    Probe* d = t->findByName("Director")->get<Probe>();
    ASSERT_NE(d, nullptr);
    EXPECT_FALSE(d->enabled());
    EXPECT_EQ(d->count, 7);
    EXPECT_FLOAT_EQ(d->speed, 2.5f);
    EXPECT_DOUBLE_EQ(d->weight, 0.25);
    EXPECT_TRUE(d->flag);
    EXPECT_EQ(d->label, "lead");
    EXPECT_EQ(d->offset, Vec3(1, 2, 3));
    EXPECT_NEAR(toEuler(d->turn).y, 90, 1e-3);
    // The file gives three numbers for the tint; the fourth, alpha, comes out as 1.
    EXPECT_EQ(d->tint, (Color{1, 0, 0, 1}));
    EXPECT_EQ(d->mood, probes::Mood::Alert);
    EXPECT_EQ(d->names, (std::vector<std::string>{"a", "b"}));
    EXPECT_FLOAT_EQ(d->tuning.speed, 4);
    EXPECT_EQ(d->tuning.steps, (std::vector<int>{1, 2}));
    // Stops the test here if the count is wrong, since the lines below index both records.
    ASSERT_EQ(d->tunings.size(), 2u);
    EXPECT_FLOAT_EQ(d->tunings[0].speed, 5);
    EXPECT_FLOAT_EQ(d->tunings[1].speed, 1) << "members left out keep their defaults";
    EXPECT_EQ(d->tunings[1].steps, std::vector<int>{9});
    EXPECT_EQ(d->target.get(), panel);
    // The text names an object and no class. As the field is a reference to a Probe, it resolves
    // to the Probe on that object.
    EXPECT_EQ(d->peer.get(), t->findByPath("Canvas/Health")->get<Probe>());
    // A reference to an object that comes later in the file resolves too.
    EXPECT_EQ(t->findByPath("Canvas/Health")->get<Probe>()->peer.get(), d);
    // The binding got through the check of its method because Probe has an operation Ping. The
    // table below holds the opposite case, with "Pong".
    ASSERT_EQ(d->bindings.size(), 1u);
    EXPECT_EQ(d->bindings[0].target.get(), t->findByPath("Canvas/Health"));
    ASSERT_NE(d->blob, nullptr);
    EXPECT_EQ(d->blob->text, "hi there");
    EXPECT_EQ(t->findByName("Speaker")->get<Probe>()->blob->text, "served") << "from a provider";

    // Awake ran once per object, after the fields were set, and disabled behaviours wake too.
    EXPECT_EQ(probes::journal(),
              (std::vector<std::string>{"awake Health count=0", "awake Director count=7",
                                        "awake Speaker count=0"}));
}

// Follows one template from the field that names it to a live copy. The template itself must stay
// out of searches by name and by tag, while the copy must be found and must not point back into
// the template.
TEST_F(LoaderTest, TemplatesStayInertAndCopiesRepointTheirInnerReferences) {
    t.loadSceneJson(kGoodScene, "Good");
    SceneObject* deer = t->findByName("Director")->get<Probe>()->spawn.get();
    ASSERT_NE(deer, nullptr);
    EXPECT_EQ(deer, t->system<Scenes>().findTemplate("Deer")) << "a template is read once";
    EXPECT_EQ(t->findByName("Deer"), nullptr) << "templates are never found";
    // The Deer template carries this tag. The same search finds the copy a few lines on, so the
    // null here comes from the template being left out and not from a missing tag.
    EXPECT_EQ(t->findWithTag("Enemy"), nullptr);
    EXPECT_FALSE(deer->activeInHierarchy());

    SceneObject& copy = t->instantiate(*deer, Vec3(10, 0, 0));
    EXPECT_EQ(copy.name(), "Deer(Clone)");
    EXPECT_EQ(t->findWithTag("Enemy"), &copy);
    Probe* p = copy.get<Probe>();
    EXPECT_EQ(p->count, 3);
    // In the template this field refers to the template's own Head. The copy has to refer to its
    // own child instead, or a change made through the field would reach the template and miss the
    // copy.
    EXPECT_EQ(p->target.get(), copy.child("Head"));
    EXPECT_EQ(p->peer.get(), p) << "a reference to the template itself points at the copy";
    // The copy stands at (10, 0, 0) and Head is expected at (10, 1.5, 0.5), that is 1.5 up and 0.5
    // along z from its parent. This shows that the position given to instantiate moves the
    // children along with the root.
    EXPECT_NEAR(glm::distance(copy.child("Head")->position(), Vec3(10, 1.5f, 0.5f)), 0, 1e-5);
    // The count is already 3 when the copy wakes, so the fields are copied before awake runs, as
    // they are set before awake in a loaded scene.
    EXPECT_EQ(probes::journal().back(), "awake Deer(Clone) count=3");
}

namespace {
// A system that serves a kind of asset once it exists, as the audio clips serve "sound".
struct Chimes : WorldSystem {
    // The provider is added to the world that the system is built in, so "chime" references can be
    // served there once Chimes exists, and not before.
    explicit Chimes(World& world) {
        world.system<Assets>().provide("chime", typeid(probes::Blob), [](std::string_view name) {
            return name == "ding" ? std::make_shared<const probes::Blob>("ding!") : nullptr;
        });
    }
};
// The constant exists for its initialiser, which registers the kind once while the program starts.
// The callback receives the world that needs the kind and creates Chimes there, and the
// constructor of Chimes then adds the provider.
const bool chimeKind = Assets::registerKind("chime", [](World& w) { w.system<Chimes>(); });
} // namespace

// Uses a bare TestWorld in place of the fixture, so that neither a data root nor an asset has been
// set up by hand.
TEST(Assets, AKindRegisteredOnceIsServedInAnyWorldWithoutSetUp) {
    TestWorld t;
    // Registering the kind creates no system yet. findSystem just looks, whereas system<Chimes>()
    // in the registered callback creates it; loading the reference "chime:ding" below is what sets
    // that off.
    EXPECT_EQ(t->findSystem<Chimes>(), nullptr);
    t.loadSceneJson(R"({"objects": [{"name": "Bell", "components": [
        {"class": "Probe", "fields": {"blob": "chime:ding"}}]}]})");
    EXPECT_EQ(t->findByName("Bell")->get<Probe>()->blob->text, "ding!");
    EXPECT_NE(t->findSystem<Chimes>(), nullptr);
}

// One faulty scene and the error it must give. An empty objectPath and field mean that the fault
// belongs to the file as a whole, as with malformed JSON or a key given twice.
struct BadCase {
    const char* what;
    const char* json;
    // Names from the root down, joined with slashes, such as "A/B/C". An object that has no name
    // is given by its place in the list, such as "objects[0]".
    const char* objectPath;
    // Mostly the class and the field, as in "Probe.count". It is "components[0]" when the class
    // itself is at fault, and the bare member or "transform.position" for data that belongs to the
    // object.
    const char* field;
    // A part of the expected message, whereas the path and the field must match in full. For a
    // faulty template the error names the field that asked for it, and the template's own file,
    // object and field appear inside this text.
    const char* problem;
};

// Inherits the assets and the data root of LoaderTest, which the cases with "number:one",
// "tone:boop" and the templates rely on.
class BadSceneData : public LoaderTest, public ::testing::WithParamInterface<BadCase> {};

// A working scene is loaded first, so that there is something to lose. Its object also serves the
// case "object of the old scene", where a new scene must not be able to refer to what it is about
// to replace.
TEST_P(BadSceneData, FailsWholeAndNamesTheFileTheObjectAndTheField) {
    const BadCase& c = GetParam();
    t.loadSceneJson(R"({"objects": [{"name": "Before"}]})", "Before");
    probes::journal().clear();
    // A full frame passes before the objects are counted here and again before the second count,
    // so both numbers are taken at the same point of a frame.
    t.step();
    std::size_t objectsBefore = t->objects().size();

    try {
        t.loadSceneJson(c.json, "Bad");
        // FAIL returns from the test, so the checks after the try block run only when the load
        // threw. An exception other than SceneError is not caught here and fails the test as well.
        FAIL() << "loaded bad data: " << c.what;
    } catch (const SceneError& e) {
        // Text loaded from memory has no path, so the scene name in angle brackets takes the place
        // of the file.
        EXPECT_EQ(e.file(), "<Bad>");
        EXPECT_EQ(e.objectPath(), c.objectPath) << e.what();
        EXPECT_EQ(e.field(), c.field) << e.what();
        EXPECT_NE(e.problem().find(c.problem), std::string::npos) << e.what();
        // The full message has to contain the problem too, since what() is the text that the
        // failure listeners in the scene switch tests record.
        EXPECT_NE(std::string(e.what()).find(c.problem), std::string::npos);
    }
    t.step(); // templates that failed are destroyed at the end of the frame
    EXPECT_EQ(t->activeScene().name, "Before");
    EXPECT_NE(t->findByName("Before"), nullptr);
    EXPECT_EQ(t->objects().size(), objectsBefore) << "nothing of the bad scene stays behind";
    EXPECT_TRUE(probes::journal().empty()) << "no behaviour of a bad scene wakes";
}

// The number cases sit just past a limit. 4294967296 is 2 to the power 32 and would become 0 if it
// were cut to 32 bits, so a careless conversion would accept it. 1e39 is beyond the largest float,
// about 3.4e38. 3e38 still fits a float and has to be refused by the limits of the world instead,
// which is why its messages speak of metres and not of the range of the type.
INSTANTIATE_TEST_SUITE_P(
    Table, BadSceneData,
    ::testing::Values(
        BadCase{"unknown class",
                R"({"objects": [{"name": "Thing", "components": [{"class": "Nope"}]}]})", "Thing",
                "components[0]", "no class 'Nope'"},
        BadCase{"class that is no component",
                R"({"objects": [{"name": "Thing", "components": [{"class": "Tuning"}]}]})", "Thing",
                "components[0]", "not a component"},
        BadCase{
            "unknown field",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"speeed": 1}}]}]})",
            "Thing", "Probe.speeed", "no such field"},
        BadCase{
            "wrong kind",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"count": "three"}}]}]})",
            "Thing", "Probe.count", "expected an integer"},
        BadCase{
            "wrong kind inside a list of records",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"tunings": [{}, {"speed": "x"}]}}]}]})",
            "Thing", "Probe.tunings", "[1]: speed: expected a number"},
        BadCase{
            "unknown enum member",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"mood": "Angry"}}]}]})",
            "Thing", "Probe.mood", "Calm, Alert"},
        BadCase{
            "missing object",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"target": "Canvas/Nowhere"}}]}]})",
            "Thing", "Probe.target", "no object 'Canvas/Nowhere'"},
        BadCase{
            "object of the old scene",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"target": "Before"}}]}]})",
            "Thing", "Probe.target", "no object 'Before'"},
        BadCase{
            "missing component",
            R"({"objects": [{"name": "Other"}, {"name": "Thing", "components": [{"class": "Probe", "fields": {"peer": "Other"}}]}]})",
            "Thing", "Probe.peer", "'Other' has no Probe"},
        BadCase{
            "component of another class",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Keeper"}, {"class": "Probe", "fields": {"peer": "Thing#Keeper"}}]}]})",
            "Thing", "Probe.peer", "is not a Probe"},
        BadCase{
            "missing template",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"spawn": "template:Unicorn"}}]}]})",
            "Thing", "Probe.spawn", "no template 'Unicorn'"},
        BadCase{
            "template with bad data",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"spawn": "template:Broken"}}]}]})",
            "Thing", "Probe.spawn", "Broken.json: Broken: Probe.speeed: no such field"},
        BadCase{
            "template that refers to itself",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"spawn": "template:Loop"}}]}]})",
            "Thing", "Probe.spawn", "refers back to itself"},
        BadCase{
            "template name that climbs out",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"spawn": "template:../scenes/Alpha"}}]}]})",
            "Thing", "Probe.spawn", "no template name"},
        BadCase{
            "binding to an unknown operation",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"bindings": [{"target": "Thing", "component": "Probe", "method": "Pong"}]}}]}]})",
            "Thing", "Probe.bindings", "Probe has no operation 'Pong'"},
        BadCase{
            "missing asset",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"blob": "blob:nothing"}}]}]})",
            "Thing", "Probe.blob", "no blob asset 'nothing'"},
        BadCase{
            "asset the provider lacks",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"blob": "tone:boop"}}]}]})",
            "Thing", "Probe.blob", "no tone asset 'boop'"},
        BadCase{
            "asset of another type",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"blob": "number:one"}}]}]})",
            "Thing", "Probe.blob", "not of the field's kind"},
        BadCase{
            "integer beyond 32 bits",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"count": 4294967296}}]}]})",
            "Thing", "Probe.count", "expected an integer from -2147483648 to 2147483647"},
        BadCase{
            "integer below 32 bits",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"count": -2147483649}}]}]})",
            "Thing", "Probe.count", "expected an integer from"},
        BadCase{
            "enum number beyond 32 bits",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"mood": 4294967296}}]}]})",
            "Thing", "Probe.mood", "expected an integer from"},
        BadCase{
            "float beyond float range",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"speed": -1e39}}]}]})",
            "Thing", "Probe.speed", "expected a number within"},
        BadCase{
            "vector member beyond float range",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"offset": [0, 1e39, 0]}}]}]})",
            "Thing", "Probe.offset", "expected a number within"},
        BadCase{"position beyond float range",
                R"({"objects": [{"name": "Thing", "transform": {"position": [1e39, 0, 0]}}]})",
                "Thing", "transform.position", "expected a number within"},
        // What a world can hold: float casts of grid cells and texels never overflow.
        BadCase{"position beyond the world",
                R"({"objects": [{"name": "Thing", "transform": {"position": [3e38, 0, 3e38]}}]})",
                "Thing", "transform.position", "expected a coordinate from -100000 to 100000 m"},
        BadCase{"scale beyond the world",
                R"({"objects": [{"name": "Thing", "transform": {"scale": [1, 2e4, 1]}}]})", "Thing",
                "transform.scale", "expected a scale from -10000 to 10000"},
        BadCase{
            "collider radius beyond the world",
            R"({"objects": [{"name": "Rock", "components": [{"class": "SphereCollider", "fields": {"radius": 3e38}}]}]})",
            "Rock", "SphereCollider.radius", "expected a size from 0 to 10000 m, got 3e+38"},
        BadCase{
            "negative capsule height",
            R"({"objects": [{"name": "Tree", "components": [{"class": "CapsuleCollider", "fields": {"height": -3e38}}]}]})",
            "Tree", "CapsuleCollider.height", "expected a size from 0 to 10000 m"},
        BadCase{
            "collider centre beyond the world",
            R"({"objects": [{"name": "Rock", "components": [{"class": "BoxCollider", "fields": {"center": [0, -3e38, 0]}}]}]})",
            "Rock", "BoxCollider.center", "expected a coordinate from"},
        BadCase{
            "navigation agent taller than the world",
            R"({"objects": [{"name": "Ground", "components": [{"class": "NavMeshSurface", "fields": {"agentHeight": 3e38}}]}]})",
            "Ground", "NavMeshSurface.agentHeight", "expected a size from 0 to 10000 m"},
        BadCase{"key given twice", R"({"objects": [{"name": "Thing", "layer": 1, "layer": 2}]})",
                "", "", "the key \"layer\" appears twice"},
        BadCase{"number beyond any type", R"({"objects": [{"name": "Thing", "layer": 7E7775}]})",
                "", "", "not valid JSON: number overflow"},
        BadCase{"unknown object member", R"({"objects": [{"name": "Thing", "colour": 1}]})",
                "Thing", "colour", "unknown member"},
        BadCase{"object without a name", R"({"objects": [{"tag": "x"}]})", "objects[0]", "name",
                "needs a name"},
        BadCase{
            "fault deep in the tree",
            R"({"objects": [{"name": "A", "children": [{"name": "B", "children": [{"name": "C", "components": [{"class": "Nope"}]}]}]}]})",
            "A/B/C", "components[0]", "no class 'Nope'"},
        BadCase{"layer out of range", R"({"objects": [{"name": "Thing", "layer": 40}]})", "Thing",
                "layer", "0..31"},
        BadCase{"transform of the wrong shape",
                R"({"objects": [{"name": "Thing", "transform": {"position": [1, 2]}}]})", "Thing",
                "transform.position", "an array of numbers"},
        BadCase{"not a scene", R"([1, 2])", "", "", "an object with \"objects\""},
        BadCase{"unknown scene member", R"({"objects": [], "lights": []})", "", "lights",
                "unknown member"},
        BadCase{"malformed", "{\"objects\": [\n  {\"name\": \"Thing\",\n}", "", "",
                "not valid JSON: parse error at line 3"},
        BadCase{
            "nested beyond reason",
            R"({"objects": [{"name": "Thing", "components": [{"class": "Probe", "fields": {"names": [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]]}}]}]})",
            "", "", "nested deeper than"}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names and needs them to
        // be unique, so "unknown class" becomes "unknown_class". Two descriptions that differ just
        // in punctuation or spaces would collide.
        std::string name = info.param.what;
        for (char& ch : name)
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

// The part before the NUL is a complete, valid scene. A reader that stopped there would load it
// and drop the rest without a word, so the load must fail instead.
TEST_F(LoaderTest, TextAfterANulByteIsRefused) {
    // Joined from pieces because a single literal passed as a C string would end at the NUL. The
    // first piece is 15 characters long, which puts the NUL at offset 15, the number expected in
    // the message.
    const std::string text =
        std::string(R"({"objects": []})") + '\0' + R"({"objects": [{"name": "Hidden"}]})";
    try {
        t.loadSceneJson(text, "Nul");
        FAIL() << "loaded a file with a NUL byte";
    } catch (const SceneError& e) {
        EXPECT_NE(e.problem().find("a NUL byte at offset 15"), std::string::npos) << e.what();
    }
}

// Covers paths that lead to something other than a readable scene of reasonable size. The problem
// must say what was found there.
TEST_F(LoaderTest, FileFaultsNameTheFile) {
    const auto fifo = t.dataDir() / "fifo.json", huge = t.dataDir() / "huge.json";
    // Opening a FIFO for reading normally blocks until a writer appears, and there is none here.
    // The loader has to notice the kind of file first, or the test would hang.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // Creates the empty file, as resize_file works on a file that already exists.
    std::ofstream(huge).close();
    // 17 shifted left by 20 is 17825792 bytes, one mebibyte above the limit of 16777216 that the
    // expected message quotes.
    std::filesystem::resize_file(huge, 17u << 20); // sparse: costs no disk
    for (auto [file, problem] :
         {std::pair{fixtures() / "nowhere.json", "does not exist"},
          std::pair{fixtures() / "scenes", "is a directory"}, std::pair{fifo, "is a FIFO"},
          std::pair{huge, "is 17825792 bytes, more than the 16777216"}}) {
        try {
            t.loadScene(file);
            FAIL() << file;
        } catch (const SceneError& e) {
            // For a real file the error carries the path as it was passed in, unlike the bracketed
            // name used for text from memory.
            EXPECT_EQ(e.file(), file.string());
            EXPECT_NE(e.problem().find(problem), std::string::npos) << e.what();
        }
    }
}
