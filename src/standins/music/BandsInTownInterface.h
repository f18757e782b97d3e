#pragma once

// Stand-in of the concert lookup until the music services build it: tests script its answers, one
// "callOver" per artist and then "allCallsOver". Until an artist's answer has come, its results are
// an empty set.

#include "music/BandsInTownSearchResults.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/EventDispatcher.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// One artist's answer.
class BandsInTownEvent : public rt::Event {
public:
    static constexpr std::string_view CALL_OVER = "callOver";
    static constexpr std::string_view ALL_CALLS_OVER = "allCallsOver";

    BandsInTownEvent(std::string_view type, std::string artist, std::shared_ptr<BandsInTownSearchResults> results)
        : rt::Event(type)
        , artist(std::move(artist))
        , results(std::move(results))
    {
    }

    std::string artist;
    std::shared_ptr<BandsInTownSearchResults> results;
};

class BandsInTownInterface : public rt::EventDispatcher {
public:
    BandsInTownInterface() { lookups().push_back(this); }
    ~BandsInTownInterface() override { std::erase(lookups(), this); }

    void findEvent(const std::vector<std::string>& artists) { asked = artists; }
    std::shared_ptr<BandsInTownSearchResults> getResultsForArtist(const std::string& artist) const
    {
        auto it = _results.find(artist);
        return it != _results.end() ? it->second : std::make_shared<BandsInTownSearchResults>();
    }

    // What a test scripts: one artist's concerts arrive, then the end of all answers.
    void callOver(const std::string& artist, rt::Value concerts)
    {
        auto results = std::make_shared<BandsInTownSearchResults>(std::move(concerts));
        _results[artist] = results;
        dispatchEvent(std::make_shared<BandsInTownEvent>(BandsInTownEvent::CALL_OVER, artist, results));
    }
    void allCallsOver()
    {
        dispatchEvent(std::make_shared<BandsInTownEvent>(BandsInTownEvent::ALL_CALLS_OVER, std::string(), nullptr));
    }

    // The lookups made and still alive, oldest first.
    static std::vector<BandsInTownInterface*>& lookups()
    {
        static std::vector<BandsInTownInterface*> made;
        return made;
    }

    std::vector<std::string> asked;

private:
    std::map<std::string, std::shared_ptr<BandsInTownSearchResults>> _results;
};

} // namespace brimble
