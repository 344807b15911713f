#pragma once
// What a wallet tells those who show its changes: every award and spend, with the reason its
// caller gave ("Deer", "video", "Assault Rifle"). Components that implement this hear every
// wallet of the world.
#include <string>

namespace game {

struct WalletChange {
    int amount = 0; // positive: earned; negative: spent
    std::string reason;
};

class WalletWatcher {
public:
    virtual ~WalletWatcher() = default;
    virtual void walletChanged(const WalletChange& change) = 0;
};

} // namespace game
