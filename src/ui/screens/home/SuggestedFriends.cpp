/*
 * Shows a strip of Facebook friends the player can challenge, or a connect button when no Facebook
 * account is linked. Control enters through showIn, which reuses the built area until the rebuild
 * flag is set, and build picks one of the strip's states: button, empty area, or heading with
 * scrolling panels. The strip needs the mutual-friend counts first, so the first build with
 * friends only sends the request, and the answer asks for a redraw that builds the panels. Counts
 * and sorted friends live in one static cache shared by all instances and tied to the current
 * player's id. Asynchronous callbacks that use the object check a lifetime handle before touching
 * it.
 */
#include "ui/screens/home/SuggestedFriends.h"

#include "art/widgets/PlayQuizButton.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "logic/User.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShopController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "platform/native/Facebook.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/testing/ResetList.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/screens/home/HomeArt.h"
#include "ui/screens/home/PvpListScreenArt.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace brimble {

using namespace pvplist;

namespace {

// A name with no "playing" line under it stands this much lower in its panel.
constexpr double NAME_DROP_WITHOUT_ACTIVE_LINE = 20;

// The mutual-friend answer and the sorted friends, kept for the player they were made for.
struct FriendsCache {
    std::string owner;
    bool hasDownloadedMutualFriends {false};
    // The counts the social network gave, by friend id.
    std::map<std::string, std::int32_t> mutualFriendCounts;
    // Unset means not sorted yet, which differs from a sorted list that is empty or has been
    // emptied by challenges.
    std::optional<std::vector<FacebookFriend>> sortedFriends;
};
FriendsCache& friendsCache()
{
    static FriendsCache cache;
    // A function-local static, so the reset hook is registered once, on the first use of the
    // cache.
    static const rt::testing::ResetOnce resetRegistration {
        "brimble::PvpListScreen", &SuggestedFriends::resetForTesting};
    return cache;
}
// Go through this function rather than friendsCache() when reading or writing player data, since
// the owner check happens only here. The returned reference stays valid, but its contents are
// replaced when the player id changes.
FriendsCache& friendsCacheForPlayer()
{
    FriendsCache& cache = friendsCache();
    IGame* game = IGame::instance();
    const std::string player = game ? game->getUserId() : std::string();
    if (cache.owner != player) {
        // Another account signed in: it sees none of the previous one's friends.
        cache = FriendsCache();
        cache.owner = player;
    }
    return cache;
}

// A friend's count of friends shared with the player; a friend the social network gave no count
// for compares as no number, neither before nor after another.
double mutualFriendCount(const FriendsCache& cache, const FacebookFriend& f)
{
    auto count = cache.mutualFriendCounts.find(f.id);
    return count == cache.mutualFriendCounts.end() ? NAN : count->second;
}

// True when one of the session's PvP entries has this friend as opponent. Null entries and entries
// with no opponent Facebook id are passed over, and with no game, session or list the answer is
// false.
bool isPlayerInPvpArray(const FacebookFriend& friendData)
{
    IGame* game = IGame::instance();
    const auto* entries = game && game->session() ? game->session()->getPvpStatusArray().get() : nullptr;
    if (!entries)
        return false;
    return std::any_of(entries->begin(), entries->end(), [&friendData](const std::shared_ptr<PvPStatus>& entry) {
        return entry && entry->getOpponentFacebookId() && *entry->getOpponentFacebookId() == friendData.id;
    });
}

// The clamp to zero comes before the cast because a negative setting, say -1, would otherwise turn
// into a huge unsigned count.
std::size_t displayCount()
{
    return static_cast<std::size_t>(std::max(0, GameConstants::facebookFriendDisplayCount));
}

} // namespace

SuggestedFriends::SuggestedFriends(std::function<void()> redraw, std::function<void()> relayout)
    : _redraw(std::move(redraw))
    , _relayout(std::move(relayout))
{
}

