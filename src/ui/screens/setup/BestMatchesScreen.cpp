/*
 * Shows suggested opponents as a horizontal pager, one panel and one dot per match. A list enters
 * through updateBestMatchesList, which filters it and, unless the shuffle overlay is still in its
 * minimum time, redraws through drawBestMatchList, buildPanel and addsScrollbar. Panel handlers
 * carry a page index and look the match up when tapped, so _bestMatchesDetails and _panels must
 * keep the same order. A shuffle puts up the overlay and asks the controller; the new list then
 * comes in by the same way, and either the update or a later onTick takes the overlay down.
 * Listeners on panel parts are recorded in _panelListeners and dropped before each rebuild.
 */
#include "ui/screens/setup/BestMatchesScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "art/widgets/PowerUpCount.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/quiz/MasteryItem.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/vo/Genre.h"
#include "logic/vo/OpponentDetails.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/Timer.h"
#include "runtime/loop/TimerEvent.h"
#include "ui/MobileUIUtils.h"
#include "ui/MusicCompatibilityManager.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/BestMatchesClockUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/popups/header/VipTimeUIManager.h"
#include "ui/screens/setup/SetupArt.h"
#include "ui/screens/setup/ShuffleMatchLoading.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

// Hides the rows from index `from` up to 3: 2 leaves rows 0 and 1 showing, 0 clears them all, and
// 4 hides nothing.
void hidePlaylistRows(const std::shared_ptr<rt::DisplayObject>& info, std::size_t from)
{
    for (std::size_t k = from; k < 4; ++k) {
        Screen::requirePart(info, "playlistName" + std::to_string(k))->setVisible(false);
        Screen::requirePart(info, "stars" + std::to_string(k))->setVisible(false);
    }
}

// The matches a panel can show: each challenge and shuffle names its player by id.
std::optional<BestMatchesScreen::DetailsList> withIds(const std::optional<BestMatchesScreen::DetailsList>& given)
{
    // No value and an empty list stay distinct, because drawBestMatchList shows a loading wheel
    // for the first and the no-match card for the second.
    if (!given)
        return std::nullopt;
    BestMatchesScreen::DetailsList list;
    // buildPanel dereferences its entry without a null check, so null entries go here too. Three
    // matches of which one has no id give two panels, pages 0 and 1.
    for (const auto& details : *given)
        if (details && details->getOpponentId())
            list.push_back(details);
    return list;
}

} // namespace

RT_DISPLAY_CLASS_INFO(BestMatchesScreen, "ui.screens.home::BestMatchesScreen")

std::shared_ptr<BestMatchesScreen> BestMatchesScreen::create(
    const std::optional<DetailsList>& bestMatchesDetails, int selectedIndex)
{
    return std::shared_ptr<BestMatchesScreen>(new BestMatchesScreen(withIds(bestMatchesDetails), selectedIndex));
}

void BestMatchesScreen::registerScreen(ScreenRegistry& registry)
{
    rt::displayClassInfo(QUALIFIED_NAME.data());
    registry.BestMatchesScreen.factory
        = [](const DetailsList& details, int selectedIndex) -> std::shared_ptr<rt::Sprite> {
        // `details` is a plain list, so a screen made through the registry starts with a value: an
        // empty list leads to the no-match card, not to the wheel.
        return create(details, selectedIndex);
    };
    registry.BestMatchesScreen.updateBestMatchesList = [](rt::DisplayObject& screen, const DetailsList& details) {
        if (auto* self = dynamic_cast<BestMatchesScreen*>(&screen))
            self->updateBestMatchesList(details);
    };
}

// The index is stored as given; addsScrollbar brings it into range once the number of panels is
// known.
BestMatchesScreen::BestMatchesScreen(std::optional<DetailsList> bestMatchesDetails, int selectedIndex)
    : _bestMatchesDetails(std::move(bestMatchesDetails))
    , _currentPage(selectedIndex)
{
}

// Repeats the clean-up of onLeave for a screen destroyed without it: the count callbacks sit in
// PowerUpUIManager, which would otherwise go on holding them.
BestMatchesScreen::~BestMatchesScreen()
{
    if (_scrollController)
        _scrollController->removeScrollControll();
    if (_timer)
        _timer->stop();
    forgetPowerUpCounts();
}

