#pragma once

#include "logic/vo/NewReleasePlaylist.h"
#include "ui/interstitials/PlaylistOfferInterstitial.h"

#include <string>
#include <vector>

namespace brimble {

// Announces the playlists that the game server lists as new releases: one, two or three of them;
// its button opens the playlist shop.
class NewReleaseInterstitial final : public PlaylistOfferInterstitial {
public:
    static constexpr int MAX_LENGTH_ALLOWED = 80;

    explicit NewReleaseInterstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    const std::shared_ptr<rt::MovieClip>& background() const { return _background; }
    // The answer of the interstitial controller; test access as well.
    void displayPlaylist(const std::vector<NewReleasePlaylist>& playlists);
    void clickCheckThemOut() { onCheckThemOut(); }
    // The artists line of a playlist: the names that fit the line's budget, or "".
    static std::string artistsLine(const std::vector<std::string>& artistNames);

protected:
    void requestData() override;

private:
    void setupPlaylistInfo(
        const std::shared_ptr<rt::MovieClip>& layout, const std::string& suffix, const NewReleasePlaylist& record);
    void onCheckThemOut();

    std::shared_ptr<rt::MovieClip> _background;
};

} // namespace brimble