// Null until updateArea has sorted the friends for this player. The pointer leads into the shared
// cache, so a challenge click or a change of player alters what it points to; read it and let it
// go.
const std::vector<FacebookFriend>* SuggestedFriends::sortedFriends()
{
    FriendsCache& cache = friendsCacheForPlayer();
    return cache.sortedFriends ? &*cache.sortedFriends : nullptr;
}

bool SuggestedFriends::hasDownloadedMutualFriends()
{
    return friendsCacheForPlayer().hasDownloadedMutualFriends;
}

void SuggestedFriends::resetForTesting()
{
    friendsCache() = FriendsCache();
}

// Returns true only when the list differs from the stored one. It neither marks the area for
// rebuilding nor touches the sorted cache, and the stored list is read only while there is no
// session to ask.
bool SuggestedFriends::setFriends(const std::vector<FacebookFriend>& friends)
{
    if (friends == _friends)
        return false;
    _friends = friends;
    return true;
}

std::vector<FacebookFriend> SuggestedFriends::currentFriends() const
{
    // The session marks its friends' challenges in place, so its list is read as it is now.
    IGame* game = IGame::instance();
    return game && game->session() ? FacebookFriend::listFromValue(game->session()->getFriendsArray(), "PvpListScreen")
                                   : _friends;
}

std::shared_ptr<rt::DisplayObject> SuggestedFriends::showIn(rt::DisplayObjectContainer& list, double listWidth,
    const std::shared_ptr<ScrollController>& scroller, rt::DisplayObject& space)
{
    // An area already built is kept as it is, and is moved over only if the caller passes a
    // different list.
    if (_area && !_rebuild) {
        if (_area->parent().get() != &list)
            list.addChild(_area);
        return _area;
    }
    if (_area)
        UIUtils::removeFromParent(_area);
    _listWidth = listWidth;
    _area = build();
    list.addChild(_area);
    _builtHeight = _area->height();
    if (_container && _scrollArea) {
        // Undoes the list's centring so the strip spans the full default width. With a default
        // width of 1000 and a list of 800, the area sits at -100, and the heading and first panel,
        // placed at 100 inside it, line up with the list's left edge.
        _area->setX(-(UIUtils::DEFAULT_WIDTH - listWidth) * 0.5);
        attachScroller(scroller, space);
    }
    return _area;
}

// Ties a new horizontal scroller to the list's own scroller. Each is made the other's partner, and
// the old scroller lets go of its controls first, so that two never drive the strip together.
void SuggestedFriends::attachScroller(const std::shared_ptr<ScrollController>& scroller, rt::DisplayObject& space)
{
    if (_scroller)
        _scroller->removeScrollControll();
    _scroller = ScrollController::create();
    _scroller->displayName = "Horizontal";
    _scroller->horizontalScrollingEnabled = true;
    _scroller->verticalScrollingEnabled = false;
    _scroller->displayHorizontalScrollbar = false;
    _scroller->displayVerticalScrollbar = false;
    _scroller->addPartnerScroller(scroller);
    scroller->addPartnerScroller(_scroller);
    scroller->lockPartnerThreshold = 70;
    _scroller->lockPartnerThreshold = 20;
    rt::Rectangle content = _scrollArea->getBounds(_scrollArea.get());
    // Extra width past the last panel, so the strip can scroll a little beyond it; updateArea adds
    // the same margin when it renews the content size.
    content.width += friendStripEndMargin();
    rt::Rectangle viewport = _container->getBounds(&space);
    // Only the vertical place and height come from the measured container; horizontally the
    // viewport is the whole default width.
    viewport.x = 0;
    viewport.width = UIUtils::DEFAULT_WIDTH;
    _scroller->addScrollControll(_scrollArea, _container, viewport, content, 1);
}

