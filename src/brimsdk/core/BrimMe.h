#pragma once

#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/BrimVip.h"

#include <memory>
#include <string>

namespace brim {

// The signed-in player: a user with an account, the VIP record (null until the server sends one)
// and the guest mark.
class BrimMe : public BrimUser {
    RT_CLASS(BrimMe)
public:
    explicit BrimMe(std::string identity = "")
        : BrimUser(std::move(identity))
    {
    }

    const std::shared_ptr<BrimAccount>& account() const { return _account; }
    const std::shared_ptr<BrimVip>& vip() const { return _vip; }
    bool isAnonymous() const { return _isAnonymous; }

    std::set<std::string> doNotParse() const override;

    bool _isAnonymous {false};
    std::shared_ptr<BrimAccount> _account;
    std::shared_ptr<BrimVip> _vip;
};

} // namespace brim
