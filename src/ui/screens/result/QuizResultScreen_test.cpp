/*
 * Runs the result screen on a hand-stepped loop with a fake game, and checks what a player would
 * see and which events leave the screen. The fixture's open() turns a few Round values into a
 * quiz, wraps it in a presenter with fixed answers, puts the screen on the stage and records its
 * events. Tests set the scores, names and pairing in the fixture first, then call open(), step
 * frames and click through card, list, outro and weekly score. Those that open several screens
 * remove the old one and clear the recorded events between cases, because the fixture lives
 * through the whole test.
 */
#include "ui/screens/result/QuizResultScreen.h"

#include "art/SymbolLibrary.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/CurrentPlayer.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/vo/IsLikedSearchResults.h"
#include "logic/vo/ScreenshotData.h"
#include "music/bandsInTown/BandsInTownInterface.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Random.h"
#include "testing/MemoryStorage.h"
#include "testing/PendingChallenges.h"
#include "testing/RecordingSocialControllers.h"
#include "testing/core/FakeGame.h"
#include "testing/core/TextFittingTesting.h"
#include "testing/ui/PhoneStage.h"
#include "ui/LayoutChecks.h"
#include "ui/ScreenLayout.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/ClockUIManager.h"
#include "ui/quiz/LikeAnimationManager.h"
#include "ui/screens/result/ResultOutro.h"
#include "ui/screens/result/ResultSongList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace brimble {
namespace {

// One question as a test describes it. The right song is at index 0, so a pick of 0 is correct and
// another index is wrong; times are in milliseconds.
struct Round {
    int userScore;
    int opponentScore;
    std::string title;
    std::string artist;
    int opponentPick; // -1: the opponent has not answered
    int opponentTime;
    int userPick;
    int userTime;
};

// Builds one question as the quiz data carries it, with four songs of which the first is the
// answer. Ids follow the pattern song<question>-<position>, so "song0-0" is the right song of the
// first question; the like test relies on that id.
rt::Value questionData(const Round& r, int i)
{
    rt::Value songs = rt::Value::newArray();
    for (int s = 0; s < 4; ++s)
        songs.asArray()->push(rt::Value::object({{"id", "song" + std::to_string(i) + "-" + std::to_string(s)},
            {"title", s == 0 ? r.title : "other"}, {"artist", s == 0 ? r.artist : "someone"}}));
    rt::Value q = rt::Value::object({{"answerIndex", 0}, {"type", "Song"}, {"songs", songs}});
    // The key is left out altogether when the opponent has not answered, rather than set to an
    // empty answer.
    if (r.opponentPick >= 0)
        q.set("firstUserAnswer", rt::Value::object({{"answerTime", r.opponentTime}, {"answerIndex", r.opponentPick}}));
    return q;
}

// Answers the screen's questions about both players from plain fields. Totals and names can thus
// be set apart from the questions' own scores, and changed after the screen is built.
class Presenter : public QuizPresenter {
public:
    Presenter(std::shared_ptr<Quiz> quiz, bool previous)
        : QuizPresenter(std::move(quiz), nullptr, previous)
    {
    }
    bool hasOpponentPlayed() const override { return opponentPlayed; }
    std::uint32_t userQuizScore() const override { return own; }
    std::uint32_t opponentQuizScore() const override { return opp; }
    std::optional<std::string> opponentName() const override { return name; }
    // The same id stands for the opponent in the pairing data and the like results of the tests
    // below.
    std::optional<std::string> opponentId() const override { return std::string("opp"); }
    std::optional<std::string> opponentFacebookId() const override { return oppFb; }
    std::optional<std::string> userFbId() const override { return std::string("myfb"); }
    bool opponentPlayed {true};
    std::uint32_t own {0};
    std::uint32_t opp {0};
    std::string oppFb {"oppfb"};
    std::string name {"Bot"};
};

// Holds the loop, the fake game and the current screen for one test, and collects what the screen
// announces: exits from the screen itself, outroEvents from its outro clip and logged from the
// console.
class QuizResultScreenTest : public ::testing::Test {
protected:
    QuizResultScreenTest()
    {
        // Comes first, so it cannot undo what the following lines set up.
        rt::testing::resetAll();
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        // A fixed seed makes random choices repeat from run to run.
        rt::seedRandom(26);
        stage = testing::phoneStage();
        game.user = std::make_shared<User>();
        game.userId = "me";
        // EXPECT, not ASSERT: a fatal assertion returns from the function, which a constructor
        // does not allow.
        EXPECT_TRUE(brim::testing::configureOffline(loop.loop()));
        // The outro test reads this amount back as "15".
        CashAmountUIManager::setCashAmount(15);
        pvp = std::make_shared<PvPStatus>();
        pvpController.setActivePvpStatus(pvp);
    }
    ~QuizResultScreenTest() override
    {
        // The stage holds a reference too, so the screen has to leave it before the reset below
        // can let it go. The loop then runs dry before the services are reset, so that leftover
        // work does not meet a half-reset environment.
        if (screen && screen->parent())
            screen->parent()->removeChild(screen);
        screen.reset();
        loop->runUntilIdle();
        brim::testing::settleAndReset(loop.loop());
        // Puts back the phone profile, since the outro test switches to a tablet.
        rt::Capabilities::setProfile(*rt::Capabilities::findProfile("iPhone5"));
        rt::testing::resetAll();
    }

