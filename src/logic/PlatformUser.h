#pragma once

// The platform's signed-in user and user service as the records reach them: nothing before the
// platform library is configured (start-up, tests), where the library itself would throw.

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"

#include <memory>

namespace brimble {

inline std::shared_ptr<brim::BrimMe> platformMe()
{
    return brim::Brim::environment() ? brim::Brim::me() : nullptr;
}

inline brim::UserService* platformUserService()
{
    return brim::Brim::environment() ? &brim::Brim::userService() : nullptr;
}

} // namespace brimble
