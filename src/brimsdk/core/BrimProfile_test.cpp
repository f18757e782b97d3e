/*
 * Checks the fallbacks of BrimProfile and, in the last two tests, how BrimUser chooses its default
 * duo and tells pending users apart. The fixture points the store at a fake database, and its
 * user() helper turns DuoData rows into a stored user with duos. A profile is never handed its
 * user: it finds it in the store, so the two must be given the same id.
 */
#include "brimsdk/core/BrimProfile.h"

#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/core/TestModels.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "runtime/testing/ResetList.h"

#include <gtest/gtest.h>

namespace brim {

namespace {

// The contents of one duo of a test user. A member left unset stays null, meaning that the duo
// tells nothing about it.
struct DuoData {
    std::optional<std::string> viaUser;
    std::optional<std::string> viaMe;
    std::optional<std::string> email;
    std::optional<std::string> phone;
    std::optional<std::string> facebookId;
    bool blocking {false};
};

DuoData via(std::optional<std::string> user, std::optional<std::string> me, bool blocking = false)
{
    DuoData d;
    d.viaUser = std::move(user);
    d.viaMe = std::move(me);
    d.blocking = blocking;
    return d;
}
DuoData withEmail(std::string email)
{
    DuoData d;
    d.email = std::move(email);
    return d;
}
// The e-mail can be given as well, so that a duo can carry an empty one beside its phone number.
DuoData withPhone(std::string phone, std::optional<std::string> email = std::nullopt)
{
    DuoData d;
    d.phone = std::move(phone);
    d.email = std::move(email);
    return d;
}
DuoData withFacebookId(std::string id)
{
    DuoData d;
    d.facebookId = std::move(id);
    return d;
}

class BrimProfileTest : public ::testing::Test {
protected:
    BrimProfileTest()
    {
        Store::resetForTesting();
        // Set after the reset, so that the fake database goes to the store the test will use.
        Store::instance().setDatabase(std::make_shared<testing::FakeDatabase>());
        // Ends in a slash because picture addresses are made by plain joining: this root, "fb-2"
        // and "/picture/".
        BrimSdkConfig::setGraphApiRoot("https://graph.test/");
    }
    ~BrimProfileTest() override { rt::testing::resetAll(); }

    std::shared_ptr<BrimUser> user(const std::string& id, const std::vector<DuoData>& duos = {})
    {
        auto u = std::make_shared<BrimUser>(id);
        int n = 0;
        for (const auto& d : duos) {
            // Duo ids count from 0, so the second duo of user "9" is "9-duo1".
            auto duo = std::make_shared<BrimDuo>(id + "-duo" + std::to_string(n++));
            duo->_viaUserIdentifier = d.viaUser;
            duo->_viaMeIdentifier = d.viaMe;
            // What the identifier would tell, worked out already.
            duo->_email = d.email;
            duo->_emailChecked = true;
            duo->_phoneNumber = d.phone;
            duo->_phoneNumberChecked = true;
            duo->_facebookId = d.facebookId;
            duo->_facebookIdChecked = true;
            duo->_contactState = d.blocking ? BrimDuo::CONTACT_STATE_BLOCKING : BrimDuo::CONTACT_STATE_LIVE;
            // The chat's id names its duo, so a test can tell which duo a chat came from.
            duo->_chat = std::make_shared<BrimChat>("chat of " + duo->id());
            u->_duos->push(rt::Value(duo));
        }
        // Stored once all duos are in place; this is what lets a profile with the same id find
        // them.
        Store::instance().updateModel(u);
        return u;
    }
};

} // namespace

TEST_F(BrimProfileTest, NamesFallBackFromNamesToUserNameToContactsToAQuestionMark)
{
    struct Row {
        const char* what;
        std::optional<std::string> first, last, userName;
        std::vector<DuoData> duos;
        std::string displayName, shortName;
    };
    // Empty texts must count as missing: the fifth row passes over an empty user name to reach the
    // e-mail, and the sixth passes over an empty e-mail to reach the phone number.
    const std::vector<Row> rows = {
        {"full name", "Ann", "Lee", std::nullopt, {}, "Ann Lee", "Ann"},
        {"empty last name", "Ann", "", std::nullopt, {}, "Ann", "Ann"},
        {"last name only", std::nullopt, "Lee", std::nullopt, {}, "Lee", "Lee"},
        {"user name", std::nullopt, std::nullopt, "ann_l", {}, "ann_l", "ann_l"},
        {"e-mail of a duo", std::nullopt, std::nullopt, "", {withEmail("ann@x.org")}, "ann@x.org", "ann@x.org"},
        {"phone of a duo", std::nullopt, std::nullopt, std::nullopt, {withPhone("+331", "")}, "+331", "+331"},
        {"nothing", std::nullopt, std::nullopt, std::nullopt, {}, "?", "?"},
    };
    int n = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Each row has an id of its own, so a profile cannot pick up the duos of an earlier row.
        std::string id = "u" + std::to_string(n++);
        user(id, row.duos);
        BrimProfile profile(id);
        profile._firstName = row.first;
        profile._lastName = row.last;
        profile._userName = row.userName;
        EXPECT_EQ(profile.displayName(), row.displayName);
        EXPECT_EQ(profile.shortName(), row.shortName);
    }
}

