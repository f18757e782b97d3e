#pragma once

#include "async/Listener.h"
#include "logic/pvp/PvpStateBase.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brimble {

class FeaturedPlaylist;

// The playlist choice of a new round: the offer is reshuffled, the playlist screen opened, and
// the pick the screens announce starts the quiz request.
class PvpStatePickAPlaylist : public PvpStateBase {
public:
    using PvpStateBase::PvpStateBase;
    void onEnter(const rt::Value& data) override;
    void onExit(const rt::Value& data) override;
    void dispose() override;
    virtual void onPickAPlaylist(const std::string& playlistId,
        const std::optional<std::vector<int>>& suggestedPlaylists,
        const std::shared_ptr<FeaturedPlaylist>& featuredPlaylist);

private:
    Listener<std::string, std::optional<std::vector<int>>, std::shared_ptr<FeaturedPlaylist>>::Ref _listener;
};

} // namespace brimble
