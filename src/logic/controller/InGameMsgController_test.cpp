/*
 * Drives the controller from the server's JSON to the answered popup, with a fake database, a fake
 * game and screens that record their titles. The fixture answers each box through the future
 * behind it and collects the addresses opened and the lines logged. The cases cover the choice by
 * priority and frequency, the one-box rule, the links that may be opened, and malformed server
 * data.
 */
#include "logic/controller/InGameMsgController.h"

#include "async/TriggerFuture.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/core/TestModels.h"
#include "core/log/Logger.h"
#include "logic/controller/SettingsController.h"
#include "logic/vo/InGameMessage.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequest.h"
#include "runtime/testing/ResetList.h"
#include "testing/PopupScreens.h"
#include "testing/core/FakeGame.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

using testing::PopupScreens;

class InGameMsgControllerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The store is a singleton, so it is emptied first; messages left by an earlier test would
        // otherwise compete with the ones under test.
        brim::Store::resetForTesting();
        brim::Store::instance().setDatabase(database);
        game.screens = screens;
        Logger::setConsole([this](const std::string& line) { printed.push_back(line); });
        rt::setNavigationHandler(
            [this](const rt::URLRequest& request, const std::string&) { opened.push_back(request.url()); });
    }
    void TearDown() override
    {
        // The handler captures this fixture and must not stay installed once the fixture is gone.
        rt::setNavigationHandler(nullptr);
        rt::testing::resetAll();
    }
    void update(const std::string& json) { controller.updateFromBackend(rt::JSON::parse(json)); }
    // Shows the next message and answers it: "yes", "no" or "dismiss"; the title shown, "-" for none.
    std::string showAndAnswer(const std::string& answer = "yes")
    {
        // Titles are counted before and after the call, since an unchanged count is the sign that
        // no box was opened.
        const std::size_t before = screens->titles.size();
        controller.showInGameMsg();
        if (screens->titles.size() == before)
            return "-";
        // These match the controller's reading of the future: success is the first button, a
        // failure without value the second, and "dismissed" a box closed without a button.
        if (answer == "yes")
            screens->last->complete(rt::Value::null());
        else if (answer == "no")
            screens->last->fail(Failure());
        else
            screens->last->fail(Failure(rt::Value("dismissed")));
        return screens->titles.back();
    }

    std::shared_ptr<brim::testing::FakeDatabase> database {std::make_shared<brim::testing::FakeDatabase>()};
    testing::FakeGame game;
    std::shared_ptr<PopupScreens> screens {std::make_shared<PopupScreens>()};
    InGameMsgController controller;
    std::vector<std::string> printed;
    std::vector<std::string> opened;
};

TEST_F(InGameMsgControllerTest, PriorityAndOnceOnly)
{
    update(R"([{"id":"low","priority":5,"frequency":"One time only","header":{"en":"Low"}},
               {"id":"high","priority":10,"frequency":"One time only","header":{"en":"High"}}])");
    EXPECT_EQ(showAndAnswer(), "High");
    EXPECT_EQ(showAndAnswer(), "Low");
    // Both messages have been displayed once by now, so the frequency filter leaves no candidate.
    EXPECT_EQ(showAndAnswer(), "-");
    // A changed frequency makes a message eligible again; a message no longer listed is gone.
    update(R"([{"id":"high","frequency":"Everytime"}])");
    EXPECT_EQ(brim::Store::instance().getModel<InGameMessage>("low"), nullptr);
    // The second update carried no header, so the title shown is the one stored by the first.
    EXPECT_EQ(showAndAnswer(), "High");
    EXPECT_EQ(showAndAnswer(), "High");
}

TEST_F(InGameMsgControllerTest, OncePerDayWaitsMoreThanADay)
{
    // Time moves only when the test advances this loop, so the limit can be checked to the
    // millisecond.
    rt::testing::ManualLoop loop;
    update(R"([{"id":"d","frequency":"Once per day","header":{"en":"Day"}}])");
    EXPECT_EQ(showAndAnswer(), "Day");
    // Exactly one day is not enough, as the filter asks for more than a day; the extra millisecond
    // below makes the difference.
    loop.advance(86400000);
    EXPECT_EQ(showAndAnswer(), "-");
    loop.advance(1);
    EXPECT_EQ(showAndAnswer(), "Day");
}

