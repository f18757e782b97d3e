/*
 * Folds families of server error codes into one code per family. Both public methods hand their
 * list to the same template, which returns successes and unlisted codes unchanged and replaces a
 * listed code with a new failure.
 */
#include "logic/Errors.h"

#include <algorithm>
#include <array>

namespace brimble {

namespace {

template<size_t N>
Errors::Result group(
    const Errors::Result& errorOrResult, const std::array<std::string_view, N>& codes, std::string_view grouped)
{
    if (!errorOrResult.isLeft())
        return errorOrResult;
    std::string code = errorOrResult.left().value().toString();
    // The whole code must match, case included: "ALREADY_TAKEN" is grouped as a user-name error,
    // "USERNAME_ALREADY_TAKEN" passes through.
    if (std::find(codes.begin(), codes.end(), code) == codes.end())
        return errorOrResult;
    return Errors::Result::Left(Failure(rt::Value(std::string(grouped))));
}

} // namespace

Errors::Result Errors::groupUsernameErrors(const Result& errorOrResult)
{
    static constexpr std::array<std::string_view, 6> codes {"usernameDefaultFormatError", "usernameFirstCharacterError",
        "usernameBrim_ReservedError", "ALREADY_TAKEN", "usernameTooLong", "usernameTooShort"};
    return group(errorOrResult, codes, INVALID_USERNAME);
}

Errors::Result Errors::groupEmailErrors(const Result& errorOrResult)
{
    // INVALID_EMAIL is both a member and the group's name, so it comes out with the same code.
    static constexpr std::array<std::string_view, 9> codes {"UnknownUser", "EMAIL_NOT_CONFIRMED_BY_USER",
        "USER_NOT_FOUND", "USER_ALREADY_EXISTS", "INVALID_EMAIL", "VERIFICATION_SENDING_FAILED",
        "REQUIRE_VERIFIED_EMAIL", "UNVERIFIED_USER_ALREADY_EXISTS", "LINKED_TO_ANOTHER_ACCOUNT"};
    return group(errorOrResult, codes, "INVALID_EMAIL");
}

} // namespace brimble
