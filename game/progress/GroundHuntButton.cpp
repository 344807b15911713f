#include "game/progress/GroundHuntButton.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/frontend/SceneRefs.h"
#include "game/progress/GroundChoice.h"

namespace game {

void GroundHuntButton::start() {
    hunt_ = nullptr;
    for (const GroundHunt& g : grounds)
        if (!GroundChoice::chosen.empty() && g.ground == GroundChoice::chosen) hunt_ = &g;
    if (!hunt_ && !GroundChoice::chosen.empty())
        engine::log::warning("no hunt of the ground '" + GroundChoice::chosen + "' in '" +
                             object().path() + "': the shop offers its usual hunts");
    for (const auto& b : huntButtons)
        setShown(b, !hunt_);
    setShown(groundButton, hunt_ != nullptr);
    if (hunt_ && caption) caption->setText(hunt_->title);
}

void GroundHuntButton::Enter() {
    if (hunt_ && shop) shop->enterHunt(hunt_->scene);
}

static const bool groundHuntButtonRegistered =
    engine::reflect<GroundHunt>("GroundHunt")
        .field("ground", &GroundHunt::ground)
        .field("scene", &GroundHunt::scene)
        .field("title", &GroundHunt::title)
        .done() &&
    engine::reflect<GroundHuntButton>("GroundHuntButton")
        .field("shop", &GroundHuntButton::shop)
        .field("grounds", &GroundHuntButton::grounds)
        .field("huntButtons", &GroundHuntButton::huntButtons)
        .field("groundButton", &GroundHuntButton::groundButton)
        .field("caption", &GroundHuntButton::caption)
        .op("Enter", &GroundHuntButton::Enter)
        .done();

} // namespace game
