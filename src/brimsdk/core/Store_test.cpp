/*
 * Drives the singleton model store through a fake database and a fake request sender, and checks
 * what it holds, writes, sends and announces. The fixture listens to the four class signals of
 * TestUser and logs each call as text such as "added 1" in heard, so a test can compare both
 * content and order. Signals from updateModel wait in a queue until release() or a true second
 * argument lets them out, while removals are heard at once. Replies from the server are played by
 * completing the fake sender's pending future by hand.
 */
#include "brimsdk/core/Store.h"

#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/TestModels.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"
#include "testing/brimsdk/BrimLogCapture.h"

#include <gtest/gtest.h>

namespace {

using namespace brim;
using brim::testing::TestApp;
using brim::testing::TestUser;
using brim::testing::TestVipUser;
using rt::Value;

// Each test starts from a reset store wired to fresh fakes. Only TestUser signals are recorded, so
// a test on another class has to look at the store itself.
class StoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The reset has to come first: it clears what an earlier test left in the singletons, and
        // the database, sender and listeners set below must outlast it.
        rt::testing::resetAll();
        store().setDatabase(database);
        store().setRequestSender(sender);
        const auto& type = TestUser::staticClassInfo();
        for (const char* kind : {"added", "updated", "changed", "removed"}) {
            ModelSignalPtr s = kind == std::string("added") ? store().added(type)
                : kind == std::string("updated")            ? store().updated(type)
                : kind == std::string("changed")            ? store().changed(type)
                                                            : store().removed(type);
            // The lambda keeps a raw pointer to the fixture and to a string literal. The literal
            // lives for the whole program, but the fixture dies with its test while the store
            // lives on, hence the second reset in TearDown.
            s->add([this, kind](const BrimModelPtr& m) { heard.push_back(std::string(kind) + " " + m->id()); });
        }
    }
    void TearDown() override { rt::testing::resetAll(); }
    static Store& store() { return Store::instance(); }
    static void release() { BrimSignalQueue::instance().releaseSignalDispatchQueue(); }
    // Gives a test a registered model with nothing pending. The first updateModel enters it and
    // leaves it changed; the second takes that change in without a database write, so
    // database->inserted stays empty. The queue is then let out and heard cleared, so later
    // expectations see only the test's own signals.
    std::shared_ptr<TestUser> stored(const std::string& id)
    {
        auto u = std::make_shared<TestUser>(id);
        store().updateModel(u);
        store().updateModel(u, false, false); // taken in: idle
        release();
        heard.clear();
        return u;
    }

    std::shared_ptr<brim::testing::FakeDatabase> database {std::make_shared<brim::testing::FakeDatabase>()};
    std::shared_ptr<brim::testing::FakeSender> sender {std::make_shared<brim::testing::FakeSender>()};
    std::vector<std::string> heard;
};

TEST_F(StoreTest, SecondConstructionThrows)
{
    // The instance must exist before the next line, since it is the second construction that is
    // refused.
    store();
    EXPECT_THROW(Store(), rt::Error);
}

TEST_F(StoreTest, NewModelIsFoundAtOnceAndAnnouncedOnRelease)
{
    auto u = std::make_shared<TestUser>("1");
    // A lookup works before any signal has gone out. A model that is merely registered is not
    // written to the database either; it stays in STATE_CHANGED until a later update.
    EXPECT_EQ(store().updateModel(u), u);
    EXPECT_EQ(store().getModel<TestUser>("1"), u);
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(database->inserted.empty());
    EXPECT_EQ(u->state(), BrimModel::STATE_CHANGED);
    release();
    EXPECT_EQ(heard, (std::vector<std::string> {"added 1", "changed 1"}));
}

// Two updates before one release give a single "changed 1", not one for each update. The second
// update finds the model changed and already known, so it writes the row and queues "updated".
// Listeners of the class hear that signal before the model's own listener does.
TEST_F(StoreTest, RegisteredThenFilledIsAnnouncedAddedChangedUpdatedInOneRelease)
{
    std::vector<std::string> own;
    auto u = std::make_shared<TestUser>("1");
    u->updated()->add([&](const BrimModelPtr& m) {
        own.push_back("own " + m->id());
        heard.push_back("own");
    });
    store().updateModel(u);
    u->changeProperty("_name", Value("Ann"));
    store().updateModel(u);
    EXPECT_EQ(database->inserted, std::vector<std::string> {"1"});
    EXPECT_EQ(u->state(), BrimModel::STATE_WRITTEN);
    release();
    EXPECT_EQ(heard, (std::vector<std::string> {"added 1", "changed 1", "updated 1", "own"}));
}

