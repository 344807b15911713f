#pragma once
// Hands a contact event to the components of both sides. Each side is told on the collider's
// object, then on the object holding its rigid body when that is another one. Only live
// components hear it, and delivery stops as soon as a hook destroys either collider.
#include "engine/physics/PhysicsWorld.h"

namespace engine {

class Collider;
class Component;

using TriggerHook = void (Component::*)(Component& other);

// `a` is told about `b`, then `b` about `a`.
void deliverTrigger(Collider& a, Collider& b, TriggerHook hook);
void deliverCollision(Collider& a, Collider& b, const ContactEvent& event);

} // namespace engine
