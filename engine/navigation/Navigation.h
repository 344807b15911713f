#pragma once
// The navigation of a world: the surface agents walk on and the agents themselves, which
// advance along their paths in FramePhase::Animate, on game time.
#include "engine/core/World.h"

#include <vector>

namespace engine {

class NavAgent;
class NavMesh;
class NavMeshSurface;

class Navigation : public WorldSystem {
public:
    explicit Navigation(World& world);
    ~Navigation() override;

    // The first surface enabled on an active object that is still so; null without one.
    NavMeshSurface* surface() const;
    // Its mesh, built on first use; null without a surface or when its build failed.
    const NavMesh* mesh();
    std::size_t agentCount() const { return agents_.size(); }

private:
    friend class NavAgent;
    friend class NavMeshSurface;
    void add(NavAgent& agent);
    void remove(NavAgent& agent);
    void add(NavMeshSurface& surface);
    void remove(NavMeshSurface& surface);
    void advanceAgents();

    World& world_;
    std::vector<NavAgent*> agents_; // enabled on active objects
    std::vector<NavMeshSurface*> surfaces_;
};

} // namespace engine