void SuggestedFriends::cull(const rt::DisplayObject* space, double stageWidth)
{
    if (!_scrollArea)
        return;
    // Starts at 1 because child 0 is the transparent band that updateArea adds first, and that
    // must stay visible.
    for (int i = 1; i < _scrollArea->numChildren(); ++i) {
        auto panel = _scrollArea->getChildAt(i);
        const rt::Rectangle bounds = panel->getBounds(space);
        // Keeps panels within one stage width of either side. For a stage of 750, a panel 200 wide
        // at x 1300 ends at 1500 and stays, while one at 1301 is hidden, as is one at -751.
        panel->setVisible(bounds.x >= -stageWidth && bounds.x + bounds.width <= 2 * stageWidth);
    }
}

void SuggestedFriends::release()
{
    _subscriptions.release();
    if (_scroller) {
        _scroller->removeScrollControll();
        _scroller = nullptr;
    }
}

// Clears the rebuild flag at the start, so the branches below can set it again when their result
// should not be kept.
std::shared_ptr<rt::DisplayObject> SuggestedFriends::build()
{
    _rebuild = false;
    std::shared_ptr<brim::BrimMe> me = HomeArt::signedInPlatformUser();
    IGame* game = IGame::instance();
    // Needs both a Facebook id on the platform profile and a live Facebook login in the game;
    // either one missing leads to the connect button.
    const bool connected = me && me->profile() && me->profile()->facebookID() && !me->profile()->facebookID()->empty()
        && game && game->isFacebookLoggedIn();
    _container = nullptr;
    _scrollArea = nullptr;
    if (!connected) {
        auto button = symbol("connectWithFacebookBTN");
        button->setMouseChildren(false);
        translate(Screen::requirePart<rt::TextField>(button, "connectText"), "CONNECT_WITH_FB");
        translate(Screen::requirePart<rt::TextField>(button, "textfield"), "FB_CONNECT_BUTTON_PLAY");
        _subscriptions.click(button, [this] { onFacebookConnect(); });
        return button;
    }
    auto area = rt::Sprite::create();
    const std::vector<FacebookFriend> friends = currentFriends();
    if (friends.empty()) {
        // With no friends yet, the empty area is not treated as finished: the next showIn builds
        // again and picks up a list that has arrived meanwhile.
        _rebuild = true;
        return area;
    }
    if (!hasDownloadedMutualFriends()) {
        // The flag stays clear here, so further showIn calls reuse the empty area instead of
        // sending the request again while the answer is awaited.
        downloadMutualFriends();
        return area;
    }
    auto heading = symbol("BestMatchPlaylistTop");
    translate(Screen::requirePart<rt::TextField>(heading, "textfield"), "HEADING_SUGGESTED_FRIENDS");
    Screen::requirePart<rt::TextField>(heading, "gameText")->setVisible(false);
    heading->setX((UIUtils::DEFAULT_WIDTH - _listWidth) * 0.5);
    area->addChild(heading);
    auto bottom = symbol("suggestedFriendsBottom");
    bottom->setName("bottom");
    bottom->setY(heading->height());
    area->addChild(bottom);
    _container = bottom;
    _scrollArea = Screen::requirePart<rt::DisplayObjectContainer>(bottom, "container");
    updateArea(friends);
    return area;
}

void SuggestedFriends::downloadMutualFriends()
{
    Facebook::getInstance().requestWithGraphPath("fql",
        rt::Value::object({{"q",
            "SELECT name,mutual_friend_count,uid FROM user WHERE uid IN(SELECT uid2 FROM friend "
            "WHERE uid1=me()) order by name asc"}}),
        "GET", [life = _subscriptions.lifetime(), this](const rt::Value& response) {
            if (!life.expired())
                onDownloadMutualFriends(response);
        });
}

