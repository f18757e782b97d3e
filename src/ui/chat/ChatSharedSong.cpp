/*
 * Builds a chat entry for a shared song: a clickable block with title, artist and cover, placed in
 * the bubble along with the content of the base slot. The song is made from the message once, at
 * construction, and that same object later serves the artwork and the detail screen opened by a
 * click. fillBubble adds the block first, then lets ChatSlot fill the bubble and enlarges the
 * returned rectangle to hold both.
 */
#include "ui/chat/ChatSharedSong.h"

#include "art/SymbolLibrary.h"
#include "brimsdk/services/chat/BrimMusicMessage.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "media/Song.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/PictureManager.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"

#include <algorithm>
#include <cmath>

namespace brimble {

RT_DISPLAY_CLASS_INFO(ChatSharedSong, "ui.chat::ChatSharedSong")

namespace {

// Keeps a missing field as null, distinct from an empty text.
rt::Value textOrNull(const std::optional<std::string>& text)
{
    return text ? rt::Value(*text) : rt::Value::null();
}

} // namespace

std::shared_ptr<ChatSharedSong> ChatSharedSong::create(bool isUser, const std::shared_ptr<brim::BrimMessage>& message,
    const std::string& name, const std::string& opponentName, bool isVip, const std::optional<std::string>& facebookId,
    const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId)
{
    return std::shared_ptr<ChatSharedSong>(
        new ChatSharedSong(isUser, message, name, opponentName, isVip, facebookId, userBrimId, opponentBrimId));
}

ChatSharedSong::ChatSharedSong(bool isUser, const std::shared_ptr<brim::BrimMessage>& message, const std::string& name,
    const std::string& opponentName, bool isVip, const std::optional<std::string>& facebookId,
    const std::optional<std::string>& userBrimId, const std::optional<std::string>& opponentBrimId)
    : ChatSlot(isUser, message, name, opponentName, isVip, facebookId, userBrimId, opponentBrimId)
{
    _song = songOf(message);
    setMouseEnabled(true);
    setMouseChildren(true);
}

ChatSharedSong::~ChatSharedSong() = default;

// The result is never null: a message of another type gives a default Song, so later code can use
// it without a check.
std::shared_ptr<Song> ChatSharedSong::songOf(const std::shared_ptr<brim::BrimMessage>& message)
{
    auto music = std::dynamic_pointer_cast<brim::BrimMusicMessage>(message);
    if (!music)
        return std::make_shared<Song>();
    // The message has a single song address, which fills both "songUrl" and "itunesUrl".
    return std::make_shared<Song>(
        rt::Value::object({{"songUrl", textOrNull(music->songUrl())}, {"title", textOrNull(music->songTitle())},
            {"artist", textOrNull(music->songArtist())}, {"picUrl", textOrNull(music->thumbUrl())},
            {"itunesUrl", textOrNull(music->songUrl())}, {"id", textOrNull(music->songBrimbleId())}}));
}

// Gives an empty string when there is no accompanying text, so the player's name never stands
// alone. With the name "Ann" and the text "listen" it gives "Ann: listen".
std::string ChatSharedSong::getText()
{
    auto music = std::dynamic_pointer_cast<brim::BrimMusicMessage>(_message);
    const auto text = music ? music->messageBrimble() : std::nullopt;
    if (!text || text->empty())
        return {};
    return _playername + ": " + *text;
}

std::shared_ptr<rt::MovieClip> ChatSharedSong::addSongBlock(const std::shared_ptr<rt::Sprite>& chatBubble,
    double startY, const std::shared_ptr<brim::BrimMessage>& message, const std::shared_ptr<Song>& song, double shift)
{
    // Runs before the block is added, so what is already in the bubble stops taking clicks while
    // the block still takes them.
    for (int i = 0; i < chatBubble->numChildren(); ++i)
        if (auto interactive = std::dynamic_pointer_cast<rt::InteractiveObject>(chatBubble->getChildAt(i)))
            interactive->setMouseEnabled(false);
    auto music = std::dynamic_pointer_cast<brim::BrimMusicMessage>(message);
    auto block = SymbolLibrary::instance().createAs<rt::MovieClip>("ShareSongChatBlock");
    Screen::requirePart<rt::TextField>(block, "songTitle")->setText(music ? music->songTitle().value_or("") : "");
    Screen::requirePart<rt::TextField>(block, "artistName")->setText(music ? music->songArtist().value_or("") : "");
    auto cover = Screen::requirePart<rt::MovieClip>(block, "cover");
    PictureManager::loadArtwork(song.get(), UIUtils::loadPicture(static_cast<int>(cover->width())), cover, false);
    // The handler holds the song itself, not the slot, so the song stays alive as long as the
    // listener does.
    block->addEventListener(rt::MouseEvent::CLICK, [song] {
        if (SoundManager* sounds = SoundManager::instance())
            sounds->play(SoundBundler::SoundButtonClick);
        if (IGame* game = IGame::instance(); game && game->screenManager())
            game->screenManager()->showSongDetailScreen(song, false);
    });
    block->setY(startY);
    block->setX(0);
    chatBubble->addChild(block);
    // The bubble's width is read after the block was added at x 0, so it already includes the
    // block. With a bubble of 200, a block of 150 and a shift of 5, x is 5 + 50 * 0.5 = 30.
    block->setX(shift + (chatBubble->width() - block->width()) * 0.5);
    // A fully transparent fill still takes the mouse, so gaps between title, artist and cover can
    // be clicked too.
    block->graphics().beginFill(0, 0);
    block->graphics().drawRect(0, 0, block->width(), block->height());
    block->graphics().endFill();
    return block;
}

rt::Rectangle ChatSharedSong::fillBubble(const std::shared_ptr<rt::Sprite>& chatBubble, double startY)
{
    _block = addSongBlock(chatBubble, startY, _message, _song, 5);
    rt::Rectangle rect = ChatSlot::fillBubble(chatBubble, startY);
    // The width is the larger of the two, while the heights add up. A base of 180 by 40 with a
    // block of 200 by 60 gives 210 by 100.
    rect.width = std::max(rect.width, _block->width() + 10);
    rect.height = rect.height + _block->height();
    // Clicks on the title or cover then have the block itself as their target.
    _block->setMouseChildren(false);
    return rect;
}

} // namespace brimble
