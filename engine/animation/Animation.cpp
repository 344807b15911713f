#include "engine/animation/Animation.h"

#include "engine/animation/Animator.h"
#include "engine/animation/ClipAnimation.h"

#include <algorithm>

namespace engine {

namespace {
template <class T>
void removeFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return r.get() == &item || !r; });
}

// Advances the live entries; the list may grow while it is walked (a clip's end starting
// another), so it is walked by index over a snapshot of its length.
template <class T>
void advanceAll(std::vector<Ref<T>>& list, float seconds) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (std::size_t i = 0, n = list.size(); i < n; ++i)
        if (T* t = list[i].get()) t->advance(seconds);
}
} // namespace

Animation::Animation(World& world) : world_(world) {
    world.onPhase(FramePhase::Animate, [this] { advance(); });
}

void Animation::add(Animator& a) {
    removeFrom(animators_, a);
    animators_.emplace_back(&a);
}
void Animation::remove(Animator& a) {
    removeFrom(animators_, a);
}
void Animation::add(ClipAnimation& c) {
    removeFrom(clips_, c);
    clips_.emplace_back(&c);
}
void Animation::remove(ClipAnimation& c) {
    removeFrom(clips_, c);
}

void Animation::advance() {
    float dt = world_.deltaTime();
    advanceAll(animators_, dt);
    advanceAll(clips_, dt);
}

} // namespace engine
