/*
 * Puts the outcome of a tournament on its final screen: on top of what the base class draws come
 * the badge, an HTML summary and the level panel. getLeaderboard() and onViewAdded() both lead to
 * updateView(), which redraws everything from the held event and result. A redraw also has an
 * effect beyond the screen: it claims a waiting level reward from the service and opens its popup.
 */
#include "live/controller/TournamentFinalScreenController.h"

#include "live/BBLiveManager.h"
#include "live/controller/LevelProgressViewController.h"
#include "live/controller/LiveEventViewController.h"
#include "live/logic/model/LevelRewardData.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/model/LiveEventPlaylist.h"
#include "live/logic/model/LiveEventRewardResult.h"
#include "live/logic/service/LiveEventService.h"
#include "runtime/values/Number.h"

namespace brimble {

namespace {
// Builds a fresh string in one pass, so the ampersand of an entity just written is not escaped
// again: "R&B" grows from 3 to 7 characters. It goes byte by byte, which leaves multi-byte UTF-8
// characters intact, as their bytes never equal one of the five ASCII marks.
std::string escapeHTML(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}
} // namespace

TournamentFinalScreenController::TournamentFinalScreenController(std::shared_ptr<ITournamentFinalScreen> vu,
    const std::shared_ptr<LiveEvent>& evt, const std::shared_ptr<LiveEventRewardResult>& rslt)
    : LeaderboardScreenController(vu, evt, true)
    , _finalView(vu)
    , _result(rslt)
{
    // Made before begin(), because updateView() uses this controller without a null check.
    _progressViewController
        = std::make_unique<LevelProgressViewController>(_finalView ? _finalView->progressView() : nullptr);
    // Called here and not left to the base constructor: while the base is being built, virtual
    // calls do not reach the overrides of this class.
    begin();
}

// Defined in this file, where LevelProgressViewController is a complete type; the header only
// declares it, and unique_ptr needs the full type to delete it.
TournamentFinalScreenController::~TournamentFinalScreenController() = default;

void TournamentFinalScreenController::getLeaderboard()
{
    updateView();
}

void TournamentFinalScreenController::onViewAdded()
{
    updateView();
}

std::string TournamentFinalScreenController::summaryHTML(const LiveEvent& event, const LiveEventRewardResult* result)
{
    std::string html = "<b>" + escapeHTML(event.name()) + "</b><br><br>";
    html += "Playlists:<br>";
    bool first = true;
    for (const auto& playlist : event.playlists()) {
        if (!first)
            html += ", ";
        first = false;
        html += escapeHTML(playlist ? playlist->title() : std::string());
    }
    html += "<br><br>";
    // A rank of -1 means the player did not take part. Otherwise rank 3 among 50 players reads
    // "Your Rank: 3/50".
    if (event.myRank() == -1)
        html += "<b>You didn't enter this tournament, so you can't view the leaderboard.<br><br>";
    else
        html += "<b>Your Rank: " + rt::numberToString(event.myRank()) + "/" + rt::numberToString(event.numPlayers())
            + "<br><br>";
    if (result)
        html += "You've Earned:<font color='#14CD19'>" + LiveEventViewController::getShortRewardPopupText(result, true)
            + "</font></b>";
    else
        html += "</b>"; // the bold span opened before the rank line ends with the text
    return html;
}

void TournamentFinalScreenController::updateView()
{
    LeaderboardScreenController::updateView();
    if (!_finalView || !_event)
        return;
    // Without a result the badge is left untouched, and the summary drops its line about earnings.
    if (_result)
        _finalView->setBadgeReward(_result->badge);
    _finalView->setHTML(summaryHTML(*_event, _result.get()));
    auto* manager = BBLiveManager::current();
    if (!manager)
        return;
    _progressViewController->setMyLiveEventData(manager->liveEventService()->getMyLiveEventData());
    if (auto reward = manager->liveEventService()->claimLevelReward())
        manager->showLevelRewardPopup(*reward);
}

void TournamentFinalScreenController::dispose()
{
    if (_progressViewController)
        _progressViewController->dispose();
    LeaderboardScreenController::dispose();
    // Dropped last; an updateView() after this stops at its null check, before it touches the
    // panel or claims a reward.
    _finalView = nullptr;
}

} // namespace brimble