// An idle model passed to updateModel with no change gives no signal and no row, even with the
// queue let out at once. Sweeping relies on the one effect that remains, the cleared mark.
TEST_F(StoreTest, CleanModelOnlyLosesItsGarbageMark)
{
    auto u = stored("1");
    u->setIsGarbage(true);
    store().updateModel(u, true);
    EXPECT_FALSE(u->isGarbage());
    EXPECT_TRUE(heard.empty());
    EXPECT_TRUE(database->inserted.empty());
}

TEST_F(StoreTest, SecondInstanceReplacesTheFirstAndIsAnnouncedAsUpdated)
{
    auto first = stored("1");
    auto second = std::make_shared<TestUser>("1");
    // The id is already held, so the new object counts as an update and no "added" is heard. The
    // true argument lets the queue out within the call, which is why no release() follows.
    store().updateModel(second, true);
    EXPECT_EQ(store().getModel<TestUser>("1"), second);
    EXPECT_EQ(heard, (std::vector<std::string> {"updated 1", "changed 1"}));
}

// The removal overtakes the update queued before it. The model's own listener hears it first, then
// the class listeners, the reverse of the order for "updated". The queued pair is not cancelled:
// it still arrives on release, after the model has left the store.
TEST_F(StoreTest, RemovalAnnouncesAtOnceWhileQueuedSignalsWait)
{
    auto u = stored("1");
    std::vector<std::string> order;
    u->removed()->add([&](const BrimModelPtr&) { heard.push_back("own removed"); });
    u->changeProperty("_name", Value("x"));
    store().updateModel(u);
    EXPECT_EQ(u->remove(), u);
    EXPECT_EQ(heard, (std::vector<std::string> {"own removed", "removed 1", "changed 1"}));
    EXPECT_EQ(database->removed, std::vector<std::string> {"1"});
    EXPECT_EQ(store().getModel<TestUser>("1"), nullptr);
    EXPECT_EQ(u->remove(), nullptr) << "a second removal finds nothing";
    heard.clear();
    release();
    EXPECT_EQ(heard, (std::vector<std::string> {"updated 1", "changed 1"}));
}

// A TestVipUser is also a TestUser in C++, yet a lookup by the base class does not find it. Code
// that wants both has to ask for each class.
TEST_F(StoreTest, ModelsAreKeyedByTheirExactClass)
{
    auto vip = std::make_shared<TestVipUser>("9");
    store().updateModel(vip);
    EXPECT_EQ(store().getModel<TestUser>("9"), nullptr);
    EXPECT_EQ(store().getModel<TestVipUser>("9"), vip);
}

TEST_F(StoreTest, PropertyFiltersCompareLoosely)
{
    auto a = stored("a");
    auto b = stored("b");
    // The field is set directly, without changeProperty or updateModel, so the filter must read
    // the live value. The number 5 matches the text "5", but the text "0x5" matches nothing, so
    // hexadecimal text is not converted.
    a->_score = 5;
    auto found = store().getModelsOfType(TestUser::staticClassInfo(), "_score", Value("5"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0], a);
    EXPECT_TRUE(store().getModelsOfType(TestUser::staticClassInfo(), "_score", Value("0x5")).empty());
    EXPECT_EQ(store().getModelsOfType(TestUser::staticClassInfo()).size(), 2u);
    EXPECT_TRUE(store().getModelsOfType(TestApp::staticClassInfo()).empty());
}

// All three models are marked, then the update of b clears its mark, so takeOut removes only a and
// c. Their signals come at once, model by model, while the update of b stays queued until release.
TEST_F(StoreTest, MarkAndSweepRemovesWhatTheListNoLongerHolds)
{
    auto a = stored("a");
    auto b = stored("b");
    auto c = stored("c");
    const auto& type = TestUser::staticClassInfo();
    store().flagGarbage(type);
    b->changeProperty("_name", Value("still here"));
    store().updateModel(b);
    store().takeOut(type);
    EXPECT_EQ(heard, (std::vector<std::string> {"removed a", "changed a", "removed c", "changed c"}));
    EXPECT_EQ(store().getModelsOfType(type), (Store::ModelList {b}));
    heard.clear();
    release();
    EXPECT_EQ(heard, (std::vector<std::string> {"updated b", "changed b"}));
}