// Needs a shared owner, so it can't be called from the constructor or the destructor. Callbacks
// keep the result as a weak pointer, so that they don't hold the screen alive.
std::shared_ptr<BestMatchesScreen> BestMatchesScreen::self()
{
    return std::static_pointer_cast<BestMatchesScreen>(shared_from_this());
}

// Can run again after onLeave, so the header and the timer of an earlier stay are removed before
// new ones are made. The order matters: the timer is placed by the header's height, and the list
// by the timer's bottom edge.
void BestMatchesScreen::onArrive()
{
    std::weak_ptr<BestMatchesScreen> weak = self();
    const double r = SetupArt::scaleRatio();
    if (_header)
        UIUtils::removeFromParent(_header);
    _header = SetupArt::blueHeader("BEST_MATCHES", weak, [weak] {
        if (auto s = weak.lock())
            s->onBackButtonClick();
    });
    addChild(_header);

    if (_bestMatchListTimer)
        UIUtils::removeFromParent(_bestMatchListTimer);
    _bestMatchListTimer = SymbolLibrary::instance().createAs<rt::MovieClip>("BestMatchListTimer");
    _bestMatchListTimer->setScaleX(r);
    _bestMatchListTimer->setScaleY(r);
    _bestMatchListTimer->setX(UIUtils::stageWidth * 0.5);
    _bestMatchListTimer->setY(_header->height() + TIMER_VERTICAL_PADDING * r);
    addChild(_bestMatchListTimer);
    BestMatchesClockUIManager::letterSpacing = 12;
    _subscriptions.enrol(_bestMatchListTimer, &BestMatchesClockUIManager::registerBestMatchesClockUI,
        &BestMatchesClockUIManager::unRegisterBestMatchesClockUI);

    // Passing the member itself works because withIds builds a separate list before the
    // assignment. It comes after the timer is added, since drawing reads the timer's position and
    // switches its visibility.
    updateBestMatchesList(_bestMatchesDetails);

    // Made once and kept, so each arrival enrols the same callback object instead of a further
    // one.
    if (!_vipCallback)
        _vipCallback = std::make_shared<std::function<void()>>([weak] {
            if (auto s = weak.lock())
                s->onVipStatusChange();
        });
    _subscriptions.enrol(
        _vipCallback, &VipTimeUIManager::registerChatCallback, &VipTimeUIManager::unregisterChatCallback);
    _subscriptions.backKey([weak](rt::KeyboardEvent&) {
        if (auto s = weak.lock())
            s->onBackButtonClick();
    });
}

// The controller is reset, not just detached, so the next drawing makes a new one and listens to
// it again. Removing the timer also makes isShuffleAnimationDone true, so the next arrival draws
// without waiting.
void BestMatchesScreen::onLeave()
{
    if (_scrollController) {
        _subscriptions.stopListening(_scrollController, "PageChange");
        _scrollController->removeScrollControll();
        _scrollController.reset();
    }
    removeTimer();
    forgetPowerUpCounts();
}

// Stores the list at once but draws it only when no overlay is in its minimum time. If the list
// comes at tick 1, the flag set here lets onTick draw it at tick 2; if it comes at tick 5, it is
// drawn right here.
void BestMatchesScreen::updateBestMatchesList(const std::optional<DetailsList>& bestMatchesDetails)
{
    _bestMatchesDetails = withIds(bestMatchesDetails);
    _shouldRemoveShuffleScreen = true;
    if (isShuffleAnimationDone()) {
        removeShuffleLoading();
        drawBestMatchList();
    }
}

