/*
 * Runs the page of one song, with its play and like buttons, its sharing and buying options and,
 * for an artist on tour, the way to a concert. Two lookups, likes and concerts, start as soon as a
 * song is known; each reply leads to setupHeader, which redraws from whatever has arrived so far.
 * A page may also open without a song, behind a loading overlay, until updateContent brings one.
 * Callbacks handed to longer-lived objects carry a weak copy of _lifetime and test it before they
 * touch the page.
 */
#include "ui/screens/songdetails/SongDetailScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/BasePlayMusicButton.h"
#include "async/Future.h"
#include "async/FutureTimer.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/utils/BrimTools.h"
#include "core/log/Logger.h"
#include "core/seams/IAmazonMP3.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "core/util/DeviceUtil.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShareController.h"
#include "logic/vo/BandsInTownSearchResults.h"
#include "logic/vo/IsLikedSearchResults.h"
#include "media/Song.h"
#include "music/bandsInTown/BandsInTownEvent.h"
#include "music/bandsInTown/BandsInTownInterface.h"
#include "music/spotify/SpotifySearchDoneEvent.h"
#include "music/spotify/SpotifySearchManager.h"
#include "music/spotify/SpotifySearchResult.h"
#include "music/spotify/SpotifyTrack.h"
#include "platform/native/AirCapabilities.h"
#include "platform/native/AirSpotify.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/values/Text.h"
#include "ui/LoadingOverlay.h"
#include "ui/PictureManager.h"
#include "ui/ReplayMusicButtonManager.h"
#include "ui/UIUtils.h"
#include "ui/YoutubeLoadingBackground.h"
#include "ui/YoutubeNoResultBackground.h"
#include "ui/generic/AbstractScreen.h"
#include "ui/popups/SocialFeaturePopUp.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/songdetails/SongPageArt.h"

namespace brimble {

namespace {

constexpr std::string_view SPOTIFY_LOADING_SCREEN = "spotifyLoadingScreen";
constexpr std::string_view NO_SPOTIFY_RESULT_SCREEN = "noSpotifyResultScreen";
constexpr std::string_view SHOW_PLAYER_PICTURE = "SHOW_PLAYER_PICTURE";
constexpr std::string_view OPENED_EVENT = "Opened Quiz Result Screen (Permalink)";

void logEvent(const std::string& name, const rt::Value& properties = rt::Value::null())
{
    if (IGame* game = IGame::instance())
        game->logEvent(name, properties);
}

// Null both without a game and without a controller, so callers need one check. The pointer is
// borrowed: use it at once and do not store it.
QuizController* quiz()
{
    IGame* game = IGame::instance();
    return game ? game->quizController().get() : nullptr;
}

} // namespace

std::shared_ptr<SongDetailScreen> SongDetailScreen::create(
    std::shared_ptr<Song> songData, bool startPlayingSong, std::optional<std::string> playlistData, bool disposeSong)
{
    std::shared_ptr<SongDetailScreen> screen(
        new SongDetailScreen(std::move(songData), startPlayingSong, std::move(playlistData), disposeSong));
    // The lookups start before the page has its art, so a reply may come early. setupHeader then
    // returns without drawing, and the first arrival calls it again with the data already stored.
    if (screen->_songData)
        screen->startFetchingSongInfo();
    // Starts the timing that onCloseButtonClick ends; both must use the same event name.
    if (IGame* game = IGame::instance())
        game->logStartTimedEvent(std::string(OPENED_EVENT));
    return screen;
}

SongDetailScreen::SongDetailScreen(
    std::shared_ptr<Song> songData, bool startPlayingSong, std::optional<std::string> playlistData, bool disposeSong)
    : _songData(std::move(songData))
    , _playlistData(std::move(playlistData))
    , _startPlayingSong(startPlayingSong)
    , _disposeSong(disposeSong)
{
}

SongDetailScreen::~SongDetailScreen()
{
    // A search still running has no page left to show its result.
    if (_spotifySearchManager)
        _spotifySearchManager->cancelAPICalls();
}

const rt::ClassInfo& SongDetailScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().SongDetailScreen.qualifiedName, nullptr, [] { return create(); });
    return info;
}

