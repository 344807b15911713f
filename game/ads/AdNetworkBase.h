#pragma once
// The base of the two ad network adapters: what the ads manager asks of either network through
// one dispatch. Everything else an adapter offers is its own.
#include "engine/core/World.h"

namespace game {

class AdNetworkBase : public engine::Behaviour {
public:
    // Starts the network's SDK; the manager calls it once.
    virtual void Initialize() = 0;
    // Whether an ad of the format can be shown now; with `doRequest` a load starts when none can.
    virtual bool HasInterstitial(bool doRequest) = 0;
    virtual bool HasRewarded(bool doRequest) = 0;

    // Set by the adapter on the main thread once its SDK reports that it is ready; never
    // cleared.
    bool isInitialized = false;
};

} // namespace game
