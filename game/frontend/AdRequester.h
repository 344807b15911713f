#pragma once
// The four ad requests that the menu, the level list and the shop offer their buttons. Each asks
// the shared ads manager and does nothing while none exists (AdRequests).
#include "engine/core/Reflection.h"
#include "engine/core/World.h"

namespace game {

class AdRequester : public engine::Behaviour {
public:
    void ShowBanner();
    void ShowAdaptive();
    void ShowRectangle();
    void ShowIntersetial();
};

// Registers the four requests as operations of a class derived from AdRequester:
//   withAdRequests(engine::reflect<MenuManager>("MenuManager").field(...)).done();
template <class C>
engine::Reflect<C>& withAdRequests(engine::Reflect<C>& r) {
    static_assert(std::is_base_of_v<AdRequester, C>);
    return r.op("ShowBanner", &C::ShowBanner)
        .op("ShowAdaptive", &C::ShowAdaptive)
        .op("ShowRectangle", &C::ShowRectangle)
        .op("ShowIntersetial", &C::ShowIntersetial);
}

} // namespace game
