#pragma once

// Stand-in of the quiz controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"
#include "app/seams/IGame.h"
#include "async/Future.h"
#include "async/Signal.h"
#include "logic/User.h"
#include "logic/controller/PropertiesOfGlobalInterestToBeUsedSparingly.h"
#include "logic/controller/SingleInstance.h"
#include "logic/vo/Genre.h"

#include <memory>
#include <string_view>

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
    // Spends one of the player's power-ups; fails with "notEnoughPowerUp" when none is left.
    FuturePtr<rt::Value> usePowerUp()
    {
        auto user = IGame::instance() ? IGame::instance()->getUser() : nullptr;
        if (!user || user->powerups() < 1)
            return Future<rt::Value>::failed(Failure(rt::Value("notEnoughPowerUp")));
        user->setPowerups(user->powerups() - 1);
        return Future<rt::Value>::completed(rt::Value(user->powerups()));
    }
    void resumeGame() { ++_resumes; }
    int pauses() const { return _pauses; }
    int resumes() const { return _resumes; }
    // Whether one of the signed-in player's playlists has that id; false without a player.
    static bool userOwnPlaylist(std::string_view playlistId)
    {
        IGame* game = IGame::instance();
        std::shared_ptr<User> user = game ? game->getUser() : nullptr;
        if (!user || !user->getGenres())
            return false;
        for (const auto& genre : *user->getGenres()) {
            if (genre->getId() == playlistId)
                return true;
        }
        return false;
    }

    // Dispatched when the player finished a quiz.
    const std::shared_ptr<Signal<>> quizFinished {std::make_shared<Signal<>>()};

    // Run-time clock (ms) of the last featured-playlist fetch.
    double lastFetchFeaturedPlaylistTS {0};
    // What getPendingChallengeNumber answers.
    int pendingChallengeNumber {0};

private:
    int _pauses {0};
    int _resumes {0};
};

} // namespace brimble
