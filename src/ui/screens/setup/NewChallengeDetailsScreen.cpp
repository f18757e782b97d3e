/*
 * Turns lists of opponent and challenge ids into panels and lets the player page through them. The
 * constructor resolves the ids into two parallel lists, and each arrival throws the old display
 * tree away and builds panels, dots and scrolling from those lists again. The scroll controller is
 * the exception: it is created once, detached on leaving and attached to the new content on
 * return. The start flag decides how taps are routed: either to the controls on the panels, or to
 * the screen as a whole, which then just sends an event.
 */
#include "ui/screens/setup/NewChallengeDetailsScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "core/seams/IGame.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/FontManager.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/MasteryItem.h"
#include "logic/quiz/MasteryManager.h"
#include "logic/quiz/Quiz.h"
#include "logic/vo/Genre.h"
#include "logic/vo/OpponentDetails.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayClassInfo.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/loop/Event.h"
#include "ui/MusicCompatibilityManager.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/screens/setup/SetupArt.h"
#include "ui/scroll/ScrollController.h"

#include <cmath>

namespace brimble {

RT_DISPLAY_CLASS_INFO(NewChallengeDetailsScreen, "ui.screens.home::NewChallengeDetailsScreen")

std::shared_ptr<NewChallengeDetailsScreen> NewChallengeDetailsScreen::create(
    const rt::Value& oppDetails, const rt::Value& pvps, bool startWhenClosing)
{
    // Shared ownership is required, as the listeners reach the screen through weak references.
    return std::shared_ptr<NewChallengeDetailsScreen>(
        new NewChallengeDetailsScreen(oppDetails, pvps, startWhenClosing));
}

void NewChallengeDetailsScreen::registerScreen(ScreenRegistry& registry)
{
    // data() can serve as a C string here because the name is a literal and so ends in a null
    // character.
    rt::displayClassInfo(QUALIFIED_NAME.data());
    registry.NewChallengeDetailsScreen.factory
        = [](const rt::Value& details, const rt::Value& pvps, bool start) -> std::shared_ptr<rt::Sprite> {
        return create(details, pvps, start);
    };
}

NewChallengeDetailsScreen::NewChallengeDetailsScreen(
    const rt::Value& oppDetails, const rt::Value& pvps, bool startWhenClosing)
    : _startWhenClosing(startWhenClosing)
{
    // Challengers without known details get no page; a page's challenge is the one at its index.
    PvPController* pvp = PvPController::instance();
    // Without the controller or an id array both lists stay empty, and the screen arrives with no
    // panels.
    if (!pvp || !oppDetails.isArray())
        return;
    auto statuses = pvps.isArray() ? pvps.asArray() : nullptr;
    const auto& ids = oppDetails.asArray()->items;
    // i counts positions in the incoming arrays, not pages. With ids A, null, C and challenges p0,
    // p1, p2, the pages become A with p0 and C with p2.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i].isNullish())
            continue;
        auto found = pvp->getOpponentCachedDetails({ids[i].toString()});
        if (found.empty() || !found.front())
            continue;
        _oppDetails.push_back(found.front());
        std::shared_ptr<PvPStatus> status;
        if (statuses && i < statuses->items.size() && !statuses->items[i].isNullish())
            status = pvp->getPvpStatus(statuses->items[i].toString());
        // Pushed even when null, so that both lists keep the same length; onArrive reads them with
        // one index.
        _pvps.push_back(status);
    }
}

NewChallengeDetailsScreen::~NewChallengeDetailsScreen()
{
    // Covers a screen destroyed without onLeave having run; the controller is missing if it never
    // arrived.
    if (_scrollController)
        _scrollController->removeScrollControll();
}