void SuggestedFriends::onDownloadMutualFriends(const rt::Value& response)
{
    FriendsCache& cache = friendsCacheForPlayer();
    // Set whatever the answer contains, so an answer without counts still lets the next build lay
    // out the friends instead of asking once more.
    cache.hasDownloadedMutualFriends = true;
    // The answer counts no more friends than the player has; without a list, nothing is counted.
    const std::size_t friendCount = currentFriends().size();
    for (auto& [id, count] : FacebookFriend::mutualCountsFromJson(response, friendCount, "PvpListScreen"))
        cache.mutualFriendCounts.insert_or_assign(std::move(id), count);
    // Must be set before the redraw, or a showIn called from it would hand back the empty area.
    _rebuild = true;
    _redraw();
}

// Picks friends who are not already in a match with the player, alternating those who play with
// those who do not, each group in sorted order. With a limit of 3, players A, B and others X, Y, Z
// give A, X, B, Y, Z. The result can hold up to twice the limit; updateArea cuts it to the first
// 3.
std::vector<FacebookFriend> SuggestedFriends::suggestions() const
{
    FriendsCache& cache = friendsCacheForPlayer();
    if (!cache.sortedFriends)
        return {};
    std::vector<FacebookFriend> players;
    std::vector<FacebookFriend> others;
    for (const auto& f : *cache.sortedFriends) {
        if (f.isPlayingAgainstUser || isPlayerInPvpArray(f))
            continue;
        (f.isPlaying ? players : others).push_back(f);
    }
    const std::size_t limit = displayCount();
    std::vector<FacebookFriend> suggestions;
    for (std::size_t i = 0; i < limit; ++i) {
        if (i < players.size())
            suggestions.push_back(players[i]);
        if (i < others.size())
            suggestions.push_back(others[i]);
    }
    return suggestions;
}

// Fills the strip from the cached order, sorting only if the player has none yet; once an order
// exists, the friends passed in are not used.
void SuggestedFriends::updateArea(const std::vector<FacebookFriend>& friends)
{
    FriendsCache& cache = friendsCacheForPlayer();
    if (!cache.sortedFriends) {
        std::vector<FacebookFriend> sorted = friends;
        // Highest count first; the stable sort leaves friends with equal counts in the order they
        // came, so 5, 9, 5 becomes 9, 5, 5 with the first 5 still ahead.
        std::stable_sort(sorted.begin(), sorted.end(), [&cache](const FacebookFriend& a, const FacebookFriend& b) {
            return mutualFriendCount(cache, a) > mutualFriendCount(cache, b);
        });
        cache.sortedFriends = std::move(sorted);
    }
    const std::vector<FacebookFriend> shown = suggestions();
    const std::size_t count = std::min(shown.size(), displayCount());
    if (!_scrollArea)
        return;
    _scrollArea->removeChildren();
    auto band = rt::Shape::create();
    _scrollArea->addChild(band);
    double x = std::trunc((UIUtils::DEFAULT_WIDTH - _listWidth) * 0.5);
    if (count > 0) {
        double height = 0;
        for (std::size_t i = 0; i < count; ++i) {
            auto panel = createPanel(shown[i]);
            panel->setX(x);
            _scrollArea->addChild(panel);
            // Steps by whole units: a panel 210.6 wide moves the next one by 210. After the loop x
            // is the full content width, left inset included.
            x += std::trunc(panel->width());
            height = panel->height();
        }
        // Alpha 0 makes the band invisible, but its shape still counts in the bounds, so the
        // content measured for scrolling starts at 0 and includes the inset before the first
        // panel.
        band->graphics().beginFill(0xFF0000, 0);
        band->graphics().drawRect(0, 0, x, height);
        band->graphics().endFill();
        if (_scroller) {
            rt::Rectangle content = _scrollArea->getBounds(_scrollArea.get());
            content.width += friendStripEndMargin();
            _scroller->setContentRect(content, false);
        }
    } else if (_container) {
        // Nothing to suggest: heading and bottom are taken out too, and build returns the emptied
        // area. Clearing the scroll area pointer makes showIn skip the scroller and cull do
        // nothing.
        _container->removeChildren();
        if (auto area = _container->parent())
            area->removeChildren();
        _scrollArea = nullptr;
    }
}

