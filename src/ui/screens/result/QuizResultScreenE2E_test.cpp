/*
 * Plays whole rounds against the local servers' bot and checks the real result screen at the end
 * of them. The fixture makes the screens seam build a QuizResultScreen and records what the screen
 * and its outro announce. The helpers then step the frame loop, click parts by path and compare
 * those records. The test needs its order: the first turn ends with the opponent still to play,
 * then the bot moves, and only then can the previous and the current round be revealed.
 */
#include "testing/ui/QuizRoundE2E.h"

#include "media/Song.h"
#include "runtime/display/TextField.h"
#include "ui/ScreenLayout.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/quiz/LikeAnimationManager.h"
#include "ui/screens/result/QuizResultScreen.h"
#include "ui/screens/result/ResultSongList.h"

#include <set>

namespace brimble {
namespace {

// Rounds of a challenge against the local servers' bot that end on the real result screen.
class result_screen_e2e : public testing::QuizRoundE2E {
protected:
    result_screen_e2e()
    {
        // Puts the real screen behind the seam, with the arguments passed on in the order create
        // takes them.
        screens->resultScreenFactory = [](const std::shared_ptr<QuizPresenter>& presenter, const rt::Value& highscore,
                                           bool filtered, bool first, bool resumed) -> std::shared_ptr<rt::Sprite> {
            return QuizResultScreen::create(presenter, highscore, filtered, first, resumed);
        };
        // Runs for each result screen shown. Both records are emptied first, so the counts in
        // playOutro belong to the present screen and not to the round before.
        screens->onResultShown = [this](const std::shared_ptr<rt::DisplayObject>& shown) {
            result = std::dynamic_pointer_cast<QuizResultScreen>(shown);
            outroEvents.clear();
            exits.clear();
            ASSERT_TRUE(result && result->gameOutro);
            for (auto type :
                {"ACTION_BUTTON_DISPLAYED", "GAME_RESULT_OUT", "ENTER_WIN", "ENTER_LOST", "UPDATE_COUNTER"})
                result->gameOutro->addEventListener(type, [this, type] { outroEvents.push_back(type); });
            // These are the three exits the screen can dispatch on itself; the outro's own
            // announcements are kept apart in outroEvents.
            for (auto type : {"continue_pvp", "go_to_next_challenge", "return_to_home_screen"})
                result->addEventListener(type, [this, type] { exits.push_back(type); });
        };
    }
    ~result_screen_e2e() override
    {
        // The fixture's own reference goes first, so clearing the screens isn't held up by it.
        result.reset();
        screens->clear();
    }

    int outro(std::string_view type) const
    {
        return static_cast<int>(std::count(outroEvents.begin(), outroEvents.end(), type));
    }
    void click(std::string_view path)
    {
        auto target = ScreenLayout::findPart<>(result->gameOutro, path);
        // A failed ASSERT leaves only this helper, not the test; the caller goes on and fails at
        // its next check.
        ASSERT_TRUE(target) << path;
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    bool frames(const std::function<bool()>& done, int most = 400)
    {
        // The condition is tested before each step, so one that already holds costs no frame.
        // After 400 steps without success the last check returns false and the caller's ASSERT
        // fails instead of hanging.
        for (int i = 0; i < most && !done(); ++i)
            loop.stepFrames(1);
        return done();
    }
    // The outro of a revealed round played through its buttons: the review, the won or lost
    // sequence its scores give, the weekly score, then the next button's "continue_pvp".
    void playOutro(bool previous)
    {
        const auto presenter = result->quizPresenter;
        const auto own = presenter->userQuizScore();
        const auto opp = presenter->opponentQuizScore();
        // A tie depends on the round: at 900 to 900 a previous round is expected to play the win,
        // a current one the loss.
        const bool won = own > opp || (previous && own == opp);
        SCOPED_TRACE(std::string(previous ? "previous" : "current") + " round " + std::to_string(own) + " to "
            + std::to_string(opp));
        // A previous round opens with a card over the review, and its own next button has to be
        // pressed before the action button can come.
        if (previous) {
            ASSERT_TRUE(result->songs->previousRoundCard());
            auto next = ScreenLayout::findPart<>(result->songs->previousRoundCard(), "nextButton");
            ASSERT_TRUE(next);
            next->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
        }
        ASSERT_TRUE(frames([&] { return outro("ACTION_BUTTON_DISPLAYED") > 0; }));
        click("nextButton");
        // The outro rests on frame 89 after the win sequence and on frame 147 after the loss, so
        // reaching the frame also proves which branch was played.
        ASSERT_TRUE(frames([&] { return result->gameOutro->currentFrame() == (won ? 89 : 147); }));
        EXPECT_EQ(outro("ENTER_WIN"), won ? 1 : 0);
        EXPECT_EQ(outro("ENTER_LOST"), won ? 0 : 1);
        EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(result->gameOutro, "titleBox.textfield")->text(),
            TranslationManager::getText(won ? "YOU_WON" : "YOU_LOST"));
        click("nextButton");
        // Both branches meet again on frame 162, where the weekly score has settled.
        ASSERT_TRUE(frames([&] { return result->gameOutro->currentFrame() == 162; }));
        EXPECT_EQ(outro("UPDATE_COUNTER"), 1);
        // No exit may come before the last press; the check after it then demands exactly one.
        EXPECT_TRUE(exits.empty());
        click("nextButton");
        EXPECT_EQ(exits, std::vector<std::string> {"continue_pvp"});
    }

