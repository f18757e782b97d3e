#pragma once

#include "brimsdk/core/BrimModel.h"

#include <memory>
#include <string>
#include <vector>

namespace brim {

class BrimChat;
class BrimDuo;
class BrimProfile;

// A person the platform knows, keyed by the platform user id; the public data is its profile.
// Its duos are the contacts between this user and the signed-in player.
class BrimUser : public BrimModel {
    RT_CLASS(BrimUser)
public:
    explicit BrimUser(std::string identity = "");

    // False exactly when the id begins with "pending_": someone known only through an identifier.
    bool isBrimUserCreated() const;
    const std::shared_ptr<BrimProfile>& profile() const { return _profile; }
    // The default duo's chat, or null.
    std::shared_ptr<BrimChat> chat() const;
    // A copy: changing it does not change the user.
    std::vector<std::shared_ptr<BrimDuo>> duos() const;
    // The first duo reached through platform ids on both sides (an unknown side of this user
    // counts when the user is on the platform); null when none qualifies.
    std::shared_ptr<BrimDuo> defaultDuo() const;
    bool blocking() const;
    bool hasVip() const { return _hasVip; }

    std::shared_ptr<BrimProfile> _profile;
    bool _hasVip {false};
    std::shared_ptr<rt::Array> _duos;
    bool deleted {false};
};

} // namespace brim
