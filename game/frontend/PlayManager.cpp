/*
 * Turns one flag, j, into what the scene shows. FPSOn only records the choice; the next update
 * switches the objects on and off and then copies the shown side's place to the hidden side.
 * References left unset are skipped one by one, so a scene with gaps still switches views.
 */
#include "game/frontend/PlayManager.h"

#include "engine/core/Log.h"
#include "game/frontend/SceneRefs.h"

namespace game {

namespace {
void moveTo(engine::SceneObject& moved, const engine::SceneObject& place) {
    moved.setPosition(place.position());
    moved.setRotation(place.rotation());
}
} // namespace

void PlayManager::FPSOn(int jk) {
    j = jk != 0;
}

void PlayManager::start() {
    // A missing body is only warned about, because update can still switch the views without it.
    if (!followingBody())
        engine::log::game::warning("PlayManager on '" + object().path() +
                                   "' has no player body at players[2] to follow the vehicle");
}

void PlayManager::update() {
    for (const auto& player : players)
        setShown(player, !j);
    setShown(vehicle, j);
    setShown(vehicleCam, j);
    setShown(vehicleCanvess, j);
    setShown(FPSCanves, !j);
    engine::SceneObject* body = followingBody();
    // Visibility is already set here, so a missing body or vehicle costs only the shared place,
    // not the switch.
    if (!body || !vehicle) return;
    // The direction of the copy follows j: while driving, the body is carried along each frame, so
    // after FPSOn(0) the player stands where the vehicle stopped.
    if (j)
        moveTo(*body, *vehicle);
    else
        moveTo(*vehicle, *body);
}

engine::SceneObject* PlayManager::followingBody() const {
    // A list of two has no index 2 and gives null; a longer list can still give null when that
    // entry is unset.
    return players.size() > kFollowingBody ? players[kFollowingBody].get() : nullptr;
}

static const bool playManagerRegistered = engine::reflect<PlayManager>("PlayManager")
                                              .field("players", &PlayManager::players)
                                              .field("vehicle", &PlayManager::vehicle)
                                              .field("vehicleCam", &PlayManager::vehicleCam)
                                              .field("vehicleCanvess", &PlayManager::vehicleCanvess)
                                              .field("FPSCanves", &PlayManager::FPSCanves)
                                              .field("j", &PlayManager::j)
                                              .op("FPSOn", &PlayManager::FPSOn)
                                              .done();

} // namespace game
