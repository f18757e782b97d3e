/*
 * Fills the shared message panel with one song's title, artist and cover. The base class builds
 * the panel, handles send and quit, and calls setupImageAndText here at the end of initialize.
 */
#include "ui/popups/ShareBrimbleup.h"

#include "core/seams/ScreenDeclaration.h"
#include "media/Song.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/reflect/Reflection.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

namespace brimble {

std::shared_ptr<ShareBrimbleup> ShareBrimbleup::create(const std::shared_ptr<Song>& song)
{
    // Two steps, because initialize takes weak references to the popup, which need a shared owner
    // first, and its virtual call reaches this class only after construction.
    auto popup = std::shared_ptr<ShareBrimbleup>(new ShareBrimbleup(song));
    popup->initialize();
    return popup;
}

const rt::ClassInfo& ShareBrimbleup::classRecord()
{
    static const rt::ClassInfo& info
        = declareScreenClass("ui.popups::ShareBrimbleup", &ShareSomethingPopup::classRecord());
    return info;
}

const rt::ClassInfo& ShareBrimbleup::classInfo() const
{
    return classRecord();
}

ShareBrimbleup::ShareBrimbleup(const std::shared_ptr<Song>& song)
    : _song(song)
{
}

void ShareBrimbleup::setupImageAndText()
{
    // Without a song the panel keeps the texts and picture of its artwork.
    if (!_song)
        return;
    requirePart<rt::TextField>(graphic, "firstLine")->setText(_song->getTitle().value_or(""));
    requirePart<rt::TextField>(graphic, "secondLine")->setText(_song->getArtist().value_or(""));
    PictureManager::loadArtwork(_song.get(), UIUtils::loadPicture(100), requirePart(graphic, "picture.container"));
}

} // namespace brimble
