/*
 * Builds the local player's answer record from the platform user and the game's user id, either of
 * which may be missing, then accepts answers strictly in question order.
 */
#include "live/logic/model/MyQuizAnswers.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"

namespace brimble {

namespace {
std::shared_ptr<brim::BrimUser> me()
{
    try {
        return brim::Brim::me();
    } catch (const std::exception&) {
        return nullptr;
    }
}

std::optional<std::string> myGameId()
{
    if (auto* game = IGame::instance()) {
        auto id = game->getUserId();
        if (!id.empty())
            return id;
    }
    return std::nullopt;
}
} // namespace

MyQuizAnswers::MyQuizAnswers(std::vector<std::string> quizMods)
    : LivePlayerQuizAnswers(me(), myGameId(), {}, std::move(quizMods))
{
    _isMe = true;
}

void MyQuizAnswers::setAnswer(int indx, const LiveEventAnswer& answ)
{
    // With two answers stored only index 2 is accepted, so the index passed in matches the
    // answer's place in the list.
    if (indx != static_cast<int>(_answers.size())) {
        Logger::error("Can't set arbitrary answers");
        return;
    }
    _answers.push_back(std::make_shared<LiveEventAnswer>(answ));
}

} // namespace brimble