void NewChallengeDetailsScreen::onArrive()
{
    const double w = UIUtils::stageWidth;
    const double h = UIUtils::stageHeight;
    const double r = SetupArt::scaleRatio();
    // Emptied first because everything below is created anew; otherwise a second arrival would
    // stack a second set on top.
    while (numChildren() > 0)
        removeChildAt(0);
    _panels.clear();
    std::weak_ptr<NewChallengeDetailsScreen> weak = weakSelf(this);

    addChild(SetupArt::background(0xBDDEE0));
    auto rays = SymbolLibrary::instance().create("ChallengeReceivedRays");
    rays->setX(w * 0.5);
    rays->setY(h * 0.5);
    rays->setScaleX(r);
    rays->setScaleY(r);
    rays->setCacheAsBitmap(true);
    addChild(rays);

    // Cleared on each arrival, so closeButton() is null in start mode, where there is nothing to
    // close with.
    _closeButton.reset();
    if (!_startWhenClosing) {
        _closeButton = SymbolLibrary::instance().create("CloseButtonBestMatch");
        _closeButton->setX(16);
        _closeButton->setY(16);
        _closeButton->setScaleX(r);
        _closeButton->setScaleY(r);
        _closeButton->addEventListener(rt::MouseEvent::CLICK, weak, [weak] {
            if (auto self = weak.lock())
                self->onClose();
        });
        addChild(_closeButton);
    }

    for (const auto& dot : _dots)
        UIUtils::removeFromParent(dot);
    // Must be empty before the panel loop, since a new dot's x is worked out from the number of
    // dots already stored.
    _dots.clear();
    _content = rt::Sprite::create();
    _content->setScaleX(r);
    _content->setScaleY(r);
    addChild(_content);

    const std::size_t n = _oppDetails.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto panel = SymbolLibrary::instance().createAs<rt::MovieClip>("NewChallengeDetailsPanel");
        // Positions are in the scaled content's units, so one page is w / r wide. With w = 640 and
        // r = 2 the first two panels sit at 160 and 480, drawn at 320 and 960, the middles of
        // their pages.
        panel->setX(static_cast<double>(i) * (w / r) + w * 0.5 / r);
        panel->setY(h * 0.5 / r);
        panel->setCacheAsBitmap(true);
        _content->addChild(panel);
        _panels.push_back(panel);
        fillPanel(panel, _oppDetails[i], _pvps[i]);
        // A single challenge needs no paging, so it gets no dot and its accept button keeps its
        // place.
        if (n > 1) {
            auto accept = requirePart(panel, "acceptButton");
            // Makes room for the dots below. The panel is new on each arrival, so the shift does
            // not add up.
            accept->setY(accept->y() - 10);
            auto dot = SymbolLibrary::instance().createAs<rt::MovieClip>("NavigationDot");
            dot->setScaleX(r);
            dot->setScaleY(r);
            dot->setAlpha(0.5);
            // Centres the row of dots on the stage. Three dots with w = 640 and r = 1 start at
            // (640 - 60) / 2 = 290 and stand at 290, 320 and 350.
            dot->setX((w - static_cast<double>(n - 1) * DOTS_HORIZONTAL_PADDING * r) * 0.5
                + static_cast<double>(_dots.size()) * DOTS_HORIZONTAL_PADDING * r);
            // The accept button's lower edge, brought from panel units to stage units. The dot
            // goes halfway between it and the stage bottom: an edge at 900 on a stage of height
            // 960 gives 930.
            const double b = (panel->y() + accept->y() + accept->height()) * r;
            dot->setY(b + (h - b) * 0.5);
            // Dots belong to the screen and not to the scrolled content, so they stay put while
            // the pages move.
            addChild(dot);
            _dots.push_back(dot);
        }
    }
    if (!_dots.empty())
        _dots.front()->setAlpha(1);

    // On a return the old attachment is dropped before the new content is attached. The paging
    // options and the page listener are set only on creation, so one page change is not heard
    // twice.
    if (_scrollController) {
        _scrollController->removeScrollControll();
    } else {
        _scrollController = ScrollController::create();
        _scrollController->verticalScrollingEnabled = false;
        _scrollController->displayHorizontalScrollbar = false;
        _scrollController->pagingEnabled = true;
        _scrollController->addEventListener("PageChange", weak, [weak] {
            if (auto self = weak.lock())
                self->onPageChange();
        });
    }
    // Measured in content units like the panels: three pages with w = 640 and r = 2 are 960 wide.
    rt::Rectangle contentRect(0, 0, static_cast<double>(n) * w / r, h / r);
    // The stage itself is handed over as the scroll container, so without one no scrolling is
    // attached.
    if (stage()) {
        _scrollController->addScrollControll(_content, stage(), rt::Rectangle(0, 0, w, h), contentRect, -1);
        _scrollController->setContentRect(contentRect, false);
    }

    if (_startWhenClosing) {
        // The whole screen is one button: no child control takes the tap. The screen is built again
        // on each arrival; the member listener is registered once however often it arrives.
        addEventListener(rt::MouseEvent::CLICK, this, &NewChallengeDetailsScreen::acceptDisplayedChallenge);
        setMouseChildren(false);
        setMouseEnabled(true);
    }
}

