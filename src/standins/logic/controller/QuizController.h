#pragma once

// Stand-in of the quiz controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"

namespace brimble {

class QuizController : public AbstractController, public SingleInstance<QuizController> {
public:
    QuizController() = default;

    // The number of the player's pending challenges.
    int getPendingChallengeNumber() const { return pendingChallengeNumber; }
    void pauseGame() { ++_pauses; }
    void resumeGame() { ++_resumes; }
    int pauses() const { return _pauses; }
    int resumes() const { return _resumes; }

    // Run-time clock (ms) of the last featured-playlist fetch.
    double lastFetchFeaturedPlaylistTS {0};
    // What getPendingChallengeNumber answers.
    int pendingChallengeNumber {0};

private:
    int _pauses {0};
    int _resumes {0};
};

} // namespace brimble
