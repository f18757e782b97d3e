#pragma once

// Stand-in of the quiz controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"
#include "logic/controller/PropertiesOfGlobalInterestToBeUsedSparingly.h"
#include "logic/controller/SingleInstance.h"

#include <memory>

namespace brimble {

class QuizController : public AbstractController, public SingleInstance<QuizController> {
public:
    // A fresh shared record replaces the last game's.
    QuizController()
    {
        propertiesOfGlobalInterestToBeUsedSparingly = std::make_shared<PropertiesOfGlobalInterestToBeUsedSparingly>();
    }

    static inline std::shared_ptr<PropertiesOfGlobalInterestToBeUsedSparingly>
        propertiesOfGlobalInterestToBeUsedSparingly {std::make_shared<PropertiesOfGlobalInterestToBeUsedSparingly>()};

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