void NewChallengeDetailsScreen::fillPanel(const std::shared_ptr<rt::MovieClip>& panel,
    const std::shared_ptr<OpponentDetails>& od, const std::shared_ptr<PvPStatus>& pvp)
{
    SetupArt::translate(requirePart<rt::TextField>(panel, "title"), "BEEN_CHALLENGED_ON");
    SetupArt::translate(requirePart<rt::TextField>(panel, "by"), "BY");
    SetupArt::translate(requirePart<rt::TextField>(panel, "acceptButton.textfield"), "ACCEPT_BTN");
    // The challenge may be unknown or have no quiz or playlist name; the titles are then blank.
    // The opponent, in contrast, is used unchecked below, as the constructor stores no null ones.
    const std::string playlist = pvp && pvp->getQuiz() ? pvp->getQuiz()->getPlaylistName().value_or("") : std::string();
    for (const char* name : {"playlistTitle", "playlistTitle2"})
        FontManager::setFormatedText(requirePart<rt::TextField>(panel, name), playlist);
    const std::string oppId = od->getOpponentId().value_or("");
    std::weak_ptr<NewChallengeDetailsScreen> weak = weakSelf(this);
    // The id is copied into the handler, so the tap does not depend on which page the controller
    // reports.
    requirePart(panel, "acceptButton")->addEventListener(rt::MouseEvent::CLICK, weak, [weak, oppId] {
        if (auto self = weak.lock())
            self->onAcceptChallenge(oppId);
    });

    auto compatibility = requirePart<rt::MovieClip>(panel, "musicCompatibility");
    // A number of zero or less hides the badge; its value is still filled in while hidden.
    compatibility->setVisible(od->getMusicCompatibilityNumber() > 0);
    MusicCompatibilityManager::setCompatibilityNumber(od->getMusicCompatibilityNumber(), compatibility,
        requirePart<rt::TextField>(compatibility, "amount"), nullptr, 0);
    // In start mode the picture opens no profile, as a tap there has to count as accepting.
    if (!_startWhenClosing)
        requirePart(panel, "oppPic")->addEventListener(rt::MouseEvent::CLICK, weak, [weak, oppId] {
            if (auto self = weak.lock())
                self->showProfile(oppId);
        });
    panel->setMember("oppId", rt::Value(oppId));

    const auto& best = od->getBestPlaylists();
    // The panel carries both looks at once, so one of the two sets is hidden: the mastery heading
    // and separators for an opponent without best playlists, the new-player texts for one with
    // them.
    if (best.empty()) {
        requirePart(panel, "mostMasteredPlaylists")->setVisible(false);
        requirePart(panel, "separators")->setVisible(false);
        SetupArt::translate(requirePart<rt::TextField>(panel, "newPlayer"), "NEW_BRIMBLE_PLAYER");
        SetupArt::translate(requirePart<rt::TextField>(panel, "playWithThem"), "PLAY_WITH_THEM");
    } else {
        requirePart(panel, "newPlayer")->setVisible(false);
        requirePart(panel, "playWithThem")->setVisible(false);
    }
    // The panel has four slots: further best playlists are not shown.
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string index = std::to_string(k);
        auto name = requirePart<rt::TextField>(panel, "playlistName" + index);
        auto stars = requirePart<MasteryMeter>(panel, "stars" + index);
        // A slot past the end of the list or holding a null entry is hidden. With two best
        // playlists, slots 0 and 1 are filled and 2 and 3 disappear.
        if (k < best.size() && best[k]) {
            FontManager::setFormatedText(name, best[k]->getName().value_or(""));
            MasteryItem mastery = MasteryManager::getMasteryFromXp(best[k]->getXp());
            stars->setLevelAndCompletion(mastery.getLevel(), mastery.getCompletion());
        } else {
            name->setVisible(false);
            stars->setVisible(false);
        }
    }

    auto pic = requirePart(panel, "oppPic");
    const std::string facebookId = od->getFacebookId().value_or("");
    const std::string brimId = od->getOpponentBrimId().value_or("");
    // Either id is enough to ask for a picture; only with both missing does the default photo go
    // in.
    if (!facebookId.empty() || !brimId.empty()) {
        PictureManager::loadOtherUserPicture(
            facebookId, brimId,
            [](const std::shared_ptr<rt::BitmapData>& data, const std::shared_ptr<rt::DisplayObject>& container) {
                auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(container);
                // A load that brings no data, or a target that cannot hold children, leaves the
                // panel as it is.
                if (!holder || !data)
                    return;
                auto bitmap = rt::Bitmap::create(data, "auto", false);
                // Width and height are both forced to 72, so a picture that is not square is
                // stretched to fit.
                bitmap->setWidth(72);
                bitmap->setHeight(72);
                holder->addChild(bitmap);
            },
            pic, false);
    } else if (auto holder = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(pic)) {
        holder->addChild(SymbolLibrary::instance().create("DefaultProfilePhotoBestMatch"));
    }
    if (!od->getIsVip())
        requirePart(panel, "vipIcon")->setVisible(false);
    FontManager::setFormatedText(requirePart<rt::TextField>(panel, "oppName"), od->getName().value_or(""));
    od->registerLocationTextField(requirePart<rt::TextField>(panel, "oppLocation"));
    SetupArt::translate(requirePart<rt::TextField>(panel, "mostMasteredPlaylists"), "MOST_MASTERED_PLAYLISTS");
}