void SongDetailScreen::registerScreen(ScreenRegistry& registry)
{
    declareScreenClass(registry.SongDetailScreen.qualifiedName, nullptr, [] { return create(); });
    registry.SongDetailScreen.factory
        = [](const std::shared_ptr<Song>& song, bool startPlaying, const std::optional<std::string>& playlist,
              bool disposeSong) { return create(song, startPlaying, playlist, disposeSong); };
    // The way a song reaches a page that was opened without one. A screen of another type is left
    // alone.
    registry.SongDetailScreen.updateContent = [](rt::DisplayObject& screen, const std::shared_ptr<Song>& song) {
        if (auto* page = dynamic_cast<SongDetailScreen*>(&screen))
            page->updateContent(song);
    };
}

std::string SongDetailScreen::songTitle() const
{
    // Empty both without a song and for a song without a title, so the log calls can use it
    // unchecked.
    return _songData ? _songData->getTitle().value_or("") : std::string();
}

void SongDetailScreen::startFetchingSongInfo()
{
    IGame* game = IGame::instance();
    if (game) {
        // Reads _songData without a check: both callers, create and updateContent, make sure that
        // there is a song.
        game->isLiked(rt::Value::array({rt::Value(_songData->getBackEndLikeId())}), game->getUserId());
        std::weak_ptr<int> alive = _lifetime;
        game->isLikedDataReady([this, alive](const std::shared_ptr<IsLikedSearchResults>& value) {
            if (!alive.expired())
                onLikedDataCallback(value);
        });
    }
    // Each song gets a new manager, so isOnTour does not read from the one that searched for the
    // song before. With concerts switched off the manager is still made, but no search starts.
    _bandsInTownManager = std::make_shared<BandsInTownInterface>();
    if (GameConstants::isBandsInTownActivated) {
        std::weak_ptr<int> alive = _lifetime;
        // The event only says that the search is over; setupHeader then asks the manager itself
        // for the results.
        _bandsInTownManager->addEventListener(BandsInTownEvent::CALL_OVER, alive, [this] { setupHeader(); });
        _bandsInTownManager->findEvent({_songData->getArtist().value_or("")});
    }
}

void SongDetailScreen::onLikedDataCallback(const std::shared_ptr<IsLikedSearchResults>& value)
{
    // Stored and not just drawn, because the art may not exist yet and later redraws need the
    // answer again. A null answer keeps the like button hidden.
    _likedSongs = value;
    setupHeader();
}

void SongDetailScreen::onArrive()
{
    // Every departure gives the back key up (the report and concert screens open over this one and
    // come back to it): every arrival takes it again. The page itself is built once.
    _subscriptions.backKey([this](rt::KeyboardEvent&) { onCloseButtonClick(); });
    if (_songDetail)
        return;

    _songDetail = SymbolLibrary::instance().createAs<rt::MovieClip>("SongDetailsInfoMc");
    // From here on the art stays on the frame that setupHeader picks.
    _songDetail->stop();
    // Ties the song to the button before the automatic start further down, which passes on the
    // button alone and no song.
    bindPlayButton();
    removeLoadingOverlay();

    _header = SongPageArt::makeHeader("SONG_DETAILS_TITLE");
    requirePart(_header, "backButton")
        ->addEventListener(rt::MouseEvent::CLICK, this, &SongDetailScreen::onCloseButtonClick);
    addChild(_header);

    addChild(_songDetail);
    _songDetail->setScaleX(SongPageArt::scaleRatio());
    _songDetail->setScaleY(SongPageArt::scaleRatio());
    _songDetail->setX(UIUtils::stageWidth * 0.5);
    _songDetail->setY(UIUtils::stageHeight * 0.5);

    if (_songData) {
        updateSocialFeatureInfo();
        if (_startPlayingSong)
            onPlayMusicButtonClick();
    } else {
        // The overlay is a child of the page and not of the art, so hiding the art leaves it
        // visible.
        displayLoadingOverlay();
        _songDetail->setVisible(false);
    }
}