// The click handler holds its own copy of the friend, because the list the argument comes from is
// a local of updateArea and is gone by the time of a click.
std::shared_ptr<rt::DisplayObject> SuggestedFriends::createPanel(const FacebookFriend& friendData)
{
    auto panel = symbol("suggestedFriendPanel");
    auto name = Screen::requirePart<rt::TextField>(panel, "nameText");
    name->setText(friendData.getFullName());
    UIUtils::truncate(name);
    // Lowered first and raised back for a friend who is playing: a name at 30 goes to 50, then
    // returns to 30 to make room for the line below it.
    name->setY(name->y() + NAME_DROP_WITHOUT_ACTIVE_LINE);
    auto active = Screen::requirePart<rt::TextField>(panel, "activeText");
    active->setVisible(false);
    if (friendData.isPlaying) {
        name->setY(name->y() - NAME_DROP_WITHOUT_ACTIVE_LINE);
        active->setVisible(true);
        translate(active, "IM_PLAYING_LABEL");
    }
    auto button = Screen::requirePart<PlayQuizButton>(panel, "playButton");
    translate(button->textfield, "CHALLENGE_BTN");
    button->gotoAndStop("FBChallengeNormal");
    // Watched by the strip's life alone: a panel dropped with its strip takes its listener along.
    button->addEventListener(
        "click", _subscriptions.lifetime(), [this, friendData] { onClickSuggestedFriend(friendData); });
    auto pic = Screen::requirePart<rt::MovieClip>(panel, "pic");
    PictureManager::loadOtherUserPicture(
        friendData.id, {},
        [](const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container) {
            auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
            // Without a picture, or with a container that is not a movie clip, the panel keeps
            // whatever its symbol shows.
            if (!clip || !bitmapData)
                return;
            auto bitmap = rt::Bitmap::create(bitmapData, "auto", true);
            bitmap->setWidth(160);
            bitmap->setHeight(160);
            clip->removeChildren();
            clip->addChild(bitmap);
        },
        pic, true);
    return panel;
}

void SuggestedFriends::onClickSuggestedFriend(const FacebookFriend& friendData)
{
    PvPController* pvp = PvPController::instance();
    // Checked before the friend is removed, so a refused challenge leaves the suggestions
    // unchanged. With no PvP controller the check is skipped and the click goes on.
    if (pvp && !pvp->checkCanStartNewChallenge(true))
        return;
    FriendsCache& cache = friendsCacheForPlayer();
    if (cache.sortedFriends)
        std::erase_if(*cache.sortedFriends, [&](const FacebookFriend& f) { return f.id == friendData.id; });
    // The challenge names the friend by the social-network id alone.
    FacebookFriend challenged;
    challenged.id = friendData.id;
    if (QuizController* quiz = QuizController::instance())
        quiz->playChallengeWithSuggestedFacebookFriend(challenged);
}

void SuggestedFriends::onFacebookConnect()
{
    if (IGame* game = IGame::instance())
        game->logEvent("Pair Facebok Account", rt::Value::object({{"ref", "Suggested Friend Banner Clicked"}}));
    MobileAuthController* auth = MobileAuthController::instance();
    if (!auth)
        return;
    // The success handler uses no member of this object, so it runs even after the strip is gone;
    // the result handler does use them and checks the lifetime first.
    auth->pairWithFacebook("Pair Facebok Account", "Suggested Friend Banner Success")
        ->onSuccess([] {
            IGame* game = IGame::instance();
            if (!game)
                return;
            if (ShopController* shop = ShopController::instance())
                shop->addFreePlaylistAvailable();
            if (auto user = game->getUser())
                user->setHasReceivedOneTimeFacebookOffer(true);
            game->showLoadingScreen();
        })
        ->onResult([life = _subscriptions.lifetime(), this] {
            if (life.expired())
                return;
            // Makes the next showIn test the connection again, so the button can give way to the
            // friends.
            _rebuild = true;
            _relayout();
        });
}

} // namespace brimble
