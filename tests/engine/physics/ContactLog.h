#pragma once
// A behaviour that writes down every physics notification its object hears, as
// "enter Player", "exit Zone" or "hit Ground".
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class ContactLog : public Behaviour {
public:
    std::vector<std::string> lines;
    std::vector<Collision> collisions;
    std::function<void()> onAny; // runs after each notification is written down

    void onTriggerEnter(Component& other) override { note("enter " + other.object().name()); }
    void onTriggerExit(Component& other) override { note("exit " + other.object().name()); }
    void onCollisionEnter(const Collision& collision) override {
        collisions.push_back(collision);
        note("hit " + collision.other->object().name());
    }

private:
    void note(std::string line) {
        lines.push_back(std::move(line));
        if (onAny) onAny();
    }
};

} // namespace engine
