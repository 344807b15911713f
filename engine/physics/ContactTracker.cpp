#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <utility>

namespace engine::physics_detail {
namespace {

// Live bodies have distinct indices and a removed body's pairs are forgotten at once, so the
// two indices name a pair; sorting by them keeps the order of events reproducible.
std::uint64_t pairKey(const ContactPair& pair) {
    const auto [low, high] = std::minmax(pair.a.index, pair.b.index);
    return (static_cast<std::uint64_t>(low) << 32) | high;
}

bool keyLess(const ContactPair& x, const ContactPair& y) {
    return pairKey(x) < pairKey(y);
}

void began(const ContactPair& pair, std::vector<ContactEvent>& events) {
    if (pair.trigger) {
        events.push_back({ContactKind::TriggerEnter, pair.a, pair.b, pair.userA, pair.userB});
    } else {
        events.push_back({ContactKind::CollisionEnter, pair.a, pair.b, pair.userA, pair.userB,
                          pair.point, pair.normal, pair.relativeVelocity});
    }
}

void ended(const ContactPair& pair, std::vector<ContactEvent>& events) {
    if (pair.trigger)
        events.push_back({ContactKind::TriggerExit, pair.a, pair.b, pair.userA, pair.userB});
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
    std::erase_if(touching_, [&](const ContactPair& pair) {
        if (pair.a != body && pair.b != body) return false;
        ended(pair, events);
        return true;
    });
}

} // namespace engine::physics_detail