void SongDetailScreen::bindPlayButton()
{
    if (_songData)
        ReplayMusicButtonManager::setupPlayMusicButton(
            requirePart<BasePlayMusicButton>(_songDetail, "playMusicButton"), _songData);
}

void SongDetailScreen::updateSocialFeatureInfo()
{
    if (!_songDetail || !_songData)
        return;
    // Comes first because it chooses the art's frame, and the parts below are looked up in the art
    // as it then stands.
    setupHeader();
    requirePart(_songDetail, "playMusicButton")
        ->addEventListener(rt::MouseEvent::CLICK, this, &SongDetailScreen::onPlayMusicButtonClick);
    auto cover = requirePart(_songDetail, "albumCover");
    cover->addEventListener(rt::MouseEvent::CLICK, this, &SongDetailScreen::onPlayMusicButtonClick);
    std::weak_ptr<int> alive = _lifetime;
    PictureManager::loadArtwork(
        _songData.get(),
        [this, alive](
            const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
            if (!alive.expired())
                onArtworkLoadedForSocialPane(data, container);
        },
        cover, false);
    configOption(requirePart<rt::MovieClip>(_songDetail, "facebook"), "facebook");
    configOption(requirePart<rt::MovieClip>(_songDetail, "twitter"), "twitter");
    configOption(requirePart<rt::MovieClip>(_songDetail, "share"), "tellAFriend");
    // One button serves as the shop on all platforms: on iOS it takes the icon and the handler of
    // "itunes", elsewhere those of "amazon".
    configOption(requirePart<rt::MovieClip>(_songDetail, "amazon"), DeviceUtil::isiOS() ? "itunes" : "amazon");
    configOption(requirePart<rt::MovieClip>(_songDetail, "spotify"), "spotify");
    configOption(requirePart<rt::MovieClip>(_songDetail, "youTube"), "youTube");
    requirePart(_songDetail, "reportButton")
        ->addEventListener(rt::MouseEvent::CLICK, this, &SongDetailScreen::onReportSong);
    // Has to follow the icons, since the row is laid out from the widths of the buttons.
    layoutExploreItems();
}

bool SongDetailScreen::isOnTour() const
{
    // Also false as long as the search has brought nothing for this artist, so it can be asked at
    // any time.
    if (!_bandsInTownManager || !_songData)
        return false;
    auto results = _bandsInTownManager->getResultsForArtist(_songData->getProposalFromType("Artist"));
    return results && results->count() > 0;
}

