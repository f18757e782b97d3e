/*
 * Asks the interstitial controller for new playlists and, when they come, builds a screen for the
 * first one, two or three of them. The answer may come after the screen has gone, so it is checked
 * twice: that the object still lives, and that it is still on the stage. An empty answer closes
 * the interstitial. The button closes it too, then opens the playlist shop and tracks the action.
 */
#include "ui/interstitials/NewReleaseInterstitial.h"

#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/InterstitialController.h"
#include "logic/controller/ShopController.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Text.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

#include <vector>

namespace brimble {

const rt::ClassInfo& NewReleaseInterstitial::classRecord()
{
    static const rt::ClassInfo& info = declareScreen("NewReleaseInterstitial",
        [](const std::shared_ptr<Interstitial>& entry) { return make<NewReleaseInterstitial>(entry); });
    return info;
}
const rt::ClassInfo& NewReleaseInterstitial::classInfo() const
{
    return classRecord();
}

NewReleaseInterstitial::NewReleaseInterstitial(std::shared_ptr<Interstitial> interstitial)
    : PlaylistOfferInterstitial(std::move(interstitial))
{
}

void NewReleaseInterstitial::requestData()
{
    InterstitialController* controller = InterstitialController::instance();
    if (!controller)
        return;
    // The callback may outlive the screen. It touches this only while the lock succeeds, and alive
    // keeps the screen in being until displayPlaylist returns.
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    controller->getNewPlaylists([this, weak](const std::vector<NewReleasePlaylist>& playlists) {
        if (auto alive = weak.lock())
            displayPlaylist(playlists);
    });
}

void NewReleaseInterstitial::displayPlaylist(const std::vector<NewReleasePlaylist>& playlists)
{
    // The timer goes first, even if the screen has left the stage and nothing more is built.
    removeTimer();
    if (!stage())
        return;
    _background = addCentred("InterstitialNewRelease");
    TranslationManager::setText(requirePart<rt::TextField>(_background, "title"), "WEEK_NEW_RELEASE");
    onClick(requirePart(_background, "button"), [this] { onCheckThemOut(); });
    const std::size_t n = playlists.size();
    if (n == 0) {
        closeInterstitial();
    } else {
        const char* layouts[] = {"NewReleaseOneArtist", "NewReleaseTwoArtists", "NewReleaseThreeArtists"};
        // The layout depends on the count, and playlists past the third are not shown: five give
        // "NewReleaseThreeArtists" with playlists 0 to 2. The empty case must be ruled out before
        // this, as shown - 1 would wrap round at zero.
        const std::size_t shown = std::min<std::size_t>(n, 3);
        auto layout = FeaturePopUp::createSymbol(layouts[shown - 1]);
        _background->addChild(layout);
        layout->setX(-268.5);
        layout->setY(-268.2);
        // Part names count from 1 and playlists from 0. A single playlist uses the bare part
        // names, so its suffix is empty.
        for (std::size_t k = 1; k <= shown; ++k)
            setupPlaylistInfo(layout, shown == 1 ? std::string() : std::to_string(k), playlists[k - 1]);
        TranslationManager::setText(requirePart<rt::TextField>(_background, "button.textfield"),
            shown == 1 ? "CHECK_IT_OUT_BTN" : "CHECK_THEM_OUT_BTN");
    }
    revealCloseButton();
}

// Fits artist names into the translated pattern: all taken names but the last go to {artists},
// joined by commas, and the last to {artist2}. With A, B and C taken these are "A, B" and "C".
std::string NewReleaseInterstitial::artistsLine(const std::vector<std::string>& artistNames)
{
    if (artistNames.size() < 2)
        return {};
    const std::string pattern = TranslationManager::getText("ARTIST_SIMILARITIES_LABEL");
    // Counted in UTF-16 units, with the pattern's placeholders included. The sum is done in
    // double, so a pattern longer than the limit gives a negative budget that no name fits, not a
    // huge unsigned one.
    double budget = MAX_LENGTH_ALLOWED - static_cast<double>(rt::utf16Length(pattern));
    std::vector<std::string> taken;
    for (const std::string& text : artistNames) {
        const double length = static_cast<double>(rt::utf16Length(text));
        // A name that does not fit is skipped and later, shorter ones are still tried. With a
        // budget of 50, names of 20, 35 and 10 units leave the first and third: 35 is not below
        // the remaining 30, but 10 is. A name exactly as long as the budget is refused.
        if (length < budget) {
            taken.push_back(text);
            budget -= length;
        }
    }
    // The pattern needs a name for each of its two places, so a single one gives no line.
    if (taken.size() < 2)
        return {};
    std::string artists;
    for (std::size_t i = 0; i + 1 < taken.size(); ++i)
        artists += (i ? ", " : "") + taken[i];
    std::string line = FeaturePopUp::replaceFirst(pattern, "{artist2}", taken.back());
    return FeaturePopUp::replaceFirst(line, "{artists}", artists);
}

void NewReleaseInterstitial::setupPlaylistInfo(
    const std::shared_ptr<rt::MovieClip>& layout, const std::string& suffix, const NewReleasePlaylist& record)
{
    // Each layout holds one set of these parts per playlist it shows, numbered from 1 when there are several.
    auto name = requirePart<rt::TextField>(layout, "playlistName" + suffix);
    // Wrapping is switched off before the name is measured, so that its full width on one line
    // decides whether the font shrinks.
    name->setWordWrap(false);
    FontManager::setFormatedText(name, record.genreName);
    UIUtils::reduceFontSizeIfWidthTooBig(name, 5);
    TranslationManager::setText(requirePart<rt::TextField>(layout, "newLabel" + suffix + ".textfield"), "NEW_LABEL");
    FontManager::setFormatedText(
        requirePart<rt::TextField>(layout, "description" + suffix), artistsLine(record.artists));
    // A picture address that fails the check costs only the picture; the texts above are already
    // in place.
    if (checkPicUrl(record.picUrl, "NewReleaseInterstitial"))
        loadBigPicture(bigPictureUrl(record.picUrl), requirePart(layout, "image" + suffix), false);
}

void NewReleaseInterstitial::onCheckThemOut()
{
    playClick();
    // The close runs before the shop is opened, and the action is tracked even when there is no
    // shop controller.
    closeInterstitial();
    if (ShopController* shop = ShopController::instance())
        shop->openPlaylistShop("NewReleaseInterstitial-newPlaylistInterstitial", true);
    trackAction();
}

} // namespace brimble
