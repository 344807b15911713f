/*
 * Owns the scene objects and takes them through their life: built inert, woken, started, updated
 * every frame, then destroyed in two stages, first marked and run through their hooks, later
 * freed. New objects enter through adopt, which also tells the lookup index about them, and the
 * public lookups filter what they find by visible(). destroy() only queues, and step() carries the
 * requests out at the end of a frame, whereas unloadScene and the destructor act at once.
 * Behaviours sit in a list of their own whose slots are blanked, not removed, so loops by index
 * stay valid until step() compacts it.
 */
#include "engine/core/World.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
World* currentWorld = nullptr;
} // namespace

// Worlds nest: the one that was current is remembered here and put back by the destructor.
World::World() : previous_(currentWorld) {
    currentWorld = this;
    scenes_[kPersistentScene] = {kPersistentScene, "DontDestroyOnLoad", -1};
    // Scene 0 is the persistent one and nextScene_ begins at 1, so this scene gets id 1 and new
    // root objects land in it until setActiveScene picks another.
    activeScene_ = addScene("Untitled", -1);
}

World::~World() {
    // Objects go first so that their destroy hooks still find the services they used.
    for (SceneObject* root : rootsWhere([](const SceneObject&) { return true; }))
        destroyNow(*root);
    // Frees the objects while the systems still exist, since component destructors run here.
    objects_.clear();
    index_.clear();
    // Reverse order of creation. A system that asks for another in its constructor is listed after
    // it, because system() records S only once it is built, so the dependent one goes first here.
    for (auto it = systemOrder_.rbegin(); it != systemOrder_.rend(); ++it)
        systems_.erase(*it);
    if (currentWorld == this) currentWorld = previous_;
}

World* World::current() {
    return currentWorld;
}

PreferenceStore& World::prefs() const {
    if (!prefs_) throw std::logic_error("the world has no preferences store");
    return *prefs_;
}

// --- objects ---

SceneObject& World::adopt(std::unique_ptr<SceneObject> object, SceneObject* parent) {
    // Taken before the move: the unique_ptr changes hands but the object stays at the same
    // address.
    SceneObject& o = *object;
    objects_.push_back(std::move(object));
    index_.added(o);
    if (parent) {
        o.parent_ = parent;
        parent->children_.push_back(&o);
        o.scene_ = parent->scene_;
    }
    return o;
}

SceneObject& World::create(std::string name, SceneObject* parent) {
    SceneObject& o = createInert(std::move(name), parent);
    wake(o);
    return o;
}

SceneObject& World::createInert(std::string name, SceneObject* parent, int scene) {
    SceneObject& o = adopt(std::make_unique<SceneObject>(*this, std::move(name)), parent);
    // -2 stands for "the active scene". With a parent the argument is ignored, as adopt has
    // already copied the parent's scene.
    if (!parent) o.scene_ = scene == -2 ? activeScene_ : scene;
    return o;
}

void World::wake(SceneObject& root) {
    // Templates stay inert for good, which keeps their hooks from running.
    if (root.scene_ == kTemplateScene) return;
    // Clear the whole tree first so that awake of a parent already sees woken children.
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->inert_ = false;
        for (SceneObject* c : o->children_)
            stack.push_back(c);
    }
    root.refreshActive();
}

// Copies parent before children and records each original object and component with its
// counterpart in `table`. Nothing is woken here and references still point into the original tree;
// instantiate settles both afterwards.
SceneObject& World::copyTree(const SceneObject& original, SceneObject* parent, RemapTable& table) {
    SceneObject& copy = adopt(std::make_unique<SceneObject>(*this, original.name_), parent);
    if (!parent) copy.scene_ = activeScene_;
    copy.setTag(original.tag_);
    copy.layer_ = original.layer_;
    copy.activeSelf_ = original.activeSelf_;
    copy.localPosition_ = original.localPosition_;
    copy.localRotation_ = original.localRotation_;
    copy.localScale_ = original.localScale_;
    table[&original] = &copy;
    for (auto& c : original.components_) {
        const ClassInfo* cls = c->classInfo();
        if (!cls || !cls->clone) {
            log::error("cannot copy component of '" + original.path() +
                       "': its class is not registered as copyable");
            // Only this component is left out; the rest of the object and its children are still
            // copied.
            continue;
        }
        std::unique_ptr<Component> made = cls->clone(*c);
        // The raw pointer is noted before attach takes over ownership.
        table[c.get()] = made.get();
        copy.attach(std::move(made));
    }
    for (SceneObject* child : original.children_)
        if (!child->destroyed_) copyTree(*child, &copy, table);
    return copy;
}

SceneObject& World::instantiate(const SceneObject& original, std::optional<Vec3> position,
                                std::optional<Quat> rotation, SceneObject* parent) {
    // The order matters: the whole tree must be in the table before references can be remapped,
    // and remapping must end before wake, or awake hooks would see references into the original.
    RemapTable table;
    SceneObject& copy = copyTree(original, parent, table);
    copy.name_ = original.name_ + "(Clone)";
    if (position) copy.setPosition(*position);
    if (rotation) copy.setRotation(*rotation);
    // References into the original tree now point at the matching parts of the copy.
    for (auto& [from, to] : table) {
        auto* c = dynamic_cast<Component*>(to);
        // The table holds scene objects as well; only components have reflected fields to remap.
        if (!c) continue;
        const ClassInfo* cls = c->classInfo();
        void* self = cls->fromComponent(c);
        for (const FieldInfo* f : cls->allFields())
            if (f->type->remap) f->type->remap(f->address(self), table);
    }
    wake(copy);
    return copy;
}