void SongDetailScreen::setupHeader()
{
    if (!_songDetail || !_songData)
        return;
    const std::string artist = _songData->getProposalFromType("Artist");
    const std::string title = _songData->getProposalFromType("Song");
    const bool onTour = isOnTour();
    // Until the like answer is there, the plain frame is used even for an artist on tour. This is
    // why layoutExploreItems has to treat the concerts button as optional.
    if (!_likedSongs) {
        _songDetail->gotoAndStop("loggedInWithFB");
        requirePart(_songDetail, "likeSongButton")->setVisible(false);
    } else {
        IGame* game = IGame::instance();
        const bool likedOnServer = _likedSongs->isLiked(*_songData, game ? game->getUserId() : std::string());
        // A tap overrides the server, whose answer may be older: liked by tap but not on the
        // server counts as liked. Without a tap the server's answer stands.
        const bool liked = _likedByTap.value_or(likedOnServer);
        _songDetail->gotoAndStop(onTour ? "loggedInWithFBOnTour" : "loggedInWithFB");
        auto likeButton = requirePart<rt::MovieClip>(_songDetail, "likeSongButton");
        likeButton->setVisible(true);
        // Listening begins before the button is moved to a frame below, in case that move already
        // asks for the picture.
        likeButton->addEventListener(SHOW_PLAYER_PICTURE, this, &SongDetailScreen::onLikeButtonChangingUpdatePicture);
        // One click handler at a time, whatever number of refreshes: a tap likes or unlikes once.
        likeButton->removeEventListener(rt::MouseEvent::CLICK, this, &SongDetailScreen::onLikeButtonClicked);
        likeButton->removeEventListener(rt::MouseEvent::CLICK, this, &SongDetailScreen::onUnlikeButtonClicked);
        likeButton->addEventListener(rt::MouseEvent::CLICK, this,
            liked ? &SongDetailScreen::onUnlikeButtonClicked : &SongDetailScreen::onLikeButtonClicked);
        // After a tap the button is already on its way to the tapped state.
        if (!_likedByTap)
            likeButton->gotoAndStop(liked ? "unlike" : "like");
        if (onTour)
            configOption(requirePart<rt::MovieClip>(_songDetail, "bandsInTown"), "concerts");
        // The concerts button may have come or gone with the frame, so the row is centred anew.
        layoutExploreItems();
    }
    setFormattedTextWithTrailingDots(requirePart<rt::TextField>(_songDetail, "songTextfield"), title, TITLE_MAX_LENGTH);
    setFormattedTextWithTrailingDots(requirePart<rt::TextField>(_songDetail, "artistTextfield"), artist);
}

void SongDetailScreen::onLikeButtonClicked()
{
    ScreenArt::playClick();
    auto button = requirePart<rt::MovieClip>(_songDetail, "likeSongButton");
    button->gotoAndPlay("like");
    // The handlers change places at once, without waiting for the server, so the next tap undoes
    // this one.
    button->removeEventListener(rt::MouseEvent::CLICK, this, &SongDetailScreen::onLikeButtonClicked);
    button->addEventListener(rt::MouseEvent::CLICK, this, &SongDetailScreen::onUnlikeButtonClicked);
    // Makes a later setupHeader keep the player's choice, and also keeps it from jumping to a
    // frame while the button's animation is still running.
    _likedByTap = true;
    if (IGame* game = IGame::instance())
        game->like(_songData);
}

void SongDetailScreen::onUnlikeButtonClicked()
{
    ScreenArt::playClick();
    auto button = requirePart<rt::MovieClip>(_songDetail, "likeSongButton");
    button->gotoAndPlay("unlike");
    button->removeEventListener(rt::MouseEvent::CLICK, this, &SongDetailScreen::onUnlikeButtonClicked);
    button->addEventListener(rt::MouseEvent::CLICK, this, &SongDetailScreen::onLikeButtonClicked);
    // False is not the same as empty: empty lets the server's answer decide, while false overrides
    // a server that still says liked.
    _likedByTap = false;
    if (IGame* game = IGame::instance())
        game->unlike(_songData);
}

void SongDetailScreen::onLikeButtonChangingUpdatePicture()
{
    auto photo = requirePart<rt::MovieClip>(_songDetail, "likeSongButton.profilePhoto");
    // The photo goes to its frame first, because the "picture" holder is looked up in it
    // afterwards.
    photo->gotoAndStop("OnLightBlueButton");
    IGame* game = IGame::instance();
    auto me = ScreenArt::platformUser();
    PictureManager::loadOtherUserPicture(game ? game->getUserFacebookId().value_or("") : std::string(),
        me ? me->id() : std::string(), UIUtils::loadPicture(70), requirePart(photo, "picture"), false);
}

void SongDetailScreen::onPlayMusicButtonClick()
{
    ReplayMusicButtonManager::onPlayMusicButtonClick(requirePart<BasePlayMusicButton>(_songDetail, "playMusicButton"));
}

