/*
 * Holds the values behind the static settings of GameConstants and the two routes that write them.
 * resetToDefaults() assigns a value to each member, build facts included, and runs once during
 * static initialisation through s_defaultsSet. update() then lays a server answer over the current
 * values: a Reader looks up one key per setting, converts what it finds and writes it into the
 * member. A key the answer lacks leaves its member alone, so successive answers add up until the
 * next reset.
 */
#include "core/settings/GameConstants.h"

#include "core/util/DeviceUtil.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Error.h"

namespace brimble {

// None of these definitions carries a value, as resetToDefaults() supplies them all. A new field
// therefore needs a line there too: without it a number would start at 0 and keep its last value
// across resets.
std::optional<std::string> GameConstants::bundleId;
bool GameConstants::isPremium;
bool GameConstants::isDev;
bool GameConstants::isInHouse;
bool GameConstants::isMobile;
std::optional<std::string> GameConstants::mobileDeviceModel;
bool GameConstants::isTrial;

std::int32_t GameConstants::shopHomeScreenCount;
bool GameConstants::showPlaylistTrialsOnPlaylistSelect;
std::optional<std::string> GameConstants::termsOfUseRawUrl;
std::optional<std::string> GameConstants::privacyPolicyRawUrl;
std::int32_t GameConstants::facebookFriendDisplayCount;
bool GameConstants::useM4aLoading;
bool GameConstants::useM4aOnAndroid;
std::vector<std::string> GameConstants::noM4aDevices;
std::int32_t GameConstants::slowSongLoadingTime;
std::int32_t GameConstants::fastSongLoadingTime;
std::int32_t GameConstants::scoreVersion;
rt::Value GameConstants::scoreParams;
bool GameConstants::isChatActivated;
std::int32_t GameConstants::randomVersion;
std::int32_t GameConstants::maxDisplayedChallengesFree;
std::int32_t GameConstants::maxDisplayedChallengesVip;
std::int32_t GameConstants::maxDisplayedChallengesPremium;
std::int32_t GameConstants::nextChallengeVersion;
bool GameConstants::isYouTubeActivated;
bool GameConstants::isBandsInTownActivated;
bool GameConstants::showLocationDuringLoading;
std::int32_t GameConstants::secondsBeforeVIPExpiration;
std::int32_t GameConstants::secondsAfterVIPExpiration;
bool GameConstants::displayVipAnimationDuringLoading;
std::int32_t GameConstants::nudgeVersion;
double GameConstants::newUserTimeFrame;
std::int32_t GameConstants::capForSameInterstitialTimeFrame;
bool GameConstants::facebookIOS6FlowActivated;
bool GameConstants::facebookAskPublishPermissionsOnSignup;
bool GameConstants::facebookAskPublishPermissionsOnLogin;
bool GameConstants::facebookAskPublishPermissionsOnFirstChallenge;
std::vector<std::string> GameConstants::facebookReadPermissions;
std::vector<std::string> GameConstants::facebookPublishPermissions;
std::vector<std::string> GameConstants::facebookPhotoPermissions;
std::optional<std::string> GameConstants::deviceIdSalt;
std::int32_t GameConstants::intervalBetweenShopPopUps;
bool GameConstants::isNatterlyOut;
bool GameConstants::isFlickoryOut;
std::int32_t GameConstants::messagesBetweenNatterlyPowerUpPopUp;
std::int32_t GameConstants::gamesBetweenValidateEmailPopUp;
std::int32_t GameConstants::rewardForEmailValidation;
bool GameConstants::showPickAPlaylistPopup;
std::int32_t GameConstants::gamesBeforePickAPlaylistPopup;
std::int32_t GameConstants::intervalBetweenKiipRewards;
std::int32_t GameConstants::playlistDeactivationPrice;
double GameConstants::powerUpButtonFlashDelay;
double GameConstants::carouselAutoScrollInterval;
rt::Value GameConstants::localRetentionParams;
rt::Value GameConstants::facebookRequestsParams;
std::int32_t GameConstants::discountedPlaylistPrice;
bool GameConstants::quizPreloadingEnabled;
bool GameConstants::loadInterstitialAfterQuiz;
bool GameConstants::disableAdInterstitialsOnIOS5;

// Puts resetToDefaults() on the test reset list, because static members would otherwise carry one
// test's settings into the next.
const rt::testing::ResetOnce resetRegistration {"brimble::GameConstants", &GameConstants::resetToDefaults};

bool GameConstants::isSharedVIPAdvertised()
{
    return !DeviceUtil::isiOS() && isFlickoryOut;
}

// Assigns the build facts as well as the settings, so a call made after the application root has
// filled them in clears bundleId, isPremium and the rest.
void GameConstants::resetToDefaults()
{
    bundleId.reset();
    isPremium = false;
    isDev = false;
    isInHouse = false;
    isMobile = false;
    mobileDeviceModel.reset();
    isTrial = false;

    shopHomeScreenCount = 10;
    showPlaylistTrialsOnPlaylistSelect = false;
    termsOfUseRawUrl = "https://www.brimble.example/static/website/raw-terms.html";
    privacyPolicyRawUrl = "https://www.brimble.example/static/website/raw-privacy.html";
    facebookFriendDisplayCount = 10;
    useM4aLoading = true;
    useM4aOnAndroid = false;
    noM4aDevices.clear();
    slowSongLoadingTime = 4000;
    fastSongLoadingTime = 1000;
    scoreVersion = 0;
    // A new object at each reset, so members added to an earlier one do not come back with the
    // defaults.
    scoreParams = rt::Value::newObject();
    isChatActivated = true;
    randomVersion = 1;
    maxDisplayedChallengesFree = 30;
    maxDisplayedChallengesVip = 100;
    maxDisplayedChallengesPremium = 50;
    nextChallengeVersion = 1;
    isYouTubeActivated = false;
    isBandsInTownActivated = false;
    showLocationDuringLoading = false;
    // Two days, 2 x 86400, and on the next line seven days, 7 x 86400.
    secondsBeforeVIPExpiration = 172800;
    secondsAfterVIPExpiration = 604800;
    displayVipAnimationDuringLoading = true;
    nudgeVersion = 0;
    newUserTimeFrame = 0;
    capForSameInterstitialTimeFrame = 0;
    facebookIOS6FlowActivated = false;
    facebookAskPublishPermissionsOnSignup = false;
    facebookAskPublishPermissionsOnLogin = true;
    facebookAskPublishPermissionsOnFirstChallenge = true;
    facebookReadPermissions = {"email", "user_birthday"};
    facebookPublishPermissions = {"publish_actions"};
    // update() has no row for this list, so it keeps this value whatever the answer holds.
    facebookPhotoPermissions = {"user_photos"};
    deviceIdSalt = "org.quillbrooke";
    intervalBetweenShopPopUps = 10;
    isNatterlyOut = true;
    isFlickoryOut = true;
    messagesBetweenNatterlyPowerUpPopUp = 5;
    // Neither this nor rewardForEmailValidation has a row in update(): an answer that sets
    // gamesBetweenValidateEmailPopUp to 1 still leaves 10 here.
    gamesBetweenValidateEmailPopUp = 10;
    rewardForEmailValidation = 250;
    showPickAPlaylistPopup = true;
    gamesBeforePickAPlaylistPopup = 10;
    intervalBetweenKiipRewards = 86400;
    playlistDeactivationPrice = 100;
    powerUpButtonFlashDelay = 5;
    carouselAutoScrollInterval = 7;
    localRetentionParams = rt::Value::object({
        {"notifDailySpin", rt::Value::object({{"enabled", true}, {"hour", 20}})},
        {"notifPlaylistsTrial", rt::Value::object({{"enabled", true}, {"hour", 9}, {"day", 3}})},
    });
    facebookRequestsParams = rt::Value::object({{"challengeAction", "send"}, {"nudgeAction", "askfor"}});
    discountedPlaylistPrice = 299;
    quizPreloadingEnabled = true;
    loadInterstitialAfterQuiz = true;
    disableAdInterstitialsOnIOS5 = false;
}

namespace {

// The defaults hold from the first use of the class; the members above are defined earlier in
// this file, so they exist when this runs.
const bool s_defaultsSet = (GameConstants::resetToDefaults(), true);

// Null becomes an empty optional instead of text, which lets an answer clear a setting such as
// deviceIdSalt. Other values are converted, so the number 5 is stored as "5".
std::optional<std::string> toText(const rt::Value& v)
{
    if (v.isNullish())
        return std::nullopt;
    return v.toString();
}

// A list of texts from a list value; nothing for any other shape.
std::optional<std::vector<std::string>> toTextList(const rt::Value& v)
{
    // Nothing and an empty list are different results: nothing makes the caller keep its current
    // list, while an empty array yields an empty list that replaces it.
    if (!v.isArray())
        return std::nullopt;
    std::vector<std::string> out;
    // Items are converted rather than checked, so a number in the list is stored as its text and
    // does not reject the list.
    for (const auto& item : v.asArray()->items)
        out.push_back(item.toString());
    return out;
}

// The permission settings come as the JSON text of a list; anything else is ignored.
std::optional<std::vector<std::string>> parseTextList(const rt::Value& v)
{
    // A real array is refused here as well: these settings are accepted only as a string that
    // holds the list.
    if (!v.isString())
        return std::nullopt;
    // Text that does not parse, such as "[publish", throws. Caught here, it costs only this one
    // setting; let through, it would end update() halfway and leave the later rows unread.
    try {
        return toTextList(rt::JSON::parse(v.asString()));
    } catch (const rt::Error&) {
        return std::nullopt;
    }
}

// Copies single members of an answer into settings. Each xxxSetting method pairs a key with the
// variable to fill and differs from the others only in the conversion; the test for presence is
// shared in with().
class Reader {
public:
    explicit Reader(const rt::Value& data)
        : _data(data)
    {
    }
    template<typename F> void with(std::string_view key, F apply) const
    {
        // Asks for presence instead of testing the value, so that a null in the answer still
        // reaches the conversion while a missing key leaves the setting untouched.
        if (_data.hasOwn(key))
            apply(_data.get(key));
    }
    // The conversion never rejects a value: "12" gives 12, "lots" gives 0, 4500.9 gives 4500, and
    // 4294967297, which is 2^32 + 1, wraps to 1.
    void intSetting(std::string_view key, std::int32_t& out) const
    {
        with(key, [&](const rt::Value& v) { out = v.toInt32(); });
    }
    // For settings that may have a fraction: 86400.5 stays 86400.5, where intSetting() would cut
    // it to 86400.
    void numberSetting(std::string_view key, double& out) const
    {
        with(key, [&](const rt::Value& v) { out = v.toNumber(); });
    }
    // Goes by truthiness, not by wording: the text "false" turns a setting on, while false, 0,
    // null and empty text turn it off.
    void boolSetting(std::string_view key, bool& out) const
    {
        with(key, [&](const rt::Value& v) { out = v.toBoolean(); });
    }
    void textSetting(std::string_view key, std::optional<std::string>& out) const
    {
        with(key, [&](const rt::Value& v) { out = toText(v); });
    }
    // Stores the value without looking at its shape, so a reader may find null here. It replaces
    // the old object whole, with no merging: a localRetentionParams holding notifDailySpin alone
    // leaves no notifPlaylistsTrial.
    void objectSetting(std::string_view key, rt::Value& out) const
    {
        with(key, [&](const rt::Value& v) { out = v; });
    }
    void listSetting(std::string_view key, std::vector<std::string>& out) const
    {
        with(key, [&](const rt::Value& v) {
            // The current list is replaced only once a complete new one exists; a plain text in
            // place of the list changes nothing.
            if (auto list = toTextList(v))
                out = std::move(*list);
        });
    }
    void jsonListSetting(std::string_view key, std::vector<std::string>& out) const
    {
        with(key, [&](const rt::Value& v) {
            if (auto list = parseTextList(v))
                out = std::move(*list);
        });
    }

private:
    // Only a reference, so the answer must outlive the Reader. In update() it does, as the Reader
    // is a local there.
    const rt::Value& _data;
};

} // namespace

// Starts from the current values, not from the defaults: an answer with scoreVersion followed by
// one with only randomVersion leaves both changed. The rows do not depend on each other, so their
// order is free.
void GameConstants::update(const rt::Value& data)
{
    (void)s_defaultsSet;
    const Reader r(data);
    using G = GameConstants;
    r.intSetting("shopHomeScreenCount", G::shopHomeScreenCount);
    r.boolSetting("showPlaylistTrialsOnPlaylistSelect", G::showPlaylistTrialsOnPlaylistSelect);
    r.textSetting("termsOfUseRawUrl", G::termsOfUseRawUrl);
    r.textSetting("privacyPolicyRawUrl", G::privacyPolicyRawUrl);
    r.intSetting("facebookFriendDisplayCount", G::facebookFriendDisplayCount);
    r.boolSetting("useM4aLoading", G::useM4aLoading);
    r.boolSetting("useM4aOnAndroid", G::useM4aOnAndroid);
    // Expects a real array, unlike the two Facebook permission lists below, which arrive as JSON
    // text.
    r.listSetting("noM4aDevices", G::noM4aDevices);
    r.intSetting("slowSongLoadingTime", G::slowSongLoadingTime);
    r.intSetting("fastSongLoadingTime", G::fastSongLoadingTime);
    r.intSetting("scoreVersion", G::scoreVersion);
    r.objectSetting("scoreParams", G::scoreParams);
    // The key is not always the member's name; here it lacks the "is". Renaming a member must
    // leave the key as the server sends it.
    r.boolSetting("chatActivated", G::isChatActivated);
    r.intSetting("randomVersion", G::randomVersion);
    r.intSetting("MAX_CHALLENGES_FREE", G::maxDisplayedChallengesFree);
    // The key with PREMIUM alone feeds the VIP limit, and the NO_VIP key on the next line feeds
    // the premium one. An answer of {"MAX_CHALLENGES_PREMIUM": 200} gives 200 for VIP and leaves
    // premium at 50.
    r.intSetting("MAX_CHALLENGES_PREMIUM", G::maxDisplayedChallengesVip);
    r.intSetting("MAX_CHALLENGES_PREMIUM_NO_VIP", G::maxDisplayedChallengesPremium);
    r.intSetting("nextChallengeVersion", G::nextChallengeVersion);
    r.boolSetting("mobileYouTubeActivated", G::isYouTubeActivated);
    r.boolSetting("mobileBandsInTownActivated", G::isBandsInTownActivated);
    r.boolSetting("location", G::showLocationDuringLoading);
    r.intSetting("secondsBeforeExpiration", G::secondsBeforeVIPExpiration);
    r.intSetting("secondsAfterExpiration", G::secondsAfterVIPExpiration);
    r.boolSetting("displayVipAnimationDuringLoading", G::displayVipAnimationDuringLoading);
    r.intSetting("nudgeVersion", G::nudgeVersion);
    r.numberSetting("newUserTimeFrame", G::newUserTimeFrame);
    r.intSetting("capForSameInterstitialTimeFrame", G::capForSameInterstitialTimeFrame);
    r.boolSetting("facebookIOS6FlowActivated", G::facebookIOS6FlowActivated);
    r.boolSetting("facebookAskPublishPermissionsOnSignup", G::facebookAskPublishPermissionsOnSignup);
    r.boolSetting("facebookAskPublishPermissionsOnLogin", G::facebookAskPublishPermissionsOnLogin);
    r.boolSetting("facebookAskPublishPermissionsOnFirstChallenge", G::facebookAskPublishPermissionsOnFirstChallenge);
    r.jsonListSetting("facebookReadPermissions", G::facebookReadPermissions);
    r.jsonListSetting("facebookPublishPermissions", G::facebookPublishPermissions);
    r.textSetting("deviceIdSalt", G::deviceIdSalt);
    r.intSetting("intervalBetweenShopPopUps", G::intervalBetweenShopPopUps);
    r.boolSetting("isNatterlyOut", G::isNatterlyOut);
    // Also decides isSharedVIPAdvertised() outside iOS, from its next call on.
    r.boolSetting("isFlickoryOut", G::isFlickoryOut);
    r.intSetting("messagesBetweenNatterlyPowerUpPopUp", G::messagesBetweenNatterlyPowerUpPopUp);
    r.boolSetting("showPickAPlaylistPopup", G::showPickAPlaylistPopup);
    r.intSetting("gamesBeforePickAPlaylistPopup", G::gamesBeforePickAPlaylistPopup);
    r.intSetting("intervalBetweenKiipRewards", G::intervalBetweenKiipRewards);
    r.intSetting("playlistDeactivationPrice", G::playlistDeactivationPrice);
    r.numberSetting("powerUpButtonFlashDelay", G::powerUpButtonFlashDelay);
    r.numberSetting("carouselAutoScrollInterval", G::carouselAutoScrollInterval);
    r.objectSetting("localRetentionParams", G::localRetentionParams);
    r.objectSetting("facebookRequestsParams", G::facebookRequestsParams);
    r.intSetting("discountedPlaylistPrice", G::discountedPlaylistPrice);
    r.boolSetting("quizPreloadingEnabled", G::quizPreloadingEnabled);
    r.boolSetting("loadInterstitialAfterQuiz", G::loadInterstitialAfterQuiz);
    r.boolSetting("disableAdInterstitialsOnIOS5", G::disableAdInterstitialsOnIOS5);
}

} // namespace brimble
