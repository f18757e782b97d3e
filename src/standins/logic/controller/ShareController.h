#pragma once

// Stand-in of a controller, kept to the operations the start-up and the feature popups call;
// the shares are recorded.

#include "app/controller/AbstractController.h"
#include "logic/controller/SingleInstance.h"

#include <string>
#include <vector>

namespace brimble {

class ShareController : public AbstractController, public SingleInstance<ShareController> {
public:
    ShareController() = default;

    // A post about the game on the player's own wall.
    void shareToWall() { shares.push_back("shareToWall"); }
    std::string getShareInfoTwitterMessage() const { return "Play Brimble with me!"; }
    std::string getShareInfoTextMessage() const { return "Play Brimble with me!"; }
    void sendShareInfoEmail(const std::string& email) { shares.push_back("sendShareInfoEmail " + email); }

    std::vector<std::string> shares;
};

} // namespace brimble
