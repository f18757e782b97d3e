/*
 * Builds a context box with the sentence about a meeting, and a centred time line under it if the
 * meeting has a time. The constructor only stores the message and the name; build() makes the
 * content through the helpers of ChatElement. The text field comes first, because the box takes
 * its height from the measured text.
 */
#include "ui/chat/ChatMeetingStatus.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "core/translations/TranslationManager.h"
#include "logic/vo/MeetingInfoMessage.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "ui/ScreenLayout.h"

#include <cmath>

namespace brimble {

RT_DISPLAY_CLASS_INFO(ChatMeetingStatus, "ui.chat::ChatMeetingStatus")

std::shared_ptr<ChatMeetingStatus> ChatMeetingStatus::create(
    const std::shared_ptr<MeetingInfoMessage>& message, const std::string& opponentName)
{
    return std::shared_ptr<ChatMeetingStatus>(new ChatMeetingStatus(message, opponentName));
}

ChatMeetingStatus::ChatMeetingStatus(
    const std::shared_ptr<MeetingInfoMessage>& message, const std::string& opponentName)
{
    _message = message;
    _opponentName = opponentName;
}

void ChatMeetingStatus::build()
{
    setCacheAsBitmap(true);
    createMessage();
}

void ChatMeetingStatus::createMessage()
{
    auto meeting = std::dynamic_pointer_cast<MeetingInfoMessage>(_message);
    // A message of another type leaves the row empty.
    if (!meeting)
        return;
    auto me = brim::Brim::me();
    std::string text = TranslationManager::getText(meeting->getMeetingTextKey(me ? me->id() : std::string()));
    // 10 is the length of "{opponent}"; a translation without it stays as it is.
    if (auto at = text.find("{opponent}"); at != std::string::npos)
        text.replace(at, 10, _opponentName);
    auto field = createContextTextfield(text);
    field->setHeight(field->textHeight() + 8);
    createContextBackground(field->y(), field->textHeight());
    auto holder = rt::Sprite::create();
    holder->addChild(_contextBackground);
    holder->addChild(field);
    // Half of the box's 606 units to the left, so the box is centred on the row's x = 0.
    holder->setX(-303);
    addChildAt(holder, 0);
    const double sentAt = meeting->sentAt();
    // A time of zero or less means no time line, and _timeTextfield stays null.
    if (sentAt > 0) {
        createTimeTextfield(_message, false);
        placeTimeTextfield(0, TimeAnchor::Centre);
        ScreenLayout::stackDown({holder.get(), _timeTextfield.get()}, holder->y(), 5, ScreenLayout::StackBy::Origin);
    }
}

} // namespace brimble
