/*
 * Loads the ranking of one event and turns it into rows, while the inherited time watcher keeps
 * the time display current. Adding the view to the stage connects the event's updates and starts a
 * fetch; removing it disconnects them. A successful fetch and an event update both lead to
 * updateView, which reads the entries from the event, hands each row a filler and then positions
 * the scroller. A subclass can replace the loading and drawing steps, provided begin runs once its
 * own fields are ready.
 */
#include "live/controller/LeaderboardScreenController.h"

#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimUser.h"
#include "core/log/Logger.h"
#include "core/seams/IGame.h"
#include "core/seams/IScreenManager.h"
#include "live/BBLiveManager.h"
#include "live/controller/LiveEventViewController.h"
#include "live/controller/LiveServices.h"
#include "live/display/ILeaderboardEntryView.h"
#include "live/logic/model/LeaderboardEntry.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/model/LiveEventRewardResult.h"
#include "live/logic/model/MyLiveEventData.h"
#include "live/logic/service/LiveEventService.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"
#include "ui/UIUtils.h"

#include <algorithm>

namespace brimble {

LeaderboardScreenController::LeaderboardScreenController(
    std::shared_ptr<ILiveEventLeaderboardScreen> vu, const std::shared_ptr<LiveEvent>& evt)
    : LeaderboardScreenController(std::move(vu), evt, true)
{
    // Virtual calls made during construction reach this class's versions, not a subclass's. That
    // is why a subclass uses the other constructor and calls begin from its own.
    begin();
}

// The unnamed flag only selects this overload; its value is not read.
LeaderboardScreenController::LeaderboardScreenController(
    std::shared_ptr<ILiveEventLeaderboardScreen> vu, const std::shared_ptr<LiveEvent>& evt, bool)
    : _view(std::move(vu))
{
    setEvent(evt);
}

LeaderboardScreenController::~LeaderboardScreenController() = default;

void LeaderboardScreenController::begin()
{
    if (!_view)
        return;
    _viewSubscriptions.connect(_view->backClicked(), [this] { onBackClicked(); });
    _view->setEvent(_event);
    _viewSubscriptions.connect(_view->onAdded(), [this] { onViewAdded(); });
    _viewSubscriptions.connect(_view->onRemoved(), [this] { onViewRemoved(); });
    // A view already on stage gets its first load here; otherwise onViewAdded does it.
    if (_view->isActive())
        getLeaderboard();
}

void LeaderboardScreenController::onViewAdded()
{
    // Dropping the old connection first keeps a repeated added signal from redrawing twice for
    // each update.
    _eventSubscriptions.release();
    if (_event)
        _eventSubscriptions.connect(*_event->updated(), [this] { onEventUpdated(); });
    getLeaderboard();
}

void LeaderboardScreenController::onViewRemoved()
{
    _eventSubscriptions.release();
}

void LeaderboardScreenController::getLeaderboard()
{
    auto* service = LiveServices::liveEvents();
    // Leaves before the loading screen goes up, since no answer would come to take it down.
    if (!service || !_event)
        return;
    if (auto* manager = LiveServices::screens())
        manager->showLoadingScreen();
    auto alive = _viewSubscriptions.lifetime();
    service->getLeaderboard(_event)->onResult([this, alive](const Either<Failure, LeaderboardEntryList>& r) {
        // Comes before the lifetime check and uses no member, so the loading screen is removed
        // even when the leaderboard was closed in the meantime.
        if (auto* manager = LiveServices::screens())
            manager->removeLoadingScreen();
        if (alive.expired())
            return;
        if (r.isLeft())
            getLeaderboardError(r.left());
        else
            onLeaderboardLoaded();
    });
}

void LeaderboardScreenController::onLeaderboardLoaded()
{
    if (_view && _view->isActive())
        updateView();
}

void LeaderboardScreenController::getLeaderboardError(const Failure& e)
{
    // A failure is only logged; rows drawn earlier stay as they are.
    Logger::error("Couldn't get leaderboard: " + e.toString());
}

void LeaderboardScreenController::onEventUpdated()
{
    updateView();
}

void LeaderboardScreenController::onUpdateTime()
{
    if (_view && _view->isActive())
        _view->updateTime();
}

void LeaderboardScreenController::onBackClicked()
{
    if (auto* manager = BBLiveManager::current())
        manager->showLiveEventsList();
}

namespace {

// What one row shows. Its fill writes it each time the row comes into view, so it holds values
// only: the row may be written again after this controller is gone.
struct RowContent {
    std::shared_ptr<LeaderboardEntry> entry;
    std::int32_t rank {0};
    std::shared_ptr<LiveEventRewardResult> reward;
    bool isMe {false};
    std::int32_t level {0};
};

void fillRow(ILeaderboardEntryView& v, const RowContent& row)
{
    // The entry must not be null; the other pointers in the row may be.
    const auto& e = *row.entry;
    if (auto field = v.rewardTextField()) {
        if (row.reward) {
            v.resetRewardTextField();
            field->setText(LiveEventViewController::getLeaderboardLevelText(*row.reward));
            // The font is reduced before centring, because centring depends on the final text
            // height.
            UIUtils::reduceFontSizeIfHeightTooBig(field, 5);
            UIUtils::verticalCenterTextfield(field);
        } else {
            field->setText("");
        }
    }
    if (row.reward)
        v.setRewardBadge(row.reward->badge);
    v.setUserBadge(e.badge);
    if (auto name = v.nameTextField()) {
        name->setText(rt::numberToString(row.rank) + ".  " + e.displayName());
        // A long name ends in "..." inside its column rather than running under the badge.
        UIUtils::truncate(name);
        // Both colours are written, as a reused row may last have shown the local player.
        name->setTextColor(row.isMe ? 0x0B6798 : 0x000000);
    }
    if (auto score = v.scoreTextField())
        score->setText(rt::numberToString(e.score));
    v.setLevel(row.level);
    v.setUserId(e.user ? e.user->id() : std::string());
}

} // namespace

void LeaderboardScreenController::updateView()
{
    if (!_view)
        return;
    if (!_event) {
        _view->getEntryViews(0);
        return;
    }
    auto* service = LiveServices::liveEvents();
    const auto entries = _event->leaderboardEntries();
    auto rows = _view->getEntryViews(static_cast<int>(entries.size()));
    const auto meId = brim::Brim::meID();
    ILeaderboardEntryView* myRow = nullptr;
    // Bounded by both sizes, so a view that returns fewer rows than asked for is not overrun.
    for (std::size_t i = 0; i < entries.size() && i < rows.size(); ++i) {
        RowContent row;
        row.entry = entries[i];
        // The rank comes from the position, not from the entry: index 0 is rank 1, and equal
        // scores still get different ranks.
        row.rank = static_cast<std::int32_t>(i + 1);
        row.reward = service ? service->getRewardResultForEvent(_event, row.rank) : nullptr;
        row.isMe = row.entry->user && meId && row.entry->user->id() == *meId;
        row.level = row.entry->level;
        if (row.isMe) {
            myRow = rows[i];
            if (service) {
                auto mine = service->getMyLiveEventData();
                // The player's own record wins over the entry's level, which serves as the
                // fallback; a difference between them is logged.
                row.level = mine ? mine->level() : row.entry->level;
                if (row.level != row.entry->level)
                    Logger::error("Leaderboard entry says I'm level 1 but I'm level " + rt::numberToString(row.level));
            }
        }
        rows[i]->fillWith([row](ILeaderboardEntryView& v) { fillRow(v, row); });
    }
    _view->setupScrollController();
    if (rows.size() > 1) {
        auto mine = myRow ? myRow->sprite() : nullptr;
        const double myY = mine ? mine->y() : 0;
        const double h = _view->getScrollerHeight();
        auto last = rows.back()->sprite();
        const double rowHeight = last ? last->height() : 0;
        // The furthest scroll puts the last row's bottom edge at the scroller's bottom. With 20
        // rows of height 50 placed from 0 to 950 and a scroller of 400, this is 950 + 50 - 400 =
        // 600.
        const double maxScroll = (last ? last->y() : 0) + rowHeight - h;
        if (h < maxScroll) {
            // Centres the player's row. In that example a row at 550 gives 550 - 200 + 25 = 375,
            // which puts its middle, 575, at 200 in the window. The first row gives -175 and is
            // clamped to 0; the last gives 775 and is clamped to 600. Without a row of one's own,
            // y counts as 0.
            const double target = myY - h / 2 + rowHeight / 2;
            _view->scrollToY(std::max(0.0, std::min(maxScroll, target)));
        }
    }
}

void LeaderboardScreenController::dispose()
{
    _eventSubscriptions.release();
    _viewSubscriptions.release();
    // This override stands in front of the watcher's dispose, so the base version has to be called
    // by name.
    LiveEventTimeWatcher::dispose();
}

} // namespace brimble
