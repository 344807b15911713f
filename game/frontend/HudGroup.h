#pragma once
// HUD controls that live on another canvas but belong with this object: while this object is
// active, each member shows exactly when `panel` shows (so a pause or end panel hides them
// too); while it is hidden, so are they. A view switch can then hide the controls of the side
// not in use wherever they sit. While one of the `covers` (a loading cover) shows, the members
// are hidden too: their canvas would otherwise draw over the cover.
#include "engine/core/World.h"

#include <vector>

namespace game {

class HudGroup : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> panel; // none: the members show whenever this object does
    std::vector<engine::Ref<engine::SceneObject>> members;
    std::vector<engine::Ref<engine::SceneObject>> covers;

    void onEnable() override;
    void onDisable() override;
    // After the directors' updates, so that a panel switched this frame counts.
    void lateUpdate() override;

private:
    void showMembers(bool on);
};

} // namespace game