void SongDetailScreen::onCloseButtonClick()
{
    ScreenArt::playClick();
    // The value may not be an array yet, and the push below needs one.
    if (!_playbackEvents.isArray())
        _playbackEvents = rt::Value::newArray();
    if (_songData) {
        _playbackEvents.asArray()->push(_songData->getPlaybackData());
        if (QuizController* q = quiz())
            q->trackPlaybackSamples(_playbackEvents);
    }
    IGame* game = IGame::instance();
    // Ends the timing begun in create, before the screen changes. The music is not stopped here,
    // as onLeave sees to it.
    if (game)
        game->logEndTimedEvent(std::string(OPENED_EVENT));
    if (game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

void SongDetailScreen::displayLoadingOverlay()
{
    if (!_songDetail)
        return;
    // Takes a former overlay off first, so that the page does not stack two of them.
    removeLoadingOverlay();
    // The overlay leaves the header free, so the back button stays within reach: a stage 960 high
    // with a header of 100 gives an overlay 860 high at y 100. Without a header it covers the
    // whole stage.
    const double headerHeight = _header ? _header->height() : 0;
    _loadingOverlay
        = LoadingOverlay::create(UIUtils::stageWidth, UIUtils::stageHeight - headerHeight, SongPageArt::scaleRatio());
    _loadingOverlay->setY(headerHeight);
    addChild(_loadingOverlay);
}

void SongDetailScreen::removeLoadingOverlay()
{
    if (_loadingOverlay && _loadingOverlay->parent().get() == this)
        removeChild(_loadingOverlay);
    // The pointer is given up only once the overlay has no parent; one that sits under some other
    // parent is neither removed nor forgotten.
    if (_loadingOverlay && !_loadingOverlay->parent())
        _loadingOverlay = nullptr;
}

void SongDetailScreen::onReportSong()
{
    ScreenArt::playClick();
    if (IGame* game = IGame::instance(); game && game->screenManager())
        game->screenManager()->showReportSongScreen(_songData, _playlistData.value_or(""));
}

void SongDetailScreen::onArtworkLoadedForSocialPane(
    const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container)
{
    // The cast yields null for a null container and for an object that cannot hold children. In
    // either case, as with a null picture, nothing is added.
    auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(container);
    if (!holder || !bitmapData)
        return;
    auto cover = SymbolLibrary::instance().createAs<rt::MovieClip>("AlbumCover");
    holder->addChild(cover);
    auto bitmap = rt::Bitmap::create(bitmapData, "auto", false);
    // Centres the picture across the cover: a cover 200 wide and a picture 300 wide give x -50,
    // and the mask hides what sticks out.
    bitmap->setX((cover->width() - bitmap->width()) * 0.5);
    bitmap->setMask(cover);
    holder->addChild(bitmap);
}

void SongDetailScreen::setFormattedTextWithTrailingDots(
    const std::shared_ptr<rt::TextField>& textfield, const std::string& text, int maxLenTxt)
{
    if (!textfield)
        return;
    std::string shown = text;
    // The limit counts UTF-16 units and the dots come on top: with a limit of 20, a text of 25
    // units becomes 20 units and three dots. A negative limit leaves the text whole.
    if (maxLenTxt >= 0 && rt::utf16Length(text) > static_cast<std::size_t>(maxLenTxt))
        shown = rt::utf16Substring(text, 0, maxLenTxt) + "...";
    FontManager::setFormatedText(textfield, shown);
}

void SongDetailScreen::updateContent(const std::shared_ptr<Song>& song)
{
    _songData = song;
    // The server's answer and the tap both belong to the song before. If either stayed, the new
    // song could show the wrong like state.
    _likedSongs = nullptr;
    _likedByTap.reset();
    if (_songDetail)
        _songDetail->setVisible(true);
    bindPlayButton();
    if (_songData)
        startFetchingSongInfo();
    // Draws the song without waiting for the lookups; the like button stays hidden until its
    // answer is in.
    updateSocialFeatureInfo();
    removeLoadingOverlay();
}

void SongDetailScreen::onLeave()
{
    // Runs on every departure, so also when the report or concert page opens over this one, and
    // not just when the page is closed.
    PictureManager::resetImages();
    if (_disposeSong)
        ReplayMusicButtonManager::abortSong();
    else
        ReplayMusicButtonManager::stopSongPlayback();
}

// ---- The options ----

void SongDetailScreen::configOption(const std::shared_ptr<rt::MovieClip>& instance, const std::string& iconFrameId)
{
    if (!instance)
        return;
    using Handler = void (SongDetailScreen::*)();
    // The id selects both the click handler and the icon frame, so a new option needs an entry
    // here and a frame of the same name in the art.
    static const std::pair<std::string_view, Handler> handlers[] = {
        {"itunes", &SongDetailScreen::oniTunesOptionClick},
        {"amazon", &SongDetailScreen::onAmazonMP3OptionClick},
        {"spotify", &SongDetailScreen::onSpotifyOptionClick},
        {"youTube", &SongDetailScreen::onYoutubeOptionClick},
        {"twitter", &SongDetailScreen::onTwitterOptionClick},
        {"facebook", &SongDetailScreen::onFacebookOptionClick},
        {"tellAFriend", &SongDetailScreen::onTellAFriendOptionClick},
        {"concerts", &SongDetailScreen::onTourBtnClick},
    };
    Handler handler = nullptr;
    for (const auto& [id, h] : handlers)
        if (id == iconFrameId)
            handler = h;
    // An unknown id is logged and leaves the button as it was, with neither a new frame nor a
    // handler.
    if (!handler) {
        Logger::error(std::string(LOG_TAG), "Unrecognized iconFrameId: " + iconFrameId);
        return;
    }
    // Only the icon differs on Android: "tellAFriend" shows the frame "android" there, while the
    // handler stays the one found under "tellAFriend".
    instance->gotoAndStop(iconFrameId == "tellAFriend" && brim::BrimTools::isAndroid() ? "android" : iconFrameId);
    instance->addEventListener(rt::MouseEvent::CLICK, this, handler);
}

void SongDetailScreen::layoutExploreItems()
{
    if (!_songDetail)
        return;
    std::vector<std::shared_ptr<rt::MovieClip>> row;
    for (const char* name : {"amazon", "spotify"})
        row.push_back(requirePart<rt::MovieClip>(_songDetail, name));
    auto video = requirePart<rt::MovieClip>(_songDetail, "youTube");
    // Switched off, the button is hidden and also left out of the row, so it leaves no gap.
    video->setVisible(GameConstants::isYouTubeActivated);
    if (GameConstants::isYouTubeActivated)
        row.push_back(video);
    // The artist can be on tour while the art still shows the plain frame, before the like answer
    // has come. The button is then absent and the row does without it.
    if (isOnTour() && GameConstants::isBandsInTownActivated)
        if (auto concerts = part<rt::MovieClip>(_songDetail, "bandsInTown", "only the on-tour frame has it"))
            row.push_back(concerts);
    double total = 0;
    for (const auto& button : row)
        total += button->width();
    // There is one gap fewer than there are buttons. The check keeps size() - 1, which is
    // unsigned, from wrapping for an empty row.
    if (!row.empty())
        total += OPTION_GAP * static_cast<double>(row.size() - 1);
    // The row is centred on x 0 and each button is placed by its middle. With three buttons 100
    // wide and a gap of 10 the total is 320: left starts at -160 and the middles land at -110, 0
    // and 110.
    double left = -total / 2;
    for (const auto& button : row) {
        button->setX(left + button->width() / 2);
        left += button->width() + OPTION_GAP;
    }
}

void SongDetailScreen::oniTunesOptionClick()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    if (game)
        game->showLoadingScreen();
    // Shared by the two triggers below. The first one removes the loading screen and the flag
    // turns the second into nothing, so it cannot take away a loading screen shown later for
    // another reason.
    auto removed = std::make_shared<bool>(false);
    // Captures the flag and not the page, so it needs no lifetime check even if the page is gone
    // after 30 seconds.
    auto removeOnce = [removed] {
        if (*removed)
            return;
        *removed = true;
        if (IGame* g = IGame::instance())
            g->removeLoadingScreen();
    };
    // Set up before the link is followed, since leaving for the shop is what deactivates the app.
    // The delay covers the case in which the app is never left.
    Future<>::nextEvent(rt::NativeApplication::instance(), rt::Event::DEACTIVATE)->onSuccess(removeOnce);
    FutureTimer::delay(30000)->onSuccess(removeOnce);
    const std::string link = _songData ? _songData->getItunesUrl() : std::string();
    Logger::info(std::string(LOG_TAG), "Sending user to affiliate link: " + link);
    AirCapabilities::instance().processReferralLink(link);
    logEvent("Buy Song iTunes Clicked", rt::Value::object({{"songName", rt::Value(songTitle())}}));
}

void SongDetailScreen::onAmazonMP3OptionClick()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    if (game && game->amazonMP3Interface() && _songData)
        game->amazonMP3Interface()->openSong(*_songData);
    // Logged even when the shop could not be asked to open the song, as the event counts the tap.
    logEvent("Buy Song Amazon Clicked", rt::Value::object({{"songName", rt::Value(songTitle())}}));
}

