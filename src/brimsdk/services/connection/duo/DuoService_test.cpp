// The contact service: contact data into duos, the requests about contacts, suggested contacts.

#include "brimsdk/core/BrimUser.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/connection/group/GroupService.h"
#include "brimsdk/services/multiplayergame/BrimMultiplayerGame.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "testing/brimsdk/BrimLogCapture.h"
#include "testing/brimsdk/ChatTestLibrary.h"

namespace brim {

namespace {

using rt::Value;

class DuoServiceTest : public testing::ChatTestLibrary {
protected:
    DuoService& duos() { return Brim::duoService(); }
    std::shared_ptr<BrimDuo> process(const char* json, bool dispatch = false)
    {
        return duos().processDuoData(rt::JSON::parse(json), dispatch);
    }
};

class DuoServiceServerTest : public testing::ChatServerLibrary {
protected:
    DuoService& duos() { return Brim::duoService(); }
    std::optional<std::string> sent(const std::string& path, const std::string& field)
    {
        auto entries = server.log(mark, "platform", "/api" + path);
        return entries.empty() ? std::optional<std::string>("(not sent)") : entries.back().field(field);
    }
};

} // namespace

TEST_F(DuoServiceTest, ContactDataBecomesDuosWithTheirUsers)
{
    struct Row {
        const char* what;
        const char* json;
        const char* id; // null: no duo
        const char* user;
        const char* viaUser;
        const char* viaMe;
    };
    const std::vector<Row> rows = {
        {"the key as id", R"({"id":"k1","userId":"u1"})", "k1", "u1", "brimId_u1", "brimId_me"},
        {"contactId wins over id", R"({"id":"x","contactId":"k2","userId":"u2"})", "k2", "u2", "brimId_u2",
            "brimId_me"},
        {"e-mail without a user", R"({"contactId":"k3","viaUserIdentifier":"email_ann@x.org"})", "k3",
            "pending_email_ann@x.org", "email_ann@x.org", "brimId_me"},
        {"own side named", R"({"contactId":"k4","userId":"u4","viaMeIdentifier":"phoneNumber_55"})", "k4", "u4",
            "brimId_u4", "phoneNumber_55"},
        {"new contact naming nobody", R"({"contactId":"k5","state":"live"})", nullptr, nullptr, nullptr, nullptr},
        {"no id", R"({"userId":"u6"})", nullptr, nullptr, nullptr, nullptr},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Value data = rt::JSON::parse(row.json);
        auto duo = duos().processDuoData(data);
        if (!row.id) {
            EXPECT_EQ(duo, nullptr);
            EXPECT_EQ(Store::instance().getModel<BrimDuo>("k5"), nullptr) << "a contact of nobody is not kept";
            continue;
        }
        ASSERT_NE(duo, nullptr);
        EXPECT_EQ(duo->id(), row.id);
        EXPECT_EQ(Store::instance().getModel<BrimDuo>(row.id), duo);
        ASSERT_NE(duo->user(), nullptr);
        EXPECT_EQ(duo->user()->id(), row.user);
        EXPECT_EQ(duo->viaUserIdentifier(), row.viaUser);
        EXPECT_EQ(duo->viaMeIdentifier(), row.viaMe);
        EXPECT_EQ(duo->user()->duos(), std::vector<std::shared_ptr<BrimDuo>> {duo});
        EXPECT_NE(duo->chat(), nullptr) << "a contact without chat data still gets its chat";
        EXPECT_EQ(data.get("contactId").toString(), row.id);
        EXPECT_TRUE(data.get("chat").isObject());
        EXPECT_EQ(data.get("userId").toString(), row.user);
    }
    EXPECT_FALSE(Store::instance().getModel<BrimUser>("pending_email_ann@x.org")->isBrimUserCreated());
}

TEST_F(DuoServiceTest, LaterDataKeepsWhatItDoesNotName)
{
    // An own side reached by e-mail stays when later data does not name it, so the contact does
    // not suddenly count as the accounts' own connection.
    auto duo = process(R"({"contactId":"k1","userId":"u1","viaMeIdentifier":"email_me@x.org"})");
    auto user = duo->user();
    EXPECT_EQ(user->defaultDuo(), nullptr);
    process(R"({"contactId":"k1","userId":"u1"})");
    EXPECT_EQ(duo->viaMeIdentifier(), "email_me@x.org");
    EXPECT_EQ(user->defaultDuo(), nullptr);

    // A pushed state change for a known contact is applied and announced at once.
    auto plain = process(R"({"contactId":"k2","userId":"u2"})");
    Brim::signalQueue().releaseSignalDispatchQueue();
    int updates = 0;
    duos().updatedContact->add([&] { ++updates; });
    Brim::realTime()._processRealTimeData(rt::JSON::parse(R"({"contact":{"contactId":"k2","state":"blocking"}})"));
    EXPECT_TRUE(plain->isBlocking());
    EXPECT_EQ(plain->user()->id(), "u2");
    EXPECT_TRUE(plain->user()->blocking());
    EXPECT_EQ(updates, 1);
    Brim::realTime()._processRealTimeData(rt::JSON::parse(R"({"delete":{"contact":["k2"]}})"));
    EXPECT_EQ(Store::instance().getModel<BrimDuo>("k2"), nullptr);
    EXPECT_TRUE(Store::instance().getModel<BrimUser>("u2")->duos().empty());
}

TEST_F(DuoServiceTest, GamesAreOnlyAddedAndBadMembersSkipped)
{
    auto duo = process(R"({"contactId":"k1","userId":"u1","games":{"a":{"appId":"Flickory","state":"turn_u1"}}})");
    ASSERT_EQ(duo->games().size(), 1u);
    BrimLogCapture log;
    process(R"({"contactId":"k1","games":[{"appId":"Ostrelle"},{"state":"turn_me"}]})");
    std::vector<std::string> ids;
    for (const auto& game : duo->games())
        ids.push_back(game->id());
    EXPECT_EQ(ids, (std::vector<std::string> {"k1:Flickory", "k1:Ostrelle"}));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_NE(log.lines().back().find("null game created"), std::string::npos);

    log.clear();
    auto again = process(R"({"contactId":"k1","games":"x","chat":7,"state":"request"})");
    EXPECT_EQ(again, duo);
    EXPECT_TRUE(duo->startedByOtherUser()) << "the rest is applied";
    EXPECT_EQ(duo->games().size(), 2u);
    EXPECT_EQ(log.lines().size(), 2u);
}

TEST_F(DuoServiceTest, DataOfTheWrongTypesThrowsNothing)
{
    BrimLogCapture log;
    for (const char* json :
        {R"({"contactId":5,"userId":6,"viaUserIdentifier":7,"state":3,"isArchived":"x","games":[1,null]})",
            R"({"contactId":"k1","userId":null,"viaMeIdentifier":[],"chat":null})", R"([1,2])", R"("k2")"}) {
        EXPECT_NO_THROW(process(json)) << json;
    }
    EXPECT_NO_THROW(Brim::groupService().processGroupData(rt::JSON::parse(
        R"({"groupId":1,"topic":5,"nbSenders":"x","isPublic":"y","userIds":[null,3],"pendingIdentifiers":[null]})")));
    EXPECT_NO_THROW(Brim::realTime()._processRealTimeData(
        rt::JSON::parse(R"({"contact":[1,"x"],"group":{"g":7},"delete":{"contact":[5]}})")));
}

TEST_F(DuoServiceTest, TheDisplayedListLeavesOutBlockedArchivedAndIndirectContacts)
{
    process(R"({"contactId":"k1","userId":"u1"})");
    process(R"({"contactId":"k2","userId":"u2","state":"blocking"})");
    process(R"({"contactId":"k3","userId":"u3","isArchived":true})");
    process(R"({"contactId":"k4","userId":"u4","viaMeIdentifier":"email_me@x.org"})");
    process(R"({"contactId":"k5","userId":"u5"})");
    Brim::userService().processUserData(Value::object({{"userId", "u6"}}));
    std::vector<std::string> shown;
    for (const auto& user : duos().getCachedDisplayedContactList())
        shown.push_back(user->id());
    EXPECT_EQ(shown, (std::vector<std::string> {"u1", "u5"}));
    ASSERT_EQ(duos().getBlockedContactList().size(), 1u);
    EXPECT_EQ(duos().getBlockedContactList()[0]->id(), "u2");
    EXPECT_EQ(duos().getCachedDuoById("u5")->id(), "k5");
    EXPECT_EQ(duos().getCachedDuoById("u9"), nullptr);
}

TEST_F(DuoServiceTest, TheSuggestedCountIsAnnouncedOncePerChangeAndClearedAtLogOut)
{
    std::vector<int> counts;
    std::vector<size_t> lists;
    duos().updatedSuggestedContactsCount->add([&](std::int32_t n) { counts.push_back(n); });
    duos().updatedSuggestedContacts->add([&](const DuoService::UserList& l) { lists.push_back(l.size()); });
    duos().setSuggestedContactsCount(5);
    duos().setSuggestedContactsCount(5);
    EXPECT_EQ(counts, std::vector<int> {5});
    Brim::loginService().loggedOut->dispatch();
    EXPECT_EQ(duos().suggestedContactsCount(), 0);
    EXPECT_EQ(counts, (std::vector<int> {5, 0}));
    EXPECT_EQ(lists, std::vector<size_t> {0});
    Brim::loginService().loggedOut->dispatch();
    EXPECT_EQ(counts.size(), 2u) << "nothing to clear the second time";
}

TEST_F(DuoServiceTest, RefusalsSendNothing)
{
    auto live = process(R"({"contactId":"k1","userId":"u1"})");
    bool done = false;
    duos().unblockDuo(live)->onSuccess([&] { done = true; });
    EXPECT_TRUE(done) << "a live contact needs no unblocking";
    EXPECT_TRUE(duos().getDuosFromIds(true, {})->isComplete());
    std::string error;
    duos().ignoreSuggestedContact(live->user())->onError([&](const brimble::Failure& f) { error = f.toString(); });
    EXPECT_EQ(error, "NOT_A_SUGGESTED_CONTACT");

    struct PathRow {
        std::string id;
        std::optional<std::string> path;
    };
    for (const auto& row : std::vector<PathRow> {{"a/b?c%d", "/contact/id/a%2Fb%3Fc%25d/block"}, {"", std::nullopt}})
        EXPECT_EQ(DuoService::contactPath(row.id, "block"), row.path) << row.id;
}

TEST_F(DuoServiceServerTest, ListingSendsOnlyWhatIsAsked)
{
    const std::string reply = R"({"users":{"u7":{"firstName":"Ann"}},"contacts":{"k7":{"userId":"u7"},"k8":{}}})";
    scriptReply("/contact/list", reply);
    auto plain = duos().getDuos();
    ASSERT_TRUE(settle(plain));
    EXPECT_EQ(sent("/contact/list", "includeChats"), std::nullopt);
    EXPECT_EQ(sent("/contact/list", "includeLastConnection"), std::nullopt);
    std::vector<std::string> ids;
    plain->onSuccess([&](const DuoService::DuoList& list) {
        for (const auto& duo : list)
            ids.push_back(duo->id());
    });
    EXPECT_EQ(ids, std::vector<std::string> {"k7"});

    mark = server.logMark();
    scriptReply("/contact/list", reply);
    auto withChats = duos().getDuos(true, false);
    ASSERT_TRUE(settle(withChats));
    EXPECT_EQ(sent("/contact/list", "includeChats"), "true");
    EXPECT_EQ(sent("/contact/list", "includeLastConnection"), std::nullopt);
}

TEST_F(DuoServiceServerTest, BlockingChangesTheStateOnlyWhenThePlatformAgrees)
{
    auto contact = duos().processDuoData(Value::object({{"contactId", Value(contactId)}, {"userId", Value(bobId)}}));
    ASSERT_NE(contact, nullptr);
    scriptReply("/contact/id/" + contactId + "/block", R"({"success":true})");
    auto blocked = duos().blockDuo(contact);
    ASSERT_TRUE(settle(blocked));
    EXPECT_TRUE(contact->isBlocking()) << errorOf(blocked);

    scriptReply("/contact/id/" + contactId + "/unblock", R"({"error":"NOT_AVAILABLE"})");
    auto refused = duos().unblockDuo(contact);
    ASSERT_TRUE(settle(refused));
    EXPECT_EQ(errorOf(refused), "NOT_AVAILABLE");
    EXPECT_TRUE(contact->isBlocking());

    scriptReply("/contact/id/" + contactId + "/unblock", R"({"success":true})");
    auto unblocked = duos().unblockDuo(contact);
    ASSERT_TRUE(settle(unblocked));
    EXPECT_FALSE(contact->isBlocking()) << errorOf(unblocked);
}

TEST_F(DuoServiceServerTest, SuggestionsFollowTheReplies)
{
    std::vector<int> counts;
    duos().updatedSuggestedContactsCount->add([&](std::int32_t n) { counts.push_back(n); });
    scriptReply("/contact/suggestion/list", R"({"suggested":{"s1":{"firstName":"Sue"},"s2":{}}})");
    auto fetched = duos().fetchSuggestedContacts();
    ASSERT_TRUE(settle(fetched));
    ASSERT_EQ(duos().suggestedContacts().size(), 2u);
    auto s1 = duos().suggestedContacts()[0];
    EXPECT_TRUE(duos().isUserSuggested(s1));

    scriptReply("/contact/suggestion/s1/delete", R"({"suggested":{"s2":{}}})");
    auto ignored = duos().ignoreSuggestedContact(s1);
    ASSERT_TRUE(settle(ignored));
    EXPECT_FALSE(duos().isUserSuggested(s1));
    duos().removeSuggestedContact(duos().suggestedContacts()[0]);
    EXPECT_TRUE(duos().suggestedContacts().empty());
    EXPECT_EQ(counts, (std::vector<int> {2, 1, 0}));
}

} // namespace brim
