/*
 * Fills one list row from a playlist, in two parts. setData rebuilds the clip and sets what
 * depends on the playlist: name, stars, release label, flag and picture. resetChangingPlaylistInfo
 * sets what may change while the row exists, the owned or price part, and runs again on each
 * arrival on the stage. The picture can be left out of setData and started later through
 * doLoadImage, which loads once for each setData.
 */
#include "ui/shop/PlayListItem.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "core/seams/IGame.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/vo/Genre.h"
#include "logic/vo/Playlist.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Text.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"

namespace brimble {

std::shared_ptr<PlayListItem> PlayListItem::create()
{
    return std::shared_ptr<PlayListItem>(new PlayListItem());
}

void PlayListItem::onArrive()
{
    resetChangingPlaylistInfo();
}

void PlayListItem::setData(const std::shared_ptr<Playlist>& playlist, bool whiteLineVisible, bool grayLineVisible,
    bool showFlag, bool showMastery, bool loadPicture)
{
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    // Settled here for the row's later refreshes too: true for a new release the user has not
    // tried, or when there is no user at all.
    _isTryForFreeAvailable
        = playlist && playlist->isNewRelease() && !(user && user->hasTriedNewRelease(playlist->id()));
    // Old clip and label both go, so a row can be filled again without leftovers.
    removeChildren();
    _slot = SymbolLibrary::instance().createAs<rt::MovieClip>("newPlaylistItem");
    _slot->gotoAndStop(1);
    addChild(_slot);
    _playlist = playlist;
    // The new slot has no picture yet. With a null playlist the row ends as this bare slot.
    _imageLoaded = false;
    if (!_playlist)
        return;
    if (loadPicture)
        doLoadImage();
    auto name = Screen::requirePart<rt::TextField>(_slot, "playlistName");
    FontManager::setFormatedText(name, _playlist->name().value_or(""));
    resetChangingPlaylistInfo();

    auto stars = Screen::requirePart<MasteryMeter>(_slot, "stars");
    stars->setVisible(showMastery);
    MasteryItem mastery = MasteryManager::getMasteryFromXp(_playlist->userXP());
    stars->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
    const char* labelClass
        = _isTryForFreeAvailable ? "tryItFreeLabelAnim" : (_playlist->isNewRelease() ? "newLabelAnim" : nullptr);
    if (labelClass) {
        auto label = SymbolLibrary::instance().createAs<rt::MovieClip>(labelClass);
        label->setX(stars->visible() ? _slot->x() + 255 : stars->x());
        label->setY(_slot->y() + 55);
        addChild(label);
        TranslationManager::setText(Screen::requirePart<rt::TextField>(label, "txt"),
            _isTryForFreeAvailable ? "TRY_IT_FREE" : "NEW_LABEL", rt::Value::null(), true, true);
    }
    auto flag = Screen::requirePart<rt::MovieClip>(_slot, "flag");
    const rt::Value locales = _playlist->locales();
    bool flagShown = false;
    // Exactly one region earns a flag, and the art must have a frame of that name before the clip
    // is sent to it.
    if (showFlag && locales.isArray() && locales.asArray()->length() == 1) {
        const std::string code = locales.at(0).toString();
        for (const auto& label : flag->currentLabels())
            flagShown = flagShown || label.name == code;
        if (flagShown) {
            flag->gotoAndStop(code);
            // Room for the flag comes out of the name's width, so this precedes the limit read
            // below.
            name->setWidth(name->width() - flag->width());
        }
    }
    flag->setVisible(flagShown);
    // Read before the field starts to size itself, after which its width follows the text.
    const double limit = name->width();
    name->setAutoSize("left");
    std::string text = name->text();
    bool cut = false;
    while (!text.empty() && name->width() > limit) {
        text = rt::utf16Substring(text, 0, static_cast<double>(rt::utf16Length(text)) - 1);
        name->setText(text);
        cut = true;
    }
    // A cut name gives up one more character and then a trailing space for the dots: if "Summer H"
    // is what fits, it becomes "Summer " and then "Summer...".
    if (cut) {
        if (!text.empty())
            text = rt::utf16Substring(text, 0, static_cast<double>(rt::utf16Length(text)) - 1);
        if (!text.empty() && text.back() == ' ')
            text.pop_back();
        name->setText(text + "...");
    }
    // Placed after the cut, since the flag follows the final width of the name.
    if (flagShown) {
        flag->setY(name->y());
        flag->setX(name->x() + name->width() + 5);
    }
    _slot->setButtonMode(true);
    // The handler is attached to the slot itself; a strong pointer in it could keep the slot
    // alive.
    std::weak_ptr<rt::MovieClip> weakSlot = _slot;
    UIUtils::addHoverListener(_slot, [weakSlot](const std::shared_ptr<rt::InteractiveObject>&, bool over) {
        if (auto s = weakSlot.lock())
            s->gotoAndStop(over ? "clicked" : "normal");
    });
    Screen::requirePart(_slot, "whiteLine")->setVisible(whiteLineVisible);
    Screen::requirePart(_slot, "grayLine")->setVisible(grayLineVisible);
    _slot->setCacheAsBitmap(true);
    _slot->setMouseChildren(false);
}

void PlayListItem::resetChangingPlaylistInfo()
{
    // An arrival may come before setData; there is nothing to refresh then.
    if (!_slot || !_playlist)
        return;
    auto owned = Screen::requirePart(_slot, "owned");
    auto unowned = Screen::requirePart(_slot, "unowned");
    // Both start hidden because an unowned playlist that is free to try shows neither.
    owned->setVisible(false);
    unowned->setVisible(false);
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    std::shared_ptr<Genre> genre = user ? user->getGenreById(_playlist->id()) : nullptr;
    if (genre) {
        owned->setVisible(true);
        Screen::requirePart<rt::TextField>(owned, "onOff")->setText(genre->isActivated() ? "On" : "Off");
        Screen::requirePart<rt::MovieClip>(owned, "light")->gotoAndStop(genre->isActivated() ? "online" : "offline");
    } else if (!_isTryForFreeAvailable) {
        unowned->setVisible(true);
        auto price = Screen::requirePart<rt::TextField>(unowned, "price");
        price->setText(user && user->getNumberOfFreePlaylistsAvailable() >= 1
                ? TranslationManager::getText("FEATURED_FREE")
                : std::to_string(_playlist->price()));
        UIUtils::reduceFontSizeIfWidthTooBig(price, 5);
    }
}

void PlayListItem::doLoadImage()
{
    if (_imageLoaded || !_playlist || !_slot)
        return;
    // Marked before the request, so a second call does not start another.
    _imageLoaded = true;
    PictureManager::loadImage(_playlist->picUrl().value_or(""), UIUtils::loadPicture(95),
        Screen::requirePart(_slot, "thumb.picture"), false, false);
}

} // namespace brimble
