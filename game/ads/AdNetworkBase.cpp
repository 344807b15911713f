/*
 * Registers the adapters' base class for reflection during static initialisation, with
 * isInitialized as its field.
 */
#include "game/ads/AdNetworkBase.h"

#include "engine/core/Reflection.h"

namespace game {

static const bool adNetworkBaseRegistered =
    engine::reflect<AdNetworkBase>("AdNetworkBase")
        .field("isInitialized", &AdNetworkBase::isInitialized)
        .done();

} // namespace game
