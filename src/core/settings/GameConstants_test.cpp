/*
 * Checks how GameConstants::update() converts, ignores or stores what an answer holds, and how
 * isSharedVIPAdvertised() reacts to the device profile. The settings are static and so shared by
 * all the tests, which is why the fixture resets them before each test and runs the whole reset
 * list after it. Most conversions are rows of one table, each applied to fresh defaults.
 */
#include "core/settings/GameConstants.h"

#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brimble {
namespace {

struct GameConstantsTest : ::testing::Test {
    // The explicit reset means a test does not depend on what ran before the fixture existed.
    GameConstantsTest() { GameConstants::resetToDefaults(); }
    ~GameConstantsTest() override { rt::testing::resetAll(); }
};

TEST_F(GameConstantsTest, UpdateConvertsEachMemberToItsSettingsType)
{
    // One answer and what must be true after it. The check is a function because it has to read
    // the settings after update() has run, not while the table is being built.
    struct Row {
        const char* name;
        const char* answer;
        std::function<bool()> holds;
    };
    using G = GameConstants;
    const std::vector<Row> rows {
        {"VIP limit only", R"({"MAX_CHALLENGES_PREMIUM": 200})",
            [] { return G::maxDisplayedChallengesVip == 200 && G::maxDisplayedChallengesPremium == 50; }},
        {"text to int", R"({"shopHomeScreenCount": "12"})", [] { return G::shopHomeScreenCount == 12; }},
        {"non-numeric text to int is 0", R"({"shopHomeScreenCount": "lots"})",
            [] { return G::shopHomeScreenCount == 0; }},
        {"int truncates", R"({"slowSongLoadingTime": 4500.9})", [] { return G::slowSongLoadingTime == 4500; }},
        {"huge int wraps", R"({"scoreVersion": 4294967297})", [] { return G::scoreVersion == 1; }},
        {"number keeps fraction", R"({"newUserTimeFrame": 86400.5})", [] { return G::newUserTimeFrame == 86400.5; }},
        {"text false is true", R"({"chatActivated": "false"})", [] { return G::isChatActivated; }},
        {"false is false", R"({"chatActivated": false})", [] { return !G::isChatActivated; }},
        {"empty text is false", R"({"useM4aLoading": ""})", [] { return !G::useM4aLoading; }},
        {"null bool is false", R"({"quizPreloadingEnabled": null})", [] { return !G::quizPreloadingEnabled; }},
        {"zero is false", R"({"facebookAskPublishPermissionsOnLogin": 0})",
            [] { return !G::facebookAskPublishPermissionsOnLogin; }},
        {"renamed key", R"({"mobileYouTubeActivated": 1, "location": "yes"})",
            [] { return G::isYouTubeActivated && G::showLocationDuringLoading; }},
        {"null object", R"({"scoreParams": null})", [] { return G::scoreParams.isNull(); }},
        {"object kept", R"({"scoreParams": {"a": 2}})", [] { return G::scoreParams.get("a").toNumber() == 2; }},
        {"null text stays null", R"({"deviceIdSalt": null})", [] { return !G::deviceIdSalt.has_value(); }},
        {"number to text", R"({"termsOfUseRawUrl": 5})", [] { return G::termsOfUseRawUrl == "5"; }},
        {"device list", R"({"noM4aDevices": ["GT-I9000", "Nexus S"]})",
            [] {
                // Compares the whole list, so both the order and the number of items count.
                return G::noM4aDevices == std::vector<std::string> {"GT-I9000", "Nexus S"};
            }},
        {"device list of the wrong shape ignored", R"({"noM4aDevices": "GT-I9000"})",
            [] { return G::noM4aDevices.empty(); }},
        {"permissions from JSON text", R"({"facebookReadPermissions": "[\"email\",\"user_likes\"]"})",
            [] {
                return G::facebookReadPermissions == std::vector<std::string> {"email", "user_likes"};
            }},
        {"permissions of bad JSON ignored", R"({"facebookPublishPermissions": "[publish"})",
            [] { return G::facebookPublishPermissions == std::vector<std::string> {"publish_actions"}; }},
        {"keys without a row ignored", R"({"gamesBetweenValidateEmailPopUp": 1, "isTrial": true})",
            [] { return G::gamesBetweenValidateEmailPopUp == 10 && !G::isTrial; }},
        {"empty answer changes nothing", R"({})",
            [] { return G::shopHomeScreenCount == 10 && G::isChatActivated && G::scoreParams.isObject(); }},
    };
    for (const auto& row : rows) {
        // Without this, a row would see the changes of the rows before it, and the checks against
        // defaults, such as 50 for the premium limit in the first row, could fail or pass by
        // accident.
        GameConstants::resetToDefaults();
        GameConstants::update(rt::JSON::parse(row.answer));
        // The row's name goes into the message, as the failed expression is the same for every
        // row.
        EXPECT_TRUE(row.holds()) << row.name;
    }
}

TEST_F(GameConstantsTest, AnswersThatAreNotObjectsChangeNothing)
{
    // The text is itself a setting's key, which shows that a string is not searched for its
    // content. Null and an array follow; after all three the limit must still be its default, 30.
    GameConstants::update(rt::Value("MAX_CHALLENGES_FREE"));
    GameConstants::update(rt::Value::null());
    GameConstants::update(rt::Value::array({1, 2}));
    EXPECT_EQ(GameConstants::maxDisplayedChallengesFree, 30);
}

// Covers both inputs of the result: first the flag on Android, then the flag on an iPhone, and
// last a change of profile with no reset in between.
TEST_F(GameConstantsTest, SharedVipFollowsFlickoryOutButNeverOnIOS)
{
    rt::Capabilities::useProfile("Android");
    GameConstants::resetToDefaults();
    EXPECT_TRUE(GameConstants::isSharedVIPAdvertised());
    // On Android the flag alone decides, so turning it off must turn the result off.
    GameConstants::update(rt::JSON::parse(R"({"isFlickoryOut": false})"));
    EXPECT_FALSE(GameConstants::isSharedVIPAdvertised());

    rt::Capabilities::useProfile("iPhone5");
    GameConstants::resetToDefaults();
    EXPECT_FALSE(GameConstants::isSharedVIPAdvertised());
    // Sets the flag explicitly, so that the false below can come only from the platform; the last
    // check confirms that the flag itself is still on.
    GameConstants::update(rt::JSON::parse(R"({"isFlickoryOut": true})"));
    EXPECT_FALSE(GameConstants::isSharedVIPAdvertised());
    EXPECT_TRUE(GameConstants::isFlickoryOut);

    // The defaults are set before the program picks the device: the profile set later counts.
    rt::Capabilities::useProfile("Desktop");
    GameConstants::resetToDefaults();
    rt::Capabilities::useProfile("iPhone5");
    EXPECT_FALSE(GameConstants::isSharedVIPAdvertised());
    // Going back to Android without a reset gives true again, which would fail if the answer had
    // been stored on the iPhone profile.
    rt::Capabilities::useProfile("Android");
    EXPECT_TRUE(GameConstants::isSharedVIPAdvertised());
}

} // namespace
} // namespace brimble
