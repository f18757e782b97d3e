/*
 * Drives a ResultChallengeRequest with a recording share controller in place of the network and a
 * loop whose time the tests move by hand. answer() calls the callback of the latest recorded
 * request, and reply() clicks a button of the question in `host` and plays out its exit. The
 * `over` counter shows how often the request ended, and `game.calls` how often the loading screen
 * came and went.
 */
#include "ui/screens/result/ResultChallengeRequest.h"

#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/QuizPresenter.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/MemoryStorage.h"
#include "testing/RecordingSocialControllers.h"
#include "testing/core/FakeGame.h"
#include "testing/ui/PhoneStage.h"
#include "ui/ScreenLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// Gives the request the one thing it asks of a presenter, the opponent's id on the network.
class Presenter : public QuizPresenter {
public:
    Presenter()
        : QuizPresenter(nullptr, nullptr, false)
    {
    }
    std::optional<std::string> opponentFacebookId() const override { return std::string("oppfb"); }
};

class ResultChallengeRequestTest : public ::testing::Test {
protected:
    ResultChallengeRequestTest()
    {
        rt::testing::resetAll();
        stage = testing::phoneStage();
        game.storage = std::make_shared<testing::MemoryStorage>();
        host = rt::Sprite::create();
        stage->addChild(host);
        pvp = std::make_shared<PvPStatus>();
        // The same network id as the presenter's, so both speak of one opponent.
        pvp->initWithOpponentData(rt::Value::object({{"opponentId", "opp"}, {"opponentFuid", "oppfb"}}), true);
        request = ResultChallengeRequest::create(std::make_shared<Presenter>(), pvp, host, [this] { ++over; });
    }
    ~ResultChallengeRequestTest() override
    {
        // Let go first, which stops its timer; what the loop still holds then runs out without
        // ending a request through the fixture's counter.
        request.reset();
        stage->removeChild(host);
        loop->runUntilIdle();
        rt::testing::resetAll();
    }

    // The record stays in the list after the call, so a second answer() to the same request plays
    // the late answer.
    void answer(const rt::Value& params)
    {
        ASSERT_FALSE(share.challengeRequests.empty());
        share.challengeRequests.back().callback(params);
    }
    // The question over a cancelled request, answered by one of its buttons and played out.
    void reply(const char* button)
    {
        ASSERT_EQ(host->numChildren(), 1) << "the question stands";
        auto target = ScreenLayout::findPart<>(host->getChildAt(0), std::string("popup.") + button);
        ASSERT_TRUE(target);
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
        // Enough frames for the exit to end: only then does the question leave the host and the
        // button's action run.
        loop.stepFrames(30);
        EXPECT_EQ(host->numChildren(), 0) << "the question leaves with its exit";
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    testing::RecordingShareController share;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Sprite> host;
    std::shared_ptr<PvPStatus> pvp;
    std::shared_ptr<ResultChallengeRequest> request;
    int over {0};
};

// The dialog's answer or the end of the wait, whichever comes first, ends the request once; the
// loading screen goes with either.
TEST_F(ResultChallengeRequestTest, TheAnswerOrTheWaitEndsTheRequestOnce)
{
    // Both rounds use the same request object, which also shows that send() clears the earlier
    // answer.
    for (bool answeredFirst : {true, false}) {
        SCOPED_TRACE(answeredFirst ? "answered" : "timed out");
        over = 0;
        game.calls.clear();
        request->send();
        EXPECT_EQ(share.challengeRequests.back().friendUid, "oppfb");
        EXPECT_TRUE(request->waiting());
        if (answeredFirst)
            answer(rt::Value::object({{"request", "1"}}));
        // After an answer, the full wait passes to show that the stopped timer adds nothing;
        // without one, this is what ends the request.
        loop.advance(ResultChallengeRequest::ANSWER_WAIT_MS);
        EXPECT_FALSE(request->waiting());
        EXPECT_EQ(over, 1);
        answer(rt::Value::object({{"request", "2"}}));
        EXPECT_EQ(over, 1) << "a late answer ends nothing more";
        // One removal for the end of the request and one for the late answer. A timer still
        // running after the first answer would add a third.
        EXPECT_EQ(
            game.calls, (std::vector<std::string> {"showLoadingScreen", "removeLoadingScreen", "removeLoadingScreen"}));
    }
}

// A cancelled request asks first: keeping it sends it again, confirming the cancellation ends it
// and remembers not to ask this opponent through the network again.
TEST_F(ResultChallengeRequestTest, ACancelledRequestAsksWhetherToSendItAfterAll)
{
    // Asked at the start, so that the false at the end can only come from the confirmed
    // cancellation.
    ASSERT_TRUE(pvp->nudgeWithFacebook());
    request->send();
    // Cancelled by text here and by the `cancel` flag further down, the two forms that the request
    // knows.
    answer(rt::Value::object({{"params", "cancel"}}));
    EXPECT_EQ(over, 0);
    // The button that keeps the request, although its caption reads "NO_BTN": the question is
    // whether to cancel.
    reply("yesButton");
    EXPECT_EQ(share.challengeRequests.size(), 2u) << "kept, the request goes out again";
    EXPECT_TRUE(request->waiting());
    EXPECT_EQ(over, 0);

    answer(rt::Value::object({{"cancel", true}}));
    reply("noButton");
    EXPECT_EQ(share.challengeRequests.size(), 2u);
    EXPECT_EQ(over, 1);
    EXPECT_FALSE(pvp->nudgeWithFacebook());
}

// A request let go of before its answer hears nothing more: neither the answer nor the wait, nor a
// question's button, ends it.
TEST_F(ResultChallengeRequestTest, ARequestGoneEndsNothing)
{
    request->send();
    answer(rt::Value::object({{"cancel", true}}));
    ASSERT_EQ(host->numChildren(), 1);
    auto no = ScreenLayout::findPart<>(host->getChildAt(0), "popup.noButton");
    ASSERT_TRUE(no);
    // Sent again while the question still stands, so an answer, a timer and a button are all
    // pending when the request is dropped.
    request->send();
    request.reset();
    answer(rt::Value::object({{"request", "1"}}));
    loop.advance(ResultChallengeRequest::ANSWER_WAIT_MS);
    no->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    loop.stepFrames(30);
    // Neither the answer, the wait nor the button reached `over`, and the opponent may still be
    // asked through the network.
    EXPECT_EQ(over, 0);
    EXPECT_TRUE(pvp->nudgeWithFacebook());
}

} // namespace
} // namespace brimble