void World::destroy(SceneObject& object, double delay) {
    // Due times are in game time, so at game time 10 a delay of 2 falls due at 12, and a time
    // scale of 0 holds it back. destroyOrder_ breaks ties in favour of the earlier request. A zero
    // or negative delay goes straight to the queue.
    if (delay > 0)
        delayed_.push({clock_.game + delay, destroyOrder_++, Ref<SceneObject>(&object)});
    else
        destroyQueue_.emplace_back(&object);
}

// Climbs to the root first, so marking a child keeps its ancestors and siblings too. unloadScene
// selects by scene id and then passes the tree by.
void World::markPersistent(SceneObject& object) {
    SceneObject* root = &object;
    while (root->parent_)
        root = root->parent_;
    std::vector<SceneObject*> stack{root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        o->scene_ = kPersistentScene;
        for (SceneObject* c : o->children_)
            stack.push_back(c);
    }
}

void World::destroyNow(SceneObject& object) {
    // An object may be queued twice, or along with its parent; the second call ends here and no
    // hook runs again.
    if (object.destroyed_) return;
    // Disable hooks first, for the whole tree, then the destroy hooks.
    object.activeSelf_ = false;
    object.refreshActive();
    std::vector<SceneObject*> tree{&object};
    // The list grows while it is walked, which lays the tree out level by level, parents before
    // their children.
    for (std::size_t i = 0; i < tree.size(); ++i)
        for (SceneObject* c : tree[i]->children_)
            tree.push_back(c);
    for (SceneObject* o : tree) {
        index_.removed(*o);
        o->destroyed_ = true;
        for (auto& c : o->components_) {
            if (c->awoken_) c->onDestroy();
            if (c->isBehaviour_) {
                auto& b = static_cast<Behaviour&>(*c);
                routines_.stopOwned(b);
                routines_.cancelInvokes(b);
                forgetBehaviour(b);
            }
        }
    }
    // Only the top of the tree is unlinked; links inside it stay. The memory is kept until the
    // caller erases objects flagged destroyed_.
    if (object.parent_) std::erase(object.parent_->children_, &object);
    object.parent_ = nullptr;
}

void World::flushDestroys() {
    while (!delayed_.empty() && delayed_.top().due <= clock_.game + kClockEpsilon) {
        destroyQueue_.push_back(delayed_.top().target);
        delayed_.pop();
    }
    if (destroyQueue_.empty()) return;
    std::vector<Ref<SceneObject>> queue;
    // Swapped out so that a destroy requested by a hook goes into the fresh queue and waits for
    // the next flush instead of changing the list being walked.
    queue.swap(destroyQueue_);
    for (auto& ref : queue)
        if (SceneObject* o = ref.get()) destroyNow(*o);
    // Freed after all hooks have run, so objects destroyed together can still reach each other.
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
}

// --- scenes ---

int World::addScene(std::string name, int buildIndex) {
    int id = nextScene_++;
    scenes_[id] = {id, std::move(name), buildIndex};
    return id;
}

void World::setActiveScene(int id) {
    if (!scenes_.count(id) || id == activeScene_) return;
    activeScene_ = id;
    if (onActiveSceneChanged) onActiveSceneChanged(scenes_[id]);
}

const SceneInfo* World::scene(int id) const {
    auto it = scenes_.find(id);
    return it == scenes_.end() ? nullptr : &it->second;
}

void World::unloadScene(int id) {
    if (id == kPersistentScene || id == kTemplateScene) return;
    for (SceneObject* root : rootsWhere([id](const SceneObject& o) { return o.scene_ == id; }))
        destroyNow(*root);
    std::erase_if(objects_, [](auto& o) { return o->destroyed_; });
    scenes_.erase(id);
}

// --- lookup ---

SceneObject* World::findByName(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        SceneObject* o = findByPath(name);
        return o && o->activeInHierarchy_ ? o : nullptr;
    }
    for (auto& o : objects_)
        if (visible(*o, false) && o->name_ == name) return o.get();
    return nullptr;
}

