/*
 * Checks the result and the state that each change operation leaves behind, and how the store
 * moves that state on when it is handed a model. Several tests walk a table: a user is built in a
 * given state, one operation runs, and the outcome is compared with the row. Where a change can go
 * both by name and through the field itself, each way gets its own user and both must end alike.
 * The store is one shared instance, so everything is reset before and after each test.
 */
#include "brimsdk/core/BrimModel.h"

#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/core/TestModels.h"
#include "runtime/json/JSON.h"
#include "runtime/testing/ResetList.h"
#include "testing/brimsdk/BrimLogCapture.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace brim;
using brim::testing::TestApp;
using brim::testing::TestUser;
using rt::Value;

class BrimModelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        rt::testing::resetAll();
        // Comes after the reset, so that the reset cannot take the fake database out again.
        Store::instance().setDatabase(database);
    }
    void TearDown() override { rt::testing::resetAll(); }
    // The framework builds a new fixture for each test, so every test starts with its own fake and
    // no recorded inserts.
    std::shared_ptr<brim::testing::FakeDatabase> database {std::make_shared<brim::testing::FakeDatabase>()};
};

// Assigns the fields directly, past the change operations, so that the state is exactly the one
// asked for. The tables below count on the name "a" and the score 5.
std::shared_ptr<TestUser> userIn(std::string_view state)
{
    auto u = std::make_shared<TestUser>("u");
    u->_name = "a";
    u->_score = 5;
    u->setState(state);
    return u;
}

TEST_F(BrimModelTest, NewModelIsChangedWithoutData)
{
    auto u = std::make_shared<TestUser>("7");
    // A new model starts changed, which makes it dirty before any field has been touched.
    EXPECT_EQ(u->state(), BrimModel::STATE_CHANGED);
    EXPECT_EQ(u->id(), "7");
    EXPECT_TRUE(u->getData("anything").isNull());
    EXPECT_FALSE(u->hasUpdatedSignal());
}