void SongDetailScreen::onSpotifyOptionClick()
{
    ScreenArt::playClick();
    IGame* game = IGame::instance();
    // Checked before anything else, so that without the app neither the loading screen nor a
    // search starts.
    if (!AirSpotify::getInstance().isSpotifyInstalled()) {
        if (game)
            game->showErrorPopup(TranslationManager::getText("SONG_DETAILS_NOT_INSTALLED"),
                TranslationManager::getText("SONG_DETAILS_INSTALL_SPOTIFY"), nullptr, false);
        return;
    }
    std::weak_ptr<int> alive = _lifetime;
    auto loading = YoutubeLoadingBackground::create([this, alive] {
        if (!alive.expired())
            onSpotifyLoadingScreenCloseBtnClick();
    });
    // No pointer to the loading screen is kept; the search reply and the close button both find it
    // by this name.
    loading->setName(std::string(SPOTIFY_LOADING_SCREEN));
    addChild(loading);
    // An earlier search is given up before its manager is replaced, so that only the newest one is
    // left to answer.
    if (_spotifySearchManager)
        _spotifySearchManager->cancelAPICalls();
    _spotifySearchManager = std::make_shared<SpotifySearchManager>();
    _spotifySearchManager->addEventListener(
        SpotifySearchDoneEvent::ON_SEARCH_DONE, this, &SongDetailScreen::onSpotifySearchDone);
    _spotifySearchManager->searchSpotifyTrack(
        _songData ? _songData->getArtist().value_or("") : std::string(), songTitle());
    logEvent("Open Spotify App", rt::Value::object({{"songName", rt::Value(songTitle())}}));
}

