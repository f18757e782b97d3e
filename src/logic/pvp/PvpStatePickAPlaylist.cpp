/*
 * Opens the playlist screen and waits for a pick on a signal that QuizController shares
 * statically. The pick is written into the model, saved progress against the chosen opponent is
 * cleared, and the trigger to prepare the quiz is fired. The listener lives from onEnter to onExit
 * or dispose.
 */
#include "logic/pvp/PvpStatePickAPlaylist.h"

#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "logic/User.h"
#include "logic/controller/QuizController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/vo/FeaturedPlaylist.h"

namespace brimble {

void PvpStatePickAPlaylist::onEnter(const rt::Value&)
{
    auto user = game && game->session() ? game->session()->getUser() : nullptr;
    // A missing user counts as an experienced one and gets the ordinary screen. PvpStateFinished
    // clears the flag.
    const bool firstTime = user && user->isFirstTimePlaying;
    if (QuizController* quiz = QuizController::instance())
        quiz->shuffleGenres();
    if (auto screens = game ? game->screenManager() : nullptr) {
        if (firstTime)
            screens->showSelectGenreScreenBeginner();
        else
            screens->showSelectGenreScreen();
    }
    // Removes the listener of an earlier entry; otherwise a single pick would be handled twice.
    dispose();
    using Pick = Listener<std::string, std::optional<std::vector<int>>, std::shared_ptr<FeaturedPlaylist>>;
    _listener = Pick::create(guarded<std::string, std::optional<std::vector<int>>, std::shared_ptr<FeaturedPlaylist>>(
        [this](std::string id, std::optional<std::vector<int>> suggested, std::shared_ptr<FeaturedPlaylist> featured) {
            onPickAPlaylist(id, suggested, featured);
        }));
    QuizController::userHasPickedAPlaylist().add(_listener);
}

void PvpStatePickAPlaylist::onExit(const rt::Value&)
{
    dispose();
}

void PvpStatePickAPlaylist::dispose()
{
    if (_listener)
        QuizController::userHasPickedAPlaylist().remove(_listener);
    _listener = nullptr;
}

void PvpStatePickAPlaylist::onPickAPlaylist(const std::string& playlistId,
    const std::optional<std::vector<int>>& suggestedPlaylists,
    const std::shared_ptr<FeaturedPlaylist>& featuredPlaylist)
{
    const auto& model = getModel();
    // Copied to the element type the model takes. No suggestion stays nullopt, which differs from
    // a suggested but empty list.
    std::optional<std::vector<std::int32_t>> suggested;
    if (suggestedPlaylists)
        suggested.emplace(suggestedPlaylists->begin(), suggestedPlaylists->end());
    model->updateWithSelectedPlaylist(playlistId, suggested, featuredPlaylist);
    rt::Value opponentId = model->quizRequestData.get("opponentId");
    // Without an opponent in the request there is no saved progress to clear.
    if (opponentId.toBoolean()) {
        if (auto user = game && game->session() ? game->session()->getUser() : nullptr)
            user->clearQuizProgressWith(opponentId.toString());
    }
    if (QuizController* quiz = QuizController::instance())
        quiz->fetchFeaturedPlaylist();
    // Fired last, when the model already holds the pick the quiz request is built on.
    getMachine()->fire(PvpMachine::TRIGGER_PREPARE_QUIZ);
}

} // namespace brimble
