/*
 * Connects each feed signal to the static setter or initClock that takes its value, so a
 * dispatched number goes straight to its display manager. The connections are made once, and
 * nothing here removes them.
 */
#include "ui/popups/header/HeaderFeedListeners.h"

#include "logic/HeaderFeed.h"
#include "ui/popups/header/BestMatchesClockUIManager.h"
#include "ui/popups/header/BestWeeklyScoreUIManager.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/popups/header/GenreCountUIManager.h"
#include "ui/popups/header/NotTriedPlaylistUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/popups/header/VipTimeUIManager.h"

namespace brimble {

namespace {

// T must match in both arguments, so a display whose parameter type differs from the signal's does
// not compile.
template<typename T> void hear(Signal<T>& signal, void (*display)(T))
{
    signal.add(Listener<T>::create(display));
}

} // namespace

void HeaderFeedListeners::listen()
{
    // A function-local static is initialised on the first call only, so the lambda makes the
    // connections once and later calls skip it. The bool merely gives that static a value to hold.
    static const bool listening = [] {
        hear(HeaderFeed::cashAmount(), &CashAmountUIManager::setCashAmount);
        hear(HeaderFeed::powerupAmount(), &PowerUpUIManager::setPowerupAmount);
        hear(HeaderFeed::bestWeeklyScore(), &BestWeeklyScoreUIManager::setBestWeeklyScore);
        hear(HeaderFeed::genreCount(), &GenreCountUIManager::setGenreCount);
        hear(HeaderFeed::notTriedCount(), &NotTriedPlaylistUIManager::setNotTriedCount);
        hear(HeaderFeed::vipEnd(), &VipTimeUIManager::initClock);
        hear(HeaderFeed::bestMatchesReset(), &BestMatchesClockUIManager::initClock);
        hear(HeaderFeed::weeklyScoreReset(), &ClockUIManager::initClock);
        return true;
    }();
    (void)listening;
}

} // namespace brimble
