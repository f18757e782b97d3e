#pragma once

#include "ui/chat/ChatSlot.h"

namespace brimble {

class Song;

// The row of a shared song: the song's block (cover, title, artist) in the bubble, under the
// sender's optional text; a tap on the block opens the song's page without playing it.
class ChatSharedSong : public ChatSlot {
public:
    static std::shared_ptr<ChatSharedSong> create(bool isUser, const std::shared_ptr<brim::BrimMessage>& message,
        const std::string& name, const std::string& opponentName, bool isVip,
        const std::optional<std::string>& facebookId = std::nullopt,
        const std::optional<std::string>& userBrimId = std::nullopt,
        const std::optional<std::string>& opponentBrimId = std::nullopt);
    ~ChatSharedSong() override;
    const rt::ClassInfo& classInfo() const override;

    std::string getText() override;
    const std::shared_ptr<Song>& song() const { return _song; }
    const std::shared_ptr<rt::MovieClip>& block() const { return _block; }

    // The song record a shared-song message describes.
    static std::shared_ptr<Song> songOf(const std::shared_ptr<brim::BrimMessage>& message);
    // Puts the song's block into the bubble at `startY`, centred, shifted right by `shift`.
    static std::shared_ptr<rt::MovieClip> addSongBlock(const std::shared_ptr<rt::Sprite>& chatBubble, double startY,
        const std::shared_ptr<brim::BrimMessage>& message, const std::shared_ptr<Song>& song, double shift);

protected:
    ChatSharedSong(bool isUser, const std::shared_ptr<brim::BrimMessage>& message, const std::string& name,
        const std::string& opponentName, bool isVip, const std::optional<std::string>& facebookId,
        const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId);
    rt::Rectangle fillBubble(const std::shared_ptr<rt::Sprite>& chatBubble, double startY) override;

    std::shared_ptr<Song> _song;
    std::shared_ptr<rt::MovieClip> _block;
};

} // namespace brimble