SceneObject* World::findByPath(std::string_view path) const {
    auto slash = path.find('/');
    // "Canvas/PausePanel" gives "Canvas" here and passes "PausePanel" to find. When several roots
    // share the first name, each is tried until one holds the rest of the path.
    std::string_view first = path.substr(0, slash);
    for (auto& o : objects_) {
        if (o->parent_ || !visible(*o, true) || o->name_ != first) continue;
        if (slash == std::string_view::npos) return o.get();
        if (SceneObject* found = o->find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

SceneObject* World::findWithTag(std::string_view tag) const {
    for (SceneObject* o : index_.tagged(tag))
        if (visible(*o, false)) return o;
    return nullptr;
}

std::vector<SceneObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<SceneObject*> out;
    for (SceneObject* o : index_.tagged(tag))
        if (visible(*o, false)) out.push_back(o);
    return out;
}

Component* World::findFirst(const ClassInfo& cls, bool includeInactive) const {
    for (Component* c : indexOf(cls))
        if (visible(c->object(), includeInactive)) return c;
    return nullptr;
}

std::vector<Component*> World::findAll(const ClassInfo& cls, bool includeInactive) const {
    std::vector<Component*> out;
    for (Component* c : indexOf(cls))
        if (visible(c->object(), includeInactive)) out.push_back(c);
    return out;
}

const std::vector<Component*>& World::indexOf(const ClassInfo& cls) const {
    return index_.ofClass(
        cls.type, [&cls](Component* c) { return cls.fromComponent(c) != nullptr; }, objects_);
}

std::vector<SceneObject*>
World::rootsWhere(const std::function<bool(const SceneObject&)>& keep) const {
    // Collected first: destroy hooks may create objects while the caller walks the list.
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->parent_ && !o->destroyed_ && keep(*o)) out.push_back(o.get());
    return out;
}

std::vector<SceneObject*> World::roots() const {
    std::vector<SceneObject*> out;
    for (auto& o : objects_)
        if (!o->parent_ && visible(*o, true)) out.push_back(o.get());
    return out;
}

// --- behaviours and the frame ---

void World::registerBehaviour(Behaviour& b) {
    b.updateIndex_ = behaviours_.size();
    behaviours_.push_back(&b);
}

void World::forgetBehaviour(Behaviour& b) {
    // updateIndex_ gives the slot without a search. Erasing it would shift the later behaviours
    // under a running update loop, so it is blanked. SIZE_MAX then makes a repeated call miss the
    // list.
    if (b.updateIndex_ < behaviours_.size()) behaviours_[b.updateIndex_] = nullptr;
    b.updateIndex_ = SIZE_MAX;
    compactBehaviours_ = true;
}

void World::queueStart(Behaviour& b) {
    if (b.started_ || b.queuedForStart_) return;
    b.queuedForStart_ = true;
    startQueue_.emplace_back(&b);
}

void World::runStarts() {
    // A start may enable or create more behaviours; they start in this same step.
    while (!startQueue_.empty()) {
        std::vector<Ref<Behaviour>> queue;
        queue.swap(startQueue_);
        for (auto& ref : queue) {
            Behaviour* b = ref.get();
            if (!b) continue;
            // Cleared before the checks, so a behaviour that is inactive now can be queued again
            // later.
            b->queuedForStart_ = false;
            if (b->started_ || !b->isActiveAndEnabled()) continue;
            // Set before the call, so queueStart ignores the behaviour if start() disables and
            // enables it.
            b->started_ = true;
            b->start();
        }
    }
}

void World::setTimeScale(double scale) {
    // Negative scales become 0, which pauses game time while real time goes on.
    clock_.timeScale = std::max(0.0, scale);
}

void World::onPhase(FramePhase phase, std::function<void()> hook) {
    phases_[int(phase)].push_back(std::move(hook));
}

void World::runPhase(FramePhase phase) {
    auto& hooks = phases_[int(phase)];
    for (std::size_t i = 0; i < hooks.size(); ++i)
        hooks[i]();
}

void World::step(double realStep) {
    // Cleared however the frame ends, an exception from a behaviour included.
    inFrame_ = true;
    struct ClearOnExit {
        bool& flag;
        ~ClearOnExit() { flag = false; }
    } clear{inFrame_};
    clock_.frame++;
    clock_.realDelta = realStep;
    // A real step of 0.02 at time scale 0.5 gives a game step of 0.01.
    clock_.delta = realStep * clock_.timeScale;
    clock_.real += clock_.realDelta;
    clock_.game += clock_.delta;

    runPhase(FramePhase::Input);
    runPhase(FramePhase::SceneSwitch);
    // Runs after the scene switch, so behaviours queued by its hooks start, and can update, in
    // this same frame.
    runStarts();
    runPhase(FramePhase::Physics);

    // Behaviours added during the loop have not started yet and wait for the next frame.
    for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->update();
    }
    routines_.resumeDue();
    runPhase(FramePhase::Animate);
    for (std::size_t i = 0, n = behaviours_.size(); i < n; ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->started_ && b->isActiveAndEnabled()) b->lateUpdate();
    }
    runPhase(FramePhase::AfterLateUpdate);
    routines_.resumeEndOfFrame();
    runPhase(FramePhase::EndOfFrame);
    flushDestroys();

    // Comes after flushDestroys, so slots blanked there go too. {A, null, C} becomes {A, C} and
    // C's index drops from 2 to 1; forgetBehaviour relies on these numbers.
    if (compactBehaviours_) {
        std::erase(behaviours_, nullptr);
        for (std::size_t i = 0; i < behaviours_.size(); ++i)
            behaviours_[i]->updateIndex_ = i;
        compactBehaviours_ = false;
    }
}

} // namespace engine
