/*
 * Lays out a chat row in fixed steps: the text is made and measured, fillBubble() turns it into a
 * bubble size, and finishMessage() draws the background and places everything around it.
 * Construction only stores data; build() does the display work, because it relies on virtual
 * methods that a base constructor could not dispatch to a subclass. Subclasses change a row by
 * overriding getText(), fillBubble() or palette() and keep the shared steps. createContext() runs
 * last, since it measures the finished bubble and then moves it down to make room for the game's
 * box.
 */
#include "ui/chat/ChatSlot.h"

#include "art/SymbolLibrary.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "core/display/Futura.h"
#include "core/log/Logger.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/vo/GameBrimContextData.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/text/TextFormat.h"
#include "runtime/values/Text.h"
#include "ui/ScreenLayout.h"
#include "ui/SmileyManager.h"
#include "ui/chat/SmileyTags.h"
#include "ui/generic/ProfilePicture.h"
#include "ui/generic/Screen.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace brimble {

RT_DISPLAY_CLASS_INFO(ChatSlot, "ui.chat::ChatSlot")

namespace {

// True for null, undefined and an object without properties; a value of another type counts as
// filled.
bool isEmptyObject(const rt::Value& value)
{
    if (value.isNullish())
        return true;
    return value.isObject() && value.asObject()->empty();
}

} // namespace

std::shared_ptr<ChatSlot> ChatSlot::create(bool isUser, const std::shared_ptr<brim::BrimMessage>& message,
    const std::string& name, const std::string& opponentName, bool isVip, const std::optional<std::string>& facebookId,
    const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId)
{
    // The constructor is protected, so std::make_shared could not reach it.
    return std::shared_ptr<ChatSlot>(
        new ChatSlot(isUser, message, name, opponentName, isVip, facebookId, userBrimId, opponentBrimId));
}

ChatSlot::ChatSlot(bool isUser, const std::shared_ptr<brim::BrimMessage>& message, const std::string& name,
    const std::string& opponentName, bool isVip, const std::optional<std::string>& facebookId,
    const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId)
    : _isUser(isUser)
    , _isVip(isVip)
    , _playername(name)
    , _facebookId(facebookId)
    , _brimId(isUser ? userBrimId : opponentBrimId)
{
    // These two members are inherited, so they cannot stand in the initialiser list.
    _message = message;
    _opponentName = opponentName;
    // The cast also fails for a null message, so appData() is read only from a real text message.
    // Other kinds leave the context data null, and createRegularMessage() then skips the context
    // box.
    if (std::dynamic_pointer_cast<brim::BrimTextMessage>(message) && !message->appData().isNullish())
        _gameSpecificContextData = std::make_unique<GameBrimContextData>(message->appData());
}

// Defined here because the header only forward-declares GameBrimContextData, and the unique_ptr
// needs the complete type to delete it.
ChatSlot::~ChatSlot() = default;

void ChatSlot::build()
{
    createRegularMessage();
    setCacheAsBitmap(true);
}

// The quarter turn makes the gradient run vertically, from the bottom of the box up. The box is 60
// high whatever the bubble's height; with the "pad" spread, a taller bubble continues in the first
// colour below it. The matrix is built once and shared by reference.
const rt::Matrix& ChatSlot::createRotationMatrix()
{
    static const rt::Matrix matrix = [] {
        rt::Matrix m;
        m.createGradientBox(525, 60, -std::numbers::pi / 2, 0, 0);
        return m;
    }();
    return matrix;
}

// Each gradient colour needs one ratio, its position from 0 to 255, so both lists must keep the
// same length. The palettes are static, which keeps the returned references valid.
const ChatSlot::Palette& ChatSlot::paletteOf(bool isUser)
{
    static const Palette user {USER_MAIN_COLOR, USER_LINE_COLOR, {0xD6EF8C, 0xEAFABF}, {197, 220}};
    static const Palette opponent {
        OPPONENT_MAIN_COLOR, OPPONENT_LINE_COLOR, {0xF2E99C, 0xF7F6B5, 0xFFFFF2}, {159, 216, 240}};
    return isUser ? user : opponent;
}

