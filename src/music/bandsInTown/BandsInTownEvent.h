/*
 * Carries an artist's name and result set to the listeners of a concert lookup.
 */
#pragma once

#include "logic/vo/BandsInTownSearchResults.h"
#include "runtime/loop/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace brimble {

// One artist's concerts from a finished lookup.
class BandsInTownEvent : public rt::Event {
public:
    static constexpr std::string_view EVENT_SEARCH_OVER = "callOver";
    // A second name for the same string, so a listener added under either one receives the event.
    static constexpr std::string_view CALL_OVER = EVENT_SEARCH_OVER;

    BandsInTownEvent(std::string_view type, std::string artist, std::shared_ptr<BandsInTownSearchResults> results,
        bool bubbles = false, bool cancelable = false)
        : rt::Event(type, bubbles, cancelable)
        , artist(std::move(artist))
        , results(std::move(results))
    {
    }

    std::shared_ptr<rt::Event> clone() const override
    {
        // Copies the name but shares the result set, so a change made through one event shows in
        // its clone.
        return std::make_shared<BandsInTownEvent>(type(), artist, results, bubbles(), cancelable());
    }

    std::string artist;
    std::shared_ptr<BandsInTownSearchResults> results;
};

} // namespace brimble
