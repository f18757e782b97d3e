#pragma once

#include "live/logic/model/LiveEventQuestion.h"

#include <memory>
#include <string>
#include <vector>

namespace brimble {

class LiveEvent;
class LiveEventPlaylist;
class LivePlayerQuizAnswers;

// One round fetched for an event: its questions, the recorded opponents and the quiz mods chosen
// before it. Nothing changes it after construction.
class LiveEventQuiz {
public:
    LiveEventQuiz(std::string myId, std::shared_ptr<LiveEvent> evt, std::string plsid,
        std::vector<std::shared_ptr<LivePlayerQuizAnswers>> opp, std::vector<std::shared_ptr<LiveEventQuestion>> qs,
        std::vector<std::string> mods);

    const std::string& id() const { return _id; }
    int numOpponents() const { return static_cast<int>(_opponents.size()); }
    std::vector<std::shared_ptr<LivePlayerQuizAnswers>> opponents() const { return _opponents; }
    int numQuestions() const { return static_cast<int>(_questions.size()); }
    std::vector<std::shared_ptr<LiveEventQuestion>> questions() const { return _questions; }
    // Null outside 0 .. numQuestions - 1.
    std::shared_ptr<LiveEventQuestion> getQuestion(int indx) const;
    // The position of that very question, -1 when absent.
    int getQuestionIndex(const std::shared_ptr<LiveEventQuestion>& q) const;
    const std::string& playlistId() const { return _playlistId; }
    // Null when the event does not list the round's playlist.
    std::shared_ptr<LiveEventPlaylist> playlist() const;
    const std::shared_ptr<LiveEvent>& event() const { return _event; }
    std::vector<std::string> quizMods() const { return _quizMods; }
    bool hasQuizMod(const std::string& quizModId) const;

private:
    std::string _id;
    std::string _playlistId;
    std::vector<std::shared_ptr<LivePlayerQuizAnswers>> _opponents;
    std::vector<std::shared_ptr<LiveEventQuestion>> _questions;
    std::vector<std::string> _quizMods;
    std::shared_ptr<LiveEvent> _event;
};

} // namespace brimble