TEST_F(StoreTest, SyncKeepsOnlyTheGivenModels)
{
    auto a = stored("a");
    auto b = stored("b");
    const auto& type = TestUser::staticClassInfo();
    // A null list means there is nothing to compare with and leaves the store alone, whereas an
    // empty list, as in the last step, means that no model is to be kept and removes them all.
    store().sync(type, nullptr);
    EXPECT_EQ(store().getModelsOfType(type).size(), 2u);
    Store::ModelList keep {b};
    store().sync(type, &keep);
    EXPECT_EQ(store().getModelsOfType(type), keep);
    Store::ModelList none;
    store().sync(type, &none);
    EXPECT_TRUE(store().getModelsOfType(type).empty());
}

// Unlike a removal, a purge sends no signal for the models it drops. The listeners added in SetUp
// survive it, as the later "added b" shows.
TEST_F(StoreTest, PurgeForgetsSilentlyAndKeepsListeners)
{
    stored("a");
    store().purgeStore();
    EXPECT_EQ(store().getModel<TestUser>("a"), nullptr);
    EXPECT_TRUE(heard.empty());
    store().updateModel(std::make_shared<TestUser>("b"), true);
    EXPECT_EQ(heard, (std::vector<std::string> {"added b", "changed b"}));
}

TEST_F(StoreTest, ChangeIdOntoATakenIdDropsTheOtherSilently)
{
    auto a = stored("a");
    auto b = stored("b");
    // Changing "_id" on a registered model also moves its entry in the store. Here a takes over
    // the key "b", and the model that held it is dropped with no "removed" signal, leaving one
    // model of the class.
    EXPECT_TRUE(a->changeProperty("_id", Value("b")));
    EXPECT_EQ(store().getModel<TestUser>("b"), a);
    EXPECT_EQ(store().getModelsOfType(TestUser::staticClassInfo()).size(), 1u);
    EXPECT_TRUE(heard.empty());
}

TEST_F(StoreTest, ChangeIdOfASecondInstanceEntersThatInstance)
{
    auto held = stored("a");
    auto second = std::make_shared<TestUser>("a"); // never registered
    // The object whose id changes is the one entered under the new id, even though the store held
    // another object under the old one. The entry "a" goes away, and held keeps its own id but can
    // no longer be looked up.
    EXPECT_TRUE(second->changeProperty("_id", Value("b")));
    EXPECT_EQ(store().getModel<TestUser>("b"), second);
    EXPECT_EQ(store().getModel<TestUser>("a"), nullptr);
    EXPECT_EQ(held->id(), "a");
}

TEST_F(StoreTest, CustomModelCallsWaitForTheSender)
{
    // Resetting again drops the sender given in SetUp. Calls made without one are kept with their
    // futures open, and go out in the order they were made as soon as a sender is set.
    Store::resetForTesting();
    auto got = store().getCustomModels(TestUser::staticClassInfo(), Value::array({"a"}), "user");
    auto set = store().setCustomModel(std::make_shared<TestUser>("b"), Value::object({{"x", 1}}), "user");
    EXPECT_FALSE(got->isComplete());
    EXPECT_FALSE(set->isComplete());
    EXPECT_TRUE(sender->paths.empty());
    store().setRequestSender(sender);
    EXPECT_EQ(sender->paths, (std::vector<std::string> {"/models/get", "/models/set"}));
}

// Asks for one known and one unknown id. The known model is filled in place, so result[0] is the
// same object as a, and the unknown one is created and registered. The result follows the order of
// the ids asked for.
TEST_F(StoreTest, GetCustomModelsBuildsMissingModelsAndAppliesTheReply)
{
    auto a = stored("a");
    auto future = store().getCustomModels(TestUser::staticClassInfo(), Value::array({"a", "b"}), "user");
    ASSERT_EQ(sender->paths, std::vector<std::string> {"/models/get"});
    EXPECT_EQ(rt::JSON::stringify(sender->params[0]), "{\"batch\":{\"user\":[\"a\",\"b\"]}}");
    EXPECT_EQ(sender->methods[0], "POST");
    Store::ModelList result;
    future->onSuccess([&](const Store::ModelList& l) { result = l; });
    BrimLogCapture log;
    sender->pending->complete(rt::JSON::parse(R"({"update":{"user":{
        "a":{"name":"Ann","score":3},
        "b":{"name":"Bob","state":"STATE_IDLE","id":"zzz","isGarbage":true,"memoryOnly":"x"}}}})"));
    ASSERT_EQ(result.size(), 2u);
    EXPECT_EQ(result[0], a);
    auto b = std::dynamic_pointer_cast<TestUser>(result[1]);
    ASSERT_TRUE(b);
    EXPECT_EQ(store().getModel<TestUser>("b"), b);
    EXPECT_EQ(a->_name, "Ann");
    EXPECT_EQ(a->_score, 3);
    EXPECT_EQ(b->_name, "Bob");
    // Bookkeeping fields are not the server's to set: the reply cannot re-key or corrupt a model.
    EXPECT_EQ(b->id(), "b");
    EXPECT_EQ(b->state(), BrimModel::STATE_WRITTEN);
    EXPECT_FALSE(b->isGarbage());
    EXPECT_EQ(b->_memoryOnly, "");
    // One line for each of the four refused fields of b: state, id, isGarbage and memoryOnly.
    EXPECT_EQ(log.lines().size(), 4u);
    EXPECT_NE(std::find(heard.begin(), heard.end(), "added b"), heard.end()) << "released";
}

