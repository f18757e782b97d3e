/*
 * Drives the live screens' small views against real models and art, with a hand-advanced clock in
 * place of waiting. The fixture builds a one-question round whose opponents carry recorded
 * answers. A test then binds a view to part of that round, moves the round or the clock, and reads
 * the result back from the named parts of the art. The order matters in the row tests: the view is
 * bound first and the question started afterwards, so the view has to follow the round by itself.
 * Badge, level bar and playlist tests need no round and feed their views directly.
 */
#include "live/display/PlayerProgressView.h"

#include "live/controller/LevelProgressViewController.h"
#include "live/display/ILevelProgressView.h"
#include "live/display/LiveArt.h"
#include "live/display/LiveBadgeView.h"
#include "live/display/PlaylistRevealView.h"
#include "live/display/TournamentFinalScreen.h"
#include "live/logic/model/LiveEventBadge.h"
#include "live/logic/model/LiveEventQuestion.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LivePlayerQuizAnswers.h"
#include "live/logic/model/LivePlayerQuizProgress.h"
#include "live/logic/model/LiveQuizPlaythrough.h"
#include "live/logic/model/MyLiveEventData.h"
#include "live/logic/model/MyQuizAnswers.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/TextField.h"
#include "testing/live/LiveScreenTest.h"
#include "ui/generic/Screen.h"

#include <gtest/gtest.h>

#include <set>

