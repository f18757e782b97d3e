/*
 * Runs failure codes through the grouping functions of Errors, one table row at a time, and
 * compares the code that comes out. Codes a function does not group, such as usernameTooShort
 * given to groupEmailErrors, must come back unchanged.
 */
#include "logic/Errors.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

TEST(ErrorsTest, GroupsTheUserNameAndEmailCodes)
{
    using R = Errors::Result;
    struct Case {
        const char* name;
        R (*group)(const R&);
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"too short name", Errors::groupUsernameErrors, "usernameTooShort", "INVALID_USERNAME"},
        {"reserved name", Errors::groupUsernameErrors, "usernameBrim_ReservedError", "INVALID_USERNAME"},
        {"taken name stays", Errors::groupUsernameErrors, "USERNAME_ALREADY_TAKEN", "USERNAME_ALREADY_TAKEN"},
        {"unknown address", Errors::groupEmailErrors, "USER_NOT_FOUND", "INVALID_EMAIL"},
        {"linked address", Errors::groupEmailErrors, "LINKED_TO_ANOTHER_ACCOUNT", "INVALID_EMAIL"},
        {"name code is no email code", Errors::groupEmailErrors, "usernameTooShort", "usernameTooShort"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        R grouped = c.group(R::Left(Failure(rt::Value(c.code))));
        ASSERT_TRUE(grouped.isLeft());
        EXPECT_EQ(grouped.left().toString(), c.expected);
    }
    // A right result must stay right even when its text equals a code: USER_NOT_FOUND as a left
    // becomes INVALID_EMAIL, but here it is a plain value.
    R right = Errors::groupEmailErrors(R::Right(rt::Value("USER_NOT_FOUND")));
    EXPECT_FALSE(right.isLeft());
}

} // namespace
} // namespace brimble
