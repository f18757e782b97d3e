/*
 * Declares the state that presents a received challenge, together with the screen and listener id
 * it must keep in step.
 */
#pragma once

#include "logic/pvp/PvpStateBase.h"
#include "runtime/loop/EventDispatcher.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
}

namespace brimble {

class OpponentDetails;

// A challenge the player received and has not scored in yet: its opponent's details first, until
// the player accepts.
class PvpStateNewChallengeScreen : public PvpStateBase {
public:
    static constexpr std::string_view ERROR_TAG = "PvpStateNewChallengeScreen - onGetOpponentDetails";
    static constexpr std::string_view EVENT_ACCEPT_CHALLENGE = "acceptChallenge";

    using PvpStateBase::PvpStateBase;
    void onEnter(const rt::Value& data) override;
    void onExit(const rt::Value& data) override;
    void dispose() override;
    virtual void showNewChallengeScreen(const std::shared_ptr<OpponentDetails>& details);
    virtual void onAcceptChallenge();
    virtual void onGetOpponentDetails(const rt::Value& body, const std::vector<std::string>& opponentIds);

    // Weak, so this state does not keep a closed screen alive; lock it before each use.
    std::weak_ptr<rt::DisplayObject> newChallengeScreen;

private:
    void showError();
    void stopListening();

    // Zero means no listener is attached. The id belongs to the screen in newChallengeScreen, so
    // the two have to change together.
    rt::ListenerId _acceptListener {0};
};

} // namespace brimble
