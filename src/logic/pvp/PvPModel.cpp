/*
 * Carries one challenge turn from the request for a quiz to the quizzes in the reply. Construction
 * looks up an existing challenge if the request names an opponent; choosing a playlist and
 * prepareQuizRequestData then complete the request. processQuizDataFromServer builds the quizzes
 * and attaches the current one to the challenge, creating that challenge first when none was
 * found. Each change of challenge goes through setPvpStatus, which keeps the opponent's details
 * and the controller's active status in step.
 */
#include "logic/pvp/PvPModel.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "logic/ChatStatus.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Quiz.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/Genre.h"

namespace brimble {

namespace {
// Stricter than hasOwn: a key that holds null counts as absent.
bool present(const rt::Value& data, std::string_view key)
{
    return data.isObject() && data.hasOwn(key) && !data.get(key).isNullish();
}
} // namespace

PvPModel::PvPModel(rt::Value data)
    : quizRequestData(data.isObject() ? std::move(data) : rt::Value::newObject())
    , game(IGame::instance())
{
    initPvpStatus();
}

PvPModel::~PvPModel() = default;

void PvPModel::initPvpStatus()
{
    PvPController* pvp = PvPController::instance();
    // The opponentId wins when both ids are given. With neither, as in a random encounter, the
    // status stays null until the reply names the opponent.
    if (present(quizRequestData, "opponentId"))
        setPvpStatus(pvp ? pvp->getPvpStatus(quizRequestData.get("opponentId").toString()) : nullptr);
    else if (present(quizRequestData, "opponentBrimId"))
        setPvpStatus(pvp ? pvp->getPvpStatusFromGrandoId(quizRequestData.get("opponentBrimId").toString()) : nullptr);
    else
        setPvpStatus(nullptr);
}

void PvPModel::setPvpStatus(std::shared_ptr<PvPStatus> status)
{
    pvpStatus = std::move(status);
    // Stays in place as long as no opponent is known.
    opponentName = "?";
    if (pvpStatus) {
        opponentName = pvpStatus->getOpponentName();
        opponentFbId = pvpStatus->getOpponentFacebookId();
        opponentBrimId = pvpStatus->getOpponentBrimId();
        // A name that is already set is kept; the challenge's own quiz only fills a gap.
        if (!playlistName && pvpStatus->getQuiz())
            playlistName = pvpStatus->getQuiz()->getPlaylistName();
    }
    // Runs for a null status too, so the controller learns that this model has no challenge yet.
    if (PvPController* pvp = PvPController::instance())
        pvp->setActivePvpStatus(pvpStatus);
}

void PvPModel::updateWithSelectedPlaylist(const std::string& playlistId,
    const std::optional<std::vector<std::int32_t>>& suggestedPlaylists,
    const std::shared_ptr<FeaturedPlaylist>& featuredPlaylist)
{
    quizRequestData.set("genreId", playlistId);
    if (featuredPlaylist) {
        playlistName = featuredPlaylist->getName();
        trackCreateChallenge(playlistName.value_or(""));
        // The key is written even for a playlist without a reference, then as null.
        quizRequestData.set(
            "featuredRef", featuredPlaylist->getRef() ? rt::Value(*featuredPlaylist->getRef()) : rt::Value::null());
    } else {
        // Without a game, a session or a matching genre, the name stays as it was and no event is
        // logged, but the genreId set above is still requested.
        auto user = game && game->session() ? game->session()->getUser() : nullptr;
        if (auto genre = user ? user->getGenreById(playlistId) : nullptr) {
            playlistName = genre->getName().value_or("");
            trackCreateChallenge(*playlistName);
        }
    }
    // No value leaves the key untouched, while an empty list is sent as an empty array.
    if (suggestedPlaylists) {
        std::vector<rt::Value> ids(suggestedPlaylists->begin(), suggestedPlaylists->end());
        quizRequestData.set("suggestedGenres", rt::Value(rt::Array::create(std::move(ids))));
    }
}

void PvPModel::trackCreateChallenge(const std::string& name)
{
    if (game)
        game->logEvent("Create Challenge", rt::Value::object({{"playlistName", name}}));
}

rt::Value PvPModel::prepareQuizRequestData()
{
    // A userId supplied with the request is kept; with no game the id becomes an empty string.
    if (!quizRequestData.hasOwn("userId"))
        quizRequestData.set("userId", game ? game->getUserId() : std::string());
    return quizRequestData;
}

std::string PvPModel::getQuizRequestId() const
{
    // Opponent 7 and genre 3 give getQuiz-7-3; a random encounter with genre 3 gives
    // getQuiz-noOpponentId-3.
    std::string id = "getQuiz-";
    id += quizRequestData.hasOwn("opponentId") ? quizRequestData.get("opponentId").toString() : "noOpponentId";
    if (quizRequestData.hasOwn("genreId"))
        id += "-" + quizRequestData.get("genreId").toString();
    return id;
}

void PvPModel::processQuizDataFromServer(const rt::Value& reply)
{
    currentQuiz = std::make_shared<Quiz>(reply.get("quiz"));
    // A reply without a previous round clears the pointer, so results of an earlier reply do not
    // linger.
    previousQuiz = reply.hasOwn("previousQuiz") ? std::make_shared<Quiz>(reply.get("previousQuiz")) : nullptr;
    Logger::info("PvpModel", "Creating new quiz manager with opponent ID " + reply.get("opponentId").toString());
    updatePvpStatus(reply, currentQuiz);
}

void PvPModel::updatePvpStatus(const rt::Value& reply, const std::shared_ptr<Quiz>& quiz)
{
    // Only an unknown challenge is built from the reply; an existing one keeps its opponent data.
    if (!pvpStatus) {
        auto status = std::make_shared<PvPStatus>();
        PvPController* pvp = PvPController::instance();
        std::optional<std::string> fuid;
        if (present(reply, "opponentFuid"))
            fuid = reply.get("opponentFuid").toString();
        status->initWithOpponentData(reply, pvp && pvp->isProfileAFacebookFriend(fuid));
        // Appends to the session's list in place, which bypasses setPvpStatusArray and its
        // announcement.
        if (game && game->session())
            game->session()->getPvpStatusArray()->push_back(status);
        setPvpStatus(status);
    }
    // From here on the status exists on both paths, so it is used without a check.
    if (present(reply, "opponentChatInfo") && pvpStatus->getChatStatus())
        pvpStatus->getChatStatus()->updateChatStatusWithOpponentInfo(reply.get("opponentChatInfo"));
    pvpStatus->setQuiz(quiz);
}

} // namespace brimble
