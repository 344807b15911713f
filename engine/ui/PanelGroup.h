#pragma once
// Opacity and interactivity of a whole UI subtree (fading panels, disabled menus).
#include "engine/core/Component.h"

namespace engine {

class PanelGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    // Enabled and hiding its subtree from presses (alpha 0 or not blocking raycasts).
    bool hidesFromPresses() const { return enabled() && (alpha <= 0 || !blocksRaycasts); }

    // Product of the alphas of this object's group and its ancestors' groups.
    static float alphaOf(const SceneObject& object);
    // False when some group on the object or an ancestor is not interactable.
    static bool interactableAt(const SceneObject& object);
    // False when some group on the object or an ancestor hides it from presses (alpha 0 or
    // blocksRaycasts off).
    static bool receivesPresses(const SceneObject& object);
};

} // namespace engine
