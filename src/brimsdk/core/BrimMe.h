#pragma once

#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimModel.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/BrimVip.h"

#include <memory>
#include <string>

namespace brim {

// The signed-in user; for now the id, the account, and the profile and VIP record the game reads
// (kept in memory only until the account services bring their stored form).
class BrimMe : public BrimModel {
    RT_CLASS(BrimMe)
public:
    explicit BrimMe(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }

    const std::shared_ptr<BrimAccount>& account() const { return _account; }
    void setAccount(const std::shared_ptr<BrimAccount>& value) { _account = value; }

    const std::shared_ptr<BrimProfile>& profile() const { return _profile; }
    void setProfile(const std::shared_ptr<BrimProfile>& value) { _profile = value; }
    const std::shared_ptr<BrimVip>& vip() const { return _vip; }
    void setVip(const std::shared_ptr<BrimVip>& value) { _vip = value; }

    std::shared_ptr<BrimAccount> _account;

private:
    std::shared_ptr<BrimProfile> _profile;
    std::shared_ptr<BrimVip> _vip;
};

} // namespace brim
