#pragma once

// Stand-in of the challenge controller, kept to the operations the start-up calls.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace brimble {

class PvPController : public AbstractController, public SingleInstance<PvPController> {
public:
    PvPController() = default;

    // Stops nearby-player discovery and its timer.
    void disableDiscovery() { ++_discoveryDisabled; }
    int discoveryDisabled() const { return _discoveryDisabled; }

    // The best matches ran out: they are fetched again; counted.
    void bestMatchExpired() { ++bestMatchExpirations; }
    int bestMatchExpirations {0};

    // The challenge entry with that opponent, or null.
    std::shared_ptr<PvPStatus> getPvpStatus(const std::string& opponentId) const
    {
        for (const auto& status : pvpStatuses) {
            if (status && status->getOpponentId() == opponentId)
                return status;
        }
        return nullptr;
    }

    // Deletes the challenge with that opponent and, when asked, reports the opponent; recorded.
    void deletePvpStatus(const std::string& opponentId, bool reportUser)
    {
        deleteRequests.emplace_back(opponentId, reportUser);
    }
    std::vector<std::pair<std::string, bool>> deleteRequests;
    std::shared_ptr<PvPStatus> getPvPStatusFromFacebookId(const std::string& facebookId) const
    {
        for (const auto& status : pvpStatuses) {
            if (status && status->getOpponentFacebookId() == facebookId)
                return status;
        }
        return nullptr;
    }
    std::shared_ptr<PvPStatus> getPvpStatusFromGrandoId(const std::string& grandoId) const
    {
        for (const auto& status : pvpStatuses) {
            if (status && status->getOpponentBrimId() == grandoId)
                return status;
        }
        return nullptr;
    }
    // Whether another challenge may start (answers canStartNewChallenge); each call recorded.
    bool checkCanStartNewChallenge(bool isFB = false)
    {
        newChallengeChecks.push_back(isFB);
        return canStartNewChallenge;
    }
    // The received-challenge details of that opponent; the opponents shown, oldest first.
    void showNewChallengeScreen(const std::string& opponentId, bool = false) { newChallengeScreens.push_back(opponentId); }
    bool canStartNewChallenge {true};
    std::vector<bool> newChallengeChecks;
    std::vector<std::string> newChallengeScreens;

    rt::Value deletedPvps {rt::Value::newObject()};
    bool bestMatchFetched {false};
    rt::Value opponentsDetailsCache {rt::Value::newArray()};
    // The challenge entries getPvpStatus looks through.
    std::vector<std::shared_ptr<PvPStatus>> pvpStatuses;

private:
    int _discoveryDisabled {0};
};

} // namespace brimble
