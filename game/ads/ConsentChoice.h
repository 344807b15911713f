#pragma once
// What the user chose for personalised ads, as the networks must be told it: the consent
// platform's status and the purposes recorded at its form. Personalised ads need the purposes
// "store and access information on a device" (1), "create a personalised ads profile" (3) and
// "select personalised ads" (4).
namespace game {

class ConsentChoice {
public:
    // Consent was given at the form, or is not required where the user is.
    static bool UserConsents();
    // The user answered the form and withheld one of the purposes personalised ads need.
    static bool Declined();
};

} // namespace game
