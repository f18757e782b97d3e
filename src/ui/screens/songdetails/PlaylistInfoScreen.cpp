/*
 * Shows one playlist with its cover, mastery, state and a page of songs, and handles switching,
 * buying, trying and paging. Data arrives from outside through the registry slots:
 * updateWithPlaylist() draws the whole page, whereas updateWithSongs() only stores a further page
 * of songs. A page change asks ShopController for songs and lays an overlay over the page; a timer
 * removes it and draws the rows once the songs are there. _genre, _currentSongs and _pageNumber
 * are shared by these paths, and _screen stays null until setup(), so data that comes earlier is
 * kept and drawn then.
 */
#include "ui/screens/songdetails/PlaylistInfoScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/BasePlayMusicButton.h"
#include "art/widgets/MasteryMeter.h"
#include "art/widgets/SendButton.h"
#include "async/Future.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenDeclaration.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShopController.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/Genre.h"
#include "logic/vo/Playlist.h"
#include "media/Song.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "runtime/reflect/Reflection.h"
#include "runtime/values/Text.h"
#include "ui/PictureManager.h"
#include "ui/ReplayMusicButtonManager.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"
#include "ui/popups/ConfirmPlaylistDeactivationPopUp.h"
#include "ui/screens/ScreenArt.h"
#include "ui/screens/songdetails/SongPageArt.h"

