#pragma once

#include "runtime/display/Sprite.h"
#include "runtime/loop/EventDispatcher.h"
#include "ui/generic/Screen.h"

#include <cstdint>
#include <memory>

namespace rt {
class MovieClip;
class Shape;
} // namespace rt

namespace brimble {

class MusicCompatibilityDetailList;
class ProfileDetails;
class ScrollController;

// How well the signed-in player's taste matches another player's: the percentage on a meter over a
// background coloured by its range, a sentence naming the other player, the three-tab comparison
// list and a tip below it. Built once; coming back from the history shows the same page.
class MusicCompatibilityScreen : public Screen {
public:
    static constexpr const char* QUALIFIED_NAME = "ui.screens.profile::MusicCompatibilityScreen";

    static std::shared_ptr<MusicCompatibilityScreen> create(const std::shared_ptr<ProfileDetails>& profileDetails);
    const rt::ClassInfo& classInfo() const override;

    void onLikedSongsUpdated();
    void back();

    // A fade rectangle of the background: opaque `color` at the top edge (the bottom one when
    // inverted), clear at the other, the stage's width wide.
    static std::shared_ptr<rt::Shape> createGradientRectangle(
        std::uint32_t color, double heigth, bool isInverted = false);

    const std::shared_ptr<MusicCompatibilityDetailList>& detailList() const { return _musicCompatibilityDetails; }
    const std::shared_ptr<rt::MovieClip>& compatibilityView() const { return _musicCompatibilityView; }
    const std::shared_ptr<rt::Sprite>& backgroundLayer() const { return _background; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<ScrollController>& scrollController() const { return _scrollController; }

private:
    explicit MusicCompatibilityScreen(std::shared_ptr<ProfileDetails> profileDetails);
    void onArrive() override;
    void onLeave() override;
    void setupContent();
    void setupScrollController();
    void onTabRendered();

    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<ScrollController> _scrollController;
    std::shared_ptr<rt::MovieClip> _musicCompatibilityView;
    std::shared_ptr<ProfileDetails> _profileDetails;
    std::shared_ptr<MusicCompatibilityDetailList> _musicCompatibilityDetails;
    bool _isAlreadyDrawn {false};
    std::shared_ptr<rt::Sprite> _background;
};

} // namespace brimble
