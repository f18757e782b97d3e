#pragma once

#include "logic/vo/Achievement.h"
#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <vector>

namespace rt {
class MovieClip;
class Shape;
} // namespace rt

namespace brimble {

class ScrollController;
struct ScreenRegistry;

// The achievements of the player or of a friend in one scrolling rounded panel: per achievement
// its title with a Roman level, a description, a medal or a progress gauge and a progress line.
// A dark overlay with a loading wheel covers the stage until the list arrives.
class AchievementsScreen : public Screen {
public:
    static std::shared_ptr<AchievementsScreen> create(bool isOwnProfile = true);
    const rt::ClassInfo& classInfo() const override;
    static void registerScreen(ScreenRegistry& registry);

    void setAchievementsList(const std::vector<Achievement>& achievements);
    // Fills one row from an achievement; ranks and progress out of range are clamped.
    static void configureAchievementSlot(const std::shared_ptr<rt::MovieClip>& row, const Achievement& achievement);

    bool isOwnProfile() const { return _isOwnProfile; }
    const std::shared_ptr<rt::Sprite>& genreContainer() const { return _genreContainer; }
    const std::shared_ptr<rt::Sprite>& scrollableContent() const { return _scrollableContent; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::InteractiveObject>& gameCenterButton() const { return _gameCenterButton; }
    const std::shared_ptr<rt::Shape>& loadingBackground() const { return _loadingBackground; }

private:
    explicit AchievementsScreen(bool isOwnProfile)
        : _isOwnProfile(isOwnProfile)
    {
    }
    void onArrive() override;
    void onLeave() override;
    std::shared_ptr<rt::Sprite> createGenreList();
    void displayAchievementsList();
    void onBackButtonClick();
    void onGameCenterButtonClick();
    void removeLoading();

    bool _isOwnProfile {true};
    std::vector<Achievement> _achievements;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Sprite> _genreContainer;
    double _scale {1};
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<ScrollController> _scroll;
    bool _isAlreadyDrawn {false};
    std::shared_ptr<rt::Shape> _loadingBackground;
    std::shared_ptr<rt::DisplayObject> _loadingWheel;
    // A four-state button.
    std::shared_ptr<rt::InteractiveObject> _gameCenterButton;
};

} // namespace brimble
