#include "brimsdk/utils/BrimPasswordUtil.h"

#include "brimsdk/constants/BrimSdkConstants.h"
#include "brimsdk/utils/SHA256.h"

namespace brim {

std::string BrimPasswordUtil::hash(std::string_view password) const
{
    std::string salted(password);
    salted += BrimSdkConstants::passwordSalt();
    return SHA256::hash(salted);
}

} // namespace brim
