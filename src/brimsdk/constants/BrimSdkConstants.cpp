/*
 * Holds the replaceable password phrase in a function-local static, starting from the built-in
 * default; passwordSalt returns a reference, so setPasswordSalt changes what its holders see.
 */
#include "brimsdk/constants/BrimSdkConstants.h"

namespace brim {

namespace {

std::string& passwordSaltSetting()
{
    static std::string salt {BrimSdkConstants::DEFAULT_PASSWORD_SALT};
    return salt;
}

} // namespace

const std::string& BrimSdkConstants::passwordSalt()
{
    return passwordSaltSetting();
}

void BrimSdkConstants::setPasswordSalt(std::string salt)
{
    passwordSaltSetting() = std::move(salt);
}

} // namespace brim
