/*
 * Builds a context box with a sentence naming the opponent and a marker to its left. The
 * constructor stores the name, and build() does the rest when the row first reaches the stage. The
 * text is measured before the box and the marker are placed, since both depend on its size.
 */
#include "ui/chat/ChatOnlineStatus.h"

#include "art/SymbolLibrary.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"

namespace brimble {

RT_DISPLAY_CLASS_INFO(ChatOnlineStatus, "ui.chat::ChatOnlineStatus")

std::shared_ptr<ChatOnlineStatus> ChatOnlineStatus::create(const std::string& opponentName)
{
    return std::shared_ptr<ChatOnlineStatus>(new ChatOnlineStatus(opponentName));
}

ChatOnlineStatus::ChatOnlineStatus(const std::string& opponentName)
{
    _opponentName = opponentName;
}

void ChatOnlineStatus::build()
{
    setCacheAsBitmap(true);
    createMessage();
}

void ChatOnlineStatus::createMessage()
{
    std::string text = TranslationManager::getText("OPPONENT_ONLINE_STATUS_DESC");
    // 10 is the length of "{username}".
    if (auto at = text.find("{username}"); at != std::string::npos)
        text.replace(at, 10, _opponentName);
    auto field = createContextTextfield(text);
    field->setHeight(field->textHeight() + 8);
    createContextBackground(field->y(), field->textHeight());
    _marker = SymbolLibrary::instance().create("OnlineStatus");
    // The text is centred in its field, so half the spare width is where it begins: for text 300
    // wide, 40 + 100 - 20 = 120, and the 17-unit marker ends 3 units before the text.
    _marker->setX(field->x() + (field->width() - field->textWidth()) * 0.5 - 20);
    _marker->setY(field->y() + (field->textHeight() - _marker->height()) * 0.5);
    _marker->setWidth(17);
    _marker->setHeight(17);
    auto holder = rt::Sprite::create();
    holder->addChild(_contextBackground);
    holder->addChild(field);
    holder->addChild(_marker);
    // Centres the 606-unit box on x = 0.
    holder->setX(-303);
    addChildAt(holder, 0);
}

} // namespace brimble
