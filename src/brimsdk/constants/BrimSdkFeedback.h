#pragma once

#include <string_view>

namespace brim {

// The state of a user-name field while it is checked.
class BrimSdkFeedback {
public:
    BrimSdkFeedback() = delete;

    static constexpr std::string_view NO_FEEDBACK = "noFeedback";
    static constexpr std::string_view LOADING = "loading";
    static constexpr std::string_view SUCCESS = "success";
    static constexpr std::string_view SERVER_ERROR = "serverError";
    static constexpr std::string_view USERNAME_DEFAULT_FORMAT_ERROR = "usernameDefaultFormatError";
    static constexpr std::string_view USERNAME_BRIM__RESERVED_ERROR = "usernameBrim_ReservedError";
    static constexpr std::string_view USERNAME_FIRST_CHARACTER_ERROR = "usernameFirstCharacterError";
    static constexpr std::string_view USERNAME_TOO_SHORT_ERROR = "usernameTooShort";
    static constexpr std::string_view USERNAME_TOO_LONG_ERROR = "usernameTooLong";
    static constexpr std::string_view USERNAME_ALREADY_CHANGED_ERROR = "usernameAlreadyChangedError";
    // The same text as the error code of a taken name.
    static constexpr std::string_view ALREADY_TAKEN = "ALREADY_TAKEN";
};

} // namespace brim
