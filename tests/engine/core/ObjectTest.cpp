/*
 * Covers scene objects and their components: references that empty on destruction, copies of whole
 * trees, contact hooks found by reflection, transforms, lookups and scenes. The small component
 * classes at the top are registered by name when the program starts, because some tests fetch them
 * from the registry by that name. Destroying an object is deferred, so those tests advance the
 * world before they expect it gone, whereas unloading a scene is checked at once.
 */
#include "engine/core/Reflection.h"
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

class Holder : public Behaviour {
public:
    // Together with self these are the three cases a copy must tell apart: a target within the
    // copied tree, one outside it, and the component itself.
    Ref<SceneObject> inside, outside;
    Ref<Holder> self;
    int value = 3;
};

struct Deaf : Behaviour {
    void update() override {}
};
struct Toucher : Component {
    void onTriggerExit(Component&) override {}
};
struct Bumper : Component {
    void onCollisionEnter(const Collision&) override {}
};
// Overrides nothing itself, so it can only count as hearing collisions through its base.
struct BumperChild : Bumper {};
// A class rather than a struct, which makes the override private. Detection has to see it all the
// same.
class Secretive : public Component {
    void onTriggerEnter(Component&) override {}
};

// Initialising this constant is what performs the registrations. They are chained with &&, so a
// done() that returned false would skip the ones after it.
const bool objectTestRegistered =
    reflect<Deaf>("Deaf").done() && reflect<Toucher>("Toucher").done() &&
    reflect<Bumper>("Bumper").done() && reflect<BumperChild>("BumperChild").done() &&
    reflect<Secretive>("Secretive").done() &&
    reflect<Holder>("Holder")
        .field("inside", &Holder::inside)
        .field("outside", &Holder::outside)
        .field("self", &Holder::self)
        .field("value", &Holder::value)
        .done();

} // namespace

TEST(Refs, ReadEmptyOnceTheTargetIsDestroyedAtTheEndOfTheFrame) {
    TestWorld t;
    SceneObject& o = t->create("o");
    Holder& h = o.add<Holder>();
    Ref<SceneObject> ref(&o);
    Ref<Holder> comp(&h);
    t->destroy(o);
    EXPECT_TRUE(ref) << "destroy is deferred to the end of the frame";
    t.step();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(comp);
    // The freed slot is reused by a new object; the old ref must not see it.
    SceneObject& fresh = t->create("fresh");
    EXPECT_FALSE(ref);
    EXPECT_EQ(Ref<SceneObject>(&fresh).get(), &fresh);
}

TEST(Refs, DelayedDestroyWaitsForGameTime) {
    TestWorld t;
    Ref<SceneObject> ref(&t->create("o"));
    // The delay counts from now: at 0.95 s the object is still there, and at 0.95 + 0.06 = 1.01 s
    // it has gone.
    t->destroy(*ref, 1.0);
    t.runFor(0.95);
    EXPECT_TRUE(ref);
    t.runFor(0.06);
    EXPECT_FALSE(ref);
}

TEST(Instantiate, CopiesTheTreeAndRepointsInnerReferences) {
    TestWorld t;
    SceneObject& elsewhere = t->create("Elsewhere");
    SceneObject& original = t->create("Deer");
    SceneObject& head = t->create("Head", &original);
    head.setLocalPosition({0, 2, 1});
    Holder& h = original.add<Holder>();
    h.inside = &head;
    h.outside = &elsewhere;
    h.self = &h;
    h.value = 7;

    // The position applies to the root of the copy. The head keeps its local offset (0, 2, 1) and
    // so ends up at (10, 2, 1).
    SceneObject& copy = t->instantiate(original, Vec3(10, 0, 0));
    Holder* ch = copy.get<Holder>();
    ASSERT_NE(ch, nullptr);
    EXPECT_EQ(copy.name(), "Deer(Clone)");
    EXPECT_EQ(ch->value, 7);
    // References into the copied tree now point at the copy's own head and component; the one to
    // Elsewhere still names the same object as before.
    EXPECT_EQ(ch->inside.get(), copy.child("Head"));
    EXPECT_EQ(ch->self.get(), ch);
    EXPECT_EQ(ch->outside.get(), &elsewhere);
    EXPECT_NEAR(glm::distance(copy.child("Head")->position(), Vec3(10, 2, 1)), 0, 1e-5);
    EXPECT_EQ(t->findByName("Deer(Clone)"), &copy);
}

TEST(Reflection, AClassHearsTheContactHooksItOrABaseOverrides) {
    struct Case {
        const char* name;
        bool triggers, collisions;
    };
    const Case cases[] = {{"Deaf", false, false},
                          {"Toucher", true, false},
                          {"Bumper", false, true},
                          {"BumperChild", false, true},
                          {"Secretive", true, false}}; // a hidden override still counts
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Whether a class hears contacts is recorded per class, so no instance or world is needed.
        const ClassInfo* info = Registry::instance().find(c.name);
        ASSERT_NE(info, nullptr);
        EXPECT_EQ(info->hearsTriggers, c.triggers);
        EXPECT_EQ(info->hearsCollisions, c.collisions);
    }
}