void SongDetailScreen::onSpotifySearchDone(SpotifySearchDoneEvent& event)
{
    // Comes before the early returns, so the loading screen goes away whatever the search brought.
    if (auto loading = part(SPOTIFY_LOADING_SCREEN, "it shows only while a search runs"))
        removeChild(loading);
    // Null results end the matter silently, while an empty list goes on to the no-result screen
    // below.
    if (!event.results)
        return;
    // A track whose link the streaming app could misread is treated as no track at all.
    auto track = event.results->count() > 0 ? event.results->getResultAt(0) : nullptr;
    if (track && !track->spotifyURL().empty()) {
        AirSpotify::getInstance().openOnSpotify(track->spotifyURL());
        return;
    }
    std::weak_ptr<int> alive = _lifetime;
    auto none = YoutubeNoResultBackground::create(
        "",
        [this, alive] {
            if (!alive.expired())
                onNoResultsSpotifyClose();
        },
        std::string(YoutubeNoResultBackground::SPOTIFY_TYPE));
    none->setName(std::string(NO_SPOTIFY_RESULT_SCREEN));
    addChild(none);
}

void SongDetailScreen::onSpotifyLoadingScreenCloseBtnClick()
{
    // The listener goes first, so that nothing the cancelling sets off can open the streaming app
    // or the no-result screen after the player has closed the search.
    if (_spotifySearchManager) {
        _spotifySearchManager->removeEventListener(
            SpotifySearchDoneEvent::ON_SEARCH_DONE, this, &SongDetailScreen::onSpotifySearchDone);
        _spotifySearchManager->cancelAPICalls();
    }
    ScreenArt::playClick();
    if (auto loading = part(SPOTIFY_LOADING_SCREEN, "it shows only while a search runs"))
        removeChild(loading);
}