void NewChallengeDetailsScreen::onLeave()
{
    // Only detaches. The controller is kept with its options and listener, and onArrive attaches
    // it again.
    if (_scrollController)
        _scrollController->removeScrollControll();
}

void NewChallengeDetailsScreen::onPageChange()
{
    if (!_scrollController)
        return;
    // The page position may be fractional and is rounded down: 1.7 counts as page 1 and lights the
    // second dot. With a single panel there are no dots and the loop does nothing.
    const int page = static_cast<int>(std::floor(_scrollController->currentPage.x));
    for (std::size_t i = 0; i < _dots.size(); ++i)
        _dots[i]->setAlpha(static_cast<int>(i) == page ? 1 : 0.5);
}

void NewChallengeDetailsScreen::onAcceptChallenge(const std::string& oppId)
{
    // The sound plays whether or not the controller exists; without one nothing else happens.
    SetupArt::playClickSound();
    if (QuizController* quiz = QuizController::instance())
        quiz->playAcceptedChallenge(oppId);
}

void NewChallengeDetailsScreen::showProfile(const std::string& oppId)
{
    SetupArt::playClickSound();
    if (ProfileController* profiles = ProfileController::instance())
        profiles->showProfileFromId(oppId);
}

void NewChallengeDetailsScreen::onClose()
{
    SetupArt::playClickSound();
    if (IGame* game = IGame::instance())
        game->showMainScreen();
}

void NewChallengeDetailsScreen::acceptDisplayedChallenge()
{
    // Plays no sound and starts no game itself, unlike onAcceptChallenge; what follows is up to
    // the event's listeners.
    dispatchEvent(std::make_shared<rt::Event>(std::string(ACCEPT_CHALLENGE)));
}

} // namespace brimble
