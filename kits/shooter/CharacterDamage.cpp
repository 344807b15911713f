/*
 * Lowers a character's hit points and, when they run out, carries out its death once: ApplyDamage
 * calls die, which stops the behaviours, starts the ragdoll or death animation, reports the death
 * and schedules the removal. The dead flag guards the whole sequence.
 */
#include "kits/shooter/CharacterDamage.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/navigation/NavAgent.h"
#include "engine/physics/RigidBody.h"

namespace kits {

void CharacterDamage::ApplyDamage(float damage) {
    // The object stays in the scene for removeAfter seconds, and hits in that time must not report
    // a second death.
    if (dead) return;
    hitPoints -= damage;
    if (hitPoints <= 0) die();
}

void CharacterDamage::die() {
    dead = true;
    hitPoints = 0;
    stopMoving();
    std::vector<engine::Animator*> animators;
    object().getAllInChildren(animators);
    std::vector<engine::RigidBody*> bodies;
    object().getAllInChildren(bodies);
    // A ragdoll death without rigid bodies falls back to the animation.
    if (ragdollDeath && !bodies.empty()) {
        // A running animator would go on posing the parts that the bodies should now move.
        for (engine::Animator* a : animators)
            a->setEnabled(false);
        for (engine::RigidBody* b : bodies)
            b->setKinematic(false);
    } else {
        for (engine::Animator* a : animators)
            a->setBool("Die", true);
    }
    report();
    world().destroy(object(), removeAfter);
}

// Covers the components of this object itself, not those of its children, and leaves this
// behaviour enabled.
void CharacterDamage::stopMoving() {
    for (auto& c : object().components()) {
        auto* b = dynamic_cast<engine::Behaviour*>(c.get());
        if (b && b != this) b->setEnabled(false);
    }
    if (auto* agent = object().get<engine::NavAgent>()) agent->setEnabled(false);
}

void CharacterDamage::report() {
    // An empty class name means that nobody is to be told.
    if (reportClass.empty()) return;
    const engine::ClassInfo* cls = engine::Registry::instance().find(reportClass);
    const engine::OperationInfo* op = cls ? cls->operation(reportMethod) : nullptr;
    bool takesObject = op && op->arg == engine::ArgKind::Object;
    if (!cls || !cls->isComponent || !op || (op->arg != engine::ArgKind::None && !takesObject)) {
        engine::log::error("CharacterDamage: no operation " + reportClass + "." + reportMethod +
                           " without arguments or with the dead object to report a death to");
        return;
    }
    // An operation that takes an object is handed the one that died.
    engine::OpArg dead;
    if (takesObject) dead = &object();
    // If the scene has no such component, the report is dropped without a message.
    if (engine::Component* c = world().findFirst(*cls)) op->call(cls->fromComponent(c), dead);
}

static const bool characterDamageRegistered =
    engine::reflect<CharacterDamage>("CharacterDamage")
        .field("hitPoints", &CharacterDamage::hitPoints)
        .field("ragdollDeath", &CharacterDamage::ragdollDeath)
        .field("removeAfter", &CharacterDamage::removeAfter)
        .field("reportClass", &CharacterDamage::reportClass)
        .field("reportMethod", &CharacterDamage::reportMethod)
        .field("dead", &CharacterDamage::dead)
        .op("ApplyDamage", &CharacterDamage::ApplyDamage)
        .done();

} // namespace kits
