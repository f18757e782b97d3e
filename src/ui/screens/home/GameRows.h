#pragma once

#include "ui/screens/home/HomeRowPool.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
    // the rows left over go back to the pool. A row whose game looks as it did stays as it stands.
    void fill(rt::Sprite& list, const std::vector<std::shared_ptr<PvPStatus>>* games);
    // The plain list's rows go back to the pool.
    void returnAll();
    // The games nudged now show that they wait for the opponent.
    void markNudged(const std::vector<std::string>& opponentIds);
    // The plain list's rows that cross the stage's edge, in `stage`'s space, are hidden.
    void hideCrossing(const rt::DisplayObject* stage, double stageHeight);

    const std::vector<std::shared_ptr<PvpListElement>>& listed() const { return _listed; }

private:
    // The translated texts the rows show, as they read at the last fill.
    struct Texts {
        std::string locale;
        std::string me;
        std::string waiting;
        // The action's label in each state that shows one, and the challenge's score line.
        std::string gameOver, accept, play, nudge;
        std::string newChallenge;
        bool operator==(const Texts&) const = default;
    };
    // All a row shows of its game, read once: a row that would show the same again is left as it
    // stands.
    struct Look {
        enum State : std::uint8_t { GameOver, Challenge, Play, Nudge, Waiting };
        std::string opponentName;
        std::int32_t opponentScore {0};
        std::int32_t userScore {0};
        std::string brimId;
        std::string facebookId;
        bool opponentVip {false};
        std::optional<std::string> opponentId;
        State state {Waiting};
        bool opponentOnline {false};
        bool chatEnabled {false};
        std::int32_t unread {0};
        bool chatted {false};
        // The revision of the texts it was read with.
        std::uint64_t texts {0};
        bool operator==(const Look&) const = default;
        // Whom the picture shows, and how: a row keeps its picture while this stays.
        std::string pictureKey() const;
    };
    // A listed row as its last showing left it: the look it showed and where its playheads stood,
    // which the pointer or a delete animation move afterwards.
    struct Shown {
        Look look;
        int rowFrame {0};
        int actionFrame {0};
    };
    Look lookOf(const PvPStatus& game) const;
    static Shown shownBy(const PvpListElement& row, Look look);
    static bool standsAsShown(const PvpListElement& row, const Shown& shown);
    void readTexts();
    // Shows a game's look in a row fresh from the pool or cleared of the game it showed, keeping
    // `picture`.
    void showGame(
        const std::shared_ptr<PvpListElement>& row, const Look& look, std::shared_ptr<rt::MovieClip> picture = nullptr);
    // The listed row shows its game anew at the next fill, whatever its look.
    void forgetLook(const PvpListElement* row);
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
    // What each listed row showed, in the order of `_listed`; none for a row that must show its game
    // again.
    std::vector<std::optional<Shown>> _shown;
    Texts _texts;
    std::uint64_t _textsRevision {0};
    // The row in delete mode.
    std::weak_ptr<PvpListElement> _swiped;
};

} // namespace brimble