TEST_F(BrimModelTest, ChangePropertyComparesLooselyAndMovesTheState)
{
    struct Case {
        const char* name;
        std::string_view before;
        std::string field;
        Value value;
        bool result;
        std::string_view after;
    };
    // Equal values on a written model still end idle, because the written state is dropped before
    // the comparison. A subchange is not dropped, so the equal text leaves it in place. "5" on 5
    // and 0 on false compare as equal numbers and assign nothing.
    const Case cases[] = {
        {"same text on written", BrimModel::STATE_WRITTEN, "_name", Value("a"), false, BrimModel::STATE_IDLE},
        {"text five on number five", BrimModel::STATE_IDLE, "_score", Value("5"), false, BrimModel::STATE_IDLE},
        {"new number", BrimModel::STATE_WRITTEN, "_score", Value(6), true, BrimModel::STATE_CHANGED},
        {"new text on subchange", BrimModel::STATE_SUBCHANGE, "_name", Value("b"), true, BrimModel::STATE_CHANGED},
        {"same value keeps subchange", BrimModel::STATE_SUBCHANGE, "_name", Value("a"), false,
            BrimModel::STATE_SUBCHANGE},
        {"true on false flag", BrimModel::STATE_IDLE, "_flag", Value(true), true, BrimModel::STATE_CHANGED},
        {"zero on false flag", BrimModel::STATE_IDLE, "_flag", Value(0), false, BrimModel::STATE_IDLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto u = userIn(c.before);
        EXPECT_EQ(u->changeProperty(c.field, c.value), c.result);
        EXPECT_EQ(u->state(), c.after);
        // The same change through the field itself ends alike, the field holding the same.
        auto typed = userIn(c.before);
        // The field has to be picked in code because changeField() takes a reference to the
        // member. The last branch stands for `_flag`, so a row with a fourth field needs a branch
        // of its own.
        bool result = c.field == "_name" ? typed->changeField(c.field, typed->_name, c.value)
            : c.field == "_score"        ? typed->changeField(c.field, typed->_score, c.value)
                                         : typed->changeField(c.field, typed->_flag, c.value);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(typed->state(), c.after);
        EXPECT_TRUE(typed->getField(c.field).strictEquals(u->getField(c.field)));
    }
}

TEST_F(BrimModelTest, LooseEqualityOfTheChangeRules)
{
    // Copies of this value share one list, so the row that compares `list` with `list` sees the
    // same list, while a new Value::array({1}) is a different one.
    auto list = Value::array({1});
    auto object = rt::JSON::parse(R"({"a":1})");
    auto model = Value(std::make_shared<TestUser>("m"));
    struct Case {
        const char* name;
        Value a;
        Value b;
        bool equal;
    };
    const Case cases[] = {
        {"two nulls", Value::null(), Value(), true},
        {"null and zero", Value::null(), Value(0), false},
        {"decimal text and number", Value(" 16 "), Value(16), true},
        {"hexadecimal text is no decimal numeral", Value("0x10"), Value(16), false},
        {"empty text and zero", Value(""), Value(0), true},
        {"text one and true", Value("1"), Value(true), true},
        {"NaN equals nothing", Value(std::nan("")), Value(std::nan("")), false},
        {"a list only itself", list, list, true},
        {"a list never its text", list, Value("1"), false},
        {"an equal list is another list", list, Value::array({1}), false},
        {"an object never its text", object, Value("[object Object]"), false},
        {"a model never its text", model, Value("[object TestUser]"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BrimModel::looselyEqual(c.a, c.b), c.equal);
        // The rules must not depend on which side holds the text, the null or the list.
        EXPECT_EQ(BrimModel::looselyEqual(c.b, c.a), c.equal);
    }

    auto u = userIn(BrimModel::STATE_IDLE);
    u->setField("_score", Value(16));
    // The text compares as NaN against 16, so a change is reported. Which number the field then
    // holds is not checked.
    EXPECT_TRUE(u->changeProperty("_score", Value("0x10")));
    u->setField("_data", list);
    EXPECT_TRUE(u->changeProperty("_data", Value("1")));
}

TEST_F(BrimModelTest, TheSignalsAreFieldsByName)
{
    auto u = std::make_shared<TestUser>("u");
    // Reading by name does not create a signal, so both are null until updated() and removed()
    // have run.
    EXPECT_TRUE(u->getField("_updated").isNull());
    EXPECT_TRUE(u->getField("_removed").isNull());
    EXPECT_EQ(u->getField("_updated").as<ModelSignal>(), u->updated());
    EXPECT_EQ(u->getField("_removed").as<ModelSignal>(), u->removed());
}

TEST_F(BrimModelTest, ChangePropertyWithTheHeldModelReportsItsState)
{
    struct Case {
        const char* name;
        std::string_view holder;
        std::string_view held;
        bool result;
        std::string_view after;
    };
    // A held model that is written counts as busy, so the second holder goes from written to idle
    // and on to subchange, and reports true. In the last row the holder is already changed, which
    // a subchange must not lower.
    const Case cases[] = {
        {"held changed", BrimModel::STATE_IDLE, BrimModel::STATE_CHANGED, true, BrimModel::STATE_SUBCHANGE},
        {"held written", BrimModel::STATE_WRITTEN, BrimModel::STATE_WRITTEN, true, BrimModel::STATE_SUBCHANGE},
        {"held idle", BrimModel::STATE_IDLE, BrimModel::STATE_IDLE, false, BrimModel::STATE_IDLE},
        {"holder stays changed", BrimModel::STATE_CHANGED, BrimModel::STATE_CHANGED, true, BrimModel::STATE_CHANGED},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto holder = userIn(c.holder);
        auto held = std::make_shared<TestUser>("f");
        // Puts the model in place directly, so that the change below finds the very same object
        // and only its state matters.
        holder->_friend = held;
        held->setState(c.held);
        EXPECT_EQ(holder->changeProperty("_friend", Value(held)), c.result);
        EXPECT_EQ(holder->state(), c.after);
        auto typed = userIn(c.holder);
        // The same held model serves again, since a change of the holder leaves the held one's
        // state alone.
        typed->_friend = held;
        EXPECT_EQ(typed->changeField("_friend", typed->_friend, Value(held)), c.result);
        EXPECT_EQ(typed->state(), c.after);
    }
}

TEST_F(BrimModelTest, AChangeOfAFieldToAValueOfAnotherKindLogsAndKeepsTheField)
{
    BrimLogCapture log;
    auto held = std::make_shared<TestUser>("f");
    // Text never equals a model, so both ways get as far as the conversion, which fails before the
    // field is assigned.
    for (bool typed : {false, true}) {
        SCOPED_TRACE(typed ? "through the field" : "by name");
        auto u = userIn(BrimModel::STATE_WRITTEN);
        u->_friend = held;
        EXPECT_FALSE(
            typed ? u->changeField("_friend", u->_friend, Value("text")) : u->changeProperty("_friend", Value("text")));
        EXPECT_EQ(u->_friend, held);
        // Idle rather than written: the reset comes before the failure and is not undone.
        EXPECT_EQ(u->state(), BrimModel::STATE_IDLE);
    }
    ASSERT_EQ(log.lines().size(), 2u);
    // Both ways must log the same line, so a reader of the log cannot tell which one was used.
    EXPECT_EQ(log.lines()[0], log.lines()[1]);
    EXPECT_NE(log.lines()[1].find("model.changeProperty(_friend, text) failed - "), std::string::npos)
        << log.lines()[1];
}

TEST_F(BrimModelTest, ChangePropertyOfAnUnknownNameLogsAndReturnsFalse)
{
    BrimLogCapture log;
    auto u = userIn(BrimModel::STATE_WRITTEN);
    // The lookup by name throws inside changeProperty(), which logs it and returns false instead
    // of passing it on.
    EXPECT_FALSE(u->changeProperty("_nothing", Value(1)));
    EXPECT_EQ(u->state(), BrimModel::STATE_IDLE);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("model.changeProperty(_nothing, 1) failed - "), std::string::npos) << log.lines()[0];
}

TEST_F(BrimModelTest, ChangePropertyOfIdReKeysTheStore)
{
    auto u = std::make_shared<TestUser>("old");
    // The model has to be registered under its old id first, or there would be no entry to move.
    Store::instance().updateModel(u);
    EXPECT_TRUE(u->changeProperty("_id", Value("new")));
    EXPECT_EQ(u->id(), "new");
    EXPECT_EQ(Store::instance().getModel<TestUser>("new"), u);
    // The entry is moved, not copied, so the old id must find nothing.
    EXPECT_EQ(Store::instance().getModel<TestUser>("old"), nullptr);
}

TEST_F(BrimModelTest, ChangeIterablePropertyMergesWithoutReordering)
{
    auto a = std::make_shared<TestApp>("a");
    auto b = std::make_shared<TestApp>("b");
    auto c = std::make_shared<TestApp>("c");
    // New models start changed, and a changed item found in both lists would turn the unchanged
    // row into a subchange instead of idle.
    for (auto& m : {a, b, c})
        m->setState(BrimModel::STATE_IDLE);
    struct Case {
        const char* name;
        std::vector<Value> before;
        std::vector<Value> incoming;
        bool allowDelete;
        bool result;
        std::vector<Value> after;
    };
    // Without deletion, [a,b] with [c] gives [a,b,c]. With it, [a,a,b] with [b] erases a twice and
    // leaves [b]. The same items in another order are no change, and the held order stays.
    const Case cases[] = {
        {"appends", {a, b}, {a, b, c}, false, true, {a, b, c}},
        {"order is not compared", {b, a}, {a, b}, false, false, {b, a}},
        {"deletes what is gone", {a, b, c}, {c}, true, true, {c}},
        {"keeps without delete", {a, b}, {c}, false, true, {a, b, c}},
        {"duplicates all go", {a, a, b}, {b}, true, true, {b}},
        {"texts", {Value("x")}, {Value("x"), Value("y")}, false, true, {Value("x"), Value("y")}},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        auto u = userIn(BrimModel::STATE_IDLE);
        u->_apps->items.assign(t.before.begin(), t.before.end());
        EXPECT_EQ(u->changeIterableProperty("_apps", Value(rt::Array::create(t.incoming)), t.allowDelete), t.result);
        EXPECT_EQ(u->state(), t.result ? BrimModel::STATE_CHANGED : BrimModel::STATE_IDLE);
        ASSERT_EQ(u->_apps->items.size(), t.after.size());
        for (std::size_t i = 0; i < t.after.size(); ++i)
            EXPECT_TRUE(u->_apps->items[i].strictEquals(t.after[i])) << i;
    }
}

TEST_F(BrimModelTest, ChangeIterablePropertyWithAChangedElementIsASubChange)
{
    auto a = std::make_shared<TestApp>("a");
    auto u = userIn(BrimModel::STATE_WRITTEN);
    u->_apps->push(Value(a));
    // The new app is still changed, so the holder becomes a subchange, yet the result is false
    // because the list itself gained and lost nothing. changeProperty() returns true in the like
    // case.
    EXPECT_FALSE(u->changeIterableProperty("_apps", Value::array({Value(a)})));
    EXPECT_EQ(u->state(), BrimModel::STATE_SUBCHANGE);
    // The name is text, not a list, and this operation lets the error out instead of logging it.
    EXPECT_THROW(u->changeIterableProperty("_name", Value::array({})), rt::Error);
}

TEST_F(BrimModelTest, ChangeDynamicPropertyMergesStepByStep)
{
    auto u = userIn(BrimModel::STATE_IDLE);
    struct Step {
        const char* name;
        Value input;
        bool result;
        const char* data; // JSON of _data afterwards
    };
    // The steps share one user, so each starts from the data the last one left and their order
    // matters. Adding b keeps a, while null and 0 delete the held member. In the last step only
    // index 1 differs, 2 against 5, and it is replaced inside the list.
    const Step steps[] = {
        {"object text on empty", Value("{\"a\":1}"), true, "{\"a\":1}"},
        {"same again", Value("{\"a\":1}"), false, "{\"a\":1}"},
        {"adds and keeps", Value("{\"b\":2}"), true, "{\"a\":1,\"b\":2}"},
        {"null deletes", Value("{\"a\":null}"), true, "{\"b\":2}"},
        {"zero deletes", Value("{\"b\":0}"), true, "{}"},
        {"not JSON", Value("{nope"), false, "{}"},
        {"list", Value("{\"list\":[1,2,3]}"), true, "{\"list\":[1,2,3]}"},
        {"shorter list truncates", Value("{\"list\":[1,2]}"), true, "{\"list\":[1,2]}"},
        {"nested change", Value("{\"list\":[1,5]}"), true, "{\"list\":[1,5]}"},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // Set back each time, or the changed state of one step would hide that the next one
        // changed nothing.
        u->setState(BrimModel::STATE_IDLE);
        EXPECT_EQ(u->changeDynamicProperty("_data", s.input), s.result);
        EXPECT_EQ(u->state(), s.result ? BrimModel::STATE_CHANGED : BrimModel::STATE_IDLE);
        EXPECT_EQ(rt::JSON::stringify(u->getField("_data")), s.data);
    }
    u->setField("_data", Value(5));
    // Bare numbers have no keys to merge, so the whole value is replaced.
    EXPECT_TRUE(u->changeDynamicProperty("_data", Value(6)));
    EXPECT_EQ(u->getField("_data").asNumber(), 6);
}

TEST_F(BrimModelTest, StoreMovesStatesAsTheTableSays)
{
    Store& store = Store::instance();
    auto u = std::make_shared<TestUser>("1");
    store.updateModel(u);
    EXPECT_EQ(u->state(), BrimModel::STATE_CHANGED) << "first registration keeps the state";
    store.updateModel(u);
    EXPECT_EQ(u->state(), BrimModel::STATE_WRITTEN);
    // The recorded state shows that the database gets the model before the store marks it written,
    // and that two updates made one insert.
    EXPECT_EQ(database->insertedStates, std::vector<std::string> {"STATE_CHANGED"}) << "written while dirty";
    store.updateModel(u);
    EXPECT_EQ(u->state(), BrimModel::STATE_WRITTEN) << "clean models are left alone";
    u->changeProperty("_name", Value("x"));
    // With both flags false the changed model goes to idle, not to written, and the insert count
    // below stays at one.
    store.updateModel(u, false, false);
    EXPECT_EQ(u->state(), BrimModel::STATE_IDLE);
    EXPECT_EQ(database->inserted.size(), 1u);
    u->setState(BrimModel::STATE_SUBCHANGE);
    store.updateModel(u);
    // A subchange is dirty as well, so the store takes it to written just like a change.
    EXPECT_EQ(u->state(), BrimModel::STATE_WRITTEN);
}

} // namespace
