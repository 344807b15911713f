#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace engine {
namespace {

// Live bodies have distinct indices and a removed body's pairs are forgotten at once, so the
// two indices name a pair; sorting by them keeps the order of events reproducible.
std::uint64_t pairKey(const ContactPair& touch) {
    const auto [low, high] = std::minmax(touch.a.index, touch.b.index);
    return (static_cast<std::uint64_t>(low) << 32) | high;
}

bool keyLess(const ContactPair& x, const ContactPair& y) {
    return pairKey(x) < pairKey(y);
}

ContactEvent eventFor(ContactKind kind, const ContactPair& touch) {
    return {kind, touch.a, touch.b, touch.userA, touch.userB};
}

void began(const ContactPair& touch, std::vector<ContactEvent>& events) {
    events.push_back(
        eventFor(touch.trigger ? ContactKind::TriggerEnter : ContactKind::CollisionEnter, touch));
}

void ended(const ContactPair& touch, std::vector<ContactEvent>& events) {
    if (touch.trigger) events.push_back(eventFor(ContactKind::TriggerExit, touch));
}

} // namespace

void ContactTracker::update(std::vector<ContactPair> touching, std::vector<ContactEvent>& events) {
    std::sort(touching.begin(), touching.end(), keyLess);
    // Compound and concave shapes can report one pair through several manifolds.
    touching.erase(std::unique(touching.begin(), touching.end(),
                               [](const ContactPair& x, const ContactPair& y) {
                                   return pairKey(x) == pairKey(y);
                               }),
                   touching.end());

    auto before = touching_.begin();
    auto now = touching.begin();
    while (before != touching_.end() || now != touching.end()) {
        if (now == touching.end() || (before != touching_.end() && keyLess(*before, *now))) {
            ended(*before++, events);
        } else if (before == touching_.end() || keyLess(*now, *before)) {
            began(*now++, events);
        } else {
            ++before;
            ++now;
        }
    }
    touching_ = std::move(touching);
}

void ContactTracker::forget(BodyId body, std::vector<ContactEvent>& events) {
    std::erase_if(touching_, [&](const ContactPair& touch) {
        if (touch.a != body && touch.b != body) return false;
        ended(touch, events);
        return true;
    });
}

} // namespace engine
