#pragma once

#include "async/Future.h"
#include "ui/generic/Subscriptions.h"

#include <memory>
#include <string>

namespace rt {
class DisplayObject;
}

namespace brimble {

class Animation;
template<typename T> class TriggerFuture;

// The round's playlist revealed on a card: "Getting playlist..." flips shut and opens again on
// a yellow card bearing the name. The future completes when the card is open on the name and
// fails when the reveal is aborted.
class PlaylistRevealView {
public:
    static constexpr std::uint32_t COLOR_REVEALED = 0xFFFF80;
    static constexpr std::string_view WAITING_TEXT = "Getting playlist...";

    explicit PlaylistRevealView(std::shared_ptr<rt::DisplayObject> spr);
    ~PlaylistRevealView();
    PlaylistRevealView(const PlaylistRevealView&) = delete;
    PlaylistRevealView& operator=(const PlaylistRevealView&) = delete;

    FuturePtr<rt::Value> start(const std::string& plsid);
    void abort();

private:
    void stepOne();
    void stepTwo();
    void finish();
    void killTween();

    std::shared_ptr<rt::DisplayObject> _sprite;
    std::string _name;
    std::shared_ptr<Animation> _tween;
    std::shared_ptr<TriggerFuture<rt::Value>> _finish;
    // Declared last: the tween engine's callbacks reach this view only while it lives.
    Subscriptions _tweens;
};

} // namespace brimble