TEST_F(BrimProfileTest, PictureComesFromTheProfileElseFromASocialNetworkIdOfTheProfileOrItsDuos)
{
    user("1", {withFacebookId(""), withFacebookId("fb-2"), withFacebookId("fb-3")});
    BrimProfile profile("1");
    // The first duo's id is empty and is passed over; of the two that remain, the earlier one
    // wins.
    EXPECT_EQ(profile.facebookID(), "fb-2");
    EXPECT_EQ(profile.pictureURL(), "https://graph.test/fb-2/picture/");
    // From here each step fills a source of higher rank on the same profile, which shows that the
    // address is worked out at each read and not kept.
    profile._facebookID = "fb-own";
    EXPECT_EQ(profile.pictureURL(), "https://graph.test/fb-own/picture/");
    profile._pictureURL = "https://pics.test/1.png";
    EXPECT_EQ(profile.pictureURL(), "https://pics.test/1.png");

    BrimProfile nobody("2");
    EXPECT_EQ(nobody.pictureURL(), std::nullopt);
    EXPECT_EQ(nobody.facebookID(), std::nullopt);
}

TEST_F(BrimProfileTest, UserIsLookedUpUntilItIsStored)
{
    BrimProfile profile("7");
    // This read misses, and the miss must not stick: the same profile object has to find the user
    // stored below.
    EXPECT_EQ(profile.user(), nullptr);
    EXPECT_TRUE(profile.emails().empty());
    auto stored = user("7", {withPhone("+44"), withPhone("+44")});
    EXPECT_EQ(profile.user(), stored);
    EXPECT_EQ(profile.phoneNumbers(), std::vector<std::string> {"+44"}) << "a number shared by two duos comes once";
}

TEST_F(BrimProfileTest, DefaultDuoNeedsPlatformIdsOnBothSides)
{
    // The first duo knows this user only by phone and is passed over. The second has platform ids
    // on both sides, and its blocking state becomes the user's.
    auto u = user("9", {via("phone_1", "brimId_me"), via("brimId_9", "brimId_me", true)});
    ASSERT_NE(u->defaultDuo(), nullptr);
    EXPECT_EQ(u->defaultDuo()->id(), "9-duo1");
    EXPECT_EQ(u->chat()->id(), "chat of 9-duo1");
    EXPECT_TRUE(u->blocking());

    // Each duo fails on a different ground: the first has no platform id for this user, the second
    // has one but only an e-mail on the signed-in side.
    auto none = user("10", {via("phone_1", std::nullopt), via("brimId_10", "email_me")});
    EXPECT_EQ(none->defaultDuo(), nullptr);
    EXPECT_EQ(none->chat(), nullptr);
    EXPECT_FALSE(none->blocking());

    // An unknown side of this user counts only while the user is on the platform.
    EXPECT_NE(user("11", {DuoData {}})->defaultDuo(), nullptr);
    // The duo is as blank as the one before; only the user's id differs, so the pending prefix
    // alone decides.
    EXPECT_EQ(user("pending_11", {DuoData {}})->defaultDuo(), nullptr);
}

TEST_F(BrimProfileTest, OnlyAPendingPrefixMarksAUserNotYetOnThePlatform)
{
    EXPECT_FALSE(BrimUser("pending_123").isBrimUserCreated());
    EXPECT_TRUE(BrimUser("123").isBrimUserCreated());
    // The marker counts at the start of the id only, not in the middle.
    EXPECT_TRUE(BrimUser("12pending_3").isBrimUserCreated());
}

} // namespace brim