// finishMessage() takes its colours through this virtual call, so a subclass can recolour the
// bubble without redrawing it.
const ChatSlot::Palette& ChatSlot::palette() const
{
    return paletteOf(_isUser);
}

std::shared_ptr<rt::Sprite> ChatSlot::createTriangle(bool isUser)
{
    return createTriangle(isUser, paletteOf(isUser));
}

// The base lies on x = 0 and the tip at x = 20, or at -20 for the opponent, whose `s` mirrors the
// shape. Only the two slanted sides get a line; the base stays open so that the pointer merges
// with the bubble.
std::shared_ptr<rt::Sprite> ChatSlot::createTriangle(bool isUser, const Palette& palette)
{
    const double s = isUser ? 1 : -1;
    auto triangle = rt::Sprite::create();
    auto fill = rt::Shape::create();
    fill->graphics().beginFill(palette.main, 1);
    fill->graphics().moveTo(0, -10);
    fill->graphics().lineTo(20 * s, 0);
    fill->graphics().lineTo(0, 10);
    fill->graphics().lineTo(0, -10);
    fill->graphics().endFill();
    triangle->addChild(fill);
    // The lines start 5 in from the base, where the fill's edge is at 10 * (1 - 5 / 20) = 7.5, so
    // a start at 7 keeps them along that edge.
    auto edge = [&](double y) {
        auto shape = rt::Shape::create();
        shape->graphics().lineStyle(2, palette.line, 1, false, "normal", "", "", 3);
        shape->graphics().moveTo(5 * s, y);
        shape->graphics().lineTo(20 * s, 0);
        return shape;
    };
    triangle->addChild(edge(7));
    triangle->addChild(edge(-7));
    return triangle;
}

// Smileys are replaced in the joined string, so a tag in the player's name is converted too. A
// message that is not text, or is null, is logged and gives an empty text; the row is still built.
std::string ChatSlot::getText()
{
    if (auto text = std::dynamic_pointer_cast<brim::BrimTextMessage>(_message))
        return replaceSmileys(_playername + ": " + text->text());
    Logger::error("Message is not BrimTextMessage", _message ? _message->type() : std::string("null"));
    return {};
}

std::string ChatSlot::replaceSmileys(const std::string& text)
{
    return SmileyTags::replace(text, [](const std::string& name) {
        for (const auto& [smiley, code] : SmileyManager::SMILEYS_REPLACEMENTS())
            if (smiley == name)
                return code;
        return std::string();
    });
}

// Both parameters are for overrides that draw into the bubble. The text begins at x 15 and y 5, so
// the added 30 and 10 leave the same margin on the opposite sides. A text field at its limit of
// 400 gives a width of 430.
rt::Rectangle ChatSlot::fillBubble(const std::shared_ptr<rt::Sprite>&, double)
{
    rt::Rectangle bounds = _messageTextfield->getBounds(_messageTextfield.get());
    return rt::Rectangle(0, 0, std::min(bounds.width + 30, MAX_BACKGROUND_WIDTH), bounds.height + 10);
}

// The order matters: fillBubble() needs the fitted text, and finishMessage() needs the size it
// returns. The background can be drawn after the text was added because a sprite's own graphics
// lie beneath its children. App data that is an empty object gets no context box even though
// context data was created for it.
void ChatSlot::createRegularMessage()
{
    startMessage();
    makeMessageTextfield(15, std::nullopt);
    const rt::Rectangle rect = fillBubble(_chatBubble, _messageTextfield->y() + _messageTextfield->height());
    _messageContainer->addChild(_chatBubble);
    finishMessage(rect);
    if (_message && !isEmptyObject(_message->appData()) && _gameSpecificContextData)
        createContext();
}

void ChatSlot::startMessage()
{
    _messageContainer = rt::Sprite::create();
    _chatBubble = rt::Sprite::create();
    _picture
        = ProfilePicture::create(_brimId.value_or(""), _facebookId.value_or(""), 0, 0, 70, _isVip ? "vip" : "white");
}

