#pragma once

#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimModel.h"

#include <memory>
#include <string>

namespace brim {

// The signed-in user; for now only the id and the account.
class BrimMe : public BrimModel {
    RT_CLASS(BrimMe)
public:
    explicit BrimMe(std::string identity = "")
        : BrimModel(std::move(identity))
    {
    }

    const std::shared_ptr<BrimAccount>& account() const { return _account; }
    void setAccount(const std::shared_ptr<BrimAccount>& value) { _account = value; }

    std::shared_ptr<BrimAccount> _account;
};

} // namespace brim