TEST_F(InGameMsgControllerTest, HeaderLanguageAndBusyBoxes)
{
    SettingsController::setLanguage("de");
    update(R"([{"id":"fr","priority":9,"header":{"fr":"Bonjour"}},{"id":"en","priority":1,"header":{"en":"Hello"}}])");
    // The message with priority 9 has a header only in French, so it yields no title, and the one
    // with priority 1 is not tried in its place.
    EXPECT_EQ(showAndAnswer(), "-");
    // With the French message no longer listed, the English one comes first, and its header is
    // used although the language is set to German.
    update(R"([{"id":"en","priority":1,"header":{"en":"Hello"}}])");
    // While a box is open no other one comes; a box closed without a button frees the controller.
    controller.showInGameMsg();
    EXPECT_EQ(screens->titles.size(), 1u);
    controller.showInGameMsg();
    EXPECT_EQ(screens->titles.size(), 1u);
    screens->last->fail(Failure(rt::Value("dismissed")));
    EXPECT_FALSE(controller.inProgress());
    // A single display event and no click: the refused attempts tracked nothing, and neither did
    // closing the box without a button.
    EXPECT_EQ(game.events, (std::vector<std::string> {"In Game Message Display"}));
    // Not on the home screen: nothing.
    screens->home = false;
    EXPECT_EQ(showAndAnswer(), "-");
}

TEST_F(InGameMsgControllerTest, OnlyWebLinksAreOpened)
{
    struct Case {
        const char* link;
        bool opens;
    };
    // Covers a scheme in capitals, schemes other than the web's, and a bare host name without any
    // scheme.
    const Case cases[] = {{"http://a.example/x", true}, {"HTTPS://a.example/y", true}, {"javascript:alert(1)", false},
        {"file:///etc/passwd", false}, {"brimble://shop", false}, {"a.example", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        opened.clear();
        // The same id is used in each round, so the stored message gets its link replaced;
        // "Everytime" keeps it eligible for the next round.
        update(std::string(
                   R"([{"id":"u","frequency":"Everytime","header":{"en":"U"},"button1Action":"URL","button1Link":")")
            + c.link + R"(","useButton2":true,"button2Action":"URL","button2Link":"http://two.example"}])");
        EXPECT_EQ(showAndAnswer("yes"), "U");
        EXPECT_EQ(opened, c.opens ? std::vector<std::string> {c.link} : std::vector<std::string> {});
    }
    // The message from the last round is still stored. Its first link is refused, yet the second
    // button has its own link, which is judged separately.
    opened.clear();
    EXPECT_EQ(showAndAnswer("no"), "U");
    EXPECT_EQ(opened, (std::vector<std::string> {"http://two.example"}));
    opened.clear();
    EXPECT_EQ(showAndAnswer("dismiss"), "U");
    EXPECT_TRUE(opened.empty());
}

TEST_F(InGameMsgControllerTest, BadServerDataKeepsWhatIsThere)
{
    // The object form of the list: the entry has no id member, and its key "a" becomes the id.
    update(R"({"a":{"priority":3,"frequency":"Everytime","header":{"en":"A"},"ref":"r\"1"}})");
    auto message = brim::Store::instance().getModel<InGameMessage>("a");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->trackingRef(), std::optional<std::string>("r\"1"));
    // A number, a text and a null are neither list nor object, so the stored message has to
    // survive all three.
    for (const char* wrong : {"7", "\"x\"", "null"})
        controller.updateFromBackend(rt::JSON::parse(wrong));
    EXPECT_NE(brim::Store::instance().getModel<InGameMessage>("a"), nullptr);
    update(R"([{"id":"a","priority":"high","frequency":3,"header":"A!"}])");
    // The pointer fetched before the update still shows the current state, because a message is
    // updated in place and not replaced.
    EXPECT_EQ(message->priority(), 3);
    EXPECT_EQ(message->frequency(), std::optional<std::string>("Everytime"));
    EXPECT_EQ(message->header(), std::optional<std::string>("A"));
    EXPECT_TRUE(std::isnan(message->lastDisplay()));
}

} // namespace
} // namespace brimble
