#pragma once
// What the field hunt's waypoint walkers (deer, dinosaurs, patrolling predators) share: the
// numbered waypoints they wander between, the player they watch, their hit counter and the
// once-only reward and removal of a dead animal.
#include "engine/core/Reflection.h"
#include "engine/core/World.h"
#include "engine/navigation/NavAgent.h"

#include <string>
#include <vector>

namespace game {

class WaypointAnimal : public engine::Behaviour {
public:
    engine::Ref<engine::NavAgent> agent;
    std::vector<engine::Ref<engine::SceneObject>> Targets;
    engine::Ref<engine::SceneObject> targetPosition;
    engine::Ref<engine::SceneObject> Player;
    float PlayerDistance = 0;
    int timethink = 0;
    int index_ = 0;
    float distance = 0;
    int BulletHit = 1;
    bool togle = true;

protected:
    // One hit, counted while the counter is at most `upTo`.
    void countHit(int upTo);
    // Flashes the blood overlay (its clip animation) as a strike lands.
    static void flashBlood(engine::SceneObject* overlay);
    // The objects named prefix + 1 .. prefix + count (missing ones stay empty).
    void findTargets(const std::string& prefix, int count);
    // timethink from [least, 400) and a waypoint drawn uniformly among those that exist.
    void chooseWaypoint(int least);
    float refreshDistance();
    float refreshPlayerDistance();
    void setSpeed(float speed);
    void headFor(engine::Vec3 destination);
    void headForPlayer();
    void standStill();
    void faceTarget(const engine::SceneObject& target);
    void setRigidBodyKinematic(bool on);
    // Removes the animal `seconds` after the first call; later calls do nothing.
    void removeOnce(double seconds);
    // The pose the renderer shows, on the animator of the model.
    void showPose(const std::string& state);

private:
    bool removing_ = false;
};

// Registers the shared fields on a derived class.
template <class C>
engine::Reflect<C>& reflectWaypointFields(engine::Reflect<C>& r) {
    using W = WaypointAnimal;
    return r.field("agent", static_cast<engine::Ref<engine::NavAgent> C::*>(&W::agent))
        .field("Targets",
               static_cast<std::vector<engine::Ref<engine::SceneObject>> C::*>(&W::Targets))
        .field("targetPosition",
               static_cast<engine::Ref<engine::SceneObject> C::*>(&W::targetPosition))
        .field("Player", static_cast<engine::Ref<engine::SceneObject> C::*>(&W::Player))
        .field("PlayerDistance", static_cast<float C::*>(&W::PlayerDistance))
        .field("timethink", static_cast<int C::*>(&W::timethink))
        .field("index_", static_cast<int C::*>(&W::index_))
        .field("distance", static_cast<float C::*>(&W::distance))
        .field("BulletHit", static_cast<int C::*>(&W::BulletHit))
        .field("togle", static_cast<bool C::*>(&W::togle));
}

} // namespace game