    // Five rounds of 0 points unless given.
    void open(std::vector<Round> rounds = {}, bool previous = false, bool opponentPlayed = true,
        rt::Value highscore = rt::Value::null())
    {
        // Fills up to five with correct answers worth nothing. The artist's number is the round's
        // index, so after two given rounds the fillers are "Artist 2" to "Artist 4" and do not
        // repeat one another.
        while (rounds.size() < 5)
            rounds.push_back({0, 0, "Title", "Artist " + std::to_string(rounds.size()), 0, 1000, 0, 1000});
        rt::Value list = rt::Value::newArray();
        for (std::size_t i = 0; i < rounds.size(); ++i)
            list.asArray()->push(questionData(rounds[i], static_cast<int>(i)));
        quiz = std::make_shared<Quiz>(
            rt::Value::object({{"questions", list}, {"genreName", "Pop Parade"}, {"message", message}}));
        presenter = std::make_shared<Presenter>(quiz, previous);
        // After the presenter, which scores the answers it finds.
        auto questions = quiz->getQuestions();
        for (std::size_t i = 0; i < rounds.size(); ++i) {
            questions[i]->setUserAnswer(rounds[i].userPick, rounds[i].userTime);
            questions[i]->setUserScore(rounds[i].userScore);
            questions[i]->setOpponentScore(rounds[i].opponentScore);
        }
        // Set before the screen is created, so that the screen finds these values from its first
        // look at the presenter.
        presenter->opponentPlayed = opponentPlayed;
        presenter->own = own;
        presenter->opp = opp;
        presenter->name = opponentName;
        screen = QuizResultScreen::create(presenter, highscore, false, false, false);
        // Listening starts before the screen joins the stage, so an exit during its entry is
        // recorded too. type is captured by value; it points to a string literal, which outlives
        // the loop.
        for (auto type : {"continue_pvp", "go_to_next_challenge", "return_to_home_screen"})
            screen->addEventListener(type, [this, type] { exits.push_back(type); });
        stage->addChild(screen);
        for (auto type : {"ACTION_BUTTON_DISPLAYED", "GAME_RESULT_OUT", "ENTER_WIN", "ENTER_LOST", "PLAY_WIN_SOUND",
                 "PLAY_COIN_DROP_SOUND", "INCREMENT_CASH_AMOUNT", "EXIT_WIN", "EXIT_LOST", "ENTER_SCORE",
                 "UPDATE_COUNTER"})
            screen->gameOutro->addEventListener(type, [this, type] { outroEvents.push_back(type); });
    }
    void frames(int n) { loop.stepFrames(n); }
    // The part of a weekly counter's number that shows through the counter's slot.
    static rt::Rectangle shownInSlot(const std::shared_ptr<rt::MovieClip>& counter, const char* number)
    {
        // Gives the visible part of the number in the counter's own coordinates: its bounds cut by
        // the bounds of its mask. A number at 0 to 40 behind a slot at 30 to 70 shows 30 to 40.
        // The result is empty when the number is missing, hidden or not a direct child.
        auto digits = ScreenLayout::findPart<>(counter, number);
        if (!digits || digits->parent() != counter || !digits->visible())
            return {};
        rt::Rectangle shown = digits->getBounds(counter);
        if (auto slot = digits->mask())
            shown = shown.intersection(slot->getBounds(counter));
        return shown;
    }
    // Frames until the action button is shown (the list, the count-up and the likes end).
    void toActionButton()
    {
        // Stops as soon as the event has been recorded, with 200 frames as the limit. A test that
        // opens a second screen must clear outroEvents first, or the old entry ends the wait at
        // once.
        for (int i = 0; i < 200
             && std::find(outroEvents.begin(), outroEvents.end(), "ACTION_BUTTON_DISPLAYED") == outroEvents.end();
             ++i)
            frames(1);
        // A fatal failure leaves only this helper; the calling test goes on.
        ASSERT_NE(std::find(outroEvents.begin(), outroEvents.end(), "ACTION_BUTTON_DISPLAYED"), outroEvents.end());
    }
    void click(const std::shared_ptr<rt::DisplayObject>& target)
    {
        ASSERT_TRUE(target);
        // Dispatched straight at the target without a hit test, so the part's place on the stage
        // plays no role.
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    // Finds a text field by its dotted path below a part. Callers that are unsure of it assert the
    // pointer before reading the text.
    std::shared_ptr<rt::TextField> text(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
    {
        return ScreenLayout::findPart<rt::TextField>(from, path);
    }
    // Expected texts come from the same translations as the screen's, so the tests name keys and
    // do not depend on the wording.
    std::string t(std::string_view key) { return TranslationManager::getText(key); }
    // The outro's panel of the buttons under the result; empty until the action button shows.
    std::shared_ptr<rt::DisplayObjectContainer> actionPanel()
    {
        auto panel = ScreenLayout::findPart<rt::DisplayObjectContainer>(screen->gameOutro, "actionPanel");
        // An empty sprite in place of null lets callers loop over the children without a check.
        return panel ? panel : rt::Sprite::create();
    }
    // Rows are numbered from 0, as the questions are.
    std::shared_ptr<rt::MovieClip> row(int i)
    {
        return ScreenLayout::findPart<rt::MovieClip>(screen->gameResult, "songList.song" + std::to_string(i));
    }
    // Looks for a part of a line, so prefixes added by the logger do not matter.
    bool logContains(std::string_view text) const
    {
        return std::any_of(
            logged.begin(), logged.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
    }

    // Declared first and therefore destroyed last, after the members that may still refer to it.
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    PvPController pvpController;
    std::shared_ptr<PvPStatus> pvp;
    std::shared_ptr<Quiz> quiz;
    std::shared_ptr<Presenter> presenter;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<QuizResultScreen> screen;
    std::vector<std::string> exits;
    std::vector<std::string> outroEvents;
    std::vector<std::string> logged;
    // This and the three fields below are read by open(). A change after that does not reach the
    // screen already built.
    std::string message;
    std::uint32_t own {0};
    std::uint32_t opp {0};
    std::string opponentName {"Bot"};
};

TEST_F(QuizResultScreenTest, TheRegistrySlotBuildsTheScreen)
{
    // Registers the factory and builds through the slot, the way other code reaches this screen
    // without naming its class. matches() must then recognise what the factory made.
    QuizResultScreen::registerScreen(ScreenRegistry::instance());
    auto& slot = ScreenRegistry::instance().QuizResultScreen;
    auto built = slot.factory(nullptr, rt::Value::null(), false, false, false);
    ASSERT_TRUE(built);
    EXPECT_TRUE(slot.matches(built));
}

// The card of an earlier round names its playlist in one place: where two of its fields carry the
// name, the second is the first's shadow, a couple of pixels off, drawn beneath it.
TEST_F(QuizResultScreenTest, TheLastRoundCardNamesItsPlaylistOnce)
{
    open({}, true);
    auto card = screen->songs->previousRoundCard();
    ASSERT_TRUE(card);
    // Collects the distinct places at which the name stands. A field within 2 units of a known
    // place in both directions counts as its shadow and adds nothing.
    std::vector<rt::Rectangle> places;
    for (int i = 0; i < card->numChildren(); ++i) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(card->getChildAt(i));
        if (!field || !field->visible() || field->text() != "Pop Parade")
            continue;
        // Measured on the stage, so the distance is what is seen, whatever the scale of the card.
        rt::Rectangle box = field->getBounds(stage.get());
        bool shadow = std::any_of(places.begin(), places.end(),
            [&](const rt::Rectangle& seen) { return std::abs(seen.x - box.x) <= 2 && std::abs(seen.y - box.y) <= 2; });
        if (!shadow)
            places.push_back(box);
    }
    EXPECT_EQ(places.size(), 1u);
}

// The outro of a revealed result: each case from frame 3 and, on the new iPad profile, from 17.
TEST_F(QuizResultScreenTest, TheOutroPlaysTheSequenceTheScoresGive)
{
    struct Case {
        const char* name;
        std::uint32_t own, opp;
        bool previous;
        bool won;
    };
    // A tie is the interesting pair: in a current round it plays the losing sequence, in a
    // previous one the winning sequence.
    const Case cases[] = {
        {"won", 3000, 1000, false, true},
        {"lost", 1000, 3000, false, false},
        {"tie, current", 2000, 2000, false, false},
        {"tie, previous", 2000, 2000, true, true},
    };
    for (const char* device : {"iPhone5", "iPadRetina"}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " on " + device);
            // The profile is set before open(), so the screen is built for that device.
            rt::Capabilities::setProfile(*rt::Capabilities::findProfile(device));
            outroEvents.clear();
            exits.clear();
            // These totals only decide who won. The rounds themselves stay at 0 points, which is
            // why the counted score in the outro's panel reads "0" even after 3000 to 1000.
            own = c.own;
            opp = c.opp;
            CashAmountUIManager::setCashAmount(15);
            open({}, c.previous);
            // For a previous round the list starts only once the card has been closed; without
            // this click the wait below would run out.
            if (c.previous)
                click(ScreenLayout::findPart<>(screen->songs->previousRoundCard(), "nextButton"));
            toActionButton();
            // From here on the counts concern the outro alone.
            outroEvents.clear();
            click(ScreenLayout::findPart<>(screen->gameOutro, "nextButton"));
            // Long enough for either sequence to come to rest, on frame 89 after a win or 147
            // after a loss.
            frames(150);
            const std::string rest = c.won ? "ENTER_WIN" : "ENTER_LOST";
            // The tablet enters the timeline later and meets this event once, while the phone
            // meets it twice.
            EXPECT_EQ(std::count(outroEvents.begin(), outroEvents.end(), "GAME_RESULT_OUT"),
                std::string(device) == "iPadRetina" ? 1 : 2);
            EXPECT_EQ(std::count(outroEvents.begin(), outroEvents.end(), rest), 1);
            EXPECT_EQ(std::count(outroEvents.begin(), outroEvents.end(), "PLAY_WIN_SOUND"), c.won ? 1 : 0);
            // A win plays the coin sound three times, a loss once.
            EXPECT_EQ(std::count(outroEvents.begin(), outroEvents.end(), "PLAY_COIN_DROP_SOUND"), c.won ? 3 : 1);
            EXPECT_EQ(screen->gameOutro->currentFrame(), c.won ? 89 : 147);
            EXPECT_EQ(text(screen->gameOutro, "coinsAmount.textfield")->text(), "15");
            EXPECT_EQ(text(screen->gameOutro, "titleBox.textfield")->text(), t(c.won ? "YOU_WON" : "YOU_LOST"));
            EXPECT_EQ(text(screen->gameOutro, "coinsExplanation.textfield")->text(), t("EARNED_COINS_LABEL"));
            // The outro's own panels carry the final counted scores.
            EXPECT_EQ(text(screen->gameOutro, "userPanel.userScore")->text(), "0");
            // The second click moves on to the weekly score, which rests on frame 162 and is not
            // yet an exit. The third click, below, leaves the screen.
            click(ScreenLayout::findPart<>(screen->gameOutro, "nextButton"));
            frames(20);
            EXPECT_EQ(screen->gameOutro->currentFrame(), 162);
            EXPECT_EQ(std::count(outroEvents.begin(), outroEvents.end(), "UPDATE_COUNTER"), 1);
            EXPECT_TRUE(exits.empty());
            click(ScreenLayout::findPart<>(screen->gameOutro, "nextButton"));
            EXPECT_EQ(exits, std::vector<std::string> {"continue_pvp"});
            // Leaving also gives up the like animations.
            EXPECT_FALSE(screen->likeAnimationManager);
            // The next case opens a screen of its own, so the old one must leave the stage and be
            // released.
            stage->removeChild(screen);
            screen.reset();
        }
    }
}

TEST_F(QuizResultScreenTest, ScoresCountUpInDecimalSteps)
{
    // Just one round carries points, so the totals to reach are 2350 and 1000.
    open({{2350, 1000, "Title", "A", 0, 1000, 0, 1000}});
    std::vector<std::string> user, opponent;
    // Notes a value only when it differs from the last one. The lists below therefore fix the
    // order of the steps, not how many frames a step lasts.
    for (int i = 0; i < 80; ++i) {
        frames(1);
        auto u = text(screen->gameResult, "userPanel.userScore")->text();
        auto o = text(screen->gameResult, "friendsPanel.friendsScore")->text();
        if (user.empty() || user.back() != u)
            user.push_back(u);
        if (opponent.empty() || opponent.back() != o)
            opponent.push_back(o);
    }
    // The largest step that still fits is taken: 2350 is two steps of 1000, three of 100 and five
    // of 10, which with the starting "0" makes eleven values.
    EXPECT_EQ(user,
        (std::vector<std::string> {
            "0", "1000", "2000", "2100", "2200", "2300", "2310", "2320", "2330", "2340", "2350"}));
    // 1000 is reached in a single step.
    EXPECT_EQ(opponent, (std::vector<std::string> {"0", "1000"}));
}

TEST_F(QuizResultScreenTest, TheOpponentWhoHasNotPlayedWaits)
{
    // The third argument says that the opponent has not played yet.
    open({}, false, false);
    frames(80);
    // A waiting label stands where the opponent's points would be, and the rows hide the
    // opponent's picture.
    EXPECT_EQ(text(screen->gameResult, "friendsPanel.friendsScore")->text(), t("WAITING_LABEL"));
    EXPECT_FALSE(row(0)->getChildByName("friendsPicture")->visible());
    ASSERT_TRUE(screen->outro);
    // An open round is not a win, even though nobody has beaten the player.
    EXPECT_FALSE(screen->outro->userHasWon());
}

// The weekly counters: which one rolls and what it shows.
TEST_F(QuizResultScreenTest, TheWeeklyCounterOfTheWinnerRolls)
{
    // counter names the clip that should roll, or is null when none should. shown and next are the
    // numbers before and after the roll.
    struct Case {
        const char* name;
        bool previous;
        std::uint32_t own, opp;
        rt::Value weekly; // the pairing's weekly scores: user, opponent
        const char* counter;
        std::string shown, next;
        bool newWeek;
    };
    // A previous round is already in the weekly scores, so the winner's counter rolls up to the
    // stored number: 3 to 2 shows 2, then 3. A current round is not counted yet, so the counter
    // rolls one beyond it: 1 to 4 shows 4, then 5. With 0 to 0 after a previous round, a new week
    // has begun and no counter rolls.
    const Case cases[] = {
        {"previous, won 3 to 2", true, 2, 1, rt::Value::array({3, 2}), "userCounter", "2", "3", false},
        {"previous, lost 2 to 3", true, 1, 2, rt::Value::array({2, 3}), "opponentCounter", "2", "3", false},
        {"previous, new week", true, 2, 1, rt::Value::array({0, 0}), nullptr, "", "", true},
        {"current, lost 1 to 4", false, 1, 2, rt::Value::array({1, 4}), "opponentCounter", "4", "5", false},
        {"current, tie 2 to 2", false, 2, 2, rt::Value::array({2, 2}), "opponentCounter", "2", "3", false},
        // The creator of a tied round sees it later as won, and the pairing counts it so.
        {"previous, tie, first of the week", true, 2, 2, rt::Value::array({1, 0}), "userCounter", "0", "1", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        pvp = std::make_shared<PvPStatus>();
        // The player is side a and the opponent side b, so the first weekly number belongs to the
        // player.
        pvp->initWithObject(rt::Value::object({{"aId", CurrentPlayer::id()}, {"bId", "opp"},
            {"aWeeklyScore", c.weekly.at(0)}, {"bWeeklyScore", c.weekly.at(1)}}));
        // The pairing must be active before open(), as the score panel is filled from it.
        pvpController.setActivePvpStatus(pvp);
        own = c.own;
        opp = c.opp;
        // Without this, toActionButton would find the event of the case before and return at once.
        outroEvents.clear();
        open({}, c.previous);
        if (c.previous)
            click(ScreenLayout::findPart<>(screen->songs->previousRoundCard(), "nextButton"));
        toActionButton();
        click(ScreenLayout::findPart<>(screen->gameOutro, "nextButton"));
        frames(150);
        click(ScreenLayout::findPart<>(screen->gameOutro, "nextButton"));
        // While it rolls, the old number leaves the slot as the new one comes in: never both
        // drawn in one place.
        bool rolled = false;
        for (int i = 0; i < 30; ++i) {
            frames(1);
            // When no counter is expected there is nothing to follow, and rolled stays false.
            auto rolling = c.counter
                ? ScreenLayout::findPart<rt::MovieClip>(screen->gameOutro, std::string("scorePanel.") + c.counter)
                : nullptr;
            if (!rolling)
                continue;
            rt::Rectangle old = shownInSlot(rolling, "previous"), now = shownInSlot(rolling, "next");
            // Checked on each frame, since an overlap could last for just one of them.
            EXPECT_TRUE(old.intersection(now).isEmpty()) << "frame " << rolling->currentFrame();
            // Needs a frame on which parts of both numbers show. This tells a real roll from a
            // jump straight to the new number.
            rolled = rolled || (!old.isEmpty() && !now.isEmpty());
        }
        EXPECT_EQ(rolled, c.counter != nullptr);
        auto panel = ScreenLayout::findPart<>(screen->gameOutro, "scorePanel");
        ASSERT_TRUE(panel);
        EXPECT_EQ(screen->gameOutro->currentFrame(), 162);
        // In a new week the counter and the separator give way to the reset clip, which comes to
        // rest on frame 14.
        if (c.newWeek) {
            ASSERT_TRUE(screen->outro->newWeekReset());
            EXPECT_FALSE(ScreenLayout::findPart<>(panel, "userCounter")->visible());
            EXPECT_FALSE(ScreenLayout::findPart<>(panel, "separator")->visible());
            EXPECT_EQ(screen->outro->newWeekReset()->currentFrame(), 14);
        } else {
            auto counter = ScreenLayout::findPart<rt::MovieClip>(panel, c.counter);
            ASSERT_TRUE(counter);
            ASSERT_TRUE(text(counter, "next.textfield"));
            EXPECT_EQ(text(counter, "previous.textfield")->text(), c.shown);
            EXPECT_EQ(text(counter, "next.textfield")->text(), c.next);
            // The roll ends on this frame and stays there.
            EXPECT_EQ(counter->currentFrame(), 17);
        }
        // One clock is registered while the weekly score is up, and the click that leaves the
        // screen must give it back.
        EXPECT_EQ(ClockUIManager::getCount(), 1);
        click(ScreenLayout::findPart<>(screen->gameOutro, "nextButton"));
        EXPECT_EQ(ClockUIManager::getCount(), 0);
        stage->removeChild(screen);
        screen.reset();
    }
}

// The opponent's name stands in a box beside the picture on the result card and on the week's
// score: a long one is cut to each box.
TEST_F(QuizResultScreenTest, ALongOpponentNameIsCutWithAnEllipsisOnTheCardAndTheWeeksScore)
{
    // The lower total for the opponent gives the winning path to the weekly score.
    own = 2;
    opp = 1;
    opponentName = "Maximiliana Bartholomew-Jonesz"; // 30 characters
    open();
    // reach brings the screen to the place in question, and field looks the text up only
    // afterwards, when it exists.
    struct Case {
        const char* name;
        std::function<void()> reach;
        std::function<std::shared_ptr<rt::TextField>()> field;
    };
    // Both cases use one screen and their order matters: the card is read right after opening, and
    // the second case then clicks on to the weekly score.
    const Case cases[] = {
        {"result card", [] {}, [&] { return text(screen->gameResult, "friendsPanel.friendsName"); }},
        {"week's score",
            [&] {
                toActionButton();
                click(ScreenLayout::findPart<>(screen->gameOutro, "nextButton"));
                frames(150);
                click(ScreenLayout::findPart<>(screen->gameOutro, "nextButton"));
                frames(30);
            },
            [&] { return text(screen->gameOutro, "scorePanel.opponentName"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.reach();
        auto field = c.field();
        ASSERT_TRUE(field);
        EXPECT_TRUE(testing::cutWithEllipsisInItsBox(*field));
    }
}

TEST_F(QuizResultScreenTest, SongRowsShowTitlesTimesAndConcertBadges)
{
    // Switched on before open(), because the lookup is queued by the time open() returns.
    GameConstants::isBandsInTownActivated = true;
    for (bool previous : {false, true}) {
        SCOPED_TRACE(previous ? "previous" : "current");
        // The two titles sit on either side of the 16-unit limit, and both rows share an artist of
        // 15 units. In the first round the opponent is right and the player wrong; in the second
        // it is the other way round.
        open({{0, 0, "Sixteen chars ok", "Fifteen letters", 0, 2345, 1, 1250},
                 {0, 0, "Seventeen chars!!", "Fifteen letters", 1, 900, 0, 3000}},
            previous);
        auto lookup = screen->songs->concerts();
        ASSERT_TRUE(lookup);
        // One request covers the whole list. It names five artists, so the one that appears twice
        // is not merged.
        ASSERT_EQ(lookup->apiCallQueue().size(), 1u);
        auto call = lookup->apiCallQueue()[0];
        EXPECT_EQ(call->artists.size(), 5u);
        if (previous)
            click(ScreenLayout::findPart<>(screen->songs->previousRoundCard(), "nextButton"));
        // Enough frames for the first two rows to be in before the concert answer comes.
        frames(30);
        EXPECT_EQ(text(row(0), "songTextfield")->text(), "Sixteen chars ok");
        // 17 units are cut to the first 16 plus the dots, while the 16 above stay whole.
        EXPECT_EQ(text(row(1), "songTextfield")->text(), "Seventeen chars!...");
        EXPECT_EQ(text(row(0), "artistTextfield")->text(), "Fifteen letters");
        EXPECT_FALSE(ScreenLayout::findPart<>(row(0), "onTourBadge")->visible());
        // Both rows of that artist get the badge.
        call->onComplete(rt::Value(R"({"data": {"Fifteen letters": {"venue": {"name": "Hall"}}}})"));
        // The same name is cut in a previous round, where 14 units fit beside the badge, and whole
        // in a current one, where 17 do.
        for (int r : {0, 1}) {
            EXPECT_TRUE(ScreenLayout::findPart<>(row(r), "onTourBadge")->visible());
            EXPECT_EQ(text(row(r), "artistTextfield")->text(), previous ? "Fifteen letter..." : "Fifteen letters");
        }
        // An answer about an artist who is in no row must pass without disturbing the list.
        call->onComplete(rt::Value(R"({"data": {"Nobody here": {"title": "x"}}})"));
        frames(30);
        // The time is checked twice, as the member set on the clip and as the text its timeline
        // then writes.
        EXPECT_EQ(ScreenLayout::findPart<>(row(0), "friendsPicture")->getMember("answerTime").toString(), "2.345s");
        EXPECT_EQ(text(row(0), "friendsPicture.textfield")->text(), "2.345s");
        // "WrongAnswer" plays on to its rest without writing a time.
        EXPECT_EQ(ScreenLayout::findPart<rt::MovieClip>(row(1), "friendsPicture")->currentFrame(), 9);
        // The opponent's wrong answer leaves the time field blank.
        EXPECT_EQ(text(row(1), "friendsPicture.textfield")->text(), "");
        // The player's time is written even when wrong.
        EXPECT_EQ(ScreenLayout::findPart<>(row(0), "userPicture")->getMember("answerTime").toString(), "1.25s");
        stage->removeChild(screen);
        screen.reset();
    }
}

TEST_F(QuizResultScreenTest, LikesDropAfterTheListAndRowsAnswerOnlyThen)
{
    testing::FakeGame* fake = &game;
    std::shared_ptr<rt::Sprite> details;
    open();
    // Opening the screen asks for the likes once, on behalf of the player.
    ASSERT_EQ(fake->likeQuestions.size(), 1u);
    EXPECT_EQ(fake->likeQuestions[0].first, "me");
    auto results = std::make_shared<IsLikedSearchResults>();
    // Both players like the first question's right song, so both marks are expected in row 0 and
    // nowhere else.
    results->setBackendData(rt::Value::object({{"song0-0", rt::Value::array({"me", "opp"})}}));
    // The answer arrives before the rows are in, so it has to be kept until the list has finished.
    fake->likedDataCallback(results);
    // Stops in the middle of the drops: the rows are in, but the animation has not ended.
    frames(62);
    ASSERT_TRUE(screen->likeAnimationManager);
    EXPECT_FALSE(screen->likeAnimationManager->isAnimationFinished());
    // A tap during the drops is ignored: the row stays where it is.
    click(row(0));
    // Lets the drops finish; after this a tap would be accepted.
    frames(40);
    EXPECT_TRUE(screen->likeAnimationManager->isAnimationFinished());
    EXPECT_TRUE(ScreenLayout::findPart<>(row(0), "playerLike")->visible());
    EXPECT_TRUE(ScreenLayout::findPart<>(row(0), "opponentLike")->visible());
    // Back from the song details: nothing is rebuilt and the likes are set at once.
    auto list = ScreenLayout::findPart<rt::MovieClip>(screen->gameResult, "songList");
    // Taking the screen off the stage and putting it back stands for a visit to the song details.
    stage->removeChild(screen);
    stage->addChild(screen);
    EXPECT_EQ(fake->likeQuestions.size(), 2u);
    // The same object, not merely an equal one: the list was kept and not built again.
    EXPECT_EQ(ScreenLayout::findPart<rt::MovieClip>(screen->gameResult, "songList"), list);
    // No frames are stepped before the next check, so the marks must be set by the call itself and
    // not by an animation.
    fake->likedDataCallback(results);
    EXPECT_TRUE(ScreenLayout::findPart<>(row(0), "playerLike")->visible());
    // Still five: coming back does not add the rows a second time.
    EXPECT_EQ(screen->songs->rowsIn(), 5);
}

TEST_F(QuizResultScreenTest, TheChallengeRequestAnswerDecidesWhetherToConfirm)
{
    // answer is what the share dialog hands back; cancelled says whether the screen should take it
    // as a refusal and stay.
    struct Case {
        const char* name;
        rt::Value answer;
        bool cancelled;
    };
    // A refusal is the word "cancel" in params, also behind an "&", or a true cancel value. A
    // cancel of 0 and a null answer both count as sent.
    const Case cases[] = {
        {"params cancel", rt::Value::object({{"params", "cancel"}}), true},
        {"params a&cancel", rt::Value::object({{"params", "a&cancel"}}), true},
        {"cancel true", rt::Value::object({{"cancel", true}}), true},
        {"cancel 0", rt::Value::object({{"cancel", 0}}), false},
        {"null", rt::Value::null(), false},
    };
    testing::RecordingShareController share;
    GameConstants::nextChallengeVersion = 2; // home at once after the post
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        exits.clear();
        open({}, false, false);
        screen->sendRequest();
        ASSERT_FALSE(share.challengeRequests.empty());
        // The recorded callback plays the part of the player answering the dialog.
        share.challengeRequests.back().callback(c.answer);
        EXPECT_EQ(exits.empty(), c.cancelled);
        // Tells something only about a refusal, which must put at least a third child on the
        // screen. For the other answers both sides are false.
        EXPECT_EQ(screen->numChildren() > 2 && c.cancelled, c.cancelled);
        // The time-out after an answer changes nothing more.
        loop.advance(5000);
        // One exit at most: the time-out must not add a second one to an answer that already went
        // home.
        EXPECT_EQ(exits.size(), c.cancelled ? 0u : 1u);
        stage->removeChild(screen);
        screen.reset();
    }
    // Unanswered, the time-out counts as sent; a late answer only removes the loading screen.
    exits.clear();
    open({}, false, false);
    screen->sendRequest();
    loop.advance(5000);
    EXPECT_EQ(exits, std::vector<std::string> {"return_to_home_screen"});
    // Cleared so that the list below holds nothing but the effect of the late answer.
    game.calls.clear();
    // Even a refusal comes too late here, as the screen has already gone home.
    share.challengeRequests.back().callback(rt::Value::object({{"cancel", true}}));
    EXPECT_EQ(exits.size(), 1u);
    EXPECT_EQ(game.calls, std::vector<std::string> {"removeLoadingScreen"});
}

TEST_F(QuizResultScreenTest, TheNextChallengeBarWaitsThenSlidesIn)
{
    // Lives until the end of the test, so the controller is there when the screen wants the next
    // challenge.
    QuizController quizController;
    game.sessionProxy = std::make_shared<SessionProxy>();
    // The bar has something to offer only when challenges are waiting, hence three of them.
    game.sessionProxy->setPvpStatusArray(testing::pendingChallenges(3));
    open({}, false, false);
    screen->screenAfterPost();
    auto bar = screen->nextChallengeButtonsContainer;
    ASSERT_TRUE(bar);
    std::vector<double> xs;
    // Reads the position after each single frame, so the whole movement is compared and not just
    // its end.
    for (int i = 0; i < 18; ++i) {
        frames(1);
        xs.push_back(bar->x());
    }
    // Nine frames of waiting at 370, then eight steps of 84 to the left, from 286 down to -302,
    // and a last step to the resting place at -303: 18 values for 18 frames.
    std::vector<double> expected(9, 370);
    for (int k = 1; k <= 8; ++k)
        expected.push_back(370 - 84 * k);
    expected.push_back(-303);
    EXPECT_EQ(xs, expected);
    // Once at rest the bar takes clicks.
    EXPECT_TRUE(bar->mouseChildren());
}

TEST_F(QuizResultScreenTest, TheTrialAccountCleansUpBeforeGoingHome)
{
    // The trial flag sends the player home straight after the post, without the bar for the next
    // challenge.
    GameConstants::isTrial = true;
    open({}, false, false);
    screen->screenAfterPost();
    EXPECT_EQ(exits, std::vector<std::string> {"return_to_home_screen"});
    // The clean-up must have run as part of leaving, not when the screen is destroyed.
    EXPECT_FALSE(screen->likeAnimationManager);
}

TEST_F(QuizResultScreenTest, TheScreenshotNamesTheWinnerAndTagsBothPlayers)
{
    testing::RecordingScreenshotController screenshots;
    // Equal totals, so the text has to cope with a round that has no higher score.
    own = 2000;
    opp = 2000;
    open();
    // A quote in the id would break tags that were joined by hand without escaping. The change
    // after open() works because the id is read when the screenshot is taken.
    presenter->oppFb = "a\"b";
    screen->onScreenshotTaken(nullptr);
    ASSERT_EQ(screenshots.published.size(), 1u);
    auto data = screenshots.published[0].screenshot;
    // A brace left over would mean a placeholder that was not filled in.
    EXPECT_EQ(data->twitterDefaultText.find("{"), std::string::npos);
    auto tags = rt::JSON::parse(*data->tags);
    // The second tag is the opponent's, and the id must come back from the JSON unchanged.
    EXPECT_EQ(tags.at(1).get("tag_uid").toString(), "a\"b");
    // Looks for a backslash followed by n as two characters: line breaks in the translated text
    // must have become real ones.
    EXPECT_EQ(data->description.find("\\n"), std::string::npos);
}

// The chat button's mark after a revealed round: the platform chat's unread count up to 99, "99+"
// above, no mark without unread messages or earlier chat.
TEST_F(QuizResultScreenTest, TheChatButtonMarksTheUnreadCount)
{
    GameConstants::isChatActivated = true;
    struct Case {
        const char* name;
        int unread;
        const char* amount; // "" for no mark
    } cases[] = {{"none", 0, ""}, {"one", 1, "1"}, {"99", 99, "99"}, {"100", 100, "99+"}, {"250", 250, "99+"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        outroEvents.clear();
        // Builds the chain from which the count is read: a user with one duo, whose chat holds the
        // unread number.
        auto user = std::make_shared<brim::BrimUser>("brim-opp");
        auto duo = std::make_shared<brim::BrimDuo>("duo-opp");
        duo->_chat = std::make_shared<brim::BrimChat>(duo->id());
        duo->_chat->_nbUnread = c.unread;
        user->_duos->items.push_back(rt::Value(duo));
        // The user goes into the store under "brim-opp", the id that the pairing below gives for
        // the opponent.
        brim::Store::instance().updateModel(user, false, false);
        pvp = std::make_shared<PvPStatus>();
        pvp->initWithOpponentData(rt::Value::object({{"opponentId", "opp"}, {"opponentGrandoId", "brim-opp"}}), false);
        pvpController.setActivePvpStatus(pvp);
        open();
        toActionButton();
        std::shared_ptr<rt::MovieClip> mark;
        std::shared_ptr<rt::DisplayObject> chatButton;
        auto panel = actionPanel();
        // Finds the row by its chat button, then the mark among that row's children by its text
        // field. Both pointers stay null when nothing fits.
        for (int i = 0; i < panel->numChildren(); ++i) {
            auto child = std::dynamic_pointer_cast<rt::MovieClip>(panel->getChildAt(i));
            if (auto button = child ? ScreenLayout::findPart<>(child, "chatButton") : nullptr) {
                chatButton = button;
                for (int k = 0; k < child->numChildren(); ++k)
                    if (ScreenLayout::findPart<rt::TextField>(child->getChildAt(k), "messageAmount"))
                        mark = std::dynamic_pointer_cast<rt::MovieClip>(child->getChildAt(k));
            }
        }
        ASSERT_TRUE(chatButton) << "the action row with the chat button";
        // The first character of amount is zero exactly for the empty string, so a mark is
        // expected only where a text is given.
        EXPECT_EQ(static_cast<bool>(mark), *c.amount != 0);
        if (mark) {
            EXPECT_EQ(text(mark, "messageAmount")->text(), c.amount);
            // The mark shares the button's origin, so its art places it relative to the button.
            EXPECT_EQ(mark->x(), chatButton->x());
            EXPECT_EQ(mark->y(), chatButton->y());
        }
        stage->removeChild(screen);
        screen.reset();
        // The next case stores a new user under the same id, so this one has to go first.
        brim::Store::instance().removeModel(user);
    }
}

// The chat button beside Next shows what it opens: the art draws a mark on it, not a plain tile.
// The two stand side by side on one line, centred together under the result, with no band drawn
// behind them.
TEST_F(QuizResultScreenTest, TheChatButtonShowsItsMark)
{
    GameConstants::isChatActivated = true;
    open();
    toActionButton();
    // A white picture of the whole stage for the layout check to work on.
    auto frame = rt::BitmapData::create(640, 960, false, 0xFFFFFF);
    LayoutCheckOptions options;
    // Just the one rule is switched on, so other layout findings cannot fail this test.
    options.rules = {std::string(LayoutRule::BlankTappable)};
    std::shared_ptr<rt::MovieClip> row;
    auto panel = actionPanel();
    // The condition on row ends the loop at the first clip that contains a chat button.
    for (int i = 0; i < panel->numChildren() && !row; ++i)
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(panel->getChildAt(i));
            clip && ScreenLayout::findPart<>(clip, "chatButton"))
            row = clip;
    ASSERT_TRUE(row) << "the action row with the chat button";
    // Findings about other parts of the stage are passed over; the test fails only when the path
    // names the chat button.
    for (const auto& issue : checkLayout(*stage, *frame, "result", options))
        EXPECT_EQ(issue.path.find("chatButton"), std::string::npos) << issue.toString();

    auto chat = ScreenLayout::findPart<>(row, "chatButton");
    auto next = ScreenLayout::findPart<>(row, "nextButton");
    ASSERT_TRUE(chat && next);
    // Both boxes are in stage coordinates, so they can be compared with each other and with the
    // stage's width of 640.
    const rt::Rectangle c = chat->getBounds(stage.get()), n = next->getBounds(stage.get());
    EXPECT_LE(c.right(), n.x) << "the chat button stands left of Next, apart from it";
    EXPECT_NEAR(c.y + c.height / 2, n.y + n.height / 2, 1) << "on one line";
    // Equal margins mean a centred pair: the space left of the chat button against the space right
    // of Next, within 2 units.
    EXPECT_NEAR(c.x, 640 - n.right(), 2) << "the pair centred on the stage";
    EXPECT_TRUE(row->graphics().empty()) << "no band drawn behind the two buttons";
}

// The action button after a first turn nudges the opponent through the social network only when
// the player is signed in there, the pairing is known and its opponent may be nudged.
TEST_F(QuizResultScreenTest, TheFirstTurnNudgesOnlyASignedInPlayersFriend)
{
    testing::RecordingShareController share;
    GameConstants::nextChallengeVersion = 2; // home at once after the post
    game.storage = std::make_shared<testing::MemoryStorage>();
    // The first three cases each take away one condition and the last meets them all. logged is
    // the line that tells which condition stopped the request.
    struct Case {
        const char* name;
        bool signedIn;
        bool pairing;
        bool friends;
        const char* logged; // "" when the request goes out
    } cases[] = {
        {"no social session", false, true, true, "user not logged in with fb"},
        {"no pairing", true, false, true, "pvp status is null"},
        {"may not nudge", true, true, false, "cannot nudge with fb"},
        {"a request", true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        exits.clear();
        // The log and the recorded requests grow across cases, so both are emptied before each
        // one; an older line could otherwise satisfy the check.
        logged.clear();
        share.challengeRequests.clear();
        game.facebookLoggedIn = c.signedIn;
        // Stays null for the case without a pairing and is handed to the controller like that,
        // which also removes the pairing of the case before.
        pvp = nullptr;
        if (c.pairing) {
            pvp = std::make_shared<PvPStatus>();
            // The second argument carries whether this opponent may be nudged.
            pvp->initWithOpponentData(rt::Value::object({{"opponentId", "opp"}, {"opponentFuid", "oppfb"}}), c.friends);
        }
        pvpController.setActivePvpStatus(pvp);
        open({}, false, false);
        screen->onActionButtonClicked(false);
        if (*c.logged) {
            // A stopped request does not hold the player up: the screen still goes home, only
            // without asking the opponent.
            EXPECT_TRUE(share.challengeRequests.empty());
            EXPECT_TRUE(logContains(c.logged));
            EXPECT_EQ(exits, std::vector<std::string> {"return_to_home_screen"});
        } else {
            ASSERT_EQ(share.challengeRequests.size(), 1u);
            // The request is addressed by the opponent's social id, not by the game's own id
            // "opp".
            EXPECT_EQ(share.challengeRequests[0].friendUid, "oppfb");
            EXPECT_TRUE(exits.empty()) << "the screen waits for the answer";
            // The answer is what releases the screen, so the exit must appear now and not before.
            share.challengeRequests[0].callback(rt::Value::object({{"request", "1"}}));
            EXPECT_EQ(exits, std::vector<std::string> {"return_to_home_screen"});
        }
        stage->removeChild(screen);
        screen.reset();
    }
}

// The result popups' own timelines: the chat boxes are ready on frames 11, 1 and 16, the concert
// notice stops after its entry and announces the end of its exit, the "why" caption changes colour.
TEST_F(QuizResultScreenTest, TheResultPopupTimelinesAnnounceOnTheirFrames)
{
    auto& library = SymbolLibrary::instance();
    // ready is the frame on which the box announces itself and also the one it stops on.
    struct Case {
        const char* symbol;
        int ready;
    } cases[] = {{"ChatBoxFree", 11}, {"ChatBoxPowerUp", 1}, {"ChatBoxUnlimited", 16}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.symbol);
        auto box = library.createAs<rt::MovieClip>(c.symbol);
        ASSERT_TRUE(box);
        // 0 is no valid frame, so it would show that the event never came.
        int readyOn = 0;
        // Attached before the box joins the stage, because ChatBoxPowerUp announces itself on its
        // very first frame.
        box->addEventListener("CHATBOX_READY", [&] { readyOn = box->currentFrame(); });
        stage->addChild(box);
        // Runs past the latest of the three frames, 16, so a box that failed to stop would be
        // caught by the second check.
        frames(20);
        EXPECT_EQ(readyOn, c.ready);
        EXPECT_EQ(box->currentFrame(), c.ready);
        EXPECT_TRUE(text(box, "text") && ScreenLayout::findPart<>(box, "nextButton"));
        stage->removeChild(box);
    }

    auto notice = library.createAs<rt::MovieClip>("PopUpConcertInfoAnimation");
    ASSERT_TRUE(notice);
    // Counts the announcements, so a repeated one would be noticed as well as a missing one.
    int exited = 0;
    notice->addEventListener("ExitAnimationCompleted", [&] { ++exited; });
    stage->addChild(notice);
    notice->play();
    frames(15);
    // Fifteen frames were stepped but the clip stands on 10, so the entry has stopped by itself.
    EXPECT_EQ(notice->currentFrame(), 10);
    EXPECT_TRUE(text(notice, "popup.artist") && ScreenLayout::findPart<>(notice, "popup.closeBtn")
        && text(notice, "popup.learnMoreBtn.textfield"));
    // The exit has to be started from outside; it then runs to frame 20 and announces its end
    // once.
    notice->gotoAndPlay("exit");
    frames(15);
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(notice->currentFrame(), 20);
    stage->removeChild(notice);

    auto why = library.createAs<rt::MovieClip>("WhyButton_55");
    ASSERT_TRUE(why);
    stage->addChild(why);
    // Still on frame 1 after two steps, so the clip does not run on by itself.
    frames(2);
    EXPECT_EQ(why->currentFrame(), 1);
    EXPECT_EQ(text(why, "textfield")->textColor(), 0x4C626Du);
    // The frame number alone selects the colour of the caption: one for frame 1, another for frame
    // 2.
    why->gotoAndStop(2);
    EXPECT_EQ(text(why, "textfield")->textColor(), 0x6E91A3u);
    stage->removeChild(why);
}

} // namespace
} // namespace brimble
