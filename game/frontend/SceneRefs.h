#pragma once
// Small helpers for fields that scene data may leave unset: a missing reference, or a list
// shorter than the one it runs beside, is skipped rather than dereferenced.
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"

#include <vector>

namespace game {

inline void setShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object) object->setActive(shown);
}

inline bool isShown(const engine::Ref<engine::SceneObject>& object) {
    return object && object->activeSelf();
}

// Gives `target` the look of `face` (colour and sprite), the way a list swaps a button's face.
inline void showFace(engine::Image* target, const engine::Image* face) {
    if (!target || !face) return;
    target->color = face->color;
    target->sprite = face->sprite;
}

template <class T>
T* refAt(const std::vector<engine::Ref<T>>& list, std::size_t i) {
    return i < list.size() ? list[i].get() : nullptr;
}

} // namespace game
