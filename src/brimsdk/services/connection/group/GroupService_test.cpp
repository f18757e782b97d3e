// The group service: group data into groups, announcing topic changes, and the group requests.

#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/connection/group/BrimGroup.h"
#include "brimsdk/services/connection/group/GroupService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/ChatTestLibrary.h"

namespace brim {

namespace {

using rt::Value;

// Fixture for group data without scripted replies. It records the topic at each groupTopicChanged
// signal in order of arrival, with "" for a group without one, so tests can check both the count
// and the moment of an announcement.
class GroupServiceTest : public testing::ChatTestLibrary {
protected:
    GroupServiceTest()
    {
        groups().groupTopicChanged->add(
            [this](const GroupService::GroupPtr& g) { topics.push_back(g->topic().value_or("")); });
    }
    GroupService& groups() { return Brim::groupService(); }
    // With dispatch left at false, topic signals stay queued until release() is called.
    GroupService::GroupPtr process(const char* json, bool dispatch = false)
    {
        return groups().processGroupData(rt::JSON::parse(json), dispatch);
    }
    void release() { Brim::signalQueue().releaseSignalDispatchQueue(); }
    std::vector<std::string> topics;
};

// Fixture for the requests that need an answer: replies are scripted per path, and settle() waits
// for the future.
class GroupServiceServerTest : public testing::ChatServerLibrary {
protected:
    GroupService& groups() { return Brim::groupService(); }
};

// Keeps the stored order, so comparing the result checks the order of members as well.
std::vector<std::string> userIds(const GroupService::GroupPtr& group)
{
    std::vector<std::string> out;
    for (const auto& user : group->users())
        out.push_back(user->id());
    return out;
}

} // namespace

TEST_F(GroupServiceTest, OneMemberWithoutTopicIsNamedOnce)
{
    auto group = process(R"({"groupId":"g1","userIds":["u1"]})");
    ASSERT_NE(group, nullptr);
    release();
    EXPECT_EQ(group->topic(), "No Chat Members");
    EXPECT_EQ(topics, std::vector<std::string> {"No Chat Members"});
    // The placeholder is already the topic on this second pass, so nothing is queued and the count
    // stays at 1.
    process(R"({"groupId":"g1","userIds":["u1"]})");
    release();
    EXPECT_EQ(topics.size(), 1u);

    // The topic is applied before the members are counted, so "Band" prevents the placeholder. The
    // repeat below changes nothing, so "Band" is announced once.
    auto named = process(R"({"groupId":"g2","userIds":["u1"],"topic":"Band"})");
    process(R"({"groupId":"g2","topic":"Band"})");
    release();
    EXPECT_EQ(named->topic(), "Band");
    EXPECT_EQ(topics, (std::vector<std::string> {"No Chat Members", "Band"}));
    EXPECT_EQ(process(R"({"id":"g3"})"), nullptr) << "only \"groupId\" names a group";
}

TEST_F(GroupServiceTest, MembersInvitationsAndRightsFollowTheData)
{
    auto group
        = process(R"({"groupId":"g1","userIds":["u1","u2"],"pendingIdentifiers":["email_a@x.org","email_b@x.org"],
        "options":{"canAddMembers":true,"canEditTopic":true,"canSetNotifSetting":true},"nbSenders":2,"isPublic":true})");
    // The second data set overlaps the first on purpose: u1 and the first address must vanish,
    // since lists are replaced and not merged, while rights that are not named must survive.
    process(R"({"groupId":"g1","userIds":["u2","u3"],"pendingIdentifiers":["email_b@x.org","phoneNumber_1"],
        "options":{"canEditTopic":false}})");
    EXPECT_EQ(userIds(group), (std::vector<std::string> {"u2", "u3"}));
    EXPECT_EQ(group->pendingIdentifiers(), (std::vector<std::string> {"email_b@x.org", "phoneNumber_1"}));
    // Two users plus two pending identifiers.
    EXPECT_EQ(group->memberCount(), 4u);
    EXPECT_TRUE(group->canAddMembers());
    EXPECT_TRUE(group->canSetNotifSetting());
    EXPECT_FALSE(group->canEditTopic()) << "only the right named changes";
    EXPECT_EQ(group->nbSenders(), 2);
    EXPECT_TRUE(group->isPublic());

    BrimLogCapture log;
    // Four fields have the wrong type: a string for the members, an object for the invitations, a
    // list for the options and a number for the chat. Each is skipped with one warning, hence four
    // log lines, and the valid nbSenders still takes effect.
    process(R"({"groupId":"g1","userIds":"u9","pendingIdentifiers":{},"options":[1],"chat":3,"nbSenders":5})");
    EXPECT_EQ(userIds(group), (std::vector<std::string> {"u2", "u3"}));
    EXPECT_EQ(group->pendingIdentifiers().size(), 2u);
    EXPECT_EQ(group->nbSenders(), 5) << "the rest is applied";
    EXPECT_EQ(log.lines().size(), 4u);

    // Flags reach the chat data only with a chat.
    Value data = rt::JSON::parse(R"({"groupId":"g1","flags":3,"chat":{}})");
    // Passed as a Value and not through process(), because the check below reads the flags that
    // were written into this very object.
    groups().processGroupData(data);
    EXPECT_EQ(data.get("chat").get("flags").toNumber(), 3);
    EXPECT_NE(group->chat(), nullptr);

    // Fetched from the store because the lookups compare pointers; separately built users with the
    // same ids would not match.
    auto u2 = Store::instance().getModel<BrimUser>("u2");
    auto u3 = Store::instance().getModel<BrimUser>("u3");
    EXPECT_EQ(groups().getCachedGroupWithUsers({u2, u3}), group);
    // u2 is a member, but one user against two members is not an exact match. The looser lookup
    // below accepts u3 alone.
    EXPECT_EQ(groups().getCachedGroupWithUsers({u2}), nullptr);
    EXPECT_EQ(groups().getCachedGroupsWithUsers({u3}).size(), 1u);
    EXPECT_EQ(groups().getCachedGroupById("g9"), nullptr);
}