// Goes through four outcomes in turn. The fake sender replaces pending on every call, so each
// reply below answers the latest request only.
TEST_F(StoreTest, SetCustomModelSendsTheDataAndTakesTheReply)
{
    auto a = stored("a");
    auto future = store().setCustomModel(a, Value::object({{"x", 1}}), "user");
    EXPECT_EQ(rt::JSON::stringify(sender->params[0]), "{\"update\":{\"user\":{\"a\":{\"data\":{\"x\":1}}}}}");
    BrimModelPtr value;
    future->onSuccess([&](const BrimModelPtr& m) { value = m; });
    sender->pending->complete(rt::JSON::parse(R"({"update":{"user":{"a":{"name":"Zed"}}}})"));
    EXPECT_EQ(value, a);
    EXPECT_EQ(a->_name, "Zed");
    EXPECT_EQ(heard, (std::vector<std::string> {"updated a", "changed a"}));

    Value delegated;
    // With a delegate, the raw reply is handed over and the future completes even though it has no
    // "update" member. Without one, the empty reply in the last step fails with SERVER_ERROR,
    // while an error from the sender is passed on unchanged.
    auto withDelegate = store().setCustomModel(a, Value(1), "user", [&](const Value& res) { delegated = res; });
    sender->pending->complete(Value::object({{"ok", true}}));
    EXPECT_TRUE(delegated.get("ok").asBoolean());
    EXPECT_TRUE(withDelegate->isComplete());

    brimble::Failure failure;
    auto failing = store().setCustomModel(a, Value(1), "user");
    failing->onError([&](const brimble::Failure& f) { failure = f; });
    sender->pending->fail(Value("REQUEST_TIMEOUT"));
    EXPECT_EQ(failure.toString(), "REQUEST_TIMEOUT");

    BrimLogCapture log;
    auto missing = store().setCustomModel(a, Value(1), "user");
    missing->onError([&](const brimble::Failure& f) { failure = f; });
    sender->pending->complete(Value::object({}));
    EXPECT_EQ(failure.toString(), "SERVER_ERROR");
}

TEST_F(StoreTest, ProcessingGroupsGivesRecordsTheirKeysAsIds)
{
    Value data = rt::JSON::parse(R"({"list":[{"name":"x"},{"id":"keep"}],"byId":{"k1":{"name":"y"}}})");
    std::vector<std::string> ids;
    Store::ModelList container;
    // Returns null for a record without a name, so {"id":"keep"} is seen by the processor but not
    // collected. That is why three ids are noted and the container ends with two models.
    auto processor = [&](const Value& record) -> BrimModelPtr {
        ids.push_back(record.get("id").toString());
        return record.get("name").isUndefined() ? nullptr : std::make_shared<TestUser>(record.get("id").toString());
    };
    // A record without an id gets its index or key as one before the processor sees it: "0" in the
    // list, "k1" in the object. An id already present, like "keep", is left as it is, and an
    // absent group calls nothing.
    Store::processMultipleModelsWithData(data, "list", processor, &container);
    Store::processMultipleModelsWithData(data, "byId", processor, &container);
    Store::processMultipleModelsWithData(data, "absent", processor, &container);
    EXPECT_EQ(ids, (std::vector<std::string> {"0", "keep", "k1"}));
    EXPECT_EQ(container.size(), 2u);
    EXPECT_EQ(data.get("list").at(0).get("id").toString(), "0") << "the caller's data is changed";

    auto dict = Store::processModelsDictionaryWithData(data, "byId",
        [](const std::string& key, const Value&) -> BrimModelPtr { return std::make_shared<TestUser>(key); });
    ASSERT_TRUE(dict);
    EXPECT_EQ(dict->size(), 1u);
    // An absent group gives no dictionary at all rather than an empty one, and the processor is
    // not needed, so null will do.
    EXPECT_FALSE(Store::processModelsDictionaryWithData(data, "absent", nullptr));
}

} // namespace
