#pragma once

#include "ui/generic/Subscriptions.h"

#include <functional>
#include <memory>

namespace rt {
class DisplayObject;
class DisplayObjectContainer;
class MovieClip;
} // namespace rt

namespace brimble {

// The notice over the home's games that the player's VIP time runs out: the time left, kept up to
// date while the home stays on the stage, the player's own picture, which opens their profile, and
// a button to the shop. It shows only while the time is short.
class VipNotice {
public:
    // `top` says where the notice stands, asked once as it is made; `openShop` answers its shop button.
    VipNotice(std::function<double()> top, std::function<void()> openShop);
    VipNotice(const VipNotice&) = delete;
    VipNotice& operator=(const VipNotice&) = delete;

    // The notice, made on first use.
    const std::shared_ptr<rt::MovieClip>& clip();
    // Every refresh calls this: the notice stands in `content`, and its picture, its taps and the
    // time's registration are made once (the registration once a stay), not stacked up one a refresh.
    void setUp(rt::DisplayObjectContainer& content);
    // Shows the notice while the time is short, else hides it; where what follows it begins.
    double show();

    // The stay ends: the time's registration goes.
    void leave();
    // Lets go of the registration and the taps.
    void release();

private:
    // One tap listener on `target`, however often the notice is set up.
    void onTap(const std::shared_ptr<rt::DisplayObject>& target, std::function<void()> fn);
    void openOwnProfile();

    std::function<double()> _top;
    std::function<void()> _openShop;
    std::shared_ptr<rt::MovieClip> _clip;
    std::shared_ptr<rt::DisplayObject> _picture;
    bool _registered {false};
    // Declared last, so that what they hold goes first: the taps, kept from one stay to the next,
    // and the time's registration, for the stay.
    Subscriptions _taps;
    Subscriptions _stay;
};

} // namespace brimble
