#pragma once

// Stand-in of the quiz controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"
#include "app/seams/IGame.h"
#include "logic/User.h"
#include "logic/controller/PropertiesOfGlobalInterestToBeUsedSparingly.h"
#include "logic/controller/SingleInstance.h"
#include "async/Signal.h"

#include <optional>
#include <string>
#include <vector>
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
    // Carries true when the game pauses, false when it resumes.
    static Signal<bool>& pausedGame()
    {
        static Signal<bool> signal;
        return signal;
    }
    void pauseGame()
    {
        ++_pauses;
        pausedGame().dispatch(true);
    }
    void resumeGame()
    {
        ++_resumes;
        pausedGame().dispatch(false);
    }
    // Spends one of the player's power-ups (recorded; the game server call comes with the real controller).
    void usePowerUp(const std::optional<std::string>&, const std::string& reason)
    {
        powerUpsUsed.push_back(reason);
        auto* game = IGame::instance();
        auto user = game ? game->getUser() : nullptr;
        if (user && user->powerups() > 0)
            user->setPowerups(user->powerups() - 1);
    }
    void trackFinishLoadingQuiz() { ++finishedLoadings; }
    void userAdvancedInMastery(const std::optional<std::string>& genreId, int newLevel)
    {
        masteryAdvances.push_back(genreId.value_or("") + ":" + std::to_string(newLevel));
    }
    std::vector<std::string> powerUpsUsed;
    std::vector<std::string> masteryAdvances;
    int finishedLoadings {0};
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

    // Run-time clock (ms) of the last featured-playlist fetch.
    double lastFetchFeaturedPlaylistTS {0};
    // What getPendingChallengeNumber answers.
    int pendingChallengeNumber {0};

private:
    int _pauses {0};
    int _resumes {0};
};

} // namespace brimble