// Rebuilds everything below the header from _bestMatchesDetails and ends in one of three states:
// wheel, no-match card or pager. The old content is taken down first, so it can be called at any
// time after onArrive has begun.
void BestMatchesScreen::drawBestMatchList()
{
    const std::size_t n = _bestMatchesDetails ? _bestMatchesDetails->size() : 0;
    Logger::info("Best Match", "Draw " + std::to_string(n) + " new matches");
    for (const auto& dot : _dots)
        UIUtils::removeFromParent(dot);
    _dots.clear();
    // Takes the child out only if it still hangs on this screen, then lets go of it in either
    // case. A null pointer is simply left null.
    auto drop = [this](auto& child) {
        if (child && child->parent().get() == this)
            removeChild(child);
        child.reset();
    };
    drop(_loadingWheel);
    drop(_loadingBackground);
    drop(_noBestMatch);
    drop(_scrollableContent);
    forgetPowerUpCounts();
    // Comes before _panels is cleared: the records hold their targets weakly, and _panels is what
    // still keeps the removed panels and their parts alive for the listeners to be taken off.
    forgetPanelListeners();
    _panels.clear();
    // Hidden for the wheel and the no-match card; the pager shows it again below.
    if (_bestMatchListTimer)
        _bestMatchListTimer->setVisible(false);

    const double r = SetupArt::scaleRatio();
    const double w = UIUtils::stageWidth;
    const double h = UIUtils::stageHeight;
    if (!_bestMatchesDetails) {
        _loadingBackground = rt::Shape::create();
        _loadingBackground->graphics().beginFill(0x000000, 0.8);
        _loadingBackground->graphics().drawRect(0, 0, w, h);
        _loadingBackground->graphics().endFill();
        _loadingBackground->setCacheAsBitmap(true);
        addChildAt(_loadingBackground, 0);
        _loadingWheel = SymbolLibrary::instance().createAs<rt::MovieClip>("RotatingLoadingWheelCentered");
        _loadingWheel->setScaleX(r);
        _loadingWheel->setScaleY(r);
        _loadingWheel->setX(w * 0.5);
        _loadingWheel->setY(h * 0.5);
        addChild(_loadingWheel);
        return;
    }
    if (n == 0) {
        _noBestMatch = SymbolLibrary::instance().createAs<rt::MovieClip>("NoBestMatch");
        _noBestMatch->setScaleX(r);
        _noBestMatch->setScaleY(r);
        _noBestMatch->setX(w * 0.5);
        _noBestMatch->setY(140 * r);
        auto title = requirePart<rt::TextField>(_noBestMatch, "title");
        SetupArt::translate(title, "NO_BEST_MATCH_TITLE", true, false);
        auto description = requirePart<rt::TextField>(_noBestMatch, "description");
        SetupArt::translate(description, "NO_BEST_MATCH_DESCRIPTION", true, false);
        // Placed by the height of the translated title, so a title that wraps to more lines pushes
        // the description down.
        description->setY(title->y() + title->textHeight() + 5);
        addChild(_noBestMatch);
        return;
    }

    if (_bestMatchListTimer)
        _bestMatchListTimer->setVisible(true);
    _scrollableContent = rt::Sprite::create();
    // The strip starts below the timer, or below the header when there is no timer, or at the top
    // when there is neither.
    const double timerBottom = _bestMatchListTimer ? _bestMatchListTimer->y() + _bestMatchListTimer->height()
                                                   : (_header ? _header->height() : 0);
    _scrollableContent->setY(timerBottom + 30 * r);
    _scrollableContent->setScaleX(r);
    _scrollableContent->setScaleY(r);
    addChild(_scrollableContent);
    // Panels are placed in the strip's own coordinates, which are scaled by r. With a stage 640
    // wide and r of 2, a page is 320 there and 640 on the stage.
    const double pageWidth = w / r;
    for (std::size_t i = 0; i < n; ++i)
        buildPanel(i, pageWidth);

    const double stripBottom = _scrollableContent->y() + _scrollableContent->height();
    for (std::size_t i = 0; i < n; ++i) {
        auto dot = SymbolLibrary::instance().createAs<rt::MovieClip>("NavigationDot");
        dot->setScaleX(r);
        dot->setScaleY(r);
        // Halfway between the bottom of the strip and the bottom of the stage. The strip's height
        // is read after all panels are in it.
        dot->setY(stripBottom + (h - stripBottom) * 0.5);
        // Centres the row of dots. If the scaled spacing were 40 on a stage 640 wide, three dots
        // would start at (640 - 80) / 2 = 280 and sit at 280, 320 and 360.
        dot->setX((w - static_cast<double>(n - 1) * DOTS_HORIZONTAL_PADDING * r) * 0.5
            + static_cast<double>(i) * DOTS_HORIZONTAL_PADDING * r);
        dot->setAlpha(0.5);
        _dots.push_back(dot);
        addChild(dot);
    }
    // There is at least one dot here, as an empty list has returned above. addsScrollbar moves the
    // highlight to the current page if the screen is on the stage.
    _dots.front()->setAlpha(1);
    // Cleared only after the panels are built, since buildPanel reads it. The redraw at the end of
    // the slide then finds -1 and leaves every panel still.
    _refreshedPanel = -1;
    addsScrollbar();
}

