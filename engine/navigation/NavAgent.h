#pragma once
// A navigation agent: walks its object along a path on the scene's navigation mesh, at its speed
// on game time (FramePhase::Animate), standing on the mesh's surface and facing where it goes.
// The path is computed at once when the destination is set; before any mesh exists the
// destination is kept and the path computed as soon as one does. Moving the object by hand
// places the agent where the object now is (and finds the path again from there). Disabling
// the agent drops its path and destination.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavAgentMotion.h"
#include "engine/physics/RuntimeState.h"

namespace engine {

class Navigation;

class NavAgent : public Component {
public:
    float speed = 3.5f;         // metres per second along the path
    float stoppingDistance = 0; // stops this far (along the path) before its end
    float baseOffset = 0;       // the object's height above the mesh surface
    bool isStopped = false;     // holds still, keeping its path
    bool updateRotation = true; // turns the object (about Y) to face where it walks

    ~NavAgent() override;

    // Computes the path from where the agent stands; false when there is none (no mesh yet,
    // the agent or the target off the mesh). A Partial path (to an island, or to a point off
    // the mesh) is followed to its end.
    bool setDestination(Vec3 target);
    // The last destination set; the agent's position when none is.
    Vec3 destination() const;
    void resetPath();
    // The path from where the agent stands to target, without following it; false when Invalid.
    bool calculatePath(Vec3 target, NavPath& path);
    // Moves the object to the mesh point nearest to position and drops the path; false (the
    // object still moved there) when no mesh lies near it.
    bool warp(Vec3 position);

    float remainingDistance() const { return state_.motion.remainingDistance(); }
    bool hasPath() const { return state_.motion.hasPath(); }
    NavPathStatus pathStatus() const { return state_.motion.pathStatus(); }
    bool isOnNavMesh() const { return state_.placed; }

    void onEnable() override;
    void onDisable() override;

private:
    friend class Navigation;
    struct State {
        NavAgentMotion motion;
        Navigation* navigation = nullptr; // while enabled on an active object
        std::size_t index = 0;            // in the navigation system's list of agents
        bool placed = false;              // stands on the mesh where its object was put
        Vec3 written{0};                  // the object's position as the agent last set it
        bool hasDestination = false;
        bool pathPending = false; // the destination waits for a mesh or a new placement
        Vec3 destination{0};
    };
    // Walks dt seconds along the path; called by Navigation each frame.
    void advance(const NavMesh& mesh, float dt);
    // Stands on the mesh where the object is, unless it already does; false when off the mesh.
    bool follow(const NavMesh& mesh);
    void writePosition();
    const NavMesh* mesh() const;

    RuntimeState<State> state_;
};

} // namespace engine
