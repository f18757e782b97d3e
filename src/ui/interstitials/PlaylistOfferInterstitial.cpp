/*
 * Runs the waiting phase of a playlist offer and supplies its shared picture helpers. Going on
 * stage asks for the data, shows a centred wheel and arms a one-shot timer that closes the offer
 * if nothing follows. Calling revealCloseButton, which is left to the subclass, replaces that
 * timeout with the delay before the close button. Both waits use the same timer, so starting one
 * cancels the other, and leaving the stage or being destroyed cancels whichever is pending.
 */
#include "ui/interstitials/PlaylistOfferInterstitial.h"

#include "core/log/Logger.h"
#include "core/settings/GameConfig.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MovieClip.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "ui/MobileUIUtils.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/FeaturePopUp.h"

#include <algorithm>

namespace brimble {

PlaylistOfferInterstitial::PlaylistOfferInterstitial(std::shared_ptr<Interstitial> interstitial)
    : InterstitialScreen(std::move(interstitial))
{
    // The offer starts without a close button; onCloseButtonTimeOut adds it later.
    displayCloseButton = false;
}

PlaylistOfferInterstitial::~PlaylistOfferInterstitial()
{
    removeTimer();
}

std::string PlaylistOfferInterstitial::coverArtRoot()
{
    // The covers' directory sits right below the storage root.
    std::string covers = GameConfig::COVER_ART_DIR_URL();
    // At most one suffix is cut, and a directory ending in neither is returned unchanged. The cut
    // takes the suffix's leading slash too, so the root ends without one and the address builders
    // add their own.
    for (std::string_view suffix : {std::string_view("/images/facebook/"), std::string_view("/albums/")})
        if (covers.size() >= suffix.size()
            && covers.compare(covers.size() - suffix.size(), suffix.size(), suffix) == 0) {
            covers.resize(covers.size() - suffix.size());
            break;
        }
    return covers;
}

void PlaylistOfferInterstitial::onAddedToStage()
{
    InterstitialScreen::onAddedToStage();
    // Relies on the answer coming after this method returns: an answer inside the call would find
    // no wheel to shrink, and the startTimer below would replace its close button delay with the
    // request timeout.
    requestData();
    _loadingWheel = FeaturePopUp::createSymbol("RotatingLoadingWheelCentered");
    if (_loadingWheel) {
        _loadingWheel->setX(UIUtils::stageWidth * 0.5);
        _loadingWheel->setY(UIUtils::stageHeight * 0.5);
        _loadingWheel->setScaleX(UIUtils::scaleRatio);
        _loadingWheel->setScaleY(UIUtils::scaleRatio);
        addChild(_loadingWheel);
    }
    startTimer(REQUEST_TIME_OUT, &PlaylistOfferInterstitial::onTimeout);
}

void PlaylistOfferInterstitial::startTimer(int delay, void (PlaylistOfferInterstitial::*handler)())
{
    removeTimer();
    _timer = rt::Timer::create(delay, 1);
    std::weak_ptr<rt::DisplayObject> weak = sharedDisplayObject();
    _timer->addEventListener(rt::TimerEvent::TIMER, weak, [this, weak, handler] {
        // The listener holds the screen weakly, so a pending timer doesn't keep it alive. The
        // locked pointer then keeps it alive until the handler returns, even if closing drops the
        // last other reference.
        if (auto alive = weak.lock())
            (this->*handler)();
    });
    _timer->start();
}

bool PlaylistOfferInterstitial::timerRunning() const
{
    return _timer && _timer->running();
}

void PlaylistOfferInterstitial::removeTimer()
{
    if (_timer)
        _timer->stop();
    _timer = nullptr;
}

void PlaylistOfferInterstitial::removedFromStage()
{
    removeTimer();
}

void PlaylistOfferInterstitial::onTimeout()
{
    removeTimer();
    closeInterstitial();
}

void PlaylistOfferInterstitial::revealCloseButton()
{
    if (_loadingWheel) {
        _loadingWheel->setX(35 * UIUtils::scaleRatio);
        _loadingWheel->setY(35 * UIUtils::scaleRatio);
        _loadingWheel->setHeight(43 * UIUtils::scaleRatio);
        _loadingWheel->setWidth(43 * UIUtils::scaleRatio);
    }
    startTimer(DELAY_BEFORE_CLOSE_BUTTON, &PlaylistOfferInterstitial::onCloseButtonTimeOut);
}

void PlaylistOfferInterstitial::onCloseButtonTimeOut()
{
    removeTimer();
    displayTheCloseButton();
    pauseLoadingWheel();
}

void PlaylistOfferInterstitial::pauseLoadingWheel()
{
    if (!_loadingWheel)
        return;
    _loadingWheel->stop();
    _loadingWheel->setVisible(false);
}

void PlaylistOfferInterstitial::displayAlbums(const std::shared_ptr<rt::MovieClip>& content, const rt::Value& albumUrls)
{
    if (!albumUrls.isArray())
        return;
    std::vector<std::string> names;
    for (const auto& name : albumUrls.asArray()->items)
        names.push_back(name.toString());
    displayAlbums(content, names);
}

void PlaylistOfferInterstitial::displayAlbums(
    const std::shared_ptr<rt::MovieClip>& content, const std::vector<std::string>& names)
{
    if (!content)
        return;
    const int n = std::min(static_cast<int>(names.size()), MAX_ALBUMS);
    // A cover 93 wide gives a step of 93 + 15 = 108, so each cover short of four moves the start
    // right by half a step, 54. One cover starts at -208 + 54 * 3 = -46.
    double x = -208 + 54 * (MAX_ALBUMS - n);
    for (int i = 0; i < n; ++i) {
        auto cover = FeaturePopUp::createSymbol("AlbumCover");
        cover->setX(x);
        cover->setY(153);
        content->addChild(cover);
        // Read before the picture is requested, so the spacing follows the symbol's own width and
        // not the size of what gets loaded.
        const double w = cover->width();
        PictureManager::loadImage(albumUrl(names[static_cast<std::size_t>(i)]),
            PictureManager::Callback(&MobileUIUtils::onAlbumCoverLoaded), cover);
        x += w + 15;
    }
}

void PlaylistOfferInterstitial::loadBigPicture(
    const std::string& url, const std::shared_ptr<rt::DisplayObject>& container, bool smoothing)
{
    PictureManager::loadImage(url, pictureAt(400, 400, 10, 10, smoothing), container);
}

bool PlaylistOfferInterstitial::checkPicUrl(const rt::Value& record, const char* where)
{
    // A record that is no object, or a picUrl that is no string, becomes an empty name and is
    // treated like an absent picture.
    const rt::Value pic = record.isObject() ? record.get("picUrl") : rt::Value();
    return checkPicUrl(pic.isString() ? pic.asString() : std::string(), where);
}

bool PlaylistOfferInterstitial::checkPicUrl(const std::string& picUrl, const char* where)
{
    if (!picUrl.empty())
        return true;
    Logger::warn(where, "the playlist has no picture");
    return false;
}

} // namespace brimble
