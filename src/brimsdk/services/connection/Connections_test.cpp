// Contacts and groups: their states, what the other user's identifier tells, and what removing
// one takes with it.

#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "testing/brimsdk/ChatTestLibrary.h"

namespace brim {

namespace {

using rt::Value;

// The names duo, chat and received used below without a declaration come from the ChatTestLibrary
// base.
class ConnectionsTest : public testing::ChatTestLibrary { };

} // namespace

TEST_F(ConnectionsTest, TheOtherUsersIdentifierTellsOneValueOfItsKind)
{
    BrimDuo fresh("d0");
    EXPECT_EQ(fresh.contactState(), "live");
    EXPECT_FALSE(fresh.isBlocking());
    EXPECT_FALSE(fresh.startedByOtherUser());
    EXPECT_EQ(fresh.chat(), nullptr);
    EXPECT_TRUE(fresh.games().empty());
    EXPECT_EQ(fresh.user(), nullptr);

    using Text = std::optional<std::string>;
    struct Row {
        const char* identifier;
        Text email, phone, facebook;
    };
    // What follows the prefix, underscore included, is the value: "phoneNumber_+33612" gives
    // "+33612". A bare "email_" gives an email that is present but empty, which differs from none.
    // "brimId_u9" matches none of the three prefixes, so all three readers stay without a value.
    const std::vector<Row> rows = {
        {"phoneNumber_+33612", std::nullopt, "+33612", std::nullopt},
        {"facebookId_1234", std::nullopt, std::nullopt, "1234"},
        {"email_", "", std::nullopt, std::nullopt},
        {"email_ann@x.org", "ann@x.org", std::nullopt, std::nullopt},
        {"brimId_u9", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const auto& row : rows) {
        // A new duo for each row, because a duo remembers what it has already looked up.
        BrimDuo duo("d");
        duo._viaUserIdentifier = std::string(row.identifier);
        EXPECT_EQ(duo.email(), row.email) << row.identifier;
        EXPECT_EQ(duo.phoneNumber(), row.phone) << row.identifier;
        EXPECT_EQ(duo.facebookID(), row.facebook) << row.identifier;
        EXPECT_EQ(duo.viaUserIdentifier(), row.identifier);
    }

    // A value worked out stays when the identifier changes to another kind; one never read is none.
    BrimDuo read("d1");
    read._viaUserIdentifier = std::string("email_bo@x.org");
    EXPECT_EQ(read.email(), "bo@x.org");
    read._viaUserIdentifier = std::string("brimId_bo");
    // Only the flags are reset. "brimId_bo" lacks the "email_" prefix, so the next read assigns
    // nothing and the stored value shows through.
    read.clearIdentifierChecks();
    EXPECT_EQ(read.email(), "bo@x.org");
    BrimDuo unread("d2");
    unread._viaUserIdentifier = std::string("email_bo@x.org");
    unread._viaUserIdentifier = std::string("brimId_bo");
    unread.clearIdentifierChecks();
    EXPECT_EQ(unread.email(), std::nullopt);

    BrimDuo blocking("d3");
    blocking._contactState = std::string(BrimDuo::CONTACT_STATE_BLOCKING);
    EXPECT_TRUE(blocking.isBlocking());
    blocking._contactState = std::string(BrimDuo::CONTACT_STATE_REQUEST);
    EXPECT_TRUE(blocking.startedByOtherUser());
}

TEST_F(ConnectionsTest, AGroupCountsItsUsersAndInvitedPeopleAndHandsOutCopies)
{
    BrimGroup group("g1");
    group._users->push(Value(std::make_shared<BrimUser>("u1")));
    group._users->push(Value(std::make_shared<BrimUser>("u2")));
    group._pendingIdentifiers->push(Value("email_x@y.org"));
    // Two users and one invited identifier: 2 + 1 = 3.
    EXPECT_EQ(group.memberCount(), 3u);
    auto users = group.users();
    users.clear();
    EXPECT_EQ(group.users().size(), 2u);
    EXPECT_EQ(group.pendingIdentifiers(), std::vector<std::string> {"email_x@y.org"});
}

TEST_F(ConnectionsTest, RemovingADuoTakesItOutOfItsUsersListBeforeItLeavesTheStore)
{
    auto bob = Brim::userService().processUserData(Value::object({{"userId", "bob"}}));
    ASSERT_NE(bob, nullptr);
    // Both directions are linked by hand: remove() reaches the list only through the duo's _user,
    // and the list must hold the duo for its removal to show.
    bob->_duos->push(Value(duo));
    duo->_user = bob;
    chat->addMessage(received(3, "bob", "x"));
    std::vector<std::string> order;
    Store::instance().updated(BrimUser::staticClassInfo())->add([&](const BrimModelPtr&) {
        order.push_back("user stored");
    });
    Store::instance().removed(BrimChat::staticClassInfo())->add([&](const BrimModelPtr&) {
        order.push_back("chat removed");
    });
    // The duo stores its user before the chat is removed, yet "user stored" is expected second.
    // That signal waits in the queue until this listener releases it, and the release comes before
    // the push, so "user stored" lands ahead of "duo removed".
    Store::instance().removed(BrimDuo::staticClassInfo())->add([&](const BrimModelPtr&) {
        Brim::signalQueue().releaseSignalDispatchQueue();
        order.push_back("duo removed");
    });
    duo->remove();
    EXPECT_TRUE(bob->duos().empty());
    EXPECT_EQ(order, (std::vector<std::string> {"chat removed", "user stored", "duo removed"}));
    EXPECT_EQ(Store::instance().getModel<BrimDuo>("c1"), nullptr);
}

} // namespace brim
