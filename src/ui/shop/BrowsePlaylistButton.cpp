/*
 * Turns a library symbol into a button whose title follows the state of the catalogue. Creation
 * fills the title at once with the count or the loading text, then asks the controller for a
 * refresh and fills it again on success, so the same updateData serves both moments.
 */
#include "ui/shop/BrowsePlaylistButton.h"

#include "art/SymbolLibrary.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/MusicShopController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"

namespace brimble {

std::shared_ptr<BrowsePlaylistButton> BrowsePlaylistButton::create()
{
    std::shared_ptr<BrowsePlaylistButton> browse(new BrowsePlaylistButton());
    browse->_button = SymbolLibrary::instance().createAs<rt::MovieClip>("playlistShopBrowseButton");
    browse->addChild(browse->_button);
    browse->updateData();
    if (MusicShopController* catalogue = MusicShopController::instance()) {
        // Held weakly, so a pending refresh does not keep a removed button alive and its late
        // success does nothing.
        std::weak_ptr<BrowsePlaylistButton> weak = browse;
        catalogue->refreshPlaylistsCatalogIfNecessary(false)->onSuccess([weak] {
            if (auto me = weak.lock())
                me->updateData();
        });
    }
    return browse;
}

bool BrowsePlaylistButton::isActive()
{
    MusicShopController* catalogue = MusicShopController::instance();
    return catalogue && catalogue->isCatalogLoaded();
}

void BrowsePlaylistButton::updateData()
{
    auto title = Screen::requirePart<rt::TextField>(_button, "titleText");
    if (isActive()) {
        // isActive() has just found the controller, hence the unchecked pointer.
        TranslationManager::setText(title, "PLAYLIST_SHOP_BROWSE_BUTTON",
            rt::Value::object({{"count", static_cast<double>(MusicShopController::instance()->playlists().size())}}));
        UIUtils::autosize(title);
    } else {
        title->setText(TranslationManager::getText("LOADING_DATA"));
    }
}

} // namespace brimble
