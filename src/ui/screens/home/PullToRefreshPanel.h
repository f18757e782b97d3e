#pragma once

#include "ui/generic/Part.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace rt {
class DisplayObject;
class TextField;
} // namespace rt

namespace brimble {

// The panel above the home's games that a pull turns into a session refresh: its label and its
// turning icon say whether letting go now refreshes, and while the refresh runs the panel stays in
// view. A refresh that fails or brings data puts it back to idle on the next frame.
class PullToRefreshPanel : public Part {
public:
    static constexpr std::string_view PULL_TO_REFRESH_STATE = "PullToRefresh";
    static constexpr std::string_view RELEASE_TO_REFRESH_STATE = "ReleaseToRefresh";
    static constexpr std::string_view UPDATING_GAMES_STATE = "UpdatingGames";
    // How much of the panel shows while the games update.
    static constexpr double VISIBLE_HEIGHT_WHILE_UPDATING = 90;
    // How far into the panel a pull must reach for a release to refresh.
    static constexpr double TRIGGER_HEIGHT = 90;

    // The panel in no state yet: its owner sets the first, once it can follow a change.
    static std::shared_ptr<PullToRefreshPanel> create();

    const std::string& state() const { return _state; }
    bool isUpdating() const { return _state == UPDATING_GAMES_STATE; }
    // Entering the updating state starts the session's refresh.
    void setState(std::string_view value);
    // Runs after every change of state: the owner's scroll range follows the panel.
    void onStateChanged(std::function<void()> fn) { _stateChanged = std::move(fn); }

    // The list scrolled to `y`: past the trigger a release will refresh, back above it not.
    void scrolled(double y);
    // The finger left the list scrolled to `y`.
    void released(double y);

    // Back to idle on the next frame (settle), unless cancelled before.
    void resetOnNextFrame() { _resetPending = true; }
    void cancelReset() { _resetPending = false; }
    bool resetPending() const { return _resetPending; }
    // The frame's turn: a pending reset takes place.
    void settle();

    // Centres the label, which the stage's size moves.
    void placeText();

private:
    PullToRefreshPanel() = default;
    void build();
    double trigger() const;

    std::string _state;
    bool _resetPending {false};
    std::shared_ptr<rt::TextField> _text;
    std::shared_ptr<rt::DisplayObject> _icon;
    std::function<void()> _stateChanged;
};

} // namespace brimble