TEST(Transform, MovedSinceAndGainedSinceSeeTheObjectAndItsParents) {
    TestWorld t;
    SceneObject& parent = t->create("p");
    SceneObject& child = t->create("c", &parent);
    SceneObject& other = t->create("o");
    // Both counters are static and shared by every object. A test takes the current value and
    // later asks whether an object changed after it.
    const std::uint64_t moves = SceneObject::transformChanges();
    const std::uint64_t gains = SceneObject::attachments();
    EXPECT_FALSE(child.movedSince(moves));
    // Moving the parent also counts as a move of the child, since the child's world position
    // depends on it.
    parent.setPosition({1, 0, 0});
    EXPECT_TRUE(child.movedSince(moves));
    EXPECT_TRUE(parent.movedSince(moves));
    EXPECT_FALSE(other.movedSince(moves));
    // Measured against the counter's present value, nothing has moved yet.
    EXPECT_FALSE(child.movedSince(SceneObject::transformChanges()));
    // This puts the object two levels below parent, which is why the component added to parent
    // below counts as a gain for it too.
    other.setParent(&child);
    EXPECT_TRUE(other.movedSince(moves)) << "reparenting moves it";
    EXPECT_FALSE(child.gainedSince(gains));
    parent.add<Deaf>();
    EXPECT_TRUE(child.gainedSince(gains));
    EXPECT_TRUE(other.gainedSince(gains));
    EXPECT_FALSE(parent.gainedSince(SceneObject::attachments()));
}

TEST(Transform, WorldAndLocalPoseThroughAParent) {
    TestWorld t;
    SceneObject& parent = t->create("p");
    SceneObject& child = t->create("c", &parent);
    parent.setPosition({1, 0, 0});
    parent.setEuler({0, 90, 0});
    child.setLocalPosition({0, 0, 1});
    // A yaw of 90 turns the child's local +Z into +X, so the offset (0, 0, 1) becomes (1, 0, 0),
    // added to the parent's (1, 0, 0).
    EXPECT_NEAR(glm::distance(child.position(), Vec3(2, 0, 0)), 0, 1e-5);
    EXPECT_NEAR(glm::distance(child.forward(), kRight), 0, 1e-5) << "yaw 90 turns forward to +X";
    child.setPosition({1, 5, 0});
    // World (1, 5, 0) less the parent's (1, 0, 0) leaves (0, 5, 0), which lies along the yaw axis
    // and so is not turned.
    EXPECT_NEAR(glm::distance(child.localPosition(), Vec3(0, 5, 0)), 0, 1e-5);
    child.lookAt({1, 5, 10});
    EXPECT_NEAR(glm::distance(child.forward(), kForward), 0, 1e-5);
    // The child stands on the axis it is turned about, so only its facing changes: from +Z to +X.
    child.rotateAround({1, 0, 0}, kUp, 90);
    EXPECT_NEAR(glm::distance(child.forward(), kRight), 0, 1e-5);
    // Pitch positive looks down; Euler angles read back as set.
    SceneObject& cam = t->create("cam");
    cam.setLocalEuler({30, 45, 0});
    EXPECT_LT(cam.forward().y, 0);
    Vec3 e = cam.localEuler();
    EXPECT_NEAR(e.x, 30, 1e-3);
    EXPECT_NEAR(e.y, 45, 1e-3);
}

TEST(Lookup, FindsActiveObjectsByTagNameAndClass) {
    TestWorld t;
    SceneObject& a = t->create("A");
    a.setTag("Enemy");
    SceneObject& b = t->create("B");
    b.setTag("Enemy");
    b.add<Holder>();
    SceneObject& panel = t->create("Panel", &b);
    // Deactivating B hides it from the tag, name and class searches that follow, while the path
    // lookup still gets through it to the panel.
    b.setActive(false);
    EXPECT_EQ(t->findAllWithTag("Enemy"), std::vector<SceneObject*>{&a});
    EXPECT_EQ(t->findByName("B"), nullptr);
    EXPECT_EQ(t->findByPath("B/Panel"), &panel) << "paths reach inactive objects";
    EXPECT_EQ(t->findFirst<Holder>(), nullptr);
    EXPECT_NE(t->findFirst<Holder>(true), nullptr);
    const ClassInfo* cls = Registry::instance().find("Holder");
    ASSERT_NE(cls, nullptr);
    b.setActive(true);
    // The same search by class, with the class given as runtime information instead of a template
    // argument.
    EXPECT_EQ(t->findFirst(*cls), b.get<Holder>());
}

TEST(Scenes, UnloadingASceneKeepsPersistentObjects) {
    TestWorld t;
    int first = t->addScene("First", 1);
    t->setActiveScene(first);
    SceneObject& keep = t->create("Ads");
    // Both objects are created while First is the active scene; this mark is the only thing that
    // sets the survivor apart.
    t->markPersistent(keep);
    Ref<SceneObject> gone(&t->create("Deer"));
    int second = t->addScene("Second", 2);
    t->setActiveScene(second);
    t->unloadScene(first);
    // No step in between: the unload destroys the scene's objects right away.
    EXPECT_FALSE(gone);
    EXPECT_EQ(t->findByName("Ads"), &keep);
}
