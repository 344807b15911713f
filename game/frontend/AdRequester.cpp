/*
 * Forwards four kinds of ad request to the adrequests functions of the same names, supplying the
 * component's own world.
 */
#include "game/frontend/AdRequester.h"

#include "game/frontend/AdRequests.h"

namespace game {

void AdRequester::ShowBanner() {
    adrequests::ShowBanner(world());
}

void AdRequester::ShowAdaptive() {
    adrequests::ShowAdaptive(world());
}

void AdRequester::ShowRectangle() {
    adrequests::ShowRectangle(world());
}

void AdRequester::ShowIntersetial() {
    adrequests::ShowIntersetial(world());
}

} // namespace game
