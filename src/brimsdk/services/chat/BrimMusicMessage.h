#pragma once

#include "brimsdk/services/chat/BrimMessage.h"

namespace brim {

// A shared song, with an optional text. The song's keys stand in its own "song" object, or, in
// older messages, at the top of the content.
class BrimMusicMessage : public BrimMessage {
    RT_CLASS(BrimMusicMessage)
public:
    explicit BrimMusicMessage(std::string identity = "");

    static std::shared_ptr<BrimMusicMessage> createForSending(const std::shared_ptr<BrimChat>& chat,
        const rt::Value& songObj, const std::optional<std::string>& messageText = std::nullopt);

    std::optional<std::string> songBrimbleId() const { return songKey("brimble_id"); }
    std::optional<std::string> songUrl() const { return songKey("songUrl"); }
    std::optional<std::string> thumbUrl() const { return songKey("picture"); }
    std::optional<std::string> songTitle() const { return songKey("title"); }
    std::optional<std::string> songArtist() const { return songKey("artist"); }
    std::optional<std::string> iTunesUrl() const { return songKey("itunes_url"); }
    std::optional<std::string> messageBrimble() const { return textOf(member("message")); }

    std::shared_ptr<BrimMessage> createEmpty() const override { return std::make_shared<BrimMusicMessage>(); }

private:
    std::optional<std::string> songKey(std::string_view key) const;
};

} // namespace brim
