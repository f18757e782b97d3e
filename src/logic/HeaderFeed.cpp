#include "logic/HeaderFeed.h"

namespace brimble {

namespace {

struct Signals {
    Signal<int> cashAmount;
    Signal<int> powerupAmount;
    Signal<int> bestWeeklyScore;
    Signal<int> genreCount;
    Signal<int> notTriedCount;
    Signal<std::int64_t> vipEnd;
    Signal<std::int64_t> bestMatchesReset;
    Signal<std::int64_t> weeklyScoreReset;
};

// Never destroyed: records the store keeps until the program ends may still announce while the
// static objects are torn down.
Signals& signals()
{
    static auto* all = new Signals();
    return *all;
}

} // namespace

Signal<int>& HeaderFeed::cashAmount()
{
    return signals().cashAmount;
}
Signal<int>& HeaderFeed::powerupAmount()
{
    return signals().powerupAmount;
}
Signal<int>& HeaderFeed::bestWeeklyScore()
{
    return signals().bestWeeklyScore;
}
Signal<int>& HeaderFeed::genreCount()
{
    return signals().genreCount;
}
Signal<int>& HeaderFeed::notTriedCount()
{
    return signals().notTriedCount;
}
Signal<std::int64_t>& HeaderFeed::vipEnd()
{
    return signals().vipEnd;
}
Signal<std::int64_t>& HeaderFeed::bestMatchesReset()
{
    return signals().bestMatchesReset;
}
Signal<std::int64_t>& HeaderFeed::weeklyScoreReset()
{
    return signals().weeklyScoreReset;
}

} // namespace brimble
