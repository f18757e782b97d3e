#pragma once

#include "ui/interstitials/InterstitialScreen.h"

#include <vector>

namespace rt {
class Sprite;
}

namespace brimble {

class OpponentDetails;
class ScrollController;

// The suggested opponents between games, one page each with a Challenge button, paged sideways
// under a row of dots.
class BestMatchesInterstitial final : public InterstitialScreen {
public:
    using DetailsList = std::vector<std::shared_ptr<OpponentDetails>>;
    static constexpr double DOTS_HORIZONTAL_PADDING = 30;
    // A panel has rows for this many playlists.
    static constexpr std::size_t PLAYLIST_ROWS = 4;

    explicit BestMatchesInterstitial(std::shared_ptr<Interstitial> interstitial);
    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& classRecord();

    // Builds, or rebuilds, the pages for the list; records without an id are left out.
    void updateBestMatchesList(const DetailsList& list);

    const std::vector<std::shared_ptr<rt::MovieClip>>& panels() const { return _panels; }
    const std::vector<std::shared_ptr<rt::MovieClip>>& dots() const { return _dots; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }
    void clickChallenge(std::size_t panel);
    void pageChanged() { onPageChange(); }

protected:
    void onAddedToStage() override;
    void removedFromStage() override;

private:
    void onPageChange();
    void onChallenge(const std::string& oppId);

    std::shared_ptr<ScrollController> _scrollController;
    DetailsList _availableBestMatchesDetails;
    std::vector<std::shared_ptr<rt::MovieClip>> _dots;
    std::vector<std::shared_ptr<rt::MovieClip>> _panels;
    std::shared_ptr<rt::Sprite> _strip;
};

} // namespace brimble