// Builds page i and picks its look: already challenged, with best playlists, or a new player.
// Needs `_scrollableContent` to exist and i to be within the list; withIds has already dropped
// null entries. Pages must be built in order, as each panel is appended to _panels and later found
// there by i.
void BestMatchesScreen::buildPanel(std::size_t i, double pageWidth)
{
    const auto& opp = (*_bestMatchesDetails)[i];
    std::weak_ptr<BestMatchesScreen> weak = self();
    auto panel = SymbolLibrary::instance().createAs<rt::MovieClip>("BestMatchPanel");
    _panels.push_back(panel);
    // Set before the panel joins the strip, so that a frame event raised on the way finds its
    // listener. The handler gets the index only and looks up the panel when it runs.
    listenOnce(panel, "DEFAULT_FRAME", [weak, i] {
        if (auto s = weak.lock())
            s->onDefaultFrame(i);
    });
    // Centres the panel in page i. With pages 320 wide and a panel width of 300, panels would
    // start at 10, 330 and 650.
    panel->setX(static_cast<double>(i) * pageWidth + (pageWidth - HARDCODED_PANEL_WIDTH) * 0.5);
    panel->setY(0);
    _scrollableContent->addChild(panel);
    const std::string oppId = opp->getOpponentId().value_or("");
    panel->setMember("oppDetails", rt::Value(oppId));
    auto animation = requirePart<rt::MovieClip>(panel, "panelInfoAnimation");
    auto info = requirePart<rt::MovieClip>(panel, "panelInfoAnimation.info");
    info->setMember("oppDetails", rt::Value(oppId));

    // Only the panel that was just shuffled plays its slide, and its end triggers another drawing;
    // the others jump straight to the final pose.
    if (static_cast<int>(i) == _refreshedPanel) {
        listenOnce(animation, "ANIMATION_DONE", [weak] {
            if (auto s = weak.lock())
                s->onSlidingAnimationDone();
        });
    } else {
        animation->gotoAndStop("endAnimation");
    }

    const auto& playlists = opp->getBestPlaylists();
    // A challenge already sent wins over the playlists: the panel goes to its challenged frame and
    // shows no playlist rows, even if the opponent has some.
    if (opp->getChallenged()) {
        listenOnce(panel, "CHALLENGED_FRAME", [weak, i] {
            if (auto s = weak.lock())
                s->onChallengedFrame(i);
        });
        panel->gotoAndStop("challenged");
        hidePlaylistRows(info, 0);
    } else if (!playlists.empty()) {
        requirePart(panel, "newPlayer")->setVisible(false);
        requirePart(panel, "playWithThem")->setVisible(false);
        // The panel has four rows: further best playlists are left out.
        std::size_t k = 0;
        for (; k < playlists.size() && k < 4; ++k) {
            const std::string index = std::to_string(k);
            FontManager::setFormatedText(requirePart<rt::TextField>(info, "playlistName" + index),
                playlists[k] ? playlists[k]->getName().value_or("") : std::string());
            // A null playlist still takes its row, with an empty name and the mastery of 0 XP.
            MasteryItem mastery = MasteryManager::getMasteryFromXp(playlists[k] ? playlists[k]->getXp() : 0);
            requirePart<MasteryMeter>(info, "stars" + index)
                ->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
        }
        // k has stopped at the first unused row, so with one playlist rows 1 to 3 are hidden.
        hidePlaylistRows(info, k);
    } else {
        requirePart(panel, "mostMasteredPlaylists")->setVisible(false);
        requirePart(panel, "separators")->setVisible(false);
        SetupArt::translate(requirePart<rt::TextField>(panel, "newPlayer"), "NEW_BRIMBLE_PLAYER");
        SetupArt::translate(requirePart<rt::TextField>(panel, "playWithThem"), "PLAY_WITH_THEM");
        hidePlaylistRows(info, 0);
    }

    {
        auto compatibility = requirePart<rt::MovieClip>(panel, "musicCompatibility");
        // A number of 0 or less hides the badge; the listener and the amount are set all the same.
        compatibility->setVisible(opp->getMusicCompatibilityNumber() > 0);
        listenOnce(compatibility, rt::MouseEvent::CLICK, [weak, i] {
            if (auto s = weak.lock())
                s->onMusicCompatibilityClicked(i);
        });
        MusicCompatibilityManager::setCompatibilityNumberForDarkBackground(
            opp->getMusicCompatibilityNumber(), compatibility, requirePart<rt::TextField>(compatibility, "amount"));
    }

    IGame* game = IGame::instance();
    auto pic = requirePart<rt::MovieClip>(info, "oppPic");
    // Decided by the current user's status, not the opponent's. A VIP sees the picture and a tap
    // opens the profile; for others no picture is loaded, and both the picture's place and the
    // info button lead to the explanation. As the choice is made at build time, a status change
    // needs a redraw.
    if (game && game->isCurrentUserVip()) {
        requirePart(panel, "infoButton")->setVisible(false);
        const std::string facebookId = opp->getFacebookId().value_or("");
        if (!facebookId.empty()) {
            PictureManager::loadOtherUserPicture(facebookId, {}, UIUtils::loadPicture(70), pic, false);
        } else {
            pic->addChild(SymbolLibrary::instance().create("DefaultProfilePhotoBestMatch"));
        }
        // Clicks on the loaded picture or the default photo then count as clicks on `pic`, which
        // carries the listener.
        pic->setMouseChildren(false);
        listenOnce(pic, rt::MouseEvent::CLICK, [weak, i] {
            if (auto s = weak.lock())
                s->onProfilePictureClicked(i);
        });
    } else {
        auto explain = [weak] {
            if (auto s = weak.lock())
                s->onInfoClick();
        };
        listenOnce(pic, rt::MouseEvent::CLICK, explain);
        listenOnce(requirePart(panel, "infoButton"), rt::MouseEvent::CLICK, explain);
    }

    requirePart(info, "vipIcon")->setVisible(opp->getIsVip());
    FontManager::setFormatedText(requirePart<rt::TextField>(info, "oppName"), opp->getName().value_or(""));
    opp->registerLocationTextField(requirePart<rt::TextField>(info, "oppLocation"));
    SetupArt::translate(requirePart<rt::TextField>(panel, "mostMasteredPlaylists"), "MOST_MASTERED_PLAYLISTS");
}

