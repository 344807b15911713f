/*
 * Keeps an object's place in the hierarchy, its transform and its active state, and drives its
 * components' hooks. Only local transforms are stored; world values are worked out by walking up
 * the parents on each call, and world setters convert back to local. The active state goes the
 * other way: it is cached in each object and pushed down by refreshActive, which wakes, enables or
 * disables components where it changes.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

#include <algorithm>

namespace engine {

SceneObject::SceneObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}

SceneObject::~SceneObject() = default;

bool SceneObject::persistent() const {
    return scene_ == World::kPersistentScene;
}

void SceneObject::markPersistent() {
    world_->markPersistent(*this);
}

std::string SceneObject::path() const {
    return parent_ ? parent_->path() + "/" + name_ : name_;
}

SceneObject* SceneObject::child(std::string_view name) const {
    // Destroyed children are passed over, so a new object can be found under a name that a
    // destroyed one still holds.
    for (SceneObject* c : children_)
        if (!c->destroyed_ && c->name_ == name) return c;
    return nullptr;
}

// Takes one name per turn: "Rig/Camera" looks up Rig, then Camera within it. An empty path gives
// this object, and a missing step gives null.
SceneObject* SceneObject::find(std::string_view path) const {
    const SceneObject* at = this;
    while (at && !path.empty()) {
        auto slash = path.find('/');
        at = at->child(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<SceneObject*>(at);
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (const SceneObject* p = parent_; p; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    // Hanging an object below itself or its own descendant would close a loop, and the walks up
    // the parents would never end.
    if (parent == parent_ || parent == this || (parent && parent->isDescendantOf(*this))) return;
    // Read while the old parent still applies. Scale is not carried over, so the world size may
    // change even with keepWorld.
    Vec3 pos = position();
    Quat rot = rotation();
    if (parent_) std::erase(parent_->children_, this);
    parent_ = parent;
    touchTransform();
    if (parent_) {
        parent_->children_.push_back(this);
        // A child lives in its parent's scene; persistence comes from the root.
        scene_ = parent_->scene_;
    }
    if (keepWorld) {
        setPosition(pos);
        setRotation(rot);
    }
    // The new parent may be active where the old one was not, or the reverse.
    refreshActive();
}

Mat4 SceneObject::localToWorld() const {
    // Applied right to left: scale, rotate, translate. With a parent at x = 5 and scale 2, a child
    // at local x = 1 is at world x = 7.
    Mat4 local = glm::translate(Mat4(1), localPosition_) * glm::mat4_cast(localRotation_) *
                 glm::scale(Mat4(1), localScale_);
    return parent_ ? parent_->localToWorld() * local : local;
}

Vec3 SceneObject::position() const {
    return parent_ ? Vec3(parent_->localToWorld() * Vec4(localPosition_, 1)) : localPosition_;
}

Quat SceneObject::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void SceneObject::setPosition(Vec3 p) {
    // The reverse of position: for that same parent, world x = 7 gives local x = (7 - 5) / 2 = 1.
    // The parent's matrix must be invertible, so no scale axis above may be zero.
    setLocalPosition(parent_ ? Vec3(glm::inverse(parent_->localToWorld()) * Vec4(p, 1)) : p);
}

void SceneObject::setRotation(Quat r) {
    setLocalRotation(parent_ ? glm::inverse(parent_->rotation()) * r : r);
}

void SceneObject::lookAt(Vec3 target, Vec3 up) {
    setRotation(lookRotation(target - position(), up));
}

void SceneObject::rotateAround(Vec3 point, Vec3 axis, float degrees) {
    Quat q = angleAxis(degrees, axis);
    // The offset from the point is turned, then added back: 180 degrees about (0, 1, 0) through
    // the origin takes (1, 0, 0) to (-1, 0, 0).
    setPosition(point + q * (position() - point));
    setRotation(q * rotation());
}

void SceneObject::setTag(std::string tag) {
    std::string old = std::exchange(tag_, std::move(tag));
    // tag_ already holds the new tag, so the index is given the old one as well.
    world_->index_.retagged(*this, old);
}

bool SceneObject::movedSince(std::uint64_t changes) const {
    // A change stamps only the object it was made on, so the parents are asked too. If a service
    // read 10 and a parent then moves with stamp 11, the child reports true for 10 and false for
    // 11.
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->transformStamp_ > changes) return true;
    return false;
}

bool SceneObject::gainedSince(std::uint64_t count) const {
    for (const SceneObject* o = this; o; o = o->parent_)
        if (o->attachStamp_ > count) return true;
    return false;
}

void SceneObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.object_ = this;
    components_.push_back(std::move(component));
    attachStamp_ = ++attachments_;
    world_->index_.attached(c);
    if (c.isBehaviour_) world_->registerBehaviour(static_cast<Behaviour&>(c));
    // Last, so that hooks find the component owned, indexed and registered. On an inactive object
    // awake waits until refreshActive turns it on.
    if (activeInHierarchy_) activateComponent(c);
}

void SceneObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive();
}

void SceneObject::refreshActive() {
    bool now = activeSelf_ && !inert_ && !destroyed_ && (!parent_ || parent_->activeInHierarchy_);
    // Children depend on this object only through activeInHierarchy_, so an unchanged value ends
    // the walk for the whole subtree.
    if (now == activeInHierarchy_) return;
    // Set before any hook runs, so hooks and children see the new state.
    activeInHierarchy_ = now;
    // Hooks may add components or children; walk by index over what exists now.
    for (std::size_t i = 0; i < components_.size() && activeInHierarchy_ == now; ++i)
        now ? activateComponent(*components_[i]) : deactivateComponent(*components_[i]);
    // A copy, since hooks may reparent or add children during the walk.
    std::vector<SceneObject*> kids = children_;
    for (SceneObject* c : kids)
        c->refreshActive();
}

void SceneObject::activateComponent(Component& c) {
    if (!c.awoken_) {
        // Set before the call, so awake runs once even if it causes another activation. A disabled
        // component is still awoken but gets no onEnable.
        c.awoken_ = true;
        c.awake();
        if (!activeInHierarchy_) return; // awake deactivated its own object
    }
    if (c.enabled_) {
        c.live_ = true;
        c.onEnable();
        if (c.isBehaviour_) world_->queueStart(static_cast<Behaviour&>(c));
    }
}

void SceneObject::deactivateComponent(Component& c) {
    c.live_ = false;
    if (c.awoken_ && c.enabled_) c.onDisable();
    if (c.isBehaviour_) {
        auto& b = static_cast<Behaviour&>(c);
        // Comes after onDisable, so routines started in that hook are stopped too. Activating the
        // object again does not bring them back.
        world_->routines().stopOwned(b);
    }
}

} // namespace engine
