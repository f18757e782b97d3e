/*
 * Assembles the final screen from one art symbol and hands its parts to smaller views for the
 * level, standings, event and badge. Those views are created in build, and the setters forward to
 * them, so build must have run before any setter is called. Scrolling and the rows are left to the
 * leaderboard view, while the back button is passed on as a signal.
 */
#include "live/display/TournamentFinalScreen.h"

#include "live/display/LevelXPView.h"
#include "live/display/LiveArt.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"
#include "ui/UIUtils.h"

namespace brimble {

namespace {

// The level display of this screen: its bar fills by scaling the fill itself.
class FinalLevelXPView : public LevelXPView {
public:
    using LevelXPView::LevelXPView;
    // Clamping keeps the scale within 0 and 1, so a value of 2 gives a full bar.
    void setProgress(double progress) override
    {
        Screen::requirePart(_sprite, "_progressBar._fill")->setScaleX(clamped(progress));
    }
};

} // namespace

std::shared_ptr<TournamentFinalScreen> TournamentFinalScreen::create()
{
    // The constructor is protected, which rules out make_shared. The lifecycle is attached only
    // once a shared pointer owns the screen, since build takes a weak reference to it.
    std::shared_ptr<TournamentFinalScreen> screen(new TournamentFinalScreen());
    screen->attachLifecycle();
    return screen;
}

const rt::ClassInfo& TournamentFinalScreen::classInfo() const
{
    // The static reference makes registration happen on the first call only.
    static const rt::ClassInfo& info = registerLiveClass(CLASS_NAME, [] { return create(); });
    return info;
}

TournamentFinalScreen::TournamentFinalScreen()
{
}

void TournamentFinalScreen::build()
{
    _sprite = LiveArt::create("TournamentFinalScreenSprite");
    addChild(_sprite);
    _progressView = std::make_unique<FinalLevelXPView>(requirePart(_sprite, "_levelXP"));
    _leaderboardView = std::make_unique<LeaderboardView>(
        std::dynamic_pointer_cast<rt::DisplayObjectContainer>(_sprite), requirePart(_sprite, "_scrollParent"));
    // The click handler captures a raw this, so the weak reference goes with it to tie the
    // listener to the screen's life.
    auto self = weakSelf(this);
    requirePart(_sprite, "_backButton")->addEventListener(rt::MouseEvent::CLICK, self, [this] {
        _backClicked.dispatch();
    });
    _eventView = std::make_unique<EventListItemView>(requirePart(_sprite, "_event"), false);
    _badgeView = std::make_unique<LiveBadgeView>(requirePart<rt::DisplayObjectContainer>(_sprite, "badgeIcon"), false);
    // The caption starts hidden and follows the badge in setBadgeReward.
    LiveArt::setVisible(_sprite, "badgeText", false);
}

TournamentFinalScreen::~TournamentFinalScreen() = default;

void TournamentFinalScreen::init()
{
    scaleSprite(_sprite);
    centerX(_sprite);
}

// Off the stage the list neither glides nor keeps its rows' art: the controller fills it again
// when the screen comes back.
void TournamentFinalScreen::teardown()
{
    _leaderboardView->removeScrollControl();
}

void TournamentFinalScreen::setHTML(const std::string& html)
{
    auto summary = requirePart<rt::TextField>(_sprite, "_summary");
    summary->setHtmlText(html);
    // When the helper reports that it reduced the font, the html is set again so that the text is
    // laid out from its source at the new size.
    if (UIUtils::reduceFontSizeIfHeightTooBig(summary, 5))
        summary->setHtmlText(html);
}

void TournamentFinalScreen::setEvent(const std::shared_ptr<LiveEvent>& evt)
{
    _event = evt;
    _eventView->setEvent(evt);
    updateTime();
}

std::vector<ILeaderboardEntryView*> TournamentFinalScreen::getEntryViews(int numEntries)
{
    return _leaderboardView->getEntrySprites(numEntries);
}

double TournamentFinalScreen::getScrollerHeight()
{
    return _leaderboardView->getHeight();
}

void TournamentFinalScreen::scrollToY(double y)
{
    _leaderboardView->scrollToY(y);
}

void TournamentFinalScreen::setupScrollController()
{
    _leaderboardView->setupScrollController();
}

void TournamentFinalScreen::setBadgeReward(const std::shared_ptr<LiveEventBadge>& badge)
{
    _badgeView->setBadge(badge);
    LiveArt::setVisible(_sprite, "badgeText", badge != nullptr);
}

void TournamentFinalScreen::destroy()
{
    // Own listeners and views are let go before the base class takes down the rest.
    _backClicked.removeAll();
    _eventView->dispose();
    MobileLiveEventScreen::destroy();
}

} // namespace brimble
