#pragma once

#include <memory>

namespace brimble {

class PvPStatus;
class ProfileDetails;
class ProfileId;

// Whose page the profile screen shows, as the screen knows it when it draws: the pairing it was
// opened from, the id it was opened with, the details once they came, and whether it is the
// player's own.
struct ProfileSubject {
    std::shared_ptr<PvPStatus> pvpStatus;
    std::shared_ptr<ProfileId> profileId;
    std::shared_ptr<ProfileDetails> details;
    bool own {false};
};

} // namespace brimble
