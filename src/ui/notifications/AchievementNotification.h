#pragma once

// The banner announcing an unlocked achievement at the top edge, with its picture and title. Its
// art timeline plays once and the banner then takes itself off the stage.

#include "ui/generic/Part.h"

#include <memory>
#include <string>

namespace rt {
class BitmapData;
class DisplayObject;
class MovieClip;
} // namespace rt

namespace brimble {

class AchievementNotification : public Part {
public:
    static constexpr std::string_view NOTIFICATION_END = "NOTIFICATION_END";
    // The centre of the picture-and-title group on the banner's content, and the picture's slot.
    static constexpr double GROUP_CENTRE = 185;
    static constexpr double PICTURE_SLOT = 75;
    // 26 points down to 10, two at a time.
    static constexpr int TITLE_FIT_PASSES = 8;

    static std::shared_ptr<AchievementNotification> create(const std::string& title, const std::string& imageUrl);
    const rt::ClassInfo& classInfo() const override;

    const std::string& title() const { return _title; }
    const std::string& imageUrl() const { return _imageUrl; }
    const std::shared_ptr<rt::MovieClip>& animation() const { return _animation; }
    // The picture's address: the image name encoded as one path segment, so that it cannot leave
    // the achievement folder or add a query.
    // Where the picture stands so that picture and a title this wide are centred as one group;
    // the title follows the picture's slot.
    static double pictureX(double titleWidth);
    static std::string pictureAddress(const std::string& imageName);
    // Adds the loaded picture to its slot; a slot that is gone gets nothing.
    static void onImageLoaded(
        const std::shared_ptr<rt::BitmapData>& bd, const std::shared_ptr<rt::DisplayObject>& container);

private:
    AchievementNotification(std::string title, std::string imageUrl);
    // The animation is built on the first arrival.
    void onArrive() override;
    void build();
    void removeFromStage();

    std::shared_ptr<rt::MovieClip> _animation;
    std::string _title;
    std::string _imageUrl;
};

} // namespace brimble
