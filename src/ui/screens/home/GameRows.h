#pragma once

#include "ui/screens/home/HomeRowPool.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
class Event;
class MovieClip;
class Sprite;
} // namespace rt

namespace brimble {

class PvPStatus;
class PvpListElement;

// The home's games in their rows: how a row shows a game (names, scores, the button of its state,
// the chat marks and the picture that opens the opponent's profile) and what a tap, a swipe or a
// nudge on one does. The rows come from the pool it holds, which the turn sections draw from too;
// the plain list of all games is its own, its rows kept from one layout to the next.
class GameRows {
public:
    // `leaving` runs as a tap leads away from the home: with `keepPlace`, the home comes back
    // scrolled as it stands, else at its resting place.
    explicit GameRows(std::function<void(bool keepPlace)> leaving);
    GameRows(const GameRows&) = delete;
    GameRows& operator=(const GameRows&) = delete;

    HomeRowPool& pool() { return _pool; }
    const HomeRowPool& pool() const { return _pool; }
    // Whether the pictures open the chat's profile: taken by the rows shown from now on.
    void setChatEnabled(bool enabled) { _chatEnabled = enabled; }

    // A row from the pool showing `game` (a row that shows nothing for a null game, null without art).
    std::shared_ptr<PvpListElement> show(const std::shared_ptr<PvPStatus>& game);
    // The plain list: `list` shows `games` in order, in the rows it showed before, then new ones;
    // the rows left over go back to the pool.
    void fill(rt::Sprite& list, const std::vector<std::shared_ptr<PvPStatus>>* games);
    // The plain list's rows go back to the pool.
    void returnAll();
    // The games nudged now show that they wait for the opponent.
    void markNudged(const std::vector<std::string>& opponentIds);
    // The plain list's rows that cross the stage's edge, in `stage`'s space, are hidden.
    void hideCrossing(const rt::DisplayObject* stage, double stageHeight);

    const std::vector<std::shared_ptr<PvpListElement>>& listed() const { return _listed; }

private:
    // Shows `game` in a row fresh from the pool or cleared of the game it showed, keeping `picture`.
    void showGame(const std::shared_ptr<PvpListElement>& row, const std::shared_ptr<PvPStatus>& game,
        std::shared_ptr<rt::MovieClip> picture = nullptr);
    void listenRow(
        const std::shared_ptr<PvpListElement>& row, std::string_view type, void (GameRows::*handler)(rt::Event&));
    void onActionClicked(rt::Event& event);
    void onChatClicked(rt::Event& event);
    void onDelete(rt::Event& event);
    void onNewChallengeAdded(rt::Event& event);

    std::function<void(bool)> _leaving;
    bool _chatEnabled {false};
    // Declared before the rows it lends: each row's listeners are held in it.
    HomeRowPool _pool;
    std::vector<std::shared_ptr<PvpListElement>> _listed;
    // The row in delete mode.
    std::weak_ptr<PvpListElement> _swiped;
};

} // namespace brimble
