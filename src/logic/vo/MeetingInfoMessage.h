#pragma once

#include "brimsdk/services/chat/BrimMessage.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// The display-only chat line telling how the two players met; never sent.
class MeetingInfoMessage : public brim::BrimMessage {
    RT_CLASS(MeetingInfoMessage)
public:
    static constexpr std::string_view MEETING_RANDOM_TYPE = "random";
    static constexpr std::string_view MEETING_LOGIN_TYPE = "login";
    static constexpr std::string_view MEETING_FACEBOOK_TYPE = "fb";
    static constexpr std::string_view MEETING_EMAIL_TYPE = "email";
    static constexpr std::string_view MEETING_BEST_MATCH_TYPE = "bestMatch";
    static constexpr std::string_view MEETING_UNKNOWN_TYPE = "unknown";
    static constexpr std::string_view MEETING_PROFILE_TYPE = "profile";

    MeetingInfoMessage();
    static std::shared_ptr<MeetingInfoMessage> createForDisplaying(
        std::optional<std::string> meetingType, std::optional<std::string> date, std::optional<std::string> by);

    // The translation key of the meeting line, seen by the player of that platform id.
    std::string getMeetingTextKey(const std::string& userBrimId) const;
    // The meeting time stamp as a number.
    double sentAt() const override;

    std::optional<std::string> _meetingType;
    std::optional<std::string> _date;
    std::optional<std::string> _by;
};

} // namespace brimble
