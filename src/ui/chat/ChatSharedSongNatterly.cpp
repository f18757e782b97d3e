/*
 * Reuses the companion app row's layout and replaces two of its steps, the text and the bubble's
 * content. The song record is read from the message at construction. The block is made later, when
 * createRegularMessage() calls fillBubble(), so block() is null until the row is built.
 */
#include "ui/chat/ChatSharedSongNatterly.h"

#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MovieClip.h"
#include "runtime/geom/ColorTransform.h"
#include "ui/chat/ChatSharedSong.h"
#include "ui/generic/Screen.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(ChatSharedSongNatterly, "ui.chat::ChatSharedSongNatterly")

std::shared_ptr<ChatSharedSongNatterly> ChatSharedSongNatterly::create(bool isUser,
    const std::shared_ptr<brim::BrimMessage>& message, const std::string& name, const std::string& opponentName,
    bool isVip, const std::optional<std::string>& facebookId, const std::optional<std::string>& userBrimId,
    const std::optional<std::string>& opponentBrimId)
{
    return std::shared_ptr<ChatSharedSongNatterly>(
        new ChatSharedSongNatterly(isUser, message, name, opponentName, isVip, facebookId, userBrimId, opponentBrimId));
}

ChatSharedSongNatterly::ChatSharedSongNatterly(bool isUser, const std::shared_ptr<brim::BrimMessage>& message,
    const std::string& name, const std::string& opponentName, bool isVip, const std::optional<std::string>& facebookId,
    const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId)
    : ChatSlotNatterly(isUser, message, name, opponentName, isVip, facebookId, userBrimId, opponentBrimId)
    , _song(ChatSharedSong::songOf(message))
{
    setMouseEnabled(true);
    setMouseChildren(true);
}

ChatSharedSongNatterly::~ChatSharedSongNatterly() = default;

// The empty text still passes through makeMessageTextfield(), so the field exists and its bottom
// edge gives fillBubble() its `startY`.
std::string ChatSharedSongNatterly::getText()
{
    return {};
}

// The base version is not called, so this row gets no icon, link or launch click.
rt::Rectangle ChatSharedSongNatterly::fillBubble(const std::shared_ptr<rt::Sprite>& chatBubble, double startY)
{
    _block = ChatSharedSong::addSongBlock(chatBubble, startY, _message, _song, 10);
    rt::ColorTransform white;
    white.setColor(0xFFFFFF);
    Screen::requirePart(_block, "songBackground")->transform().setColorTransform(white);
    // With its children's input off, the block itself is the target of a tap on any of its parts.
    _block->setMouseChildren(false);
    // A block of 300 by 80 gives a bubble of 320 by 97.
    return rt::Rectangle(0, 0, _block->width() + 20, _block->height() + 17);
}

} // namespace brimble
