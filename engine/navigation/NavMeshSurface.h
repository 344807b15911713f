#pragma once
// The navigation mesh of a scene, built from the scene's ground colliders (walkable) and static
// solid colliders (obstacles, see SceneNavInput.h). It builds on first use, when an agent first
// moves or asks for a path (even from an awake while the scene is still waking: the colliders
// the wake will switch on count). Agents created before any surface wait for one.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/physics/RuntimeState.h"

#include <optional>
#include <string>

namespace engine {

class Navigation;

class NavMeshSurface : public Component {
public:
    float agentRadius = 0.5f; // clearance kept from obstacles and edges
    float agentHeight = 1.6f; // headroom needed
    float maxClimb = 0.4f;    // highest step
    float maxSlope = 45.0f;   // steepest walkable ground, degrees
    float cellSize = 0.4f;    // smaller follows the ground more closely and builds slower
    // The area to build, world space. An axis whose max is not above its min takes the extent
    // of the ground; an endless ground plane needs x and z given.
    Vec3 boundsMin{0};
    Vec3 boundsMax{0};

    ~NavMeshSurface() override;

    // The mesh, built now if it was not yet; null when the build failed (see buildError).
    const NavMesh* mesh();
    // Builds again from the scene as it is now; false (and the reason logged) on failure.
    bool build();
    const std::string& buildError() const { return state_.error; }
    NavMeshSettings settings() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class Navigation;
    struct State {
        std::optional<NavMesh> mesh;
        bool built = false; // tried since enabled, whatever the outcome
        std::string error;
        Navigation* navigation = nullptr; // while enabled on an active object
    };
    RuntimeState<State> state_;
};

} // namespace engine