TEST_F(GroupServiceTest, APushedGroupIsAnnouncedAtOnceAListedOneWaits)
{
    process(R"({"groupId":"g1","topic":"Old"})");
    release();
    // Forgets the announcement of "Old", so the counts below start from zero.
    topics.clear();
    // Goes through the processor the service registered for "group", and the signal arrives with
    // no release() in the test.
    Brim::realTime()._processRealTimeData(rt::JSON::parse(R"({"group":{"groupId":"g1","topic":"New"}})"));
    EXPECT_EQ(topics, std::vector<std::string> {"New"});
    // The same kind of change made directly stays queued: the count holds at 1 until release()
    // brings it to 2.
    process(R"({"groupId":"g1","topic":"Later"})");
    EXPECT_EQ(topics.size(), 1u);
    release();
    EXPECT_EQ(topics.size(), 2u);
    // The deletion message takes the registered deleter's path, which removes the group from the
    // store.
    Brim::realTime()._processRealTimeData(rt::JSON::parse(R"({"delete":{"group":["g1"]}})"));
    EXPECT_EQ(groups().getCachedGroupById("g1"), nullptr);
}

TEST_F(GroupServiceTest, RefusalsSendNothing)
{
    // Complete without any settling, because the call fails before a request is made. The
    // invitation below has a valid group but nobody to add, and ends the same way.
    EXPECT_TRUE(groups().createGroup()->isComplete());
    auto group = process(R"({"groupId":"a/b?c%d"})");
    EXPECT_TRUE(groups().inviteUsersAndIdsToGroup(group)->isComplete());
    // The slash, question mark and percent sign become %2F, %3F and %25, so the whole id stays one
    // path segment.
    EXPECT_EQ(GroupService::groupPath(group->id(), "leave"), "/group/a%2Fb%3Fc%25d/leave");
    EXPECT_EQ(GroupService::groupPath("", "leave"), std::nullopt);
}

TEST_F(GroupServiceServerTest, CreatingListingRenamingAndLeaving)
{
    auto bob = Brim::userService().processUserData(Value::object({{"userId", Value(bobId)}}));
    // Stands for a user without an account; createGroup must log this one and keep the id out of
    // the request.
    auto pending = Brim::userService().processUserData(Value::object({{"userId", "pending_email_x@y.org"}}));
    scriptReply("/group/create",
        R"({"users":{")" + bobId + R"(":{"firstName":"Bob"}},"group":{"groupId":"g1","userIds":[")" + bobId
            + R"("],"pendingIdentifiers":["email_z@y.org"],"topic":"Trip"}})");
    BrimLogCapture log;
    auto made = groups().createGroup({bob, pending}, {"email_z@y.org"}, std::string("Trip"));
    ASSERT_TRUE(settle(made));
    EXPECT_EQ(
        std::count_if(log.lines().begin(), log.lines().end(),
            [](const std::string& l) { return l.find("users must be .isBrimUser == true") != std::string::npos; }),
        1)
        << "the user without an account is left out";
    // Checks what was sent, not what came back: only bob's id is left in userIds, and the address
    // travels separately in identifiers.
    auto sent = server.log(mark, "platform", "/api/group/create");
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].field("userIds"), "[\"" + bobId + "\"]");
    EXPECT_EQ(sent[0].field("identifiers"), "[\"email_z@y.org\"]");
    GroupService::GroupPtr group;
    // The future is already settled, so the callback runs within this call and group can be
    // checked on the next line.
    made->onSuccess([&](const GroupService::GroupPtr& g) { group = g; });
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->memberCount(), 2u);

    // The second entry has a key but no "groupId" inside, and the key alone does not identify a
    // group, so one group is listed.
    scriptReply("/group/list", R"({"groups":{"g1":{"groupId":"g1","topic":"Trip"},"g2":{"topic":"no id"}}})");
    auto listed = groups().getGroups();
    ASSERT_TRUE(settle(listed));
    listed->onSuccess([](const GroupService::GroupList& list) { EXPECT_EQ(list.size(), 1u); });

    scriptReply("/group/g1/update", R"({"group":{"groupId":"g1","topic":"Trip 2"}})");
    auto renamed = groups().updateTopicForGroup(group, "Trip 2");
    // Checked before settle(), so this sees the local change and not the reply.
    EXPECT_EQ(group->topic(), "Trip 2") << "changed before the platform answers";
    ASSERT_TRUE(settle(renamed));

    // The reply carries no group, as leaving depends only on an answer arriving.
    scriptReply("/group/g1/leave", R"({"success":true})");
    auto left = groups().leaveGroup(group);
    ASSERT_TRUE(settle(left));
    EXPECT_EQ(errorOf(left), "(succeeded)");
    EXPECT_EQ(groups().getCachedGroupById("g1"), nullptr);
}

} // namespace brim
