#pragma once

#include "runtime/display/Sprite.h"
#include "ui/generic/Screen.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class MovieClip;
class TextField;
} // namespace rt

namespace brimble {

class ScrollController;

// The frame of the three shop tabs: the shop header (back button and coin counter) over a content
// scrolled vertically between it and the tab bar at the bottom of the stage. A tab names itself;
// its tab shows selected and takes no tap, the other two open their tab in place of this screen.
class BaseShopScreen : public Screen {
public:
    static constexpr std::string_view COINS_TAB = "coinsButton";
    static constexpr std::string_view POWERUP_TAB = "powerUpButton";
    static constexpr std::string_view PLAYLIST_TAB = "playlistButton";

    const rt::ClassInfo& classInfo() const override;
    static const rt::ClassInfo& baseClassInfo();

    virtual std::string getTabName() const { return {}; }
    // Builds or rebuilds the whole screen.
    virtual void init();

    const std::shared_ptr<rt::Sprite>& bgContainer() const { return _bgContainer; }
    const std::shared_ptr<rt::MovieClip>& header() const { return _header; }
    const std::shared_ptr<rt::Sprite>& content() const { return _content; }
    const std::shared_ptr<ScrollController>& scroller() const { return _scroller; }
    const std::shared_ptr<rt::MovieClip>& tabs() const { return _tabs; }

    // The power-up counter beside the coin counter of a shop header (coins at x 128, power-ups at
    // x 383 on one line). It follows the player's count once enrolled (enrolPowerups).
    static std::shared_ptr<rt::MovieClip> addPowerupsCounter(const std::shared_ptr<rt::MovieClip>& header);
    // A shop header's coin field follows the balance, a power-up counter's field the player's
    // count, until `into` is released.
    static void enrolCoins(Subscriptions& into, const std::shared_ptr<rt::MovieClip>& header);
    static void enrolPowerups(Subscriptions& into, const std::shared_ptr<rt::MovieClip>& counter);

protected:
    BaseShopScreen();
    // What needs the screen in its shared pointer; every create() calls it.
    void attach();
    void onArrive() override;
    void onLeave() override;

    virtual void onClickCash();
    virtual void onBack();
    virtual void initTabs();
    virtual void resetScroller();
    virtual void createContent() { }
    virtual void goToCoins();
    virtual void goToPowerups();
    virtual void goToPlaylists();

    // The screen scale: the stage width over the design width.
    double screenScale() const;

    std::shared_ptr<rt::Sprite> _bgContainer;
    std::shared_ptr<rt::MovieClip> _header;
    std::shared_ptr<rt::Sprite> _content;
    std::shared_ptr<ScrollController> _scroller;
    std::shared_ptr<rt::MovieClip> _tabs;
    // The counters the header shown now follows: let go when a rebuild replaces the header and when
    // the stay ends, so that one coin field (and one power-up field) follows the player.
    Subscriptions _headerCounters;
};

} // namespace brimble
