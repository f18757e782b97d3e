/*
 * Shows the opponent of a received challenge and waits for the accept, which fires the trigger to
 * prepare the quiz. The details come from the controller's cache or, failing that, from a server
 * call whose reply is checked and cached; both routes end in showNewChallengeScreen. At most one
 * accept listener is tracked at a time, and accepting, exiting, disposing or showing another
 * screen drops it through stopListening.
 */
#include "logic/pvp/PvpStateNewChallengeScreen.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/PvPController.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/vo/OpponentDetails.h"
#include "runtime/display/DisplayObject.h"
#include "runtime/json/JSON.h"

namespace brimble {

namespace {
const std::string TAG(PvpStateNewChallengeScreen::ERROR_TAG);
}

void PvpStateNewChallengeScreen::onEnter(const rt::Value&)
{
    const auto& status = getModel()->pvpStatus;
    const std::string opponentId = status ? status->getOpponentId().value_or("") : "";
    if (PvPController* pvp = PvPController::instance()) {
        for (const auto& details : pvp->opponentsDetailsCache) {
            // An entry without an id never matches, not even the empty string that stands in when
            // the status has no opponent.
            if (details && details->getOpponentId() == opponentId) {
                showNewChallengeScreen(details);
                return;
            }
        }
    }
    if (auto screens = game ? game->screenManager() : nullptr)
        screens->showLoadingScreen();
    if (!game || !game->serverCallManager())
        return;
    std::vector<std::string> ids {opponentId};
    // The reply may arrive after this state is gone or its machine replaced; guarded then drops
    // it, so the handler can use its members freely.
    game->serverCallManager()->getOpponentsDetails(game->getUserId(), rt::Value::array({opponentId}),
        guarded<const rt::Value&>([this, ids](const rt::Value& body) { onGetOpponentDetails(body, ids); }));
}

void PvpStateNewChallengeScreen::onGetOpponentDetails(const rt::Value& body, const std::vector<std::string>&)
{
    rt::Value reply = body;
    // The body may be JSON text or an already parsed value. Empty text and text that fails to
    // parse both become null, so they take the "no body" path below instead of throwing out of the
    // callback.
    if (body.isString()) {
        try {
            reply = body.toString().empty() ? rt::Value::null() : rt::JSON::parse(body.toString());
        } catch (const std::exception&) {
            Logger::error(TAG, "Wrong data sent");
            reply = rt::Value::null();
        }
    }
    if (reply.isNullish() || (reply.isBoolean() && !reply.toBoolean())) {
        Logger::error(TAG, "no body");
        showError();
        return;
    }
    if (reply.isObject() && reply.hasOwn("error")) {
        Logger::error(TAG, reply.get("error").toString());
        showError();
        return;
    }
    // "details" that is not a list counts as absent.
    rt::Value details = reply.isObject() ? reply.get("details") : rt::Value();
    // Just the first entry is used, as one id was asked for. An empty list, or a first entry such
    // as null or a string, ends in the error popup.
    if (!details.isArray() || details.asArray()->length() == 0 || !details.at(0).isObject()) {
        showError();
        return;
    }
    auto opponent = std::make_shared<OpponentDetails>(details.at(0));
    // Caching lets a later onEnter for the same opponent skip the loading screen and the call.
    if (PvPController* pvp = PvPController::instance())
        pvp->opponentsDetailsCache.push_back(opponent);
    if (auto screens = game ? game->screenManager() : nullptr)
        screens->removeLoadingScreen();
    showNewChallengeScreen(opponent);
}

void PvpStateNewChallengeScreen::showError()
{
    // The loading screen would otherwise stay up for good over the failed request.
    if (auto screens = game ? game->screenManager() : nullptr)
        screens->removeLoadingScreen();
    if (game)
        game->showErrorPopup(game->getText("OPPONENT_DETAILS_ERROR_POPUP_TITLE"), std::nullopt, nullptr, false);
}

void PvpStateNewChallengeScreen::showNewChallengeScreen(const std::shared_ptr<OpponentDetails>& details)
{
    auto screens = game ? game->screenManager() : nullptr;
    if (!screens)
        return;
    const auto& status = getModel()->pvpStatus;
    rt::Value opponents
        = rt::Value::array({details->getOpponentId() ? rt::Value(*details->getOpponentId()) : rt::Value::null()});
    rt::Value statuses = rt::Value::array(
        {status && status->getOpponentId() ? rt::Value(*status->getOpponentId()) : rt::Value::null()});
    auto screen = screens->showNewChallengeDetailsScreen(opponents, statuses, true);
    // Must run before newChallengeScreen is overwritten: stopListening removes the listener from
    // the screen that pointer still names.
    stopListening();
    newChallengeScreen = screen;
    if (screen)
        _acceptListener = screen->addEventListener(EVENT_ACCEPT_CHALLENGE, guarded([this] { onAcceptChallenge(); }));
}

void PvpStateNewChallengeScreen::onAcceptChallenge()
{
    // Dropped before firing, so a second accept event from the same screen cannot fire the trigger
    // again.
    stopListening();
    getMachine()->fire(PvpMachine::TRIGGER_PREPARE_QUIZ);
}

void PvpStateNewChallengeScreen::onExit(const rt::Value&)
{
    stopListening();
}

void PvpStateNewChallengeScreen::dispose()
{
    stopListening();
}

void PvpStateNewChallengeScreen::stopListening()
{
    // The screen may already be destroyed; then there is nothing to detach from and just the id is
    // reset. The reset also makes repeated calls harmless.
    if (auto screen = newChallengeScreen.lock(); screen && _acceptListener)
        screen->removeEventListener(EVENT_ACCEPT_CHALLENGE, _acceptListener);
    _acceptListener = 0;
}

} // namespace brimble
