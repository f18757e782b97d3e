#include "ui/screens/home/PvpListScreen.h"

#include "art/widgets/PlayQuizButton.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "core/seams/IGame.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/MobileAuthController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShopController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/FacebookFriend.h"
#include "platform/native/Facebook.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/TextField.h"
#include "runtime/testing/ResetList.h"
#include "ui/PictureManager.h"
#include "ui/UIUtils.h"
#include "ui/screens/home/HomeArt.h"
#include "ui/screens/home/PvpListScreenArt.h"
#include "ui/scroll/ScrollController.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

// The friends the home screen suggests challenging, sorted by the friends they share with the player.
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
    std::optional<std::vector<FacebookFriend>> sortedFriends;
};
FriendsCache& friendsCache()
{
    static FriendsCache cache;
    static const rt::testing::ResetOnce resetRegistration {"brimble::PvpListScreen", &PvpListScreen::resetForTesting};
    return cache;
}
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

} // namespace

const std::vector<FacebookFriend>* PvpListScreen::sortedFriends()
{
    FriendsCache& cache = friendsCacheForPlayer();
    return cache.sortedFriends ? &*cache.sortedFriends : nullptr;
}

bool PvpListScreen::hasDownloadedMutualFriends()
{
    return friendsCacheForPlayer().hasDownloadedMutualFriends;
}

void PvpListScreen::resetForTesting()
{
    friendsCache() = FriendsCache();
}

std::shared_ptr<rt::DisplayObject> PvpListScreen::createSuggestedFriendsArea()
{
    recreateSuggestedFriends = false;
    std::shared_ptr<brim::BrimMe> me = HomeArt::signedInPlatformUser();
    IGame* game = IGame::instance();
    const bool connected = me && me->profile() && me->profile()->facebookID() && !me->profile()->facebookID()->empty()
        && game && game->isFacebookLoggedIn();
    if (!connected) {
        auto button = symbol("connectWithFacebookBTN");
        button->setMouseChildren(false);
        translate(requirePart<rt::TextField>(button, "connectText"), "CONNECT_WITH_FB");
        translate(requirePart<rt::TextField>(button, "textfield"), "FB_CONNECT_BUTTON_PLAY");
        _controls.listen(button, "click", [this] { onFacebookConnect(); });
        _suggestedFriendContainer = nullptr;
        _suggestedFriendScrollArea = nullptr;
        return button;
    }
    _suggestedFriendContainer = nullptr;
    _suggestedFriendScrollArea = nullptr;
    auto area = rt::Sprite::create();
    const rt::Value& friends = game->session() ? game->session()->getFriendsArray() : _friendsArray;
    if (!friends.isArray() || friends.asArray()->length() == 0) {
        recreateSuggestedFriends = true;
        return area;
    }
    if (!hasDownloadedMutualFriends()) {
        downloadMutualFriends();
        return area;
    }
    auto heading = symbol("BestMatchPlaylistTop");
    translate(requirePart<rt::TextField>(heading, "textfield"), "HEADING_SUGGESTED_FRIENDS");
    requirePart<rt::TextField>(heading, "gameText")->setVisible(false);
    heading->setX((UIUtils::DEFAULT_WIDTH - _createGameBtn->width()) * 0.5);
    area->addChild(heading);
    auto bottom = symbol("suggestedFriendsBottom");
    bottom->setName("bottom");
    bottom->setY(heading->height());
    area->addChild(bottom);
    _suggestedFriendContainer = bottom;
    _suggestedFriendScrollArea = requirePart<rt::DisplayObjectContainer>(bottom, "container");
    updateSuggestedFriendsArea(friends);
    return area;
}

void PvpListScreen::downloadMutualFriends()
{
    std::weak_ptr<PvpListScreen> weak = self();
    Facebook::getInstance().requestWithGraphPath("fql",
        rt::Value::object({{"q",
            "SELECT name,mutual_friend_count,uid FROM user WHERE uid IN(SELECT uid2 FROM friend "
            "WHERE uid1=me()) order by name asc"}}),
        "GET", [weak](const rt::Value& response) {
            if (auto screen = weak.lock())
                screen->onDownloadMutualFriends(response);
        });
}

void PvpListScreen::onDownloadMutualFriends(const rt::Value& response)
{
    FriendsCache& cache = friendsCacheForPlayer();
    cache.hasDownloadedMutualFriends = true;
    IGame* game = IGame::instance();
    const rt::Value friends = game && game->session() ? game->session()->getFriendsArray() : _friendsArray;
    // The answer counts no more friends than the player has; without a list, nothing is counted.
    const std::size_t friendCount = friends.isArray() ? friends.asArray()->length() : 0;
    for (auto& [id, count] : FacebookFriend::mutualCountsFromJson(response, friendCount, "PvpListScreen"))
        cache.mutualFriendCounts.insert_or_assign(std::move(id), count);
    recreateSuggestedFriends = true;
    if (stage())
        onStageResized();
}