// Attaches paging to the current strip. Besides drawing, onShuffle uses it to bring paging back
// after the overlay took it away, so the controller and its PageChange listener are made once and
// reused.
void BestMatchesScreen::addsScrollbar()
{
    if (_scrollController) {
        _scrollController->removeScrollControll();
    } else {
        _scrollController = ScrollController::create();
        _scrollController->verticalScrollingEnabled = false;
        _scrollController->displayHorizontalScrollbar = false;
        _scrollController->pagingEnabled = true;
        std::weak_ptr<BestMatchesScreen> weak = self();
        _subscriptions.listen(_scrollController, "PageChange", [weak](rt::Event&) {
            if (auto s = weak.lock())
                s->onPageChange();
        });
    }
    if (!_scrollableContent || !stage())
        return;
    // A list that became shorter reopens on its last page rather than past its end.
    const int pages = static_cast<int>(_panels.size());
    _currentPage = std::clamp(_currentPage, 0, std::max(0, pages - 1));
    // The strip's own bounds widened by its left margin on both sides: exactly one page per match.
    rt::Rectangle bounds = _scrollableContent->getBounds(_scrollableContent.get());
    // With pages 320 wide and two panels of 300, the bounds start at 10 and are 620 wide; adding
    // 10 twice gives 640, two whole pages.
    rt::Rectangle contentRect(0, bounds.y, bounds.width + 2 * bounds.x, bounds.height);
    const double w = UIUtils::stageWidth;
    const double h = UIUtils::stageHeight;
    _scrollController->addScrollControll(_scrollableContent, stage(), rt::Rectangle(0, 0, w, h), contentRect, -1);
    _scrollController->scrollToPage(_currentPage, false);
    // Called directly so the dots match the restored page without relying on an event from
    // scrollToPage.
    onPageChange();
}

