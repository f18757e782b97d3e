#pragma once

#include "ui/chat/ChatSlotNatterly.h"

namespace brimble {

class Song;

// A song shared from the companion messaging app: only the song's block, on a white background,
// in the app's bubble; a tap on the block opens the song's page without playing it.
class ChatSharedSongNatterly : public ChatSlotNatterly {
public:
    static std::shared_ptr<ChatSharedSongNatterly> create(bool isUser,
        const std::shared_ptr<brim::BrimMessage>& message, const std::string& name, const std::string& opponentName,
        bool isVip, const std::optional<std::string>& facebookId = std::nullopt,
        const std::optional<std::string>& userBrimId = std::nullopt,
        const std::optional<std::string>& opponentBrimId = std::nullopt);
    ~ChatSharedSongNatterly() override;
    const rt::ClassInfo& classInfo() const override;

    std::string getText() override;
    const std::shared_ptr<Song>& song() const { return _song; }
    const std::shared_ptr<rt::MovieClip>& block() const { return _block; }

protected:
    ChatSharedSongNatterly(bool isUser, const std::shared_ptr<brim::BrimMessage>& message, const std::string& name,
        const std::string& opponentName, bool isVip, const std::optional<std::string>& facebookId,
        const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId);
    rt::Rectangle fillBubble(const std::shared_ptr<rt::Sprite>& chatBubble, double startY) override;

    std::shared_ptr<Song> _song;
    std::shared_ptr<rt::MovieClip> _block;
};

} // namespace brimble
