/*
 * Builds rows for messages from the companion app on top of the shared bubble steps. Text and
 * music messages show their words, with smiley tags in a text drawn as pictures over hidden
 * placeholder characters. Other kinds show a sentence beside an icon, with a link line below, and
 * a click on such a row launches the app at the opponent's chat. The constructor settles which
 * form applies, and the layout steps read its two flags. createRegularMessage() does not call
 * createContext(), so these rows get no game box.
 */
#include "ui/chat/ChatSlotNatterly.h"

#include "art/SymbolLibrary.h"
#include "brimsdk/services/chat/BrimAudioMessage.h"
#include "brimsdk/services/chat/BrimImageMessage.h"
#include "brimsdk/services/chat/BrimMusicMessage.h"
#include "brimsdk/services/chat/BrimStickerMessage.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "brimsdk/services/chat/BrimVideoMessage.h"
#include "brimsdk/services/chat/BrimYoutubeMessage.h"
#include "core/display/Futura.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextFormat.h"
#include "runtime/values/Text.h"
#include "ui/SmileyManager.h"
#include "ui/chat/SmileyTags.h"

#include <algorithm>
#include <cmath>
#include <typeinfo>

namespace brimble {

RT_DISPLAY_CLASS_INFO(ChatSlotNatterly, "ui.chat::ChatSlotNatterly")

namespace {

// The kinds the game cannot show, by the message's exact class (a subclass is not the kind): the
// sentence's key and the icon's frame.
struct Kind {
    // The base key; getText() appends "_USER" for the player's own messages.
    const char* key;
    // Passed to gotoAndStop() on the icon made by makePlaceholder().
    const char* frame;
};

std::optional<Kind> kindOf(const std::shared_ptr<brim::BrimMessage>& message)
{
    // Needed before typeid, which throws when it is given a dereferenced null pointer.
    if (!message)
        return std::nullopt;
    const std::type_info& type = typeid(*message);
    if (type == typeid(brim::BrimStickerMessage))
        return Kind {"CHAT_SENT_STICKER_NATTERLY", "sticker"};
    if (type == typeid(brim::BrimImageMessage))
        return Kind {"CHAT_SENT_IMAGE_NATTERLY", "image"};
    if (type == typeid(brim::BrimAudioMessage))
        return Kind {"CHAT_SENT_AUDIO_NATTERLY", "audio"};
    if (type == typeid(brim::BrimVideoMessage) || type == typeid(brim::BrimYoutubeMessage))
        return Kind {"CHAT_SENT_VIDEO_NATTERLY", "video"};
    return std::nullopt;
}

} // namespace

std::shared_ptr<ChatSlotNatterly> ChatSlotNatterly::create(bool isUser,
    const std::shared_ptr<brim::BrimMessage>& message, const std::string& name, const std::string& opponentName,
    bool isVip, const std::optional<std::string>& facebookId, const std::optional<std::string>& userBrimId,
    const std::optional<std::string>& opponentBrimId)
{
    return std::shared_ptr<ChatSlotNatterly>(
        new ChatSlotNatterly(isUser, message, name, opponentName, isVip, facebookId, userBrimId, opponentBrimId));
}

// The link is made from the opponent's id whoever sent the message, so it leads to the same chat
// from both sides. An id "a/b" is encoded as "a%2Fb". A missing id leaves the path without a last
// segment.
ChatSlotNatterly::ChatSlotNatterly(bool isUser, const std::shared_ptr<brim::BrimMessage>& message,
    const std::string& name, const std::string& opponentName, bool isVip, const std::optional<std::string>& facebookId,
    const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId)
    : ChatSlot(isUser, message, name, opponentName, isVip, facebookId, userBrimId, opponentBrimId)
    // The opponent's id is one path segment of the app's address, whatever it holds.
    , _natterlyChatLink("/chat/contact/" + rt::encodeURIComponent(opponentBrimId.value_or("")))
{
    const auto text = std::dynamic_pointer_cast<brim::BrimTextMessage>(message);
    // These casts accept subclasses too, unlike the exact match in kindOf().
    _allowedOnBrimble = text || std::dynamic_pointer_cast<brim::BrimMusicMessage>(message);
    _hasSmileys = text && !SmileyTags::find(text->text()).empty();
}

ChatSlotNatterly::~ChatSlotNatterly() = default;

// Besides the bubble, this palette colours the line above the link and the hidden smiley
// placeholders.
const ChatSlot::Palette& ChatSlotNatterly::palette() const
{
    static const Palette user {USER_MAIN_COLOR, USER_LINE_COLOR, {0xEFF0ED, 0xFEFEFE}, {197, 230}};
    static const Palette opponent {
        OPPONENT_MAIN_COLOR, OPPONENT_LINE_COLOR, {0xB5E3FF, 0xC9EAFF, 0xE0F3FF}, {159, 216, 240}};
    return _isUser ? user : opponent;
}

// The gradient lists stay empty because the pointer uses only the main and line colours.
std::shared_ptr<rt::Sprite> ChatSlotNatterly::createTriangle(bool isUser)
{
    static const Palette user {USER_MAIN_COLOR, USER_LINE_COLOR, {}, {}};
    static const Palette opponent {OPPONENT_MAIN_COLOR, OPPONENT_LINE_COLOR, {}, {}};
    return ChatSlot::createTriangle(isUser, isUser ? user : opponent);
}

std::string ChatSlotNatterly::getText()
{
    // The tags are left in the text here, since displaySmileys() needs them to place the pictures.
    if (auto text = std::dynamic_pointer_cast<brim::BrimTextMessage>(_message))
        return _playername + ": " + text->text();
    if (auto music = std::dynamic_pointer_cast<brim::BrimMusicMessage>(_message))
        return _playername + ": " + music->messageBrimble().value_or("");
    const auto kind = kindOf(_message);
    if (!kind)
        return {}; // a kind of the app the game has no sentence for
    const std::string key = std::string(kind->key) + (_isUser ? "_USER" : "");
    return rt::replaceFirst(TranslationManager::getText(key), "{user}", _opponentName);
}

void ChatSlotNatterly::createRegularMessage()
{
    startMessage();
    // The sentence of an unsupported kind starts at 123 to leave room for the icon at its left.
    // Texts with smileys get extra line spacing for the 45-high pictures.
    makeMessageTextfield(_allowedOnBrimble ? 15 : 123, _hasSmileys ? std::optional<double>(15) : std::nullopt);
    displaySmileys(_messageTextfield);
    // Swapping tags for placeholders changed the text, so the field is measured again before the
    // bubble takes its size from it.
    fitMessageTextfield();
    const rt::Rectangle rect = fillBubble(_chatBubble, _messageTextfield->height() + _messageTextfield->y());
    _messageContainer->addChild(_chatBubble);
    _messageTextfield->setWidth(_messageTextfield->textWidth() + 7);
    finishMessage(rect);
}

// Starts from the plain text's size and adds the icon's width and the link's height. With a text
// box of 330 by 60, an icon of 90 by 80 and a link 44 high, the bubble becomes 420 wide and
// max(100, 60) + 44 = 144 high. The line then lies at y 100 and the link at 104.
rt::Rectangle ChatSlotNatterly::fillBubble(const std::shared_ptr<rt::Sprite>& chatBubble, double startY)
{
    rt::Rectangle rect = ChatSlot::fillBubble(chatBubble, startY);
    if (!_allowedOnBrimble) {
        _placeholder = makePlaceholder();
        chatBubble->addChild(_placeholder);
        _link = makeLink();
        _link->setX(10);
        _link->setHeight(_link->textHeight() + 15);
        chatBubble->addChild(_link);
        rect.width = rect.width + _placeholder->width();
        rect.height = std::max(_placeholder->height() + 20, rect.height) + _link->height();
        // Set only now, because the link's right-aligned text needs the bubble's final width, less
        // 10 on each side.
        _link->setWidth(rect.width - 20);
        _link->setY(rect.bottom() - _link->height() + 4);
        chatBubble->addChild(makeLine(static_cast<int>(std::trunc(rect.left())),
            static_cast<int>(std::trunc(rect.right())), static_cast<int>(std::trunc(rect.height - _link->height()))));
        setMouseEnabled(true);
        setMouseChildren(true);
        // The listener is stored on the row itself, so a shared pointer in it would make the row
        // own itself.
        std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
        addEventListener(rt::MouseEvent::CLICK, [weak] {
            if (auto self = std::dynamic_pointer_cast<ChatSlotNatterly>(weak.lock()))
                self->onGoToNatterlyClick();
        });
    }
    // Only a text message can set this flag, so the extra height is not combined with the icon and
    // link above.
    if (_hasSmileys)
        rect.height = rect.height + 10;
    return rect;
}

std::shared_ptr<rt::MovieClip> ChatSlotNatterly::makePlaceholder()
{
    auto icon = SymbolLibrary::instance().createAs<rt::MovieClip>("NatterlyMsgIcon");
    icon->setX(10);
    icon->setY(10);
    if (const auto kind = kindOf(_message)) {
        icon->gotoAndStop(kind->frame);
    } else {
        // A kind without an icon still loads a frame but hides it. fillBubble() goes on reading
        // the icon's size, so the layout stays the same as for a known kind.
        icon->gotoAndStop("video");
        icon->setVisible(false);
    }
    return icon;
}

// Height, width and position are left to fillBubble(), which knows them only after measuring the
// text and the icon.
std::shared_ptr<rt::TextField> ChatSlotNatterly::makeLink()
{
    auto link = rt::TextField::create();
    rt::TextFormat format;
    format.font = std::string(Futura::fontName);
    format.size = 24;
    format.underline = true;
    format.align = "right";
    format.color = 0x2C6689;
    link->setDefaultTextFormat(format);
    link->setEmbedFonts(true);
    FontManager::setFormatedText(link, TranslationManager::getText("CHAT_GO_TO_NATTERLY_LINK"));
    return link;
}

std::shared_ptr<rt::Sprite> ChatSlotNatterly::makeLine(int xStart, int xEnd, int y)
{
    auto line = rt::Sprite::create();
    line->graphics().lineStyle(2, palette().line, 1, false, "normal", "", "", 3);
    line->graphics().moveTo(xStart, y);
    line->graphics().lineTo(xEnd, y);
    return line;
}

// Works from left to right, swapping one tag at a time and placing its picture at once. Later
// swaps happen behind the positions already stored, so those stay valid for the final pass that
// hides the placeholders.
void ChatSlotNatterly::displaySmileys(const std::shared_ptr<rt::TextField>& tf)
{
    const std::string original = tf->text();
    const auto tags = SmileyTags::find(original);
    if (tags.empty())
        return;
    rt::TextFormat hidden;
    hidden.color = palette().main;
    int from = 0;
    std::vector<int> positions;
    for (const auto& tag : tags) {
        // A tag without a quoted value names no smiley and stays as typed.
        if (!tag.name)
            continue;
        // The tag offsets belong to the original string and no longer fit the field's text after
        // the first swap. The tag's own characters are therefore cut from the original and
        // searched for in the current text. With the same tag twice, the first one is already gone
        // when the second is looked up.
        const std::string_view tagText = std::string_view(original).substr(tag.begin, tag.end - tag.begin);
        const std::string text = rt::replaceFirst(tf->text(), tagText, SMILEY_PLACEHOLDER);
        tf->setText(text);
        // Positions are in UTF-16 units, as the text field counts them, not in bytes. Starting at
        // from + 1 skips the placeholder handled before: after one at 8, the search goes on from
        // 9. Position 0 is not needed, since the text begins with the name and ": ".
        const int pos = rt::utf16IndexOf(text, SMILEY_PLACEHOLDER, from + 1);
        if (pos < 0)
            continue;
        addSmiley(tf, *tag.name, pos);
        positions.push_back(pos);
        from = pos;
    }
    // Each change of the text resets its formats: the placeholders are hidden once all are in.
    const int length = static_cast<int>(rt::utf16Length(SMILEY_PLACEHOLDER));
    for (int pos : positions)
        tf->setTextFormat(hidden, pos, pos + length);
}

void ChatSlotNatterly::addSmiley(
    const std::shared_ptr<rt::TextField>& textField, const std::string& smileyName, int pos)
{
    // The height follows the text as swapped so far, before the character's place is asked for.
    textField->setHeight(textField->textHeight() + 10);
    const auto bounds = textField->getCharBoundaries(pos);
    // Without a character box there is nowhere to put the picture, so the placeholder stays alone.
    if (!bounds)
        return;
    auto picture = SmileyManager::getSmiley(smileyName);
    picture->setWidth(45);
    picture->setHeight(45);
    // The box is relative to the text field, while the picture goes into the bubble, so the
    // field's offset of about 15 and 5 is added. A box at 100.7 and 35 puts the picture at 115 and
    // 40, on whole pixels.
    picture->setX(std::trunc(bounds->x + 14.5));
    picture->setY(std::trunc(bounds->y + 5));
    _chatBubble->addChild(picture);
    _smileys.push_back(picture);
}

void ChatSlotNatterly::onGoToNatterlyClick()
{
    MobileAppsUtil::launchNatterly(_natterlyChatLink);
}

} // namespace brimble
