#pragma once

#include "logic/vo/BandsInTownSearchResults.h"
#include "runtime/loop/EventDispatcher.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// One concert lookup of a list of artists: one "music/bandsintown/" call to the game server and
// the reading of its reply.
class BandsInTownAPICall : public rt::EventDispatcher, public std::enable_shared_from_this<BandsInTownAPICall> {
public:
    static constexpr std::string_view ON_CALL_FINISHED = "onCallFinished";
    static constexpr std::string_view TAG = "BandsInTown data";

    explicit BandsInTownAPICall(std::vector<std::string> artists)
        : artists(std::move(artists))
    {
    }

    virtual void attempt();
    // The reply text of the game server's call.
    virtual void onComplete(const rt::Value& data);

    const std::vector<std::string> artists;
    bool callFinished() const { return _callFinished; }
    // The sets by artist name as the reply spells it.
    const std::map<std::string, std::shared_ptr<BandsInTownSearchResults>>& results() const { return _results; }

private:
    bool _callFinished {false};
    std::map<std::string, std::shared_ptr<BandsInTownSearchResults>> _results;
};

} // namespace brimble
