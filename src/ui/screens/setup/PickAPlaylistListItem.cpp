/*
 * Builds one row of a playlist list from a genre: a button with its name, mastery stars and cover
 * picture.
 */
#include "ui/screens/setup/PickAPlaylistListItem.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/BaseGenreButton.h"
#include "art/widgets/MasteryMeter.h"
#include "core/settings/GameConfig.h"
#include "core/translations/FontManager.h"
#include "logic/controller/MusicShopController.h"
#include "logic/quiz/MasteryItem.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/vo/Genre.h"
#include "logic/vo/Playlist.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<PickAPlaylistListItem> PickAPlaylistListItem::create(const std::shared_ptr<Genre>& genre)
{
    // Built in two steps, so that children are added only once the row is owned by a shared_ptr.
    std::shared_ptr<PickAPlaylistListItem> row(new PickAPlaylistListItem(genre));
    row->build();
    return row;
}

PickAPlaylistListItem::PickAPlaylistListItem(std::shared_ptr<Genre> genre)
    : _genre(std::move(genre))
{
}

void PickAPlaylistListItem::build()
{
    _item = SymbolLibrary::instance().createAs<BaseGenreButton>("genreButton_iPhone4");
    addChild(_item);
    // Without a genre the row stays as the bare button art.
    if (!_genre)
        return;
    if (_item->text)
        FontManager::setFormatedText(_item->text, _genre->getName().value_or(""));
    // The level and completion shown are worked out from the genre's XP when the row is built;
    // later XP does not change them here.
    if (_item->stars) {
        MasteryItem mastery = MasteryManager::getMasteryFromXp(_genre->getXp());
        _item->stars->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
    }
    if (!_genre->getPicUrl()) {
        // No picture path of its own: the catalogue's cover, when the catalogue has the playlist.
        MusicShopController* shop = MusicShopController::instance();
        // Without a shop, an id or a catalogue entry this is null, and no cover is requested.
        auto playlist = shop && _genre->getId() ? shop->getPlaylistById(*_genre->getId()) : nullptr;
        if (playlist && playlist->picUrl())
            PictureManager::loadShopImage(*playlist->picUrl(), UIUtils::loadPicture(100), _item->pic, false);
    } else {
        // The genre's own path is relative and gets the cover directory in front; the catalogue's
        // address above is used as it comes.
        PictureManager::loadShopImage(
            GameConfig::COVER_ART_DIR_URL() + *_genre->getPicUrl(), UIUtils::loadPicture(100), _item->pic, false);
    }
}

} // namespace brimble
