/*
 * Puts a static interface in front of one shared PlainCounter, so all callers work on the same
 * score and the same fields.
 */
#pragma once

#include "runtime/testing/ResetList.h"
#include "ui/popups/header/PlainCounter.h"

#include <memory>

namespace rt {
class TextField;
}

namespace brimble {

// Keeps every registered text field showing the player's best score of the week, in plain decimal.
class BestWeeklyScoreUIManager {
public:
    BestWeeklyScoreUIManager() = delete;

    static int bestWeeklyScore() { return _counter.value(); }
    static void setBestWeeklyScore(int value) { _counter.set(value); }
    static int getCount() { return _counter.count(); }
    static void addInstance(const std::shared_ptr<rt::TextField>& textfield) { _counter.add(textfield); }
    static void removeInstance(const std::shared_ptr<rt::TextField>& textfield) { _counter.remove(textfield, true); }

    static void resetForTesting() { _counter.reset(); }

private:
    static inline PlainCounter _counter;
    // An inline static member is one object for the whole program, so the reset is registered
    // once, not once for each file that includes this header.
    static inline const rt::testing::ResetOnce _resetRegistration {
        "brimble::BestWeeklyScoreUIManager", &BestWeeklyScoreUIManager::resetForTesting};
};

} // namespace brimble
