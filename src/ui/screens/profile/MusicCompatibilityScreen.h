#pragma once

#include "ui/screens/profile/ProfileSubPage.h"

#include <cstdint>
#include <memory>

namespace rt {
class Shape;
}

namespace brimble {

class MusicCompatibilityDetailList;
class ProfileDetails;

// How well the signed-in player's taste matches another player's: the percentage on a meter over a
// background coloured by its range, a sentence naming the other player, the three-tab comparison
// list and a tip below it. Built once; coming back from the history shows the same page.
class MusicCompatibilityScreen : public ProfileSubPage {
public:
    static constexpr const char* QUALIFIED_NAME = "ui.screens.profile::MusicCompatibilityScreen";

    static std::shared_ptr<MusicCompatibilityScreen> create(const std::shared_ptr<ProfileDetails>& profileDetails);
    const rt::ClassInfo& classInfo() const override;

    void onLikedSongsUpdated();
    using ProfileSubPage::back;

    // A fade rectangle of the background: opaque `color` at the top edge (the bottom one when
    // inverted), clear at the other, the stage's width wide.
    static std::shared_ptr<rt::Shape> createGradientRectangle(
        std::uint32_t color, double heigth, bool isInverted = false);

    const std::shared_ptr<MusicCompatibilityDetailList>& detailList() const { return _musicCompatibilityDetails; }
    const std::shared_ptr<rt::MovieClip>& compatibilityView() const { return _musicCompatibilityView; }
    const std::shared_ptr<rt::Sprite>& backgroundLayer() const { return _background; }

private:
    explicit MusicCompatibilityScreen(std::shared_ptr<ProfileDetails> profileDetails);
    void build() override;
    void setupContent();
    void onTabRendered();

    std::shared_ptr<rt::MovieClip> _musicCompatibilityView;
    std::shared_ptr<ProfileDetails> _profileDetails;
    std::shared_ptr<MusicCompatibilityDetailList> _musicCompatibilityDetails;
    std::shared_ptr<rt::Sprite> _background;
};

} // namespace brimble
