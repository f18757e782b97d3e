#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string>

namespace rt {
class BitmapData;
class MovieClip;
} // namespace rt

namespace brimble {

class ReportButton;
struct ScreenRegistry;

// A player's profile picture large on a black screen, with a close button and, for another
// player's picture, a button to report the player.
class BigProfilePictureScreen : public Screen {
public:
    static std::shared_ptr<BigProfilePictureScreen> create(
        const std::string& fbId = {}, const std::string& brimId = {});
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    const std::shared_ptr<rt::MovieClip>& closeButton() const { return _closeButton; }
    const std::shared_ptr<ReportButton>& reportButton() const { return _reportButton; }
    const std::shared_ptr<rt::Sprite>& pictureHolder() const { return _picture; }

private:
    BigProfilePictureScreen(const std::string& fbId, const std::string& brimId)
        : _facebookId(fbId)
        , _brimId(brimId)
    {
    }
    void onArrive() override;
    void onPictureLoaded(
        const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container);
    void back();
    void reportUser();
    void onFeedbackFrame();
    void onReported();
    void onReportFailed();

    std::string _facebookId;
    std::string _brimId;
    std::shared_ptr<rt::Sprite> _picture;
    std::shared_ptr<rt::MovieClip> _closeButton;
    std::shared_ptr<ReportButton> _reportButton;
    bool _isAlreadyDrawn {false};
};

} // namespace brimble
