/*
 * Builds shared songs for sending and reads them back in either layout. The factory writes the
 * nested form, and songKey chooses the layout for the song getters, while the message text is read
 * from the top level.
 */
#include "brimsdk/services/chat/BrimMusicMessage.h"

#include "brimsdk/services/chat/BrimChat.h"

namespace brim {

RT_REFLECT(BrimMusicMessage, "com.corvane.brimsdk.models::BrimMusicMessage", BrimMessage)
{
    c.accessor("songBrimbleId", &BrimMusicMessage::songBrimbleId);
    c.accessor("songUrl", &BrimMusicMessage::songUrl);
    c.accessor("thumbUrl", &BrimMusicMessage::thumbUrl);
    c.accessor("songTitle", &BrimMusicMessage::songTitle);
    c.accessor("songArtist", &BrimMusicMessage::songArtist);
    c.accessor("iTunesUrl", &BrimMusicMessage::iTunesUrl);
    c.accessor("messageBrimble", &BrimMusicMessage::messageBrimble);
}

BrimMusicMessage::BrimMusicMessage(std::string identity)
    : BrimMessage(std::move(identity))
{
    _type = std::string(MESSAGE_TYPE_SHARED_SONG);
}

std::shared_ptr<BrimMusicMessage> BrimMusicMessage::createForSending(
    const std::shared_ptr<BrimChat>& chat, const rt::Value& songObj, const std::optional<std::string>& messageText)
{
    auto msg = std::make_shared<BrimMusicMessage>();
    msg->_chat = chat;
    rt::Value content = rt::Value::object({{"song", songObj}});
    // An empty text is treated like an absent one, so no "message" key is written.
    if (messageText && !messageText->empty())
        content.set("message", rt::Value(*messageText));
    msg->setField("_data", content);
    msg->setDefaultsForSending();
    return msg;
}

std::optional<std::string> BrimMusicMessage::songKey(std::string_view key) const
{
    rt::Value song = ownMember("song");
    // The layout is chosen by the presence of "song", not by the key sought: with an empty song
    // and a top-level title "top", the title is null. A "song" that is no object also gives null,
    // with no fallback.
    if (!song.isUndefined())
        return textOf(song.isReferenceType() ? song.get(key) : rt::Value());
    return textOf(member(key));
}

} // namespace brim
