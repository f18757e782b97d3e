/*
 * Answers lookups over one fetched round: a question by position, a position by question, the
 * playlist and the quiz mods.
 */
#include "live/logic/model/LiveEventQuiz.h"

#include "live/logic/model/LiveEvent.h"

#include <algorithm>

namespace brimble {

LiveEventQuiz::LiveEventQuiz(std::string myId, std::shared_ptr<LiveEvent> evt, std::string plsid,
    std::vector<std::shared_ptr<LivePlayerQuizAnswers>> opp, std::vector<std::shared_ptr<LiveEventQuestion>> qs,
    std::vector<std::string> mods)
    : _id(std::move(myId))
    , _playlistId(std::move(plsid))
    , _opponents(std::move(opp))
    , _questions(std::move(qs))
    , _quizMods(std::move(mods))
    , _event(std::move(evt))
{
}

std::shared_ptr<LiveEventQuestion> LiveEventQuiz::getQuestion(int indx) const
{
    // The index is signed, so negatives are turned away before the cast to size_t would make them
    // huge. With 5 questions, 0 to 4 are valid.
    if (indx < 0 || indx >= numQuestions())
        return nullptr;
    return _questions[static_cast<std::size_t>(indx)];
}

int LiveEventQuiz::getQuestionIndex(const std::shared_ptr<LiveEventQuestion>& q) const
{
    // Compares pointers, not contents: an equal copy of a question gives -1.
    auto found = std::find(_questions.begin(), _questions.end(), q);
    return found == _questions.end() ? -1 : static_cast<int>(found - _questions.begin());
}

std::shared_ptr<LiveEventPlaylist> LiveEventQuiz::playlist() const
{
    // Looked up in the event at each call, so the result follows the event's current playlists.
    return _event ? _event->getPlaylistById(_playlistId) : nullptr;
}

bool LiveEventQuiz::hasQuizMod(const std::string& quizModId) const
{
    return std::find(_quizMods.begin(), _quizMods.end(), quizModId) != _quizMods.end();
}

} // namespace brimble
