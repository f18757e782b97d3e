#pragma once

#include "ui/generic/Part.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {
class DisplayObject;
class MovieClip;
} // namespace rt

namespace brimble {

// The buttons under the quiz result: first the row that closes the review (Next, with the chat
// button beside it when the chat is on, or the large green button that sends a first challenge),
// then, once the round is sent, the bar of home and the next challenge sliding in. It lays itself
// out in the outro's space and says which button the player chose; what the choice leads to is the
// screen's. The outro's own Next is borrowed, captioned and heard only until the choice is made, as
// the outro hears it for itself afterwards.
class ResultActionPanel : public Part {
public:
    static constexpr double GAP_BETWEEN_NEXT_CHALLENGE_BUTTONS = 18;
    // Frames the bar waits, then frames it takes to slide in.
    static constexpr int FRAMES_ALLOWED = 8;

    // What the player chose. Each runs in the tap's dispatch.
    struct Choices {
        std::function<void()> next;
        std::function<void()> chat;
        std::function<void()> home;
        std::function<void()> nextChallenge;
        std::function<void()> crossPromo;
    };

    // How the first row looks.
    struct Row {
        bool chat {false};
        // A first challenge sends itself with one large button, the chat waiting for the reply.
        bool firstChallenge {false};
        // The opponent already played (or the round is an earlier one): Next, not "send".
        bool nextOnly {false};
        // The chat button's mark: the unread count, else a plain mark for an earlier chat.
        std::int32_t unreadMessages {0};
        bool chattedBefore {false};
    };

    // What the bar after the sent round offers beside home.
    struct Offer {
        int pendingChallenges {0};
        int crossPromoGames {0}; // the other app's games waiting, counted only while it is out
        bool canCreateGame {false};
        // Whether there is anything to offer: without it the player goes home at once.
        bool any() const { return pendingChallenges != 0 || crossPromoGames >= 1 || canCreateGame; }
    };

    // `outro` holds the panel and its own Next, which the first row takes until the choice.
    static std::shared_ptr<ResultActionPanel> create(std::shared_ptr<rt::MovieClip> outro, Choices choices);

    void showRow(const Row& row);
    // The choice is made: the row leaves, the outro's Next stands alone and the panel no longer hears it.
    void collapse();
    // The row hides while a screenshot is taken.
    void setRowVisible(bool visible);

    // The bar of home and the next challenge in the place of the outro's Next: built beside home, it
    // waits, then slides in and takes taps only once it stands. False, and nothing built, when
    // `offer` offers nothing.
    bool showNextChallenge(const Offer& offer);
    const std::shared_ptr<rt::Sprite>& nextChallengeBar() const { return _bar; }

private:
    ResultActionPanel(std::shared_ptr<rt::MovieClip> outro, Choices choices);
    void onArrive() override;
    // `fn` runs on each tap of `target`, in every stay, until `forget(target)`.
    void tap(const std::shared_ptr<rt::DisplayObject>& target, std::function<void()> fn);
    void forget(const std::shared_ptr<rt::DisplayObject>& target);
    void hear(const std::shared_ptr<rt::DisplayObject>& target, const std::function<void()>& fn);
    void markChatButton(const Row& row);
    std::shared_ptr<rt::DisplayObject> crossPromoButton(int games);
    void slideStep();
    std::shared_ptr<rt::DisplayObject> outroNext() const;

    // Weak: the outro holds the panel.
    std::weak_ptr<rt::MovieClip> _outro;
    Choices _choices;
    std::shared_ptr<rt::MovieClip> _sendButton;
    std::shared_ptr<rt::MovieClip> _row;
    std::shared_ptr<rt::Sprite> _bar;
    std::vector<std::pair<std::shared_ptr<rt::DisplayObject>, std::function<void()>>> _taps;
    // The bar's slide: frames left of the wait, then of the move.
    bool _sliding {false};
    bool _moving {false};
    int _framesLeft {0};
    int _step {0};
};

} // namespace brimble
