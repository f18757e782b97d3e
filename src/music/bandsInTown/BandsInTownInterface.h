#pragma once

#include "music/bandsInTown/BandsInTownAPICall.h"
#include "music/bandsInTown/BandsInTownEvent.h"
#include "runtime/loop/EventDispatcher.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

// The concert lookup a screen owns: each findEvent asks the game server once for its whole list
// of artists; each artist with a concert in the reply gets one "callOver". Every call made is
// kept, oldest first, and answers getResultsForArtist.
class BandsInTownInterface : public rt::EventDispatcher, public std::enable_shared_from_this<BandsInTownInterface> {
public:
    BandsInTownInterface() = default;

    virtual void findEvent(const std::vector<std::string>& artists);
    // The set of the oldest finished call that asked for the artist; an empty set without one.
    virtual std::shared_ptr<BandsInTownSearchResults> getResultsForArtist(const std::string& artist) const;

    const std::vector<std::shared_ptr<BandsInTownAPICall>>& apiCallQueue() const { return _apiCallQueue; }

protected:
    virtual void onCallFinished(rt::Event& event);

private:
    std::vector<std::shared_ptr<BandsInTownAPICall>> _apiCallQueue;
};

} // namespace brimble
