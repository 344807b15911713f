#pragma once
// A scene object: name, tag, layer, active flag, a transform in a parent/children hierarchy, and
// an ordered list of components it owns.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject : public Tracked {
public:
    SceneObject(World& world, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;

    World& world() const { return *world_; }
    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool on);
    // The scene this object belongs to (see World); persistent objects survive scene changes.
    int scene() const { return scene_; }
    bool persistent() const;
    void markPersistent();
    bool destroyed() const { return destroyed_; }
    // Path from the root: "Canvas/PausePanel".
    std::string path() const;

    // --- transform ---
    SceneObject* parent() const { return parent_; }
    const std::vector<SceneObject*>& children() const { return children_; }
    SceneObject* child(std::string_view name) const;
    // Finds a descendant by slash-separated path of names ("Rig/Camera").
    SceneObject* find(std::string_view path) const;
    // Reparents; keepWorld keeps the world position and rotation as they were.
    void setParent(SceneObject* parent, bool keepWorld = true);
    bool isDescendantOf(const SceneObject& ancestor) const;

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p) {
        localPosition_ = p;
        touchTransform();
    }
    void setLocalRotation(Quat r) {
        localRotation_ = glm::normalize(r);
        touchTransform();
    }
    void setLocalScale(Vec3 s) {
        localScale_ = s;
        touchTransform();
    }
    Vec3 localEuler() const { return toEuler(localRotation_); }
    void setLocalEuler(Vec3 degrees) { setLocalRotation(fromEuler(degrees)); }
    // Grows with every change to any object's transform or parent, so a service that mirrors
    // transforms (physics) can tell with one comparison whether anything moved since it looked.
    static std::uint64_t transformChanges() { return transformChanges_; }
    // Whether this object's transform or one of its parents' changed since transformChanges()
    // read `changes`, so that such a service updates only what moved.
    bool movedSince(std::uint64_t changes) const;

    Vec3 position() const;
    Quat rotation() const;
    Vec3 euler() const { return toEuler(rotation()); }
    void setPosition(Vec3 p);
    void setRotation(Quat r);
    void setEuler(Vec3 degrees) { setRotation(fromEuler(degrees)); }
    Mat4 localToWorld() const;
    Vec3 forward() const { return rotation() * kForward; }
    Vec3 right() const { return rotation() * kRight; }
    Vec3 up() const { return rotation() * kUp; }
    void translate(Vec3 worldDelta) { setPosition(position() + worldDelta); }
    // Turns so that forward points at `target`.
    void lookAt(Vec3 target, Vec3 up = kUp);
    // Rotates position and orientation about a world axis through `point`.
    void rotateAround(Vec3 point, Vec3 axis, float degrees);

    // --- components ---
    template <class T, class... Args>
    T& add(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& c = *owned;
        attach(std::move(owned));
        return c;
    }
    void attach(std::unique_ptr<Component> component);
    template <class T>
    T* get() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* getInParent() const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (T* t = o->get<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* getInChildren() const {
        if (T* t = get<T>()) return t;
        for (SceneObject* c : children_)
            if (T* t = c->getInChildren<T>()) return t;
        return nullptr;
    }
    template <class T>
    void getAllInChildren(std::vector<T*>& out) const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (SceneObject* c : children_)
            c->getAllInChildren(out);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Grows with every component attached to any object; gainedSince tells whether this object
    // or one of its parents gained a component since attachments() read `count`.
    static std::uint64_t attachments() { return attachments_; }
    bool gainedSince(std::uint64_t count) const;

private:
    friend class World;
    void refreshActive();
    void touchTransform() { transformStamp_ = ++transformChanges_; }
    void activateComponent(Component& c);
    void deactivateComponent(Component& c);

    World* world_;
    std::string name_, tag_ = "Untagged";
    int layer_ = 0;
    int scene_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool inert_ = true; // not yet woken by the world (under construction, or a template)
    bool destroyed_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_{0};
    Quat localRotation_{1, 0, 0, 0};
    Vec3 localScale_{1};
    std::vector<std::unique_ptr<Component>> components_;
    std::uint64_t transformStamp_ = 0; // transformChanges() after this object's last change
    std::uint64_t attachStamp_ = 0;    // attachments() after its last component came
    static inline std::uint64_t transformChanges_ = 0;
    static inline std::uint64_t attachments_ = 0;
};

} // namespace engine
