#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

namespace rt {
class MovieClip;
class Shape;
} // namespace rt

namespace brimble {

class ProfileDetails;
class ScrollController;
struct ScreenRegistry;

// The players found near the device, so that the player can open one's profile and challenge
// them; or, with the discovery setting off, the way to the advanced settings. The challenge
// controller hands over its list and pushes every later change through update.
class IOSConnectScreen : public Screen {
public:
    static constexpr std::string_view QUALIFIED_NAME = "ui.screens.home::IOSConnectScreen";
    using Peers = std::vector<std::shared_ptr<ProfileDetails>>;

    static std::shared_ptr<IOSConnectScreen> create(const Peers& peers);
    static void registerScreen(ScreenRegistry& registry);
    ~IOSConnectScreen() override;
    const rt::ClassInfo& classInfo() const override;

    void update(const Peers& peers);
    void back();
    void onSettingsbuttonClick();

    const std::shared_ptr<rt::MovieClip>& screen() const { return _screen; }
    const std::shared_ptr<rt::Sprite>& userList() const { return _userList; }
    const std::shared_ptr<ScrollController>& scroll() const { return _scroll; }
    bool waiting() const { return _waiting; }

protected:
    void onArrive() override;

private:
    explicit IOSConnectScreen(Peers peers);
    void setupScrollController();
    void setupTop();
    void setupBottom();
    void addButtons();
    void build();
    void setupUserButton(const std::shared_ptr<rt::MovieClip>& button, int userIndex);
    // A tap that plays the button sound first, held for the stay.
    void hearTap(const std::shared_ptr<rt::DisplayObject>& target, std::function<void()> fn);
    void hearSettings();
    void hearUser(const std::shared_ptr<rt::DisplayObject>& button, int userIndex);
    double contentHeight() const;

    bool _waiting {true};
    Peers _peers;
    double _scale {1};
    std::shared_ptr<rt::MovieClip> _screen;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<ScrollController> _scroll;
    std::shared_ptr<rt::Sprite> _scrollableContent;
    std::shared_ptr<rt::Shape> _greyBackground;
    std::shared_ptr<rt::Sprite> _userList;
    // Set once the setting-off look was first set up.
    std::shared_ptr<rt::DisplayObject> _settingsButton;
};

} // namespace brimble
