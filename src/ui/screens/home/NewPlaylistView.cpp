/*
 * Fills a carousel slide's art from the slide's data and opens the playlist shop when the slide is
 * tapped. setup() writes the optional name and cover and the two translated labels. A name or
 * cover that is absent leaves the art as it stands.
 */
#include "ui/screens/home/NewPlaylistView.h"

#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"

namespace brimble {

std::shared_ptr<NewPlaylistView> NewPlaylistView::create(std::shared_ptr<CarouselViewInfo> info)
{
    std::shared_ptr<NewPlaylistView> view(new NewPlaylistView(std::move(info)));
    view->attach();
    return view;
}

NewPlaylistView::NewPlaylistView(std::shared_ptr<CarouselViewInfo> info)
    : CarouselSlide(std::move(info), "playlistScreen.NewPlaylistSlot")
{
}

void NewPlaylistView::setup()
{
    const rt::Value name = dataMember("genreName");
    if (!name.isUndefined()) {
        if (name.isString())
            requirePart<rt::TextField>(art(), "playlistName")->setText(name.toString());
        else
            Logger::warn("NewPlaylistView", "the slide's \"genreName\" is not a text: ignored");
    }
    // The value is joined to the directory as it is: "a.png" is loaded from COVER_ART_DIR_URL()
    // followed by "a.png", with no separator added here.
    const rt::Value picUrl = dataMember("picUrl");
    if (!picUrl.isUndefined()) {
        if (!picUrl.isString())
            Logger::warn("NewPlaylistView", "the slide's \"picUrl\" is not a text: ignored");
        else
            PictureManager::loadImage(GameConfig::COVER_ART_DIR_URL() + picUrl.toString(),
                PictureManager::Callback(UIUtils::loadPicture(100)), requirePart(art(), "pictureContainer.picture"));
    }
    TranslationManager::setText(requirePart<rt::TextField>(art(), "tryIt"), "TRY_IT_FREE");
    TranslationManager::setText(requirePart<rt::TextField>(art(), "newLabel.text"), "NEW_LABEL");
}

void NewPlaylistView::onTap(rt::Event&)
{
    // The sound does not depend on the shop: with no ShopController the tap is heard but opens
    // nothing.
    playClickSound();
    if (ShopController* shop = ShopController::instance())
        shop->openPlaylistShop("Carousel Trial", true);
}

} // namespace brimble
