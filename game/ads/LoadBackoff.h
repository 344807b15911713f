#pragma once
// The growing rest between failed loads, as the MAX adapter retries: 2, 4, 8, 16, 32, then 64
// seconds for every further failure. The AdMob adapter rests so after a whole pass over a
// format's ad units has failed, so that its interstitials and rewarded ads do not stop for the
// rest of a run; a request made during the rest makes the pending retry needless.
#include <cstdint>

namespace game {

class LoadBackoff {
public:
    // The delay after `failures` failures in a row (1 for the first).
    static double Delay(int failures);

    // A load was requested: a retry scheduled before it is no longer due.
    void Requested() { ++requests_; }
    // A load delivered an ad: the next failure rests the shortest time again.
    void Succeeded() { failures_ = 0; }
    // A failure: the rest before the retry.
    double Failed() { return Delay(++failures_); }
    // Whether a retry scheduled now is still due later (nothing was requested in between).
    std::uint64_t Ticket() const { return requests_; }
    bool StillDue(std::uint64_t ticket) const { return ticket == requests_; }

private:
    int failures_ = 0;
    std::uint64_t requests_ = 0;
};

} // namespace game
