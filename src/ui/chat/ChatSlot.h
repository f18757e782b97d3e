#pragma once

#include "runtime/geom/Matrix.h"
#include "runtime/geom/Rectangle.h"
#include "ui/chat/ChatElement.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class MovieClip;
}

namespace brimble {

class GameBrimContextData;

// The row of one text message: a speech bubble with the sender's name and the text (smiley tags
// turned into their text codes), the sender's picture beside it, a pointer between them and the
// time under it. Own messages stand right in green, the opponent's left in yellow. A message sent
// with a game carries a context box with a sentence about the game, the scores of a finished
// round and a stats button.
class ChatSlot : public ChatElement {
public:
    static constexpr std::uint32_t USER_MAIN_COLOR = 0xD6EF8C;
    static constexpr std::uint32_t USER_LINE_COLOR = 0x84B670;
    static constexpr std::uint32_t OPPONENT_MAIN_COLOR = 0xF2E99C;
    static constexpr std::uint32_t OPPONENT_LINE_COLOR = 0xD3A262;
    static constexpr double MAX_TEXT_WIDTH = 400;
    static constexpr double MAX_BACKGROUND_WIDTH = 500;
    static constexpr std::string_view SHOW_STATS = "SHOW_STATS";

    static std::shared_ptr<ChatSlot> create(bool isUser, const std::shared_ptr<brim::BrimMessage>& message,
        const std::string& name, const std::string& opponentName, bool isVip,
        const std::optional<std::string>& facebookId = std::nullopt,
        const std::optional<std::string>& userBrimId = std::nullopt,
        const std::optional<std::string>& opponentBrimId = std::nullopt);
    ~ChatSlot() override;
    const rt::ClassInfo& classInfo() const override;

    virtual std::string getText();
    // Smiley tags become their text codes; a name the table does not know is left out.
    virtual std::string replaceSmileys(const std::string& text);

    // A side's bubble colours: its main and line colours and the gradient's colours and ratios.
    struct Palette {
        std::uint32_t main;
        std::uint32_t line;
        std::vector<std::uint32_t> colors;
        std::vector<double> ratios;
    };

    static std::shared_ptr<rt::Sprite> createTriangle(bool isUser);
    static const rt::Matrix& createRotationMatrix();

    bool isUser() const { return _isUser; }
    const std::shared_ptr<rt::Sprite>& chatBubble() const { return _chatBubble; }
    const std::shared_ptr<rt::Sprite>& messageContainer() const { return _messageContainer; }
    const std::shared_ptr<rt::TextField>& messageTextfield() const { return _messageTextfield; }
    const std::shared_ptr<rt::MovieClip>& picture() const { return _picture; }
    const std::shared_ptr<rt::Sprite>& context() const { return _context; }
    const std::shared_ptr<rt::DisplayObject>& statsButton() const { return _statsButton; }

protected:
    ChatSlot(bool isUser, const std::shared_ptr<brim::BrimMessage>& message, const std::string& name,
        const std::string& opponentName, bool isVip, const std::optional<std::string>& facebookId,
        const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId);

    void build() override;
    virtual void createContext();
    virtual void createRegularMessage();
    // The bubble's size; `startY` is the bottom of the text, for rows that draw below it.
    virtual rt::Rectangle fillBubble(const std::shared_ptr<rt::Sprite>& chatBubble, double startY);
    virtual void onStatsClicked();
    virtual const Palette& palette() const;
    static const Palette& paletteOf(bool isUser);
    static std::shared_ptr<rt::Sprite> createTriangle(bool isUser, const Palette& palette);

    // The building steps the bubble rows share: the container and the picture; the message text
    // at `x` (with that line spacing when given); its size after a change of text; and, once the
    // bubble's size is known, its drawing and the places of bubble, picture, pointer and time.
    void startMessage();
    void makeMessageTextfield(double x, std::optional<double> leading);
    void fitMessageTextfield();
    void finishMessage(const rt::Rectangle& rect);

    bool _isUser {false};
    bool _isVip {false};
    std::shared_ptr<rt::MovieClip> _picture;
    std::shared_ptr<rt::Sprite> _chatBubble;
    std::shared_ptr<rt::TextField> _messageTextfield;
    std::shared_ptr<rt::Sprite> _messageContainer;
    std::string _playername;
    std::optional<std::string> _facebookId;
    std::optional<std::string> _brimId;
    std::unique_ptr<GameBrimContextData> _gameSpecificContextData;
    std::shared_ptr<rt::Sprite> _context;
    std::shared_ptr<rt::DisplayObject> _statsButton;
};

} // namespace brimble
