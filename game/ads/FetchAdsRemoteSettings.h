#pragma once
// Where an outside sender hands over the ad settings JSON: the operation "ParseData" on this
// scene component. The ads manager marks it initialised when its start-up reaches it.
#include "engine/core/World.h"

#include <string>

namespace game {

class FetchAdsRemoteSettings : public engine::Behaviour {
public:
    bool hasInitialized = false;

    void Initialize() { hasInitialized = true; }
    // Texts shorter than 3 characters ("", "{}") carry nothing and are ignored.
    void ParseData(std::string data);
};

} // namespace game