void ChatSlot::makeMessageTextfield(double x, std::optional<double> leading)
{
    _messageTextfield = rt::TextField::create();
    rt::TextFormat format;
    format.font = std::string(Futura::fontName);
    format.size = 28;
    format.align = "left";
    format.color = 0x2C2113;
    if (leading)
        format.leading = *leading;
    // The default format applies to text set afterwards, so it has to come before the text.
    _messageTextfield->setDefaultTextFormat(format);
    _messageTextfield->setEmbedFonts(true);
    _messageTextfield->setSelectable(false);
    _messageTextfield->setX(x);
    _messageTextfield->setY(5);
    FontManager::setFormatedText(_messageTextfield, getText());
    // The width is taken before wrapping is switched on, so it is the text's unwrapped length.
    // fitMessageTextfield() then applies the limit: a text 250 wide gets a field of 260, while one
    // 600 wide gets 400 and wraps.
    _messageTextfield->setWidth(_messageTextfield->textWidth() + 10);
    _messageTextfield->setWordWrap(true);
    _messageTextfield->setMultiline(true);
    fitMessageTextfield();
    _chatBubble->addChild(_messageTextfield);
}

// Width goes first, because narrowing the field can add lines and so change textHeight().
void ChatSlot::fitMessageTextfield()
{
    _messageTextfield->setWidth(std::min(_messageTextfield->textWidth() + 10, MAX_TEXT_WIDTH));
    _messageTextfield->setHeight(_messageTextfield->textHeight() + 7);
}

void ChatSlot::finishMessage(const rt::Rectangle& rect)
{
    const Palette& colours = palette();
    const rt::Matrix& gradient = createRotationMatrix();
    auto& g = _chatBubble->graphics();
    g.lineStyle(2, colours.line, 1, false, "normal", "", "", 3);
    g.beginGradientFill(
        "linear", colours.colors, std::vector<double>(colours.colors.size(), 1), colours.ratios, gradient, "pad");
    g.drawRoundRect(0, 0, rect.width, rect.height, 20, 20);
    g.endFill();

    _messageContainer->addChild(_picture);
    std::shared_ptr<rt::Sprite> triangle = createTriangle(_isUser, colours);
    // Read after the drawing, so that the background counts towards the width.
    const double bubbleWidth = _chatBubble->width();
    if (_isUser) {
        // This equals 215 - bubbleWidth, which keeps the right edge at 215 for bubbles of any
        // width. A bubble 300 wide stands at -85, its picture at 235 and its pointer at 208,
        // overlapping the edge by 7.
        _chatBubble->setX(-305 + (500 - bubbleWidth + 20));
        _picture->setX(_chatBubble->x() + bubbleWidth + 20);
        triangle->setX(_chatBubble->x() + bubbleWidth - 7);
    } else {
        // The opponent's side is anchored at the left instead: picture at -305, bubble at -230,
        // pointer at -225 with its tip at -245. No bubble width is needed here.
        _picture->setX(-305);
        _chatBubble->setX(_picture->x() + 75);
        triangle->setX(_chatBubble->x() + 5);
    }
    triangle->setY(25);
    // Added after the bubble, so the pointer's fill covers the bubble's outline where they meet.
    _messageContainer->addChild(triangle);
    addChild(_messageContainer);
    createTimeTextfield(_message, _isUser);
    placeTimeTextfield(triangle->x(), _isUser ? TimeAnchor::Right : TimeAnchor::Left);
    _timeTextfield->setY(_chatBubble->y() + _chatBubble->height());
}

