/*
 * Builds a local chat line from a meeting's type, date and initiator, and turns the type into a
 * translation key. The three values are stored as given and are interpreted only when a getter
 * asks for them.
 */
#include "logic/vo/MeetingInfoMessage.h"

#include "runtime/reflect/Reflection.h"

namespace brimble {

MeetingInfoMessage::MeetingInfoMessage()
    : BrimMessage("")
{
}

std::shared_ptr<MeetingInfoMessage> MeetingInfoMessage::createForDisplaying(
    std::optional<std::string> meetingType, std::optional<std::string> date, std::optional<std::string> by)
{
    auto message = std::make_shared<MeetingInfoMessage>();
    message->_meetingType = std::move(meetingType);
    message->_date = std::move(date);
    message->_by = std::move(by);
    return message;
}

std::string MeetingInfoMessage::getMeetingTextKey(const std::string& userBrimId) const
{
    std::string type = _meetingType.value_or(std::string(MEETING_UNKNOWN_TYPE));
    // A missing initiator counts as the other player: "bestMatch" without one gives the "BY_HIM"
    // key, and with an id equal to userBrimId the "BY_ME" key. The two types that make this
    // distinction are best match and profile.
    bool byMe = _by && *_by == userBrimId;
    if (type == MEETING_EMAIL_TYPE)
        return "MEETING_CHAT_EMAIL_TYPE";
    if (type == MEETING_FACEBOOK_TYPE)
        return "MEETING_CHAT_FACEBOOK_TYPE";
    if (type == MEETING_LOGIN_TYPE)
        return "MEETING_CHAT_USERNAME_TYPE";
    if (type == MEETING_RANDOM_TYPE)
        return "MEETING_CHAT_RANDOM_TYPE";
    if (type == MEETING_BEST_MATCH_TYPE)
        return byMe ? "MEETING_CHAT_MATCH_BY_ME_TYPE" : "MEETING_CHAT_MATCH_BY_HIM_TYPE";
    if (type == MEETING_PROFILE_TYPE)
        return byMe ? "MEETING_PROFILE_BY_ME_TYPE" : "MEETING_PROFILE_BY_HIM_TYPE";
    // Reached by "unknown", which also stands in for a missing type, and by a type not listed
    // above.
    return "MEETING_CHAT_INFO";
}

double MeetingInfoMessage::sentAt() const
{
    return _date ? rt::Value(*_date).toNumber() : rt::Value::null().toNumber();
}

RT_REFLECT(MeetingInfoMessage, "com.corvane.brimble.logic.vo::MeetingInfoMessage", brim::BrimMessage)
{
    RT_FIELD(_meetingType).internal();
    RT_FIELD(_date).internal();
    RT_FIELD(_by).internal();
}

} // namespace brimble