// Takes the page from the controller and rounds it down, so 1.9 still counts as page 1, then
// highlights that dot alone.
void BestMatchesScreen::onPageChange()
{
    if (!_scrollController)
        return;
    _currentPage = static_cast<int>(std::floor(_scrollController->currentPage.x));
    for (std::size_t i = 0; i < _dots.size(); ++i)
        _dots[i]->setAlpha(static_cast<int>(i) == _currentPage ? 1 : 0.5);
}

// Keeps one listener per target and event, the latest one; it does not stop after the first event.
// Frames of a panel can be reached repeatedly, and without the replacement a second visit to the
// default frame would make one tap send two challenges.
void BestMatchesScreen::listenOnce(
    const std::shared_ptr<rt::DisplayObject>& target, std::string_view event, std::function<void()> run)
{
    std::erase_if(_panelListeners, [&](const PanelListener& l) {
        if (l.target.lock() != target || l.event != event)
            return false;
        target->removeEventListener(event, l.id);
        return true;
    });
    std::weak_ptr<BestMatchesScreen> weak = self();
    rt::ListenerId id = target->addEventListener(event, weak, [run = std::move(run)] { run(); });
    _panelListeners.push_back({target, std::string(event), id});
}

// Targets that are already gone have nothing to take off; their records are dropped with the rest.
void BestMatchesScreen::forgetPanelListeners()
{
    for (const auto& l : _panelListeners)
        if (auto target = l.target.lock())
            target->removeEventListener(l.event, l.id);
    _panelListeners.clear();
}

// Checks both lists because they can differ for a while: under the shuffle overlay the new matches
// are already stored while the old panels still stand. Returns null for a page outside either, and
// the callers then do nothing.
std::shared_ptr<OpponentDetails> BestMatchesScreen::opponentAt(std::size_t page) const
{
    if (!_bestMatchesDetails || page >= _bestMatchesDetails->size() || page >= _panels.size())
        return nullptr;
    return (*_bestMatchesDetails)[page];
}

// Runs when a panel reaches its default frame, at first or after the shuffle view is closed. The
// buttons are looked up and wired anew each time rather than kept from an earlier visit.
void BestMatchesScreen::onDefaultFrame(std::size_t page)
{
    if (page >= _panels.size())
        return;
    const auto& panel = _panels[page];
    std::weak_ptr<BestMatchesScreen> weak = self();
    SetupArt::translate(requirePart<rt::TextField>(panel, "challengeButton.text"), "CHALLENGE_BTN");
    listenOnce(requirePart(panel, "challengeButton"), rt::MouseEvent::CLICK, [weak, page] {
        if (auto s = weak.lock())
            s->onChallenge(page);
    });
    listenOnce(requirePart(panel, "refreshButton"), rt::MouseEvent::CLICK, [weak, page] {
        if (auto s = weak.lock())
            s->onRefresh(page);
    });
}

// This frame offers the shuffle button directly, without the refresh step and without a close
// button.
void BestMatchesScreen::onChallengedFrame(std::size_t page)
{
    if (page >= _panels.size())
        return;
    const auto& panel = _panels[page];
    SetupArt::translate(requirePart<rt::TextField>(panel, "challengSent"), "ALREADY_SENT_CHALLENGE");
    SetupArt::translate(requirePart<rt::TextField>(panel, "seeOther"), "SEE_ANOTHER_BEST_MATCH");
    setUpShuffleButton(page);
}

void BestMatchesScreen::onShuffleFrame(std::size_t page)
{
    if (page >= _panels.size())
        return;
    setUpShuffleButton(page);
    std::weak_ptr<BestMatchesScreen> weak = self();
    listenOnce(requirePart(_panels[page], "closeShuffleButton"), rt::MouseEvent::CLICK, [weak, page] {
        if (auto s = weak.lock())
            s->onCloseShuffle(page);
    });
}

