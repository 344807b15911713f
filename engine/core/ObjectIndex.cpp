/*
 * Maintains sorted lists of plain pointers as objects come, go and change tag. A class list begins
 * with the first ofClass call, which stores the matcher that attached and removed then use to keep
 * it current. The lists own nothing, so removed has to be called while the object and its
 * components still exist.
 */
#include "engine/core/ObjectIndex.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace engine {

namespace {
// Creation order: objects by serial, components by their place on the object.
struct Order {
    std::uint64_t object;
    std::size_t place;
    auto operator<=>(const Order&) const = default;
};

Order orderOf(const SceneObject* o) {
    return {o->serial(), 0};
}

Order orderOf(const Component* c) {
    const auto& list = c->object().components();
    // A component not yet in its object's list gets the place one past the end, where an append
    // would put it.
    std::size_t place = 0;
    while (place < list.size() && list[place].get() != c)
        ++place;
    return {c->object().serial(), place};
}

template <class T>
void insertInOrder(std::vector<T*>& list, T* item) {
    Order key = orderOf(item);
    // New things are nearly always the newest: look from the back.
    if (list.empty() || orderOf(list.back()) < key) {
        list.push_back(item);
        return;
    }
    // Needed when an older object is retagged or gains a component: with serials 3, 7 and 9
    // listed, serial 5 goes in before 7.
    auto at = std::lower_bound(list.begin(), list.end(), key,
                               [](T* a, const Order& k) { return orderOf(a) < k; });
    list.insert(at, item);
}

template <class T>
void eraseItem(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}

const std::vector<SceneObject*> kNone;
} // namespace

void ObjectIndex::added(SceneObject& object) {
    if (object.destroyed()) return;
    insertInOrder(tags_[object.tag()], &object);
}

void ObjectIndex::retagged(SceneObject& object, std::string_view oldTag) {
    // The object must already carry its new tag here, because added files it under the current
    // one.
    if (auto it = tags_.find(oldTag); it != tags_.end()) eraseItem(it->second, &object);
    added(object);
}

void ObjectIndex::attached(Component& component) {
    if (component.object().destroyed()) return;
    for (auto& [type, list] : classes_)
        if (list.is(&component)) insertInOrder(list.members, &component);
}

void ObjectIndex::removed(SceneObject& object) {
    if (auto it = tags_.find(object.tag()); it != tags_.end()) eraseItem(it->second, &object);
    for (auto& [type, list] : classes_)
        for (auto& c : object.components())
            if (list.is(c.get())) eraseItem(list.members, c.get());
}

void ObjectIndex::clear() {
    tags_.clear();
    classes_.clear();
}

const std::vector<SceneObject*>& ObjectIndex::tagged(std::string_view tag) const {
    auto it = tags_.find(tag);
    // Asking for an unknown tag returns the shared empty list and creates no entry.
    return it == tags_.end() ? kNone : it->second;
}

const std::vector<Component*>& ObjectIndex::ofClass(std::type_index type, const Matcher& is,
                                                    const Objects& all) {
    auto it = classes_.find(type);
    // Later calls get the stored list; their matcher and objects are not looked at.
    if (it != classes_.end()) return it->second.members;
    ClassList& list = classes_[type];
    list.is = is;
    // Appends without sorting, so the objects must come in creation order for later insertions to
    // find the right place.
    for (auto& o : all)
        if (!o->destroyed())
            for (auto& c : o->components())
                if (is(c.get())) list.members.push_back(c.get());
    return list.members;
}

} // namespace engine
