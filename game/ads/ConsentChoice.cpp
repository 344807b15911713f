/*
 * Answers both questions from the consent platform's current status and recorded purposes, and
 * keeps no state of its own.
 */
#include "game/ads/ConsentChoice.h"

#include "engine/core/World.h"
#include "sdk/consent/ConsentPlatform.h"

#include <stdexcept>
#include <string>

namespace game {
namespace {

sdk::ConsentPlatform& consentPlatform() {
    engine::World* world = engine::World::current();
    if (!world) throw std::logic_error("ConsentChoice asked with no world running");
    return sdk::ConsentPlatform::of(*world);
}

// Whether the recorded purposes hold all that personalised ads need; none recorded is no.
bool personalisedPurposesGiven(const std::string& purposes) {
    // Purpose n sits at index n - 1: "1011" passes, "1010" fails on purpose 4, and "10" is too
    // short for purpose 3.
    for (std::size_t purpose : {1u, 3u, 4u})
        if (purposes.size() < purpose || purposes[purpose - 1] != '1') return false;
    return true;
}

} // namespace

bool ConsentChoice::UserConsents() {
    sdk::ConsentPlatform& consent = consentPlatform();
    switch (consent.status()) {
    case sdk::ConsentStatus::NotRequired:
        return true;
    case sdk::ConsentStatus::Obtained:
        return personalisedPurposesGiven(consent.purposeConsents());
    default:
        return false;
    }
}

// Not the opposite of UserConsents: for a status other than Obtained or NotRequired both return
// false, so an unanswered form is not reported as a refusal.
bool ConsentChoice::Declined() {
    sdk::ConsentPlatform& consent = consentPlatform();
    return consent.status() == sdk::ConsentStatus::Obtained &&
           !personalisedPurposesGiven(consent.purposeConsents());
}

} // namespace game
