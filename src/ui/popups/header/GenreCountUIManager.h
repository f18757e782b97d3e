/*
 * Passes each call on to one static PlainCounter, so all callers share the same count and the same
 * fields.
 */
#pragma once

#include "runtime/testing/ResetList.h"
#include "ui/popups/header/PlainCounter.h"

#include <memory>

namespace rt {
class TextField;
}

namespace brimble {

// Keeps every registered text field showing the number of genres the player owns, in plain decimal.
class GenreCountUIManager {
public:
    GenreCountUIManager() = delete;

    static int genreCount() { return _counter.value(); }
    static void setGenreCount(int value) { _counter.set(value); }
    // The counter tests read this to check that one announced value arrives once, even after two
    // calls to listen().
    static int pushes() { return _counter.pushes(); }
    static int getCount() { return _counter.count(); }
    static void addInstance(const std::shared_ptr<rt::TextField>& textfield) { _counter.add(textfield); }
    static void removeInstance(const std::shared_ptr<rt::TextField>& textfield) { _counter.remove(textfield, false); }

    static void resetForTesting() { _counter.reset(); }

private:
    static inline PlainCounter _counter;
    // A static member function needs no object, so its address can be registered as the reset
    // directly.
    static inline const rt::testing::ResetOnce _resetRegistration {
        "brimble::GenreCountUIManager", &GenreCountUIManager::resetForTesting};
};

} // namespace brimble