    std::shared_ptr<QuizResultScreen> result;
    std::vector<std::string> outroEvents;
    std::vector<std::string> exits;
};

TEST_F(result_screen_e2e, ARoundEndsOnTheScreenWithItsLikesThenTheOutrosLeadOn)
{
    // The player's first turn; two of its songs are ones the player likes.
    const auto start = server.logMark();
    // The log mark is taken before this, so the log checks below see this test's requests only.
    startRandomChallenge();
    const std::string botId = quiz.pvpStateMachine()->pvpModel()->pvpStatus->getOpponentId().value_or("");
    const auto round = quiz.pvpStateMachine()->currentQuizMachine->getPresenter()->quizModel();
    std::vector<std::string> likeIds;
    for (const auto& song : quiz.getSongsForCurrentQuiz(*round))
        likeIds.push_back(song ? song->getBackEndLikeId() : "");
    // The row checks below rely on five songs, one for each row of the list.
    ASSERT_EQ(likeIds.size(), 5u);
    // The likes are stored before the round is played, so the result screen's question to the
    // server finds songs 0 and 2.
    server.control("POST", "/game/likes",
        rt::JSON::stringify(
            rt::Value::object({{"userId", game.userId}, {"songs", rt::Value::array({likeIds[0], likeIds[2]})}})));
    const std::vector<Tap> taps {{true, 1200}, {true, 1500}, {false, 2000}, {true, 1100}, {false, 2600}};
    ASSERT_TRUE(pumpToQuizBegin()) << popup();
    ASSERT_EQ(tapFiveQuestions(taps).size(), 5u);
    awaitResultPost();
    ASSERT_TRUE(result) << "the round ends on the result screen";
    // The bot hasn't moved yet, so this first result takes the path without an outro reveal.
    EXPECT_FALSE(result->quizPresenter->hasOpponentPlayed());
    // The likes drop once the list has counted up; the liked rows show the player's heart.
    ASSERT_TRUE(frames([&] {
        return result->likeAnimationManager && result->likeAnimationManager->isAnimationFinished()
            && outro("ACTION_BUTTON_DISPLAYED") > 0;
    }));
    for (int i = 0; i < 5; ++i) {
        auto heart = ScreenLayout::findPart<>(result->gameResult, "songList.song" + std::to_string(i) + ".playerLike");
        ASSERT_TRUE(heart);
        EXPECT_EQ(heart->visible(), i == 0 || i == 2) << "row " << i;
    }
    const auto asked = server.log(start, "game", "/user/likes/is-liking/");
    // One request covers the whole round; a request for each song would give five here.
    ASSERT_EQ(asked.size(), 1u);
    auto users = rt::JSON::parse(asked[0].field("users").value_or("[]"));
    auto songs = rt::JSON::parse(asked[0].field("songs").value_or("[]"));
    ASSERT_TRUE(users.isArray() && songs.isArray());
    ASSERT_GE(users.asArray()->length(), 1u);
    EXPECT_EQ(users.asArray()->at(0).toString(), game.userId);
    std::vector<std::string> askedSongs;
    for (std::size_t i = 0; i < songs.asArray()->length(); ++i)
        askedSongs.push_back(songs.asArray()->at(i).toString());
    // Compares order as well as content: the ids go out in the order of the round's songs.
    EXPECT_EQ(askedSongs, likeIds);
    screens->leaveResults("return_to_home_screen");
    EXPECT_EQ(state(), "PvpStateFinished");

    // The bot plays its turn and opens the next round; the player's second turn shows the first
    // round's outcome first, then plays.
    server.control("POST", "/game/bots/play", "{}");
    // The bot's move happens on the server, so the session is fetched again, and the wait lasts
    // until no call is left running.
    auto refreshed = sessionController.refreshSession(true);
    ASSERT_TRUE(pump([&] { return refreshed->isComplete() && ServerCall::CURRENT_CALLS().empty(); }));
    quiz.playChallengeWithBrimbleId(botId);
    // A popup also ends the wait, so an unexpected one is reported by the checks that follow
    // instead of running into the time limit.
    ASSERT_TRUE(pump([&] { return state() == "PvpStateShowPreviousResults" || !game.popups.empty(); })) << popup();
    ASSERT_TRUE(result);
    // Makes sure the fixture holds the newly shown screen and not the one from the first turn.
    ASSERT_TRUE(result->quizPresenter->isPreviousQuiz());
    playOutro(true);
    ASSERT_EQ(state(), "PvpStatePlayQuiz") << "\"continue_pvp\" reached the quiz machine";
    ASSERT_TRUE(pumpToQuizBegin()) << popup();
    ASSERT_EQ(tapFiveQuestions(taps).size(), 5u);
    awaitResultPost();
    ASSERT_TRUE(result);
    // The bot has already played this round, so the outcome is revealed at once and the outro runs
    // without a previous round card.
    EXPECT_TRUE(result->quizPresenter->hasOpponentPlayed());
    playOutro(false);
    EXPECT_EQ(state(), "PvpStatePickAPlaylist") << "the next round's playlist comes next";
    EXPECT_TRUE(server.log(start, "game", "/analytics/events/").empty());
}

} // namespace
} // namespace brimble
