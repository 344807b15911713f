#include "engine/physics/ContactDelivery.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/RigidBody.h"

namespace engine {
namespace {

// Calls `tell(component, self, other)` on every live component of the objects that hear about
// `self`'s contacts, re-checking after each call that both colliders still exist.
template <class Tell>
void tellSide(const Ref<Collider>& self, const Ref<Collider>& other, Tell tell) {
    Ref<SceneObject> listeners[2] = {&self->object(), nullptr};
    if (RigidBody* body = self->attachedRigidBody(); body && &body->object() != &self->object())
        listeners[1] = &body->object();
    for (const Ref<SceneObject>& listener : listeners) {
        for (std::size_t i = 0;; ++i) {
            SceneObject* object = listener.get();
            if (!object || !self || !other || i >= object->components().size()) break;
            Component& component = *object->components()[i];
            if (component.isActiveAndEnabled()) tell(component, *self, *other);
        }
    }
}

template <class Tell>
void tellBoth(Collider& a, Collider& b, Tell tell) {
    const Ref<Collider> refA(&a);
    const Ref<Collider> refB(&b);
    tellSide(refA, refB, tell);
    if (refA && refB) tellSide(refB, refA, tell);
}

} // namespace

void deliverTrigger(Collider& a, Collider& b, TriggerHook hook) {
    tellBoth(a, b, [hook](Component& component, Collider&, Collider& other) {
        (component.*hook)(other);
    });
}

void deliverCollision(Collider& a, Collider& b, const ContactEvent& event) {
    tellBoth(a, b, [&a, &event](Component& component, Collider& self, Collider& other) {
        // The event's normal points toward a and its velocity is a's: turned round for b.
        const float side = &self == &a ? 1.0f : -1.0f;
        component.onCollisionEnter(Collision{&self, &other, event.point, event.normal * side,
                                             event.relativeVelocity * side});
    });
}

} // namespace engine