// Shared by the challenged and shuffle frames. VIPs don't see the power-up count or the item note,
// but the count is registered for them too. The caller must have checked `page`.
void BestMatchesScreen::setUpShuffleButton(std::size_t page)
{
    auto button = requirePart(_panels[page], "shuffleButton");
    IGame* game = IGame::instance();
    const bool vip = game && game->isCurrentUserVip();
    auto powerUps = requirePart<PowerUpCount>(button, "powerUps");
    powerUps->setVisible(!vip);
    requirePart(button, "itemNote")->setVisible(!vip);
    {
        // Weak, so that a callback held by the manager doesn't keep the count display alive.
        std::weak_ptr<PowerUpCount> weakCount = powerUps;
        auto setCount = std::make_shared<std::function<void(unsigned int)>>([weakCount](unsigned int n) {
            if (auto c = weakCount.lock())
                c->setCount(n);
        });
        PowerUpUIManager::addSetCountInstance(setCount);
        // A second record beside the manager's, so forgetPowerUpCounts can withdraw callbacks
        // whose display never reported leaving the stage.
        _powerUpCounts.push_back(setCount);
        std::weak_ptr<BestMatchesScreen> weak = self();
        // onPowerUpsRemovedFromStage: the count display leaves the manager with its panel.
        listenOnce(powerUps, rt::Event::REMOVED_FROM_STAGE, [weak, setCount] {
            // Doesn't depend on the screen, so the callback leaves the manager even if the screen
            // is already gone.
            PowerUpUIManager::removeSetCountInstance(setCount);
            if (auto s = weak.lock())
                std::erase(s->_powerUpCounts, setCount);
        });
    }
    SetupArt::translate(requirePart<rt::TextField>(button, "textfield"), "SHUFFLE_MATCH");
    std::weak_ptr<BestMatchesScreen> weak = self();
    listenOnce(button, rt::MouseEvent::CLICK, [weak, page] {
        if (auto s = weak.lock())
            s->onShuffle(page);
    });
}

void BestMatchesScreen::forgetPowerUpCounts()
{
    for (const auto& setCount : _powerUpCounts)
        PowerUpUIManager::removeSetCountInstance(setCount);
    _powerUpCounts.clear();
}

void BestMatchesScreen::onChallenge(std::size_t page)
{
    // Asked before the click sound, so a refused challenge ends here without it.
    if (!SetupArt::canStartNewChallenge(false))
        return;
    SetupArt::playClickSound();
    auto opp = opponentAt(page);
    if (!opp)
        return;
    if (QuizController* quiz = QuizController::instance())
        quiz->playChallengeWithBestMatch(opp->getOpponentId().value_or(""), opp->getBestPlaylists());
}

// Only turns the panel to its shuffle view; the request itself goes out from onShuffle when the
// button there is tapped.
void BestMatchesScreen::onRefresh(std::size_t page)
{
    if (page >= _panels.size())
        return;
    SetupArt::playClickSound();
    const auto& panel = _panels[page];
    std::weak_ptr<BestMatchesScreen> weak = self();
    listenOnce(panel, "SHUFFLE_FRAME", [weak, page] {
        if (auto s = weak.lock())
            s->onShuffleFrame(page);
    });
    panel->gotoAndStop("shuffle");
    if (IGame* game = IGame::instance())
        game->logEvent("Refresh Best Match", rt::Value::null());
}

void BestMatchesScreen::onCloseShuffle(std::size_t page)
{
    if (page >= _panels.size())
        return;
    SetupArt::playClickSound();
    const auto& panel = _panels[page];
    std::weak_ptr<BestMatchesScreen> weak = self();
    listenOnce(panel, "DEFAULT_FRAME", [weak, page] {
        if (auto s = weak.lock())
            s->onDefaultFrame(page);
    });
    panel->gotoAndStop("default");
}

// The overlay goes up before the request because both ways of failing, a refused call and the
// error callback, take it down again. A missing controller counts as refused.
void BestMatchesScreen::onShuffle(std::size_t page)
{
    SetupArt::playClickSound();
    auto opp = opponentAt(page);
    if (!opp)
        return;
    showShuffleLoading();
    PvPController* pvp = PvPController::instance();
    std::weak_ptr<BestMatchesScreen> weak = self();
    // A shuffle that ends in the controller's error popup brings no list: the overlay ends then.
    const bool sent = pvp && pvp->shuffleBestMatch(opp, [weak] {
        if (auto s = weak.lock()) {
            s->_refreshedPanel = -1;
            s->removeShuffleLoading();
            s->addsScrollbar();
        }
    });
    if (sent) {
        // Marks the page whose panel will slide in when the new list is drawn.
        _refreshedPanel = _currentPage;
    } else {
        removeShuffleLoading();
        // Paging comes back at once, not only at the next drawing.
        addsScrollbar();
    }
}

