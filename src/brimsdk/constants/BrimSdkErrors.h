/*
 * Gives the library's failure codes one spelling each, as compile-time text views that code can
 * compare with a received code. The values are shared with the server, so a constant may be
 * renamed freely, but changing its text breaks the match.
 */
#pragma once

#include <string_view>

namespace brim {

// The error codes a failed future of the library carries; the platform server names the same codes
// in the "error" member of a failed answer. Three names differ from their codes: NOT_CONNECTED,
// USERNAME_ALREADY_TAKEN and PENDING_REMINDER_ERROR_SENDING.
class BrimSdkErrors {
public:
    // The class only groups constants, so no object of it can be made.
    BrimSdkErrors() = delete;

    static constexpr std::string_view DEPRECATED_API_VERSION = "DEPRECATED_API_VERSION";
    // Compare with the constant, not with its name: a test for the text "NOT_CONNECTED" does not
    // match this code.
    static constexpr std::string_view NOT_CONNECTED = "NOT_CONNECTED_ERROR";
    static constexpr std::string_view AUTHENTICATION_FAILED = "AUTHENTICATION_FAILED";
    // A separate code from USER_NOT_FOUND; handling one does not cover the other.
    static constexpr std::string_view UNKNOWN_USER = "UNKNOWN_USER";
    static constexpr std::string_view SERVER_ERROR = "SERVER_ERROR";
    static constexpr std::string_view INVALID_INPUT = "INVALID_INPUT";
    static constexpr std::string_view REQUEST_TIMEOUT = "REQUEST_TIMEOUT";
    static constexpr std::string_view REQUEST_PURGED = "REQUEST_PURGED";
    static constexpr std::string_view INVALID_EMAIL = "INVALID_EMAIL";
    static constexpr std::string_view INVALID_PHONE_NUMBER = "INVALID_PHONE_NUMBER";
    static constexpr std::string_view INVALID_VERIFICATION_CODE = "INVALID_VERIFICATION_CODE";
    static constexpr std::string_view USER_ALREADY_EXISTS = "USER_ALREADY_EXISTS";
    // BrimSdkFeedback::ALREADY_TAKEN has the same text, so a code can be shown as field feedback
    // unchanged; the constants test checks that they stay equal.
    static constexpr std::string_view USERNAME_ALREADY_TAKEN = "ALREADY_TAKEN";
    // Contains the whole of USER_ALREADY_EXISTS, so codes must be compared for equality: a
    // substring search for the shorter code would match this one too.
    static constexpr std::string_view UNVERIFIED_USER_ALREADY_EXISTS = "UNVERIFIED_USER_ALREADY_EXISTS";
    static constexpr std::string_view USER_NOT_FOUND = "USER_NOT_FOUND";
    static constexpr std::string_view INVALID_PASSWORD = "INVALID_PASSWORD";
    static constexpr std::string_view TOO_FREQUENT_ATTEMPTS = "TOO_FREQUENT_ATTEMPTS";
    // Cancellation has two codes, this one and CANCELLED_BY_SYSTEM, so code that treats every
    // cancellation alike must test both.
    static constexpr std::string_view CANCELLED_BY_USER = "CANCELLED_BY_USER";
    static constexpr std::string_view CANCELLED_BY_SYSTEM = "CANCELLED_BY_SYSTEM";
    static constexpr std::string_view FACEBOOK_ERROR = "FACEBOOK_ERROR";
    static constexpr std::string_view ACCOUNT_CONFLICT = "ACCOUNT_CONFLICT";
    static constexpr std::string_view WRONG_APP_ID = "WRONG_APP_ID";
    static constexpr std::string_view LINKED_TO_ANOTHER_ACCOUNT = "LINKED_TO_ANOTHER_ACCOUNT";
    static constexpr std::string_view NOT_EXPECTED_ACCOUNT = "NOT_EXPECTED_ACCOUNT";
    static constexpr std::string_view ALREADY_LINKED = "ALREADY_LINKED";
    static constexpr std::string_view INVALID_FB_TOKEN = "INVALID_FB_TOKEN";
    static constexpr std::string_view NEED_FALLBACK_EMAIL = "NEED_FALLBACK_EMAIL";
    static constexpr std::string_view VERIFICATION_SENDING_FAILED = "VERIFICATION_SENDING_FAILED";
    static constexpr std::string_view USERNAME_LOCKED = "USERNAME_LOCKED";
    static constexpr std::string_view NOT_AVAILABLE = "NOT_AVAILABLE";
    static constexpr std::string_view TOO_MANY_EMAILS = "TOO_MANY_EMAILS";
    // The "_ERROR" ending is part of the text here, as it is in the next two codes.
    static constexpr std::string_view PHONE_NUMBER_ALREADY_PAIRED_WITH_MY_ACCOUNT_ERROR
        = "PHONE_NUMBER_ALREADY_PAIRED_WITH_MY_ACCOUNT_ERROR";
    // Differs from the code above only in OTHER for MY, so a shared prefix cannot tell the two
    // apart.
    static constexpr std::string_view PHONE_NUMBER_ALREADY_PAIRED_WITH_OTHER_ACCOUNT_ERROR
        = "PHONE_NUMBER_ALREADY_PAIRED_WITH_OTHER_ACCOUNT_ERROR";
    static constexpr std::string_view VERIFICATION_SMS_ERROR = "VERIFICATION_SMS_ERROR";
    // The text says nothing of reminders, so a log shows only "SENDING_FAILED".
    static constexpr std::string_view PENDING_REMINDER_ERROR_SENDING = "SENDING_FAILED";
    static constexpr std::string_view REQUIRE_VERIFIED_EMAIL = "REQUIRE_VERIFIED_EMAIL";
    static constexpr std::string_view MESSAGE_NOT_PREPARED_FOR_SENDING = "MESSAGE_NOT_PREPARED_FOR_SENDING";
    static constexpr std::string_view MESSAGE_ALREADY_SENT = "MESSAGE_ALREADY_SENT";
};

} // namespace brim
