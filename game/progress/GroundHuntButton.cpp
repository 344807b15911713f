/*
 * Swaps the shop's usual hunt buttons for a single ground button when the ground chosen in the
 * menu has an entry in the grounds table. start does the matching and keeps the index in hunt_,
 * from which Enter later picks the scene; -1 means no match.
 */
#include "game/progress/GroundHuntButton.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "game/frontend/SceneRefs.h"
#include "game/progress/GroundChoice.h"

namespace game {

void GroundHuntButton::start() {
    hunt_ = -1;
    // The loop runs to the end, so the last entry wins if a ground is listed twice.
    for (std::size_t i = 0; i < grounds.size(); ++i)
        if (!GroundChoice::chosen.empty() && grounds[i].ground == GroundChoice::chosen)
            hunt_ = int(i);
    if (hunt_ < 0 && !GroundChoice::chosen.empty())
        engine::log::game::warning("no hunt of the ground '" + GroundChoice::chosen + "' in '" +
                                   object().path() + "': the shop offers its usual hunts");
    for (const auto& b : huntButtons)
        setShown(b, hunt_ < 0);
    setShown(groundButton, hunt_ >= 0);
    if (hunt_ >= 0 && caption) caption->setText(grounds[std::size_t(hunt_)].title);
}

// Does nothing without a match or a shop. The index is checked again because grounds is public and
// may have changed since start.
void GroundHuntButton::Enter() {
    if (hunt_ >= 0 && std::size_t(hunt_) < grounds.size() && shop)
        shop->enterHunt(grounds[std::size_t(hunt_)].scene);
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