void SongDetailScreen::onNoResultsSpotifyClose()
{
    if (auto none = part(NO_SPOTIFY_RESULT_SCREEN, "it shows only after a search found nothing"))
        removeChild(none);
}

void SongDetailScreen::onYoutubeOptionClick()
{
    ScreenArt::playClick();
    // The popup is handed to the controller and may be closed after this page has gone, hence the
    // token.
    std::weak_ptr<int> alive = _lifetime;
    if (QuizController* q = quiz())
        q->showYouTubePopUp(_songData, [this, alive] {
            if (!alive.expired())
                onCloseCallback();
        });
    logEvent("Open Youtube PopUp");
}

void SongDetailScreen::onTwitterOptionClick()
{
    ScreenArt::playClick();
    auto& capabilities = AirCapabilities::instance();
    if (capabilities.hasTwitterEnabled()) {
        // Without a share controller the message is sent empty. The log entry is written only on
        // this path, not when the player is told to install the app.
        ShareController* share = ShareController::instance();
        capabilities.sendMsgWithTwitter(share ? share->getShareSongTwitterMessage(_songData) : std::string());
        logEvent("Share Song Via Twitter",
            rt::Value::object({{"songName", rt::Value(songTitle())}, {"context", rt::Value("SongDetailScreen")}}));
        return;
    }
    if (IGame* game = IGame::instance())
        game->showErrorPopup(TranslationManager::getText("SONG_DETAILS_NOT_INSTALLED"),
            TranslationManager::getText("SONG_DETAILS_INSTALL_TWITTER"), nullptr, false);
}

void SongDetailScreen::onFacebookOptionClick()
{
    ScreenArt::playClick();
    showSocialPopUp("fb");
}

void SongDetailScreen::onTellAFriendOptionClick()
{
    ScreenArt::playClick();
    showSocialPopUp("tellAFriend");
}

void SongDetailScreen::showSocialPopUp(const std::string& type)
{
    QuizController* q = quiz();
    // Without a controller the tap ends with the click sound its caller has already played.
    if (!q)
        return;
    std::weak_ptr<int> alive = _lifetime;
    q->showSocialPopUp(type, SocialFeaturePopUp::songData(_songData), [this, alive] {
        if (!alive.expired())
            onCloseCallback();
    });
}

void SongDetailScreen::onTourBtnClick()
{
    ScreenArt::playClick();
    if (!_bandsInTownManager || !_songData)
        return;
    auto results = _bandsInTownManager->getResultsForArtist(_songData->getArtist().value_or(""));
    // Only the first concert is shown, however many the search found. Without results, or with a
    // null first one, the tap has no further effect.
    auto event = results ? results->getResultAt(0) : nullptr;
    if (!event)
        return;
    // Nothing has to be done here when the concert page closes, so its callback is empty and needs
    // no lifetime token.
    if (QuizController* q = quiz())
        q->showArtistEventDetailsScreen(event, [] {});
}

} // namespace brimble
