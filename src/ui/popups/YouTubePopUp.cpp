/*
 * Searches for a song's video and opens it in another app, with a panel of its own on screen
 * meanwhile. create() starts the search; its done event leads through onVideoLoaded() to
 * doOrRetryLoadVideo(), which picks the address or shows the error panel. A successful open leaves
 * the popup up until its panel calls closeVideo(). That method, onVideoLoaded() and the destructor
 * all detach the search listener.
 */
#include "ui/popups/YouTubePopUp.h"

#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "music/youtube/YoutubeMusicSearchManager.h"
#include "platform/native/AirCapabilities.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Text.h"
#include "ui/UIUtils.h"
#include "ui/YoutubeLoadingBackground.h"
#include "ui/YoutubeNoResultBackground.h"

#include <cctype>

namespace brimble {

std::shared_ptr<YouTubePopUp> YouTubePopUp::create(
    const std::string& artist, const std::string& track, Callback onCloseCallback)
{
    auto popup = std::shared_ptr<YouTubePopUp>(new YouTubePopUp(artist, track, std::move(onCloseCallback)));
    // The search and its loading panel start with the popup, once it can hold children.
    popup->startOrRetrySearchHandler();
    return popup;
}

const rt::ClassInfo& YouTubePopUp::classRecord()
{
    static const rt::ClassInfo& info = declareScreenClass("ui.popups::YouTubePopUp", &FeaturePopUp::classRecord());
    return info;
}

const rt::ClassInfo& YouTubePopUp::classInfo() const
{
    return classRecord();
}

YouTubePopUp::YouTubePopUp(const std::string& artist, const std::string& track, Callback onCloseCallback)
    : _artist(artist)
    , _track(track)
    , _onCloseCallback(std::move(onCloseCallback))
{
}

YouTubePopUp::~YouTubePopUp()
{
    cancelYouTubeSearch();
}

// Rejects an empty id and stops at the first character outside the set: "ab-1_Z" passes, "ab&x=1"
// fails at "&". The length is not checked.
bool YouTubePopUp::isValidVideoId(std::string_view id)
{
    if (id.empty())
        return false;
    // The characters are read as unsigned char because std::isalnum is undefined for negative
    // values, which a plain char may hold for non-ASCII bytes.
    for (unsigned char c : id)
        if (!std::isalnum(c) && c != '-' && c != '_')
            return false;
    return true;
}

void YouTubePopUp::startOrRetrySearchHandler()
{
    searchManager = std::make_shared<YoutubeMusicSearchManager>();
    // A search still running when the popup goes must not call back into it.
    std::weak_ptr<rt::DisplayObject> self = sharedDisplayObject();
    _doneListener = searchManager->addEventListener(YoutubeMusicSearchManager::ON_SEARCH_DONE, self, [self, this] {
        // The lock also keeps the popup alive for the whole of onVideoLoaded(), which may end in
        // closeVideo() and the popup's removal.
        if (auto keep = self.lock())
            onVideoLoaded();
    });
    searchManager->search(_artist, _track, std::nullopt);
    changeBackground(LOADING_CONTENT);
}

void YouTubePopUp::onVideoLoaded()
{
    // Detaches the listener first, so a further done event from the same search cannot open a
    // second video.
    cancelYouTubeSearch();
    doOrRetryLoadVideo();
}

void YouTubePopUp::doOrRetryLoadVideo()
{
    auto video = searchManager ? searchManager->getNextVideo() : nullptr;
    if (video && !isValidVideoId(video->actualId())) {
        Logger::error("[YouTubePopUp] - ", "video id refused: " + video->actualId());
        // A refused id is treated like an empty result: the error panel appears, and the next
        // match is not tried.
        video = nullptr;
    }
    if (!video) {
        changeBackground(CONNECTION_ERROR_TYPE);
        return;
    }
    std::string watchPage = GameConfig::VIDEO_WATCH_ROOT + "/watch?v=" + video->actualId();
    AirCapabilities& device = AirCapabilities::instance();
    std::string channel;
    std::string address;
    if (device.canOpenURL("googlechrome-x-callback://")) {
        channel = "Chrome App";
        std::string back = GameConstants::isPremium ? "brimble-premium://" : "brimble://";
        // Both addresses are encoded whole, so the "?" and "=" of the watch page stay inside the
        // url parameter instead of being read as part of the outer query.
        address = "googlechrome-x-callback://x-callback-url/open/?x-source=Brimble&x-success="
            + rt::encodeURIComponent(back) + "&url=" + rt::encodeURIComponent(watchPage);
    } else if (device.canOpenURL("youtube://")) {
        channel = "YouTube App";
        address = "youtube://" + video->actualId();
    } else {
        channel = "Default";
        address = watchPage;
    }
    rt::Value properties = rt::Value::newObject();
    properties.set("channel", channel);
    // Logged before the attempt to open, so the event tells which channel was chosen, not that the
    // video opened.
    if (IGame* game = IGame::instance())
        game->logEvent("YouTube Video Loaded", properties);
    if (!device.openURL(address)) {
        tellCannotOpen();
        closeVideo();
    }
}

void YouTubePopUp::changeBackground(std::string_view newState)
{
    currentState = std::string(newState);
    // Removes the old panel only while it is still this popup's child; otherwise the assignment
    // below simply replaces the reference.
    if (_bg && _bg->parent().get() == this) {
        UIUtils::removeFromParent(_bg);
        _bg = nullptr;
    }
    Callback close = [this] { closeVideo(); };
    // Any state other than the connection error gets the loading panel.
    if (newState == CONNECTION_ERROR_TYPE)
        _bg = YoutubeNoResultBackground::create(_track, close, std::string(CONNECTION_ERROR_TYPE));
    else
        _bg = YoutubeLoadingBackground::create(close);
    addChild(_bg);
}

void YouTubePopUp::closeVideo()
{
    // Set before anything else happens, the flag makes a second or nested call return at once, so
    // the close callback runs at most once.
    if (_closed)
        return;
    _closed = true;
    // Leaving the stage may drop the manager's last hold on this popup.
    auto keep = sharedDisplayObject();
    cancelYouTubeSearch();
    removeIfCurrent();
    // Runs last, when the search is detached and the removal has been requested.
    if (_onCloseCallback)
        _onCloseCallback();
}

void YouTubePopUp::cancelYouTubeSearch()
{
    // A listener id of 0 means none is attached, which makes repeated calls harmless. Only the
    // listener goes; the search manager itself is kept.
    if (searchManager && _doneListener) {
        searchManager->removeEventListener(_doneListener);
        _doneListener = 0;
    }
}

} // namespace brimble
