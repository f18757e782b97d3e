/*
 * Connects the song and playlist pages to the screen registry in one call. Six page classes
 * register themselves through their own static method, while the playlist confirmation popup gets
 * its factory right here. The registry belongs to the caller and is only written to.
 */
#include "ui/screens/songdetails/SongDetailsScreens.h"

#include "core/seams/ScreenRegistry.h"
#include "ui/popups/ConfirmPlaylistDeactivationPopUp.h"
#include "ui/screens/songdetails/PlaylistInfoScreen.h"
#include "ui/screens/songdetails/ReportSongScreen.h"
#include "ui/screens/songdetails/ScreenshotPublishFacebookScreen.h"
#include "ui/screens/songdetails/ScreenshotPublishTwitterScreen.h"
#include "ui/screens/songdetails/SocialFeatureConcertDetailsScreen.h"
#include "ui/screens/songdetails/SongDetailScreen.h"

namespace brimble {

void SongDetailsScreens::registerAll(ScreenRegistry& registry)
{
    SongDetailScreen::registerScreen(registry);
    ReportSongScreen::registerScreen(registry);
    SocialFeatureConcertDetailsScreen::registerScreen(registry);
    PlaylistInfoScreen::registerScreen(registry);
    ScreenshotPublishFacebookScreen::registerScreen(registry);
    ScreenshotPublishTwitterScreen::registerScreen(registry);
    // The slot stores a factory that captures nothing, so it can outlive this call. The caller's
    // future passes straight through to the popup.
    registry.ConfirmPlaylistDeactivationPopUp
        = [](const std::shared_ptr<TriggerFuture<rt::Value>>& future, const std::optional<rt::Value>& rest) {
              return ConfirmPlaylistDeactivationPopUp::create(future, rest);
          };
}

} // namespace brimble