namespace brimble {
namespace {

class LiveViewsTest : public testing::LiveScreenTest {
protected:
    // Each opponent is given as a name and the answers recorded for it, in question order; an
    // empty list makes an opponent who did not answer. The single question has no choices, because
    // answers are set directly and not picked. The local player is not passed in, yet appears
    // among the round's players.
    std::shared_ptr<LiveQuizPlaythrough> round(
        std::vector<std::pair<std::string, std::vector<std::shared_ptr<LiveEventAnswer>>>> opponents)
    {
        std::vector<std::shared_ptr<LiveEventQuestion>> qs {
            std::make_shared<LiveEventQuestion>(std::make_shared<LiveEventSong>("L", "s", rt::Value::newObject()),
                std::vector<std::shared_ptr<LiveEventChoice>> {})};
        std::vector<std::shared_ptr<LivePlayerQuizAnswers>> players;
        for (auto& [name, answers] : opponents)
            players.push_back(std::make_shared<LivePlayerQuizAnswers>(
                platformUser(name, name), name, answers, std::vector<std::string> {}));
        quiz = std::make_shared<LiveEventQuiz>(
            "q", storedEvent("ev", -10, 100, 400), "p", players, qs, std::vector<std::string> {});
        return LiveQuizPlaythrough::create(quiz);
    }
    // The 100 points are stored for wrong answers too, so a score of 0 after a wrong guess shows
    // that correctness is taken into account and not just the stored points.
    static std::shared_ptr<LiveEventAnswer> answer(bool isRight, double time)
    {
        return std::make_shared<LiveEventAnswer>(isRight, time, 100, std::vector<std::string> {});
    }
    // Reads the part's own visible flag and not that of its parents. A misspelt path also gives
    // false, so a check for "not shown" means most when the same path is expected to be shown
    // elsewhere in the test.
    static bool shown(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        auto part = Screen::part(from, path, "a missing part reads as not shown");
        return part && part->visible();
    }
    std::shared_ptr<LiveEventQuiz> quiz;
};

TEST_F(LiveViewsTest, AnOpponentsGuessShowsAtItsRecordedTime)
{
    for (bool isRight : {true, false}) {
        auto r = round({{"ann", {answer(isRight, 2500)}}});
        auto row = LiveArt::create("ScoreEntry");
        PlayerProgressView view(row);
        std::shared_ptr<LivePlayerQuizProgress> ann;
        // The list holds the local player as well, so the opponent is picked by isMe and not by
        // position.
        for (auto& p : r->playerProgress())
            if (!p->player()->isMe())
                ann = p;
        view.setProgress(r, ann);
        r->nextQuestion();
        EXPECT_FALSE(shown(row, "_guessIndicator"));
        // The score must stay back together with the guess: the recorded answer is already known
        // here, and an early 100 would give it away.
        EXPECT_EQ(Screen::requirePart<rt::TextField>(row, "_score")->text(), "0");
        // The two steps stop at 2499 and 2501 ms, either side of the recorded 2500, so a reveal
        // that comes too early fails as surely as one that comes too late.
        loop.advance(2499);
        EXPECT_FALSE(shown(row, "_guessIndicator"));
        loop.advance(2);
        ASSERT_TRUE(shown(row, "_guessIndicator"));
        EXPECT_EQ(
            Screen::requirePart(row, "_guessIndicator")->colorTransform().color(), isRight ? 0x00DC91u : 0xF0374Bu);
        EXPECT_EQ(Screen::requirePart<rt::TextField>(row, "_score")->text(), isRight ? "100" : "0");
        EXPECT_FLOAT_EQ(static_cast<float>(Screen::requirePart(row, "_rankArrow")->alpha()), 0.35f);
    }
}

TEST_F(LiveViewsTest, CompletionFirstCancelsTheRevealAndTheLocalRowsColoursDoNotStay)
{
    auto r = round({{"ann", {answer(true, 5000)}}});
    auto meRow = LiveArt::create("ScoreEntry");
    auto annRow = LiveArt::create("ScoreEntry");
    PlayerProgressView mine(meRow);
    PlayerProgressView theirs(annRow);
    auto players = r->playerProgress();
    // Both rows are needed here, and the order of the two players is not assumed.
    auto me = players[0]->player()->isMe() ? players[0] : players[1];
    auto ann = players[0]->player()->isMe() ? players[1] : players[0];
    mine.setProgress(r, me);
    theirs.setProgress(r, ann);
    r->nextQuestion();
    EXPECT_FALSE(mine.revealPending()); // the local player's row never schedules a reveal
    EXPECT_TRUE(theirs.revealPending());
    // The answer has to be stored before answerQuestion is called, which is what moves the round
    // on to its completed state.
    r->myQuizAnswers()->setAnswer(0, LiveEventAnswer(true, 1000, 100, {}));
    me->answerQuestion(r->currentQuestion());
    EXPECT_EQ(r->state(), "QUESTION_COMPLETE");
    // The clock has not moved in this test, so ann's 5000 ms are far from over. Her guess can be
    // visible below only because completion of the question reveals it at once and drops the
    // waiting timer.
    EXPECT_FALSE(theirs.revealPending());
    EXPECT_TRUE(shown(annRow, "_guessIndicator"));
    EXPECT_EQ(Screen::requirePart<rt::TextField>(meRow, "_username")->textColor(), 0xFFFFFFu);
    // Full opacity here contrasts with the 0.35 that the opponent's arrow has in the test above.
    EXPECT_FLOAT_EQ(static_cast<float>(Screen::requirePart(meRow, "_rankArrow")->alpha()), 1.0f);

    mine.setProgress(r, ann); // the row that showed the local player now shows an opponent
    EXPECT_NE(Screen::requirePart<rt::TextField>(meRow, "_username")->textColor(), 0xFFFFFFu);
    // A row without a player hides its whole sprite, not just its texts.
    mine.setProgress(r, nullptr);
    EXPECT_FALSE(meRow->visible());
}

TEST_F(LiveViewsTest, AnOpponentWithoutAnAnswerShowsNoGuess)
{
    auto r = round({{"ann", {}}});
    auto row = LiveArt::create("ScoreEntry");
    PlayerProgressView view(row);
    auto players = r->playerProgress();
    view.setProgress(r, players[0]->player()->isMe() ? players[1] : players[0]);
    r->nextQuestion();
    EXPECT_FALSE(view.revealPending());
    // Runs well past any answer time used in these tests, to catch a reveal that was scheduled
    // without being reported as pending.
    loop.advance(20000);
    EXPECT_FALSE(shown(row, "_guessIndicator"));
}

TEST_F(LiveViewsTest, BadgesShowTheirCountAndEachGenreItsOwnIcon)
{
    auto frame = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(LiveArt::create("LiveBadgeFrameSprite"));
    LiveBadgeView view(frame);
    EXPECT_FALSE(frame->visible());
    // An empty label stands for a hidden number: a badge won once shows no count, and from 10 on
    // the text stops at "9+" to keep to two characters.
    const std::pair<int, std::string> counts[] = {{1, ""}, {2, "2"}, {9, "9"}, {10, "9+"}};
    for (const auto& [times, label] : counts) {
        view.setBadge(std::make_shared<LiveEventBadge>(std::string("rock"), times, 0));
        EXPECT_TRUE(frame->visible());
        EXPECT_EQ(shown(frame, "numContainer"), !label.empty()) << times;
        if (!label.empty()) {
            EXPECT_EQ(Screen::requirePart<rt::TextField>(frame, "numContainer.numText")->text(), label);
        }
    }
    // Compares the sprite object itself, so a change of count alone, from 10 to 3, must not
    // rebuild the icon.
    auto icon = view.badgeSprite();
    view.setBadge(std::make_shared<LiveEventBadge>(std::string("rock"), 3, 0));
    EXPECT_EQ(view.badgeSprite(), icon); // same genre, same icon
    view.setBadge(nullptr);
    EXPECT_FALSE(frame->visible());

    for (auto id : {"50s", "60s", "80s", "90s", "2000s", "2010s", "top-hits", "country", "dance", "local", "rap-rnb",
             "rock", "latin", "movies-tv", "love", "mix"})
        EXPECT_NE(LiveBadgeView::getBadgeSprite(id), nullptr) << id;
    // Collects the fill of each icon symbol in a set, where two icons of the same look would merge
    // and bring the size below 16. These are symbol names and not badge ids: the art has a 70s
    // icon, while the id "70s" gives no sprite.
    std::set<std::uint32_t> looks;
    for (auto name : {"50s", "60s", "70s", "80s", "2000s", "2010s", "TopHits", "Country", "Dance", "Local", "RnB",
             "Rock", "Latin", "Movie", "Love", "Mix"})
        looks.insert(SymbolLibrary::instance().manifest(std::string("assets.live::BadgeIcon") + name)->fill);
    EXPECT_EQ(looks.size(), 16u);
    EXPECT_EQ(LiveBadgeView::getBadgeSprite("70s"), nullptr);
}

TEST_F(LiveViewsTest, LevelBarsFillByWidthOnTheRoundPanelAndByScaleOnTheFinalScreen)
{
    auto screen = TournamentFinalScreen::create();
    auto* view = screen->progressView();
    auto fill = Screen::requirePart(screen->sprite(), "_levelXP._progressBar._fill");
    // Progress outside 0 to 1 is clamped, so -1 empties the bar and 2 fills it without stretching
    // it past its frame.
    const std::pair<double, double> cases[] = {{0.25, 0.25}, {-1, 0}, {2, 1}};
    for (const auto& [progress, scale] : cases) {
        view->setProgress(progress);
        EXPECT_DOUBLE_EQ(fill->scaleX(), scale) << progress;
    }

    // The same view is now driven through its controller, which turns the numbers into the texts:
    // level 3 becomes "Lv.3" and 120 becomes "120XP to next level". With no reward set, the reward
    // text is emptied.
    auto data = std::make_shared<MyLiveEventData>();
    data->_level = 3;
    data->_nextLevelXP = 120;
    data->_currentProgress = 0.25;
    LevelProgressViewController controller(view);
    controller.setMyLiveEventData(data);
    EXPECT_EQ(Screen::requirePart<rt::TextField>(screen->sprite(), "_levelXP._levelBubble._text")->text(), "Lv.3");
    EXPECT_EQ(Screen::requirePart<rt::TextField>(screen->sprite(), "_levelXP._progressBar._levelText")->text(),
        "120XP to next level");
    EXPECT_EQ(Screen::requirePart<rt::TextField>(screen->sprite(), "_levelXP._levelRewardText")->text(), "");
    controller.setMyLiveEventData(nullptr);
    EXPECT_TRUE(Screen::requirePart(screen->sprite(), "_levelXP")->visible()); // never hidden by the controller
}

TEST_F(LiveViewsTest, ThePlaylistIsRevealedAfterTheCardFlips)
{
    auto card = LiveArt::create("PlaylistRevealSprite");
    PlaylistRevealView view(card);
    int completed = 0, failed = 0;
    auto first = view.start("Old");
    first->onResult([&](const Either<Failure, rt::Value>& r) { r.isLeft() ? ++failed : ++completed; });
    // 500 ms falls within the first card's 750 ms wait, so the second start has to abort a running
    // reveal, and the first future fails.
    loop.advance(500);
    view.start("<Rock & Roll>")->onSuccess([&] { ++completed; });
    EXPECT_EQ(failed, 1);
    // Counted from the second start, the card is shut at 750 + 200 = 950 ms. At 940 it still bears
    // the waiting text, at 970 the name, and at 1220 it is past 1150 and fully open. The name's
    // angle brackets and ampersand must come out as plain characters.
    loop.advance(940);
    EXPECT_EQ(Screen::requirePart<rt::TextField>(card, "textfield")->text(), "Getting playlist...");
    loop.advance(30);
    EXPECT_EQ(Screen::requirePart<rt::TextField>(card, "textfield")->text(), "<Rock & Roll>");
    EXPECT_EQ(completed, 0);
    loop.advance(250);
    EXPECT_EQ(completed, 1);
    // The second future has already completed, so this abort only hides the card and the failure
    // count stays at 1.
    view.abort();
    EXPECT_FALSE(card->visible());
    EXPECT_EQ(failed, 1);
}

} // namespace
} // namespace brimble
