// Lookups by tag and by class through the world's index: they answer in creation order and
// follow retagging, copies, late components, deactivation and destruction.
#include "tests/support/TestWorld.h"

#include <gtest/gtest.h>

using namespace engine;
using testing_support::TestWorld;

namespace {

struct Mark : Behaviour {};
// A subclass, so that a lookup by Mark has to return it as well.
struct SpecialMark : Mark {};

std::vector<std::string> names(const std::vector<SceneObject*>& objects) {
    std::vector<std::string> out;
    for (SceneObject* o : objects)
        out.push_back(o->name());
    return out;
}

// Names the objects that own a T, in the order findAll gives them. Components on inactive objects
// are left out unless includeInactive is set.
template <class T>
std::vector<std::string> ownersOf(World& world, bool includeInactive = false) {
    std::vector<std::string> out;
    for (T* c : world.findAll<T>(includeInactive))
        out.push_back(c->object().name());
    return out;
}

TEST(ObjectIndex, TagsAnswerInCreationOrderThroughRetagsCopiesAndDestruction) {
    TestWorld t;
    SceneObject& a = t->create("a");
    SceneObject& b = t->create("b");
    SceneObject& c = t->create("c");
    c.setTag("Enemy");
    a.setTag("Enemy"); // retagged later, still first by creation
    EXPECT_EQ(names(t->findAllWithTag("Enemy")), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(t->findWithTag("Enemy"), &a);
    // The copy keeps the tag but counts as newly created, so it is listed after its original.
    SceneObject& copy = t->instantiate(c);
    EXPECT_EQ(copy.tag(), "Enemy");
    a.setActive(false);
    // b gets the tag after c and its copy did, yet is listed before both because it was created
    // earlier.
    b.setTag("Enemy");
    // The retag is applied although a is inactive: it moves from one tag's list to the other, but
    // a search for "Player" still passes over it.
    a.setTag("Player");
    EXPECT_EQ(names(t->findAllWithTag("Enemy")), (std::vector<std::string>{"b", "c", "c(Clone)"}));
    EXPECT_EQ(t->findWithTag("Player"), nullptr); // inactive
    t->destroy(c);
    // Destroyed objects stay in the index until the frame ends, so a step has to come before the
    // check.
    t.step();
    EXPECT_EQ(names(t->findAllWithTag("Enemy")), (std::vector<std::string>{"b", "c(Clone)"}));
}

TEST(ObjectIndex, ClassesAnswerWithSubclassesInCreationOrderAndFollowLateComponents) {
    TestWorld t;
    SceneObject& a = t->create("a");
    SceneObject& b = t->create("b");
    b.add<Mark>();
    // Looking the class up before more components are added means the later answers must take in
    // additions made after the first query.
    EXPECT_EQ(ownersOf<Mark>(t.world()),
              (std::vector<std::string>{"b"})); // the class is indexed now
    a.add<SpecialMark>();                       // on an older object: it comes first
    SceneObject& c = t->create("c");
    c.add<Mark>();
    EXPECT_EQ(ownersOf<Mark>(t.world()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(ownersOf<SpecialMark>(t.world()), (std::vector<std::string>{"a"}));
    b.setActive(false);
    // a is the older owner, and its SpecialMark counts as a Mark.
    EXPECT_EQ(t->findFirst<Mark>(), a.get<Mark>());
    EXPECT_EQ(ownersOf<Mark>(t.world()), (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(ownersOf<Mark>(t.world(), true), (std::vector<std::string>{"a", "b", "c"}));
    t->destroy(a);
    t.step();
    // Inactive objects are included here, so null can only mean that the component is gone, not
    // that it was passed over.
    EXPECT_EQ(t->findFirst<SpecialMark>(true), nullptr);
    EXPECT_EQ(ownersOf<Mark>(t.world(), true), (std::vector<std::string>{"b", "c"}));
}

} // namespace
