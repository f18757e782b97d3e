/*
 * Holds one player's recording and decides once, at construction, whether it belongs to the
 * signed-in user.
 */
#include "live/logic/model/LivePlayerQuizAnswers.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"

namespace brimble {

namespace {
// An exception from the SDK counts as nobody signed in, so recordings can still be built and none
// of them is marked as the local player's by this check.
std::shared_ptr<brim::BrimMe> signedInUser()
{
    try {
        return brim::Brim::me();
    } catch (const std::exception&) {
        return nullptr;
    }
}
} // namespace

LivePlayerQuizAnswers::LivePlayerQuizAnswers(std::shared_ptr<brim::BrimUser> user, std::optional<std::string> brimbleId,
    std::vector<std::shared_ptr<LiveEventAnswer>> answers, std::vector<std::string> quizMods)
    : _brimUser(std::move(user))
    , _brimbleId(std::move(brimbleId))
    , _answers(std::move(answers))
    , _quizMods(std::move(quizMods))
{
    auto me = signedInUser();
    _isMe = me && _brimUser && _brimUser->id() == me->id();
}

std::string LivePlayerQuizAnswers::displayName() const
{
    return _brimUser && _brimUser->profile() ? _brimUser->profile()->displayName() : std::string();
}

// Null has two sources, an index outside the list and a null entry inside it; callers treat both
// as no answer.
std::shared_ptr<LiveEventAnswer> LivePlayerQuizAnswers::getAnswer(int index) const
{
    if (index < 0 || index >= static_cast<int>(_answers.size()))
        return nullptr;
    return _answers[static_cast<std::size_t>(index)];
}

} // namespace brimble
