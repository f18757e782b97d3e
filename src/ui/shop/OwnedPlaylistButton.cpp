/*
 * Shows owned against available playlists as text and as a frame of the button's clip. Creation
 * writes a first state, then asks for the profile and the catalogue; each success runs the same
 * update, in whichever order they come, and so does each later arrival on the stage. Until the
 * catalogue is loaded the count gives way to a loading text and the bar's first frame.
 */
#include "ui/shop/OwnedPlaylistButton.h"

#include "art/SymbolLibrary.h"
#include "core/seams/IGame.h"
#include "core/translations/TranslationManager.h"
#include "logic/ProfileId.h"
#include "logic/User.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/ProfileController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"

#include <algorithm>
#include <cmath>

namespace brimble {

std::shared_ptr<OwnedPlaylistButton> OwnedPlaylistButton::create()
{
    std::shared_ptr<OwnedPlaylistButton> owned(new OwnedPlaylistButton());
    owned->_button = SymbolLibrary::instance().createAs<rt::MovieClip>("playlistShopOwnedButton");
    owned->addChild(owned->_button);
    auto title = Screen::requirePart<rt::TextField>(owned->_button, "titleText");
    UIUtils::autosize(title);
    owned->alignWithBar(title);
    owned->updateData();
    std::weak_ptr<OwnedPlaylistButton> weak = owned;
    // Shared by both requests; the weak pointer lets the button go while either is pending.
    auto update = [weak] {
        if (auto me = weak.lock())
            me->updateData();
    };
    IGame* game = IGame::instance();
    if (ProfileController* profiles = ProfileController::instance(); profiles && game)
        profiles->fetchProfileDetails(ProfileId::createFromId(game->getUserId()))->onSuccess(update);
    if (MusicShopController* catalogue = MusicShopController::instance())
        catalogue->refreshPlaylistsCatalogIfNecessary(false)->onSuccess(update);
    return owned;
}

void OwnedPlaylistButton::onArrive()
{
    updateData();
}

bool OwnedPlaylistButton::isActive()
{
    MusicShopController* catalogue = MusicShopController::instance();
    return catalogue && catalogue->isCatalogLoaded();
}

void OwnedPlaylistButton::alignWithBar(const std::shared_ptr<rt::TextField>& textfield)
{
    // Half of the spare height goes above the title: a button 80 high and a title 30 high put it
    // 25 below the button's top.
    if (textfield && _button)
        textfield->setY(_button->y() + (_button->height() - textfield->height()) * 0.5);
}

void OwnedPlaylistButton::updateData()
{
    if (!_button)
        return;
    auto title = Screen::requirePart<rt::TextField>(_button, "titleText");
    if (!isActive()) {
        title->setText(TranslationManager::getText("LOADING_DATA"));
        _button->gotoAndStop(1);
        return;
    }
    IGame* game = IGame::instance();
    std::shared_ptr<User> user = game ? game->getUser() : nullptr;
    // Without a user the count is 0 and the bar stays on its first frame.
    const double owned = user ? user->getGenreCount() : 0;
    const double total = static_cast<double>(MusicShopController::instance()->playlists().size());
    title->setText(TranslationManager::getText("PLAYLIST_SHOP_OWNED_PLAYLISTS") + ": " + rt::Value(owned).toString()
        + "/" + rt::Value(total).toString());
    alignWithBar(title);
    // More owned than the catalogue holds still shows a full bar.
    const double frame = total > 0 ? std::trunc(1 + 99 * owned / total) : 1;
    // With 50 owned of 200 the sum is 25.75 and frame 25 shows; none owned gives frame 1 and all
    // owned gives 100.
    _button->gotoAndStop(static_cast<int>(std::clamp(frame, 1.0, 100.0)));
}

} // namespace brimble