bool PvpListScreen::isPlayerInPvpArray(const FacebookFriend& friendData) const
{
    const auto* entries = pvpStatusArray();
    if (!entries)
        return false;
    return std::any_of(entries->begin(), entries->end(), [&friendData](const std::shared_ptr<PvPStatus>& entry) {
        return entry && entry->getOpponentFacebookId() && *entry->getOpponentFacebookId() == friendData.id;
    });
}

std::vector<FacebookFriend> PvpListScreen::suggestFriends() const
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
    const std::size_t limit = static_cast<std::size_t>(std::max(0, GameConstants::facebookFriendDisplayCount));
    std::vector<FacebookFriend> suggestions;
    for (std::size_t i = 0; i < limit; ++i) {
        if (i < players.size())
            suggestions.push_back(players[i]);
        if (i < others.size())
            suggestions.push_back(others[i]);
    }
    return suggestions;
}

void PvpListScreen::updateSuggestedFriendsArea(const rt::Value& friendsArray)
{
    FriendsCache& cache = friendsCacheForPlayer();
    if (!cache.sortedFriends) {
        std::vector<FacebookFriend> sorted = FacebookFriend::listFromValue(friendsArray, "PvpListScreen");
        std::stable_sort(sorted.begin(), sorted.end(), [&cache](const FacebookFriend& a, const FacebookFriend& b) {
            return mutualFriendCount(cache, a) > mutualFriendCount(cache, b);
        });
        cache.sortedFriends = std::move(sorted);
    }
    const std::vector<FacebookFriend> suggestions = suggestFriends();
    const std::size_t limit = static_cast<std::size_t>(std::max(0, GameConstants::facebookFriendDisplayCount));
    const std::size_t count = std::min(suggestions.size(), limit);
    if (!_suggestedFriendScrollArea)
        return;
    _suggestedFriendScrollArea->removeChildren();
    auto band = rt::Shape::create();
    _suggestedFriendScrollArea->addChild(band);
    double x = std::trunc((UIUtils::DEFAULT_WIDTH - _createGameBtn->width()) * 0.5);
    if (count > 0) {
        double height = 0;
        for (std::size_t i = 0; i < count; ++i) {
            auto panel = createSuggestedFriendPanel(suggestions[i]);
            panel->setX(x);
            _suggestedFriendScrollArea->addChild(panel);
            x += std::trunc(panel->width());
            height = panel->height();
        }
        band->graphics().beginFill(0xFF0000, 0);
        band->graphics().drawRect(0, 0, x, height);
        band->graphics().endFill();
        if (friendScroll) {
            rt::Rectangle content = _suggestedFriendScrollArea->getBounds(_suggestedFriendScrollArea.get());
            content.width += friendStripEndMargin();
            friendScroll->setContentRect(content, false);
        }
    } else if (_suggestedFriendContainer) {
        _suggestedFriendContainer->removeChildren();
        if (auto area = _suggestedFriendContainer->parent())
            area->removeChildren();
        _suggestedFriendScrollArea = nullptr;
    }
}

std::shared_ptr<rt::DisplayObject> PvpListScreen::createSuggestedFriendPanel(const FacebookFriend& friendData)
{
    auto panel = symbol("suggestedFriendPanel");
    auto name = requirePart<rt::TextField>(panel, "nameText");
    name->setText(friendData.getFullName());
    UIUtils::truncate(name);
    name->setY(name->y() + NAME_DROP_WITHOUT_ACTIVE_LINE);
    auto active = requirePart<rt::TextField>(panel, "activeText");
    active->setVisible(false);
    if (friendData.isPlaying) {
        name->setY(name->y() - NAME_DROP_WITHOUT_ACTIVE_LINE);
        active->setVisible(true);
        translate(active, "IM_PLAYING_LABEL");
    }
    auto button = requirePart<PlayQuizButton>(panel, "playButton");
    translate(button->textfield, "CHALLENGE_BTN");
    button->gotoAndStop("FBChallengeNormal");
    std::weak_ptr<PvpListScreen> weak = self();
    button->addEventListener("click", weak, [weak, friendData] {
        if (auto screen = weak.lock())
            screen->onClickSuggestedFriend(friendData);
    });
    auto pic = requirePart<rt::MovieClip>(panel, "pic");
    PictureManager::loadOtherUserPicture(
        friendData.id, {},
        [](const std::shared_ptr<rt::BitmapData>& bitmapData, const std::shared_ptr<rt::DisplayObject>& container) {
            auto clip = std::dynamic_pointer_cast<rt::MovieClip>(container);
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

void PvpListScreen::onClickSuggestedFriend(const FacebookFriend& friendData)
{
    PvPController* pvp = PvPController::instance();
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

void PvpListScreen::onFacebookConnect()
{
    if (IGame* game = IGame::instance())
        game->logEvent("Pair Facebok Account", rt::Value::object({{"ref", "Suggested Friend Banner Clicked"}}));
    MobileAuthController* auth = MobileAuthController::instance();
    if (!auth)
        return;
    std::weak_ptr<PvpListScreen> weak = self();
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
        ->onResult([weak] {
            if (auto screen = weak.lock()) {
                screen->_needsUpdateLayout = true;
                screen->recreateSuggestedFriends = true;
            }
        });
}

} // namespace brimble