void ChatSlot::createContext()
{
    const GameBrimContextData& data = *_gameSpecificContextData;
    const bool finished = data.isQuizCompleted();
    // The data counts from the sender's side, so the scores swap for a message from the opponent.
    // If the sender has 5 and the other side 3, the opponent's message gives mine = 3 and theirs =
    // 5, and the sentence says the player was beaten.
    const int mine = _isUser ? data.getSenderScore() : data.getOpponentScore();
    const int theirs = _isUser ? data.getOpponentScore() : data.getSenderScore();
    std::string key;
    if (finished)
        key = mine > theirs ? "CHAT_CTX_YOU_BEAT" : "CHAT_CTX_YOU_GOT_BEATEN";
    else
        key = _isUser ? "CHAT_CTX_YOU_CHALLENGED" : "CHAT_CTX_YOU_GOT_CHALLENGED";
    std::string sentence = rt::replaceFirst(TranslationManager::getText(key), "{player}", _opponentName);
    sentence = rt::replaceFirst(sentence, "{playlist}", data.getPlaylistName().value_or(""));

    auto text = createContextTextfield(sentence);
    text->setHeight(text->textHeight() + 8);
    auto separator = rt::Shape::create();
    separator->graphics().lineStyle(2, 0xDEE9EF, 1, false, "normal", "", "", 3);
    const double lineY = text->y() + text->height() + 7;
    separator->graphics().moveTo(0, lineY);
    separator->graphics().lineTo(606, lineY);

    std::shared_ptr<rt::MovieClip> score;
    // Stays 0 without a score panel. It enters both the background's height and the message's
    // shift below, which must grow together to keep the bubble inside the box.
    double extra = 0;
    if (finished) {
        score = SymbolLibrary::instance().createAs<rt::MovieClip>("ChatContextScore");
        Screen::requirePart<rt::TextField>(score, "opponentScore")->setText(std::to_string(theirs));
        Screen::requirePart<rt::TextField>(score, "userScore")->setText(std::to_string(mine));
        TranslationManager::setText(
            Screen::requirePart<rt::TextField>(score, "userName"), "ME", rt::Value::null(), true, true);
        FontManager::setFormatedText(Screen::requirePart<rt::TextField>(score, "opponentName"), _opponentName);
        ScreenLayout::stackDown({text.get(), score.get()}, text->y(), 12, ScreenLayout::StackBy::Origin);
        extra = std::trunc(score->height());
    }
    _contextBackground = rt::Shape::create();
    _contextBackground->graphics().beginFill(0xC3D9E4);
    _contextBackground->graphics().drawRoundRect(
        0, 0, 606, std::trunc(text->y() + text->height() + 2 + 20 + _chatBubble->height() + 10 + extra), 30, 30);
    _contextBackground->graphics().endFill();

    _context = rt::Sprite::create();
    _context->addChild(_contextBackground);
    _context->addChild(text);
    _context->addChild(separator);
    if (score) {
        score->setX(_contextBackground->width() * 0.5);
        _context->addChild(score);
    }
    // Half of the box's width of 606, which centres it on the row's origin.
    _context->setX(-303);
    // Index 0 puts the box behind the message that was added earlier.
    addChildAt(_context, 0);

    // Moves the bubble, picture and pointer below the sentence. A text 40 high moves them by 62,
    // and a score panel 80 high makes that 142.
    _messageContainer->setY(_messageContainer->y() + text->height() + 2 + 20 + extra);
    // The opponent's picture starts at -305, just outside the box's left edge at -303; the 20
    // brings it inside.
    _messageContainer->setX(_messageContainer->x() + (_isUser ? 0 : 20));
    // Replaces the place finishMessage() gave the time: it now belongs under the whole box.
    placeTimeTextfield(0, TimeAnchor::Centre);
    ScreenLayout::stackDown({_context.get(), _timeTextfield.get()}, _context->y(), 5, ScreenLayout::StackBy::Origin);

    _statsButton = SymbolLibrary::instance().create("StatsButton");
    _statsButton->setX(561);
    _statsButton->setY(0);
    _context->addChild(_statsButton);
    // The row owns the button and the button holds this handler, so a shared pointer here would
    // keep the row alive for ever.
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    _statsButton->addEventListener(rt::MouseEvent::CLICK, [weak] {
        if (auto self = std::dynamic_pointer_cast<ChatSlot>(weak.lock()))
            self->onStatsClicked();
    });
    // A click can reach the stats button only while the row lets its children receive input.
    setMouseEnabled(true);
    setMouseChildren(true);
}

// The event bubbles, so a parent of the row can listen for it without knowing the button.
void ChatSlot::onStatsClicked()
{
    dispatchEvent(std::make_shared<rt::MouseEvent>(SHOW_STATS, true));
}

} // namespace brimble
