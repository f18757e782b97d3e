/*
 * Interprets a game's raw data for the signed-in player: the state text becomes one of the
 * header's constants, the free data yields scores, and the ids of both players form the challenge
 * address. The score getters differ only in the user and member name they hand to scoreIn, which
 * answers 0 for whatever is missing. Results are worked out anew on each call and not stored.
 */
#include "brimsdk/services/multiplayergame/BrimMultiplayerGame.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/ModelVectors.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "runtime/values/Text.h"

#include <cmath>

namespace brim {

RT_REFLECT(BrimMultiplayerGame, "com.corvane.brimsdk.models::BrimMultiplayerGame", BrimModel)
{
    RT_FIELD(_lastActionAt).internal();
    RT_FIELD(_rawState).internal();
    RT_FIELD(_app).internal();
    RT_FIELD(_connection).internal();
}

BrimMultiplayerGame::BrimMultiplayerGame(std::string identity)
    : BrimModel(std::move(identity))
{
}

std::optional<std::string> BrimMultiplayerGame::state() const
{
    if (!_rawState || _rawState->empty())
        return std::nullopt;
    const std::string& raw = *_rawState;
    // Tested first, so a deleted game is reported as such whoever's turn the text names.
    if (raw.find("deleted") != std::string::npos)
        return std::string(DELETED);
    // The second piece between underscores names whose turn it is.
    std::string turnOf;
    // In "x_42_firstTurn" the underscores are at 1 and 4, so the piece is "42"; for user 42 that
    // gives MY_TURN_NEW. With one underscore the piece runs to the end, and with none it stays
    // empty.
    if (size_t first = raw.find('_'); first != std::string::npos) {
        size_t end = raw.find('_', first + 1);
        turnOf = raw.substr(first + 1, end == std::string::npos ? std::string::npos : end - first - 1);
    }
    // Without a signed-in user the turn counts as the opponent's.
    auto me = Brim::meID();
    if (me && turnOf == *me)
        return std::string(raw.find("firstTurn") != std::string::npos ? MY_TURN_NEW : MY_TURN);
    return std::string(raw.find("canNudge") != std::string::npos ? OPPONENT_TURN_NUDGE : OPPONENT_TURN);
}

// Also null when the connection no longer exists, since the cast of a null pointer is null;
// scoreIn accepts that and returns 0.
std::shared_ptr<BrimUser> BrimMultiplayerGame::opponent() const
{
    auto duo = std::dynamic_pointer_cast<BrimDuo>(connection());
    return duo ? duo->user() : nullptr;
}

std::uint32_t BrimMultiplayerGame::scoreIn(std::string_view member, const std::shared_ptr<BrimUser>& user) const
{
    const rt::Value& all = data();
    if (!user || !all.isObject() || !all.hasOwn(member))
        return 0;
    rt::Value scores = all.get(member);
    if (!scores.isObject() || !scores.hasOwn(user->id()))
        return 0;
    rt::Value score = scores.get(user->id());
    if (score.isNullish() || (score.isString() && score.asString().empty()))
        return 0;
    double n = score.toNumber();
    // Missing, negative and non-finite values all become 0, so a stored -5 cannot wrap round to a
    // huge unsigned score.
    return std::isfinite(n) && n > 0 ? score.toUint32() : 0;
}

std::uint32_t BrimMultiplayerGame::score(const std::shared_ptr<BrimUser>& user) const
{
    return scoreIn("scores", user);
}
std::uint32_t BrimMultiplayerGame::globalScore(const std::shared_ptr<BrimUser>& user) const
{
    return scoreIn("globalScores", user);
}
std::uint32_t BrimMultiplayerGame::myScore() const
{
    return score(Brim::me());
}
std::uint32_t BrimMultiplayerGame::opponentScore() const
{
    return score(opponent());
}
std::uint32_t BrimMultiplayerGame::myGlobalScore() const
{
    return globalScore(Brim::me());
}
std::uint32_t BrimMultiplayerGame::opponentGlobalScore() const
{
    return globalScore(opponent());
}

std::optional<std::string> BrimMultiplayerGame::openURL() const
{
    auto running = Brim::app();
    auto me = Brim::me();
    auto other = opponent();
    auto prefix = _app ? _app->openURL() : std::nullopt;
    if (!prefix || !other || !me || !running)
        return std::nullopt;
    // The prefix comes from the game's own application, while appId names the running one. With
    // opponent u2, player u1 and running application a1, the prefix is followed by
    // "challenge/u2/?userId=u1&appId=a1". No separator is added after the prefix.
    return *prefix + "challenge/" + rt::encodeURIComponent(other->id()) + "/?userId=" + rt::encodeURIComponent(me->id())
        + "&appId=" + rt::encodeURIComponent(running->id());
}

BrimModelPtr BrimMultiplayerGame::remove()
{
    if (auto owner = connection()) {
        auto list = ModelVectors::of("com.corvane.brimsdk.models::BrimMultiplayerGame");
        bool held = false;
        // Builds a new list without this object, compared by pointer. The connection is changed
        // and stored only if it held the game, and before the game leaves the store, so its list
        // does not keep a removed game.
        for (const auto& game : owner->games()) {
            if (game.get() == this)
                held = true;
            else
                list->push(rt::Value(game));
        }
        if (held) {
            owner->changeIterableProperty("_games", rt::Value(list), true);
            Store::instance().updateModel(owner, false, true);
        }
    }
    return BrimModel::remove();
}

} // namespace brim
