#pragma once
// The navigation mesh of a scene, built from the scene's ground colliders (walkable) and static
// solid colliders (obstacles, see SceneNavInput.h). It builds on first use, when an agent first
// moves or asks for a path (even from an awake while the scene is still waking: the colliders
// the wake will switch on count). Agents created before any surface wait for one. A scene
// loading over frames builds it beforehand, a step a frame (prepare), and the wake keeps
// that mesh when the scene still offers the same geometry, so no frame builds it whole.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/SceneNavInput.h"
#include "engine/physics/RuntimeState.h"

#include <memory>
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
    // While its scene loads, before anything wakes: takes up to `steps` more steps of the mesh's
    // build from the scene as it is (two a tile, and one to read the scene), less the steps
    // taken from `steps`; true once all are built.
    bool prepare(std::size_t& steps);
    // How far prepare has come, 0..1.
    double preparedFraction() const;
    NavMeshSettings settings() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class Navigation;
    // A build made while the scene loaded, with the input it was made from.
    struct Prepared {
        SceneNavInput input;
        std::optional<NavMeshBuild> build; // none when the input could not be used
        bool done = false;
    };
    // The prepared mesh when it was built from `input`; null otherwise.
    std::unique_ptr<Prepared> takePrepared(const SceneNavInput& input);

    struct State {
        std::unique_ptr<Prepared> prepared;
        std::optional<NavMesh> mesh;
        bool built = false; // tried since enabled, whatever the outcome
        std::string error;
        Navigation* navigation = nullptr; // while enabled on an active object
    };
    RuntimeState<State> state_;
};

} // namespace engine
