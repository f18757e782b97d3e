#pragma once

#include "ui/chat/ChatSlot.h"

#include <string>
#include <vector>

namespace brimble {

// The row of a message written in the companion messaging app: the game's bubble in the app's
// blue and grey, with smileys drawn as pictures inside the text. A kind the game cannot show
// (sticker, picture, voice, video) becomes a placeholder, its icon, a sentence, a separator and a
// link; a tap anywhere on such a row opens the app at the conversation. No game context box.
class ChatSlotNatterly : public ChatSlot {
public:
    static constexpr std::uint32_t USER_MAIN_COLOR = 0xEFF0ED;
    static constexpr std::uint32_t USER_LINE_COLOR = 0xC6D7DF;
    static constexpr std::uint32_t OPPONENT_MAIN_COLOR = 0xB5E3FF;
    static constexpr std::uint32_t OPPONENT_LINE_COLOR = 0x96CBF6;
    // What stands in the text under each smiley picture: 5 characters, hidden in the bubble's colour.
    static constexpr std::string_view SMILEY_PLACEHOLDER = "'*'  ";

    static std::shared_ptr<ChatSlotNatterly> create(bool isUser, const std::shared_ptr<brim::BrimMessage>& message,
        const std::string& name, const std::string& opponentName, bool isVip,
        const std::optional<std::string>& facebookId = std::nullopt,
        const std::optional<std::string>& userBrimId = std::nullopt,
        const std::optional<std::string>& opponentBrimId = std::nullopt);
    ~ChatSlotNatterly() override;
    const rt::ClassInfo& classInfo() const override;

    std::string getText() override;
    static std::shared_ptr<rt::Sprite> createTriangle(bool isUser);

    const std::string& natterlyChatLink() const { return _natterlyChatLink; }
    bool allowedOnBrimble() const { return _allowedOnBrimble; }
    bool hasSmileys() const { return _hasSmileys; }
    const std::shared_ptr<rt::MovieClip>& placeholder() const { return _placeholder; }
    const std::shared_ptr<rt::TextField>& link() const { return _link; }
    // The smiley pictures laid over the text, in the text's order.
    const std::vector<std::shared_ptr<rt::DisplayObject>>& smileys() const { return _smileys; }

protected:
    ChatSlotNatterly(bool isUser, const std::shared_ptr<brim::BrimMessage>& message, const std::string& name,
        const std::string& opponentName, bool isVip, const std::optional<std::string>& facebookId,
        const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId);

    const Palette& palette() const override;
    void createRegularMessage() override;
    rt::Rectangle fillBubble(const std::shared_ptr<rt::Sprite>& chatBubble, double startY) override;
    virtual std::shared_ptr<rt::TextField> makeLink();
    virtual std::shared_ptr<rt::Sprite> makeLine(int xStart, int xEnd, int y);
    virtual std::shared_ptr<rt::MovieClip> makePlaceholder();
    virtual void displaySmileys(const std::shared_ptr<rt::TextField>& tf);
    virtual void addSmiley(const std::shared_ptr<rt::TextField>& textField, const std::string& smileyName, int pos);
    virtual void onGoToNatterlyClick();

    std::string _natterlyChatLink;
    bool _allowedOnBrimble {false};
    bool _hasSmileys {false};
    std::shared_ptr<rt::MovieClip> _placeholder;
    std::shared_ptr<rt::TextField> _link;
    std::vector<std::shared_ptr<rt::DisplayObject>> _smileys;
};

} // namespace brimble
