/*
 * Combines the enabled groups on an object and its ancestors into one answer. allGroups walks up
 * the tree and stops at the first group its test rejects; the static methods differ just in the
 * test they pass.
 */
#include "engine/ui/PanelGroup.h"

#include "engine/core/Reflection.h"

namespace engine {

namespace {
const bool panelGroupRegistered = reflect<PanelGroup>("PanelGroup")
                                      .field("alpha", &PanelGroup::alpha)
                                      .field("interactable", &PanelGroup::interactable)
                                      .field("blocksRaycasts", &PanelGroup::blocksRaycasts)
                                      .done();

// Every enabled group on the object and its ancestors.
template <class F>
bool allGroups(const SceneObject& object, F keep) {
    // A disabled group is stepped over, but the walk goes on to its ancestors.
    for (const SceneObject* o = &object; o; o = o->parent())
        if (auto* g = o->get<PanelGroup>(); g && g->enabled() && !keep(*g)) return false;
    // Also the result when there is no group at all, so an object outside any group is
    // interactable and receives presses.
    return true;
}
} // namespace

float PanelGroup::alphaOf(const SceneObject& object) {
    float alpha = 1;
    allGroups(object, [&](const PanelGroup& g) {
        // Clamped per group, so an alpha of 1.5 cannot brighten a faded parent: 1.5 inside 0.5
        // gives 0.5.
        alpha *= clampf(g.alpha, 0, 1);
        // Never rejects a group, so that the product covers the whole chain up to the root.
        return true;
    });
    return alpha;
}

bool PanelGroup::interactableAt(const SceneObject& object) {
    return allGroups(object, [](const PanelGroup& g) { return g.interactable; });
}

bool PanelGroup::receivesPresses(const SceneObject& object) {
    return allGroups(object, [](const PanelGroup& g) { return !g.hidesFromPresses(); });
}

} // namespace engine