namespace brimble {

namespace {

constexpr const char* TAG = "PlaylistInfoScreen";

IScreenManager* screens()
{
    // Null when there is no game or no screen manager yet. The pointer does not own the manager,
    // so it is fetched for each use and not stored.
    IGame* game = IGame::instance();
    return game ? game->screenManager().get() : nullptr;
}

} // namespace

std::shared_ptr<PlaylistInfoScreen> PlaylistInfoScreen::create(
    const std::string& playlistId, const std::string& refScreen, bool showOnOffButton)
{
    std::shared_ptr<PlaylistInfoScreen> screen(new PlaylistInfoScreen(playlistId, refScreen, showOnOffButton));
    return screen;
}

PlaylistInfoScreen::PlaylistInfoScreen(
    const std::string& playlistId, const std::string& refScreen, bool showOnOffButton)
    : _playlistId(playlistId)
    , _refScreen(refScreen)
    , _showOnOffButton(showOnOffButton)
{
    if (MusicShopController* shop = MusicShopController::instance())
        _playlist = shop->getPlaylistById(playlistId);
    // The art is made here but only becomes _screen in setup(), and the drawing methods take a
    // null _screen as the sign that the page is not ready.
    _info = SymbolLibrary::instance().createAs<rt::MovieClip>("PlaylistInformation");
    // What every state of the page shows; the state's own parts (switch, free try) come with
    // their frames.
    for (std::string_view part : {"playlistPicture", "playlistTitle", "stars", "leftArrow", "rightArrow", "song0",
             "song1", "song2", "song3", "song4"})
        ScreenLayout::requirePart(_info, "PlaylistInformation", part);
    // onLeave() ends this timed event under the same name, so the two strings must stay equal.
    if (IGame* game = IGame::instance())
        game->logStartTimedEvent("Show Playlist Info");
}

PlaylistInfoScreen::~PlaylistInfoScreen()
{
    // Covers a screen destroyed without onLeave(). After onLeave() the timer is already null and
    // this does nothing.
    stopTimer();
}

const rt::ClassInfo& PlaylistInfoScreen::classInfo() const
{
    static const rt::ClassInfo& info = declareScreenClass(
        ScreenRegistry::instance().PlaylistInfoScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    return info;
}

void PlaylistInfoScreen::registerScreen(ScreenRegistry& registry)
{
    // The class factory builds a screen from create()'s default arguments, while the slot's
    // factory below passes on the real id, origin and switch flag.
    declareScreenClass(registry.PlaylistInfoScreen.qualifiedName, &baseClassInfo(), [] { return create(); });
    auto& slot = registry.PlaylistInfoScreen;
    slot.factory = [](const std::string& id, const std::string& ref, bool onOff) { return create(id, ref, onOff); };
    // Each slot below goes through this cast, so a call that reaches a different screen has no
    // effect.
    auto as = [](rt::DisplayObject& screen) { return dynamic_cast<PlaylistInfoScreen*>(&screen); };
    slot.updateWithPlaylist = [as](rt::DisplayObject& screen, const std::shared_ptr<Genre>& genre) {
        if (auto* info = as(screen))
            info->updateWithPlaylist(genre);
    };
    slot.updateWithSongs = [as](rt::DisplayObject& screen, const SongList& songs, bool hasReachedEnd) {
        if (auto* info = as(screen))
            info->updateWithSongs(songs, hasReachedEnd);
    };
    slot.hasBoughtPlaylist = [as](rt::DisplayObject& screen, const std::shared_ptr<Genre>& genre) {
        if (auto* info = as(screen))
            info->hasBoughtPlaylist(genre);
    };
    slot.displayActivationState = [as](rt::DisplayObject& screen, bool activated) {
        if (auto* info = as(screen))
            info->displayActivationState(activated);
    };
}

std::optional<std::string> PlaylistInfoScreen::coverUrl(const std::optional<std::string>& picUrl)
{
    // Encoding leaves dots as they are, so the two directory names have to be refused by hand. A
    // slash is encoded: a/b.png becomes a%2Fb.png and stays a single file name under the cover
    // directory.
    if (!picUrl || picUrl->empty() || *picUrl == "." || *picUrl == "..")
        return std::nullopt;
    return GameConfig::COVER_ART_DIR_URL() + rt::encodeURIComponent(*picUrl);
}

std::string PlaylistInfoScreen::shortTitle(const std::string& title)
{
    // Lengths count UTF-16 units. A title of 30 units is kept whole; one of 40 is cut to its first
    // 28 and three dots.
    if (rt::utf16Length(title) <= 30)
        return title;
    return rt::utf16Substring(title, 0, 28) + "...";
}

void PlaylistInfoScreen::setup()
{
    _screen = _info;
    _screen->setScaleX(SongPageArt::scaleRatio());
    _screen->setScaleY(SongPageArt::scaleRatio());
    _screen->setX(UIUtils::stageWidth / 2.0);
    // The page is placed by its centre, hence the half height. With a header 100 high and a page
    // 600 high, y is 100 + 10 + 300 = 410.
    _screen->setY(_header->height() + 10 + _screen->height() / 2);
    // Stays hidden until there is a playlist to show, and updateWithPlaylist() makes it visible.
    _screen->setVisible(false);
    if (_genre)
        updateWithPlaylist(_genre);
}

void PlaylistInfoScreen::updateWithPlaylist(const std::shared_ptr<Genre>& genre)
{
    // The old songs are aborted before the list that names them is replaced; afterwards they could
    // no longer be reached.
    destroyCurrentSongs();
    _currentSongs.clear();
    if (genre && genre->getSongs())
        _currentSongs = *genre->getSongs();
    _genre = genre;
    // Before setup() the genre and songs are only stored, and setup() calls this method again to
    // draw them.
    if (!_screen)
        return;
    _screen->setVisible(true);
    drawPlaylistInfo();
    // Pages count from zero. The reset must come before disablePagingIfNeeded(), which disables
    // the left arrow on page zero.
    _pageNumber = 0;
    drawSongs();
    wireArrows();
    disablePagingIfNeeded(false);
}

// Swaps in the genre as it is after the purchase and redraws the information part. The songs and
// the page number are left alone.
void PlaylistInfoScreen::hasBoughtPlaylist(const std::shared_ptr<Genre>& genre)
{
    _genre = genre;
    drawPlaylistInfo();
}

void PlaylistInfoScreen::displayActivationState(bool activated)
{
    // Does nothing when the genre already has the wanted state, so a repeated call does not play
    // the switch animation again.
    if (!_genre || activated == _genre->isActivated())
        return;
    activated ? _genre->activate() : _genre->deactivate();
    if (auto onOff = part<rt::MovieClip>(_screen, "onOffSwitch", "only an owned playlist's frame has the switch"))
        onOff->gotoAndPlay(activated ? "OffToOn" : "OnToOff");
}

void PlaylistInfoScreen::updateWithSongs(const SongList& songs, bool hasReachedEnd)
{
    destroyCurrentSongs();
    _currentSongs = songs;
    // Only marks the songs as ready. The rows still show the former page until onOverlayTick()
    // sees this flag and calls drawSongs().
    _songDataReceived = true;
    disablePagingIfNeeded(hasReachedEnd);
}

// Aborts the songs but leaves them in the list. Callers that go on using the page replace the list
// right after.
void PlaylistInfoScreen::destroyCurrentSongs()
{
    for (const auto& song : _currentSongs)
        if (song)
            song->abort();
}

void PlaylistInfoScreen::disablePagingIfNeeded(bool hasReachedEnd)
{
    if (!_screen)
        return; // a page of songs before the page was drawn
    requirePart<SendButton>(_screen, "rightArrow")->setDisable(hasReachedEnd);
    // _pageNumber was already changed when the page was asked for, so it describes the songs that
    // have just come.
    requirePart<SendButton>(_screen, "leftArrow")->setDisable(_pageNumber == 0);
}

void PlaylistInfoScreen::drawPlaylistInfo()
{
    if (!_genre || !_screen)
        return;
    std::weak_ptr<PlaylistInfoScreen> weak = weakSelf(this);
    if (auto url = coverUrl(_genre->getPicUrl())) {
        // The picture may load after the screen has gone, so the callback holds it weakly and then
        // does nothing.
        PictureManager::loadShopImage(
            *url,
            [weak](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
                if (auto self = weak.lock())
                    self->onPlaylistPictureLoaded(data, container);
            },
            requirePart(_screen, "playlistPicture"), false);
    } else {
        Logger::warn(TAG, "the playlist's picture name is no file name: no cover shown");
    }

    auto mastery = MasteryManager::getMasteryFromXp(_genre->getXp());
    requirePart<MasteryMeter>(_screen, "stars")->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());

    auto newButton = requirePart(_screen, "newButton");
    // Hidden first, because the page can be redrawn for another state of the playlist.
    newButton->setVisible(false);
    if (_genre->createdAt > 0) {
        newButton->setVisible(true);
        TranslationManager::setText(requirePart<rt::TextField>(newButton, "textfield"), "NEW_LABEL");
    }

    if (_genre->isOwned()) {
        // The switch and its caption belong to the owned frame, so the frame is selected before
        // they are looked up.
        _screen->gotoAndStop("owned");
        auto active = requirePart<rt::TextField>(_screen, "activeTextfield");
        TranslationManager::setText(active, "PLAYLIST_ACTIVATED");
        auto onOff = requirePart<rt::MovieClip>(_screen, "onOffSwitch");
        if (_showOnOffButton) {
            onOff->gotoAndStop(_genre->isActivated() ? "On" : "Off");
            onOff->addEventListener(rt::MouseEvent::CLICK, this, &PlaylistInfoScreen::onSwitchClick);
        } else {
            onOff->setVisible(false);
            active->setVisible(false);
        }
    } else if (auto purchase
        = part<rt::MovieClip>(_screen, "purchaseButton", "only the frame for sale has it, not the free-try frame")) {
        IGame* game = IGame::instance();
        auto user = game ? game->getUser() : nullptr;
        // One free playlist left is enough to show the free label in place of the price. A missing
        // user counts as having none and sees the price.
        const bool freeOffer = user && user->getNumberOfFreePlaylistsAvailable() >= 1;
        auto label = requirePart<rt::TextField>(purchase, "text");
        if (freeOffer)
            TranslationManager::setText(label, "FEATURED_FREE");
        else
            FontManager::setFormatedText(label, std::to_string(_genre->getPrice()));
        // Runs after the text is set, since it is the width of that text that decides the font
        // size.
        UIUtils::reduceFontSizeIfWidthTooBig(label, 5);
        purchase->addEventListener(rt::MouseEvent::CLICK, this, &PlaylistInfoScreen::onBuy);
        purchase->setMouseChildren(false);
    }

    IGame* game = IGame::instance();
    auto user = game ? game->getUser() : nullptr;
    // This check comes last and so overrides the frame chosen above. A new release counts as
    // untried when there is no user, and the free-try frame is then shown.
    if (_playlist && _playlist->isNewRelease() && !(user && user->hasTriedNewRelease(_genre->getId().value_or("")))) {
        _screen->gotoAndStop("tryForFree");
        auto tryButton = requirePart(_screen, "tryForFreeButton");
        // The free-try art names its caption `textfield`: at `text` the caption was never set.
        TranslationManager::setText(requirePart<rt::TextField>(tryButton, "textfield"), "TRY_IT_FREE");
        tryButton->addEventListener(rt::MouseEvent::CLICK, this, &PlaylistInfoScreen::onTryForFreeButtonClick);
    }
    FontManager::setFormatedText(requirePart<rt::TextField>(_screen, "playlistTitle"), _genre->getName().value_or(""));
}

void PlaylistInfoScreen::onPlaylistPictureLoaded(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container)
{
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
    if (!clip || !data)
        return;
    // The cover is forced to 120 by 120 whatever the size of the loaded image, and set 10 in from
    // the clip's corner.
    auto bitmap = rt::Bitmap::create(data, "auto", true);
    bitmap->setWidth(120);
    bitmap->setHeight(120);
    bitmap->setX(10);
    bitmap->setY(10);
    clip->addChild(bitmap);
}

void PlaylistInfoScreen::drawSongs()
{
    // Sound and artwork of the former rows are stopped and reset before the rows are given other
    // songs.
    ReplayMusicButtonManager::stopSongPlayback();
    PictureManager::resetArtwork();
    if (!_screen)
        return; // the rows are drawn once the page is
    // With three songs, rows song0 to song2 are filled and the remaining ones hidden. An empty
    // list hides them all.
    const int shown = std::min<int>(static_cast<int>(_currentSongs.size()), SONGS_PER_PAGE);
    for (int i = 0; i < SONGS_PER_PAGE; ++i) {
        auto songRow = requirePart<rt::MovieClip>(_screen, "song" + std::to_string(i));
        if (i >= shown) {
            songRow->setVisible(false);
            continue;
        }
        const auto& song = _currentSongs[static_cast<std::size_t>(i)];
        songRow->setVisible(true);
        FontManager::setFormatedText(requirePart<rt::TextField>(songRow, "artist"), song->getArtist().value_or(""));
        FontManager::setFormatedText(
            requirePart<rt::TextField>(songRow, "title"), shortTitle(song->getTitle().value_or("")));
        auto playButton = requirePart<BasePlayMusicButton>(songRow, "playButton");
        playButton->stop();
        auto picture = requirePart<rt::MovieClip>(songRow, "cover.picture");
        // onPictureLoaded() adds children to this clip, so without clearing it the covers of
        // earlier pages would pile up.
        picture->removeChildren();
        // The callback is handed the picture clip and not the screen, so a late image needs
        // nothing from this object.
        PictureManager::loadArtwork(song.get(), &PlaylistInfoScreen::onPictureLoaded, picture, false);
        ReplayMusicButtonManager::setupPlayMusicButton(playButton, song);
        // With its children deaf to the mouse the whole row acts as the play button, through the
        // listener below.
        songRow->setMouseChildren(false);
        std::weak_ptr<BasePlayMusicButton> weakButton = playButton;
        songRow->addEventListener(rt::MouseEvent::CLICK, std::weak_ptr<rt::MovieClip>(songRow), [weakButton] {
            if (auto button = weakButton.lock())
                ReplayMusicButtonManager::onPlayMusicButtonClick(button);
        });
    }
}

void PlaylistInfoScreen::onPictureLoaded(
    const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container)
{
    auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
    if (!clip || !data)
        return;
    // Measured before anything is added, since a child can enlarge the clip's bounds.
    const double w = clip->width();
    const double h = clip->height();
    auto cover = SymbolLibrary::instance().createAs<rt::MovieClip>("AlbumCover");
    cover->setWidth(w);
    cover->setHeight(h);
    clip->addChild(cover);
    auto bitmap = rt::Bitmap::create(data, "auto", false);
    // Centres the image at its own size and lets the mask cut the overhang. An image 160 wide in a
    // clip 100 wide gets x = -30 and loses 30 on each side.
    bitmap->setX((w - bitmap->width()) / 2);
    bitmap->setY((h - bitmap->height()) / 2);
    bitmap->setMask(cover);
    clip->addChild(bitmap);
}

void PlaylistInfoScreen::wireArrows()
{
    requirePart(_screen, "rightArrow")->addEventListener(rt::MouseEvent::CLICK, this, &PlaylistInfoScreen::onNextPage);
    requirePart(_screen, "leftArrow")
        ->addEventListener(rt::MouseEvent::CLICK, this, &PlaylistInfoScreen::onPreviousPage);
}

void PlaylistInfoScreen::onNextPage()
{
    ScreenArt::playClick();
    // The number moves at once, before the songs arrive, because the request and the later arrow
    // update both use it.
    ++_pageNumber;
    if (ShopController* shop = ShopController::instance())
        shop->fetchSongsForPlaylistInfo(_playlistId, _pageNumber);
    showLoadingOverlay();
}

void PlaylistInfoScreen::onPreviousPage()
{
    // Keeps the page number from going below zero, whatever state the arrow is in.
    if (_pageNumber <= 0)
        return;
    ScreenArt::playClick();
    --_pageNumber;
    if (ShopController* shop = ShopController::instance())
        shop->fetchSongsForPlaylistInfo(_playlistId, _pageNumber);
    showLoadingOverlay();
}

void PlaylistInfoScreen::showLoadingOverlay()
{
    // Clearing the former overlay and timer first keeps a second page change from leaving two of
    // either.
    removeLoadingOverlay();
    stopTimer();
    _loadingOverlay = rt::Sprite::create();
    auto veil = rt::Shape::create();
    veil->graphics().beginFill(0x000000, 0.8);
    veil->graphics().drawRoundRectComplex(0, 0, 606, 632, 15, 15, 15, 15);
    veil->graphics().endFill();
    _loadingOverlay->addChild(veil);
    auto wheel = SymbolLibrary::instance().createAs<rt::MovieClip>("RotatingLoadingWheelCentered");
    // The wheel sits in the middle of the veil: 606 / 2 = 303 and 632 / 2 = 316.
    wheel->setX(303);
    wheel->setY(316);
    _loadingOverlay->addChild(wheel);
    // The page's origin lies inside it and not at its corner, so the veil is shifted to run from
    // -303 to 303 across and from -218 to 414 down.
    _loadingOverlay->setX(-303);
    _loadingOverlay->setY(-218);
    _screen->addChild(_loadingOverlay);

    // Ticks once a second with no limit on the count, until stopTimer() ends it.
    _timer = rt::Timer::create(1000, 0);
    std::weak_ptr<PlaylistInfoScreen> weak = weakSelf(this);
    _timer->addEventListener(rt::TimerEvent::TIMER, weak, [weak] {
        if (auto self = weak.lock())
            self->onOverlayTick();
    });
    _timer->start();
    _canRemoveLoadingScreen = false;
    _songDataReceived = false;
}

void PlaylistInfoScreen::removeLoadingOverlay()
{
    // The parent is checked so that an overlay already taken off the page is just forgotten.
    if (_loadingOverlay && _screen && _loadingOverlay->parent() == _screen)
        _screen->removeChild(_loadingOverlay);
    _loadingOverlay = nullptr;
}

void PlaylistInfoScreen::onOverlayTick()
{
    if (!_timer)
        return;
    // Both conditions must hold: the songs have come and the overlay has stood for more than the
    // minimum of ticks. Quick answers therefore wait for the count, and slow ones show at the
    // first tick after they arrive.
    _canRemoveLoadingScreen = _songDataReceived && _timer->currentCount() > MIN_OVERLAY_TICKS;
    if (!_canRemoveLoadingScreen)
        return;
    _canRemoveLoadingScreen = false;
    // The overlay goes before the rows are drawn, and the timer is dropped last because this
    // method still runs on its behalf.
    removeLoadingOverlay();
    drawSongs();
    stopTimer();
}

void PlaylistInfoScreen::stopTimer()
{
    if (!_timer)
        return;
    // Setting the pointer to null makes further calls harmless and tells onOverlayTick() that no
    // overlay is waiting.
    _timer->stop();
    _timer = nullptr;
}

void PlaylistInfoScreen::onSwitchClick()
{
    ScreenArt::playClick();
    IScreenManager* manager = screens();
    if (!manager || !_genre)
        return;
    // The popup gets the present state and the playlist's name, and nothing changes until its
    // future succeeds.
    auto future = manager->showPopUpWithFuture(
        [](const std::shared_ptr<TriggerFuture<rt::Value>>& f, const std::optional<rt::Value>& rest) {
            return ConfirmPlaylistDeactivationPopUp::create(f, rest);
        },
        {rt::Value(_genre->isActivated()), rt::Value(_genre->getName().value_or(""))});
    std::weak_ptr<PlaylistInfoScreen> weak = weakSelf(this);
    future->onSuccess([weak] {
        auto self = weak.lock();
        if (!self || !self->_genre)
            return;
        // Worked out before the controller is called. If that call already leads to
        // displayActivationState(), the genre has changed by then, and reading it afterwards would
        // ask for the opposite state; the second call below simply finds nothing to do.
        const bool wanted = !self->_genre->isActivated();
        if (ShopController* shop = ShopController::instance())
            shop->setPlaylistActivation(self->_genre, wanted);
        self->displayActivationState(wanted);
    });
}

void PlaylistInfoScreen::onTryForFreeButtonClick()
{
    ScreenArt::playClick();
    if (!_genre)
        return;
    IGame* game = IGame::instance();
    if (game)
        game->logEvent("Shop Try for Free Click",
            rt::Value::object({{"playlistName", rt::Value(_genre->getName().value_or(""))}}));
    // Heard on the free-try button alone, which shows on the free-try frame.
    requirePart<rt::MovieClip>(_screen, "tryForFreeButton")->gotoAndStop("clicked");
    rt::Value o = _genre->toObject();
    // The genre's id and name are copied to the keys id and name, and the type is set to free,
    // before the featured playlist is built from the object.
    o.set("id", o.get("genreId"));
    o.set("name", o.get("genreName"));
    o.set("type", "free");
    ShopController::setPlaylistToTry(std::make_shared<FeaturedPlaylist>(o));
    // Going back two screens may release this one, so what follows uses only local variables and
    // no members.
    auto genre = _genre;
    IScreenManager* manager = screens();
    if (!manager)
        return;
    manager->showPreviousScreen();
    manager->showPreviousScreen();
    // The trial popup is shown only if the two steps back ended on the PvpListScreen; from
    // elsewhere the playlist to try is still set, but no popup opens.
    const rt::ClassInfo* choice = rt::ClassInfo::forName(ScreenRegistry::instance().PvpListScreen.qualifiedName);
    if (choice && manager->isCurrentScreen(*choice))
        if (ShopController* shop = ShopController::instance())
            shop->showFreeTrialPopup(genre->getName().value_or(""));
}

void PlaylistInfoScreen::onBuy()
{
    const double now = rt::getTimer();
    // Taps within BUY_INTERVAL_MS of the last accepted one are dropped without a click sound.
    // Dropped taps do not renew the timestamp, so steady tapping cannot extend the wait.
    if (now - _lastBuyIntentTimestamp <= BUY_INTERVAL_MS)
        return;
    ScreenArt::playClick();
    if (ShopController* shop = ShopController::instance())
        shop->makePlaylistPurchase(_genre, _refScreen);
    _lastBuyIntentTimestamp = now;
}

void PlaylistInfoScreen::onLeave()
{
    GenericShopScreen::onLeave();
    stopTimer();
    // Playback is stopped before the tracking information is read below, so the samples reported
    // are those of a finished playback.
    ReplayMusicButtonManager::stopSongPlayback();
    destroyCurrentSongs();
    IGame* game = IGame::instance();
    if (game && game->quizController())
        game->quizController()->trackPlaybackSamples(ReplayMusicButtonManager::getPlayBackTrackingInfo());
    if (game)
        game->logEndTimedEvent("Show Playlist Info");
}

} // namespace brimble
