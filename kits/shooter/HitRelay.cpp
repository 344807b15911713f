/*
 * Passes one hit to up to three kinds of listener on the struck object: matching counters, relay
 * bindings and a character's hit points. These are not alternatives, so a single hit can reach all
 * of them. hearsHits() asks the same questions that deliverHit() acts on; the two must stay in
 * step, or a ray would stop at something that then ignores the hit.
 */
#include "kits/shooter/HitRelay.h"

#include "engine/core/Reflection.h"
#include "kits/shooter/CharacterDamage.h"

namespace kits {

namespace {
constexpr int kDefaultLayer = 0;

// The int field `name` of the component, when its class has one.
int* counterOf(engine::Component& c, std::string_view name) {
    // An empty name means that the weapon counts nothing.
    if (name.empty()) return nullptr;
    const engine::ClassInfo* cls = c.classInfo();
    if (!cls) return nullptr;
    // Goes from the component's own class up through its bases, so an inherited counter is found
    // too. Each level's fields need the pointer converted for that level.
    for (const engine::ClassInfo* k = cls; k; k = k->base)
        for (const engine::FieldInfo& f : k->fields)
            if (f.name == name && f.type == engine::fieldType<int>())
                return static_cast<int*>(f.address(k->fromComponent(&c)));
    return nullptr;
}

bool hasCounter(const engine::SceneObject& o, std::string_view name) {
    if (o.layer() != kDefaultLayer) return false;
    for (auto& c : o.components())
        if (counterOf(*c, name)) return true;
    return false;
}
} // namespace

bool hearsHits(const engine::SceneObject& struck, std::string_view counterField) {
    return struck.get<HitRelay>() || struck.getInParent<CharacterDamage>() ||
           hasCounter(struck, counterField);
}

bool deliverHit(engine::SceneObject& struck, float damage, std::string_view counterField) {
    bool heard = false;
    if (struck.layer() == kDefaultLayer)
        for (auto& c : struck.components())
            if (int* counter = counterOf(*c, counterField)) {
                *counter += 1;
                heard = true;
            }
    if (auto* relay = struck.get<HitRelay>()) {
        // Copied: a binding may end the animal, and with it the relay.
        std::vector<engine::ButtonBinding> bindings = relay->onHit;
        for (const auto& b : bindings)
            engine::invokeBinding(b, engine::OpArg{damage});
        heard = true;
    }
    if (auto* character = struck.getInParent<CharacterDamage>()) {
        // A dead character ignores the damage but still counts as having heard the hit.
        character->ApplyDamage(damage);
        heard = true;
    }
    return heard;
}

// deliverHit() passes the damage as a float, so the bindings are checked against that kind of
// argument.
static void checkRelay(const HitRelay& relay) {
    engine::checkBindings(relay.onHit, engine::ArgKind::Float, "onHit");
}

static const bool hitRelayRegistered = engine::reflect<HitRelay>("HitRelay")
                                           .field("onHit", &HitRelay::onHit)
                                           .validate(&checkRelay)
                                           .done();

} // namespace kits