void BestMatchesScreen::onProfilePictureClicked(std::size_t page)
{
    auto opp = opponentAt(page);
    if (!opp)
        return;
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showProfileFromId(opp->getOpponentId().value_or(""));
}

void BestMatchesScreen::onInfoClick()
{
    if (QuizController* quiz = QuizController::instance())
        quiz->showNoPictureExplanationPopUp();
}

void BestMatchesScreen::onMusicCompatibilityClicked(std::size_t page)
{
    auto opp = opponentAt(page);
    if (!opp)
        return;
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showMusicCompatibilityPopup(opp->getMusicCompatibilityNumber(), opp->getName().value_or(""));
}

void BestMatchesScreen::onBackButtonClick()
{
    SetupArt::playClickSound();
    IGame* game = IGame::instance();
    if (game && game->screenManager())
        game->screenManager()->showPreviousScreen();
}

// Redraws the same matches, since the picture, info button and shuffle count are chosen from the
// VIP status while building.
void BestMatchesScreen::onVipStatusChange()
{
    updateBestMatchesList(_bestMatchesDetails);
}

// Draws once more so the slid-in panel is rebuilt in its resting pose; off the stage there is
// nothing to refresh.
void BestMatchesScreen::onSlidingAnimationDone()
{
    if (stage())
        drawBestMatchList();
}

// Starts from a clean state through removeShuffleLoading, so an earlier update's flag can't end
// the new overlay early. The overlay begins below the header, which keeps the back button
// uncovered, and paging is detached so the strip can't move beneath it.
void BestMatchesScreen::showShuffleLoading()
{
    removeShuffleLoading();
    const double headerHeight = _header ? _header->height() : 0;
    _shuffleMatchLoadingOverlay = ShuffleMatchLoading::create(UIUtils::stageWidth, UIUtils::stageHeight - headerHeight);
    _shuffleMatchLoadingOverlay->setY(headerHeight);
    if (_scrollController)
        _scrollController->removeScrollControll();
    addChild(_shuffleMatchLoadingOverlay);
    removeTimer();
    _timer = rt::Timer::create(TEXT_DISPLAY_DURATION, 0);
    std::weak_ptr<BestMatchesScreen> weak = self();
    _timerListener = _timer->addEventListener(rt::TimerEvent::TIMER, weak, [weak] {
        if (auto s = weak.lock())
            s->onTick();
    });
    // Shows the first text at once instead of after a full period. The count is still 0 here, so
    // this call can't end the overlay.
    onTick();
    _timer->start();
}

// Also resets the text index and the pending flag, so it is called even when no overlay is up. It
// doesn't restore paging; the callers do that through addsScrollbar or a new drawing.
void BestMatchesScreen::removeShuffleLoading()
{
    _shouldRemoveShuffleScreen = false;
    _currentKeyCount = 0;
    if (_shuffleMatchLoadingOverlay && _shuffleMatchLoadingOverlay->parent().get() == this) {
        UIUtils::removeFromParent(_shuffleMatchLoadingOverlay);
        _shuffleMatchLoadingOverlay.reset();
    }
    removeTimer();
}

void BestMatchesScreen::removeTimer()
{
    if (!_timer)
        return;
    _timer->removeEventListener(rt::TimerEvent::TIMER, _timerListener);
    _timer->stop();
    _timer.reset();
}

// Moves to the next text and, once the minimum time is over and a list has come, swaps the overlay
// for the new panels. Without a list the texts go on in a circle: with three of them the index
// would run 0, 1, 2, 0.
void BestMatchesScreen::onTick()
{
    if (_shuffleMatchLoadingOverlay) {
        _shuffleMatchLoadingOverlay->updateText(KEY_TEXTS[static_cast<std::size_t>(_currentKeyCount)]);
        _currentKeyCount = (_currentKeyCount + 1) % static_cast<int>(KEY_TEXTS.size());
    }
    if (_timer && _timer->currentCount() > 1 && _shouldRemoveShuffleScreen) {
        removeShuffleLoading();
        drawBestMatchList();
    }
}

// True without a timer, so ordinary updates draw at once. With one, it turns true at the second
// tick, which keeps the overlay up for two periods of TEXT_DISPLAY_DURATION even if the answer is
// quick.
bool BestMatchesScreen::isShuffleAnimationDone() const
{
    return !_timer || _timer->currentCount() > 1;
}

} // namespace brimble
