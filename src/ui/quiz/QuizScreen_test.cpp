/*
 * Drives a real QuizScreen on a clock stepped by hand and checks what it shows, plays and
 * dispatches. The fixture takes the quiz engine's part: open() builds a quiz and puts the screen
 * on the stage, show() hands it a question, tap() clicks a button, and the answer event runs
 * onAnswer(), which scores the answer and calls the screen back with the results. Events, log
 * lines and started effects are recorded on the way and compared. Time moves with loop.advance(),
 * so a test shows a question, waits for its song and then taps to get a known answer time.
 */
#include "ui/quiz/QuizScreen.h"

#include "art/FrameScript.h"
#include "art/Symbol.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/MasteryMeter.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/InterstitialController.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/quiz/QuizStateEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/media/NullAudioOutput.h"
#include "runtime/media/Sound.h"
#include "runtime/values/Random.h"
#include "testing/core/FakeGame.h"
#include "testing/ui/QuizScreenStage.h"
#include "tween/FrameTween.h"
#include "ui/ScreenLayout.h"
#include "ui/SoundBundler.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/quiz/AnswerButtonsHelper.h"
#include "ui/quiz/BubbleSpeech.h"
#include "ui/quiz/LoadingAnimator.h"
#include "ui/quiz/QuizMasteryStars.h"
#include "ui/quiz/QuizProgressStrip.h"
#include "ui/quiz/TextNumberAnimator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brimble {
namespace {

// A question whose song runs on the loop's clock: stopping it gives the time since it started.
class ClockQuestion : public Question {
public:
    using Question::Question;
    void playSong() override
    {
        playing = true;
        startedAt = rt::getTimer();
    }
    // The milliseconds returned become the answer's time: a song started at 300 and stopped at
    // 2800 gives 2500, which the progress strip writes as "2.5s".
    std::int32_t stopSong() override
    {
        playing = false;
        return rt::getTimer() - startedAt;
    }
    bool playing {false};
    int startedAt {0};
};

// The five songs' titles are "q<question>s<song>"; `right` is the right song's index and `opponent`
// the opponent's pick (-1: none) after `opponentTime` ms.
rt::Value questionData(int i, int right, int opponent, int opponentTime, const char* type = "Song")
{
    // Ids run on from question to question, four to each: question 1 has ids 4 to 7 and the titles
    // q1s0 to q1s3.
    rt::Value songs = rt::Value::newArray();
    for (int s = 0; s < 4; ++s)
        songs.asArray()->push(rt::Value::object({{"id", std::to_string(i * 4 + s)},
            {"title", "q" + std::to_string(i) + "s" + std::to_string(s)}, {"artist", "Artist " + std::to_string(s)}}));
    rt::Value q = rt::Value::object({{"answerIndex", right}, {"type", type}, {"songs", songs}});
    // When the opponent has no pick the field is left out altogether, not filled with -1.
    if (opponent >= 0)
        q.set("firstUserAnswer", rt::Value::object({{"answerTime", opponentTime}, {"answerIndex", opponent}}));
    return q;
}

// Answers two of the screen's queries from plain fields. They are read at the time of the call, so
// a test can still change them after open(), as the level-up test does with the mastery the player
// reaches.
class Presenter : public QuizPresenter {
public:
    explicit Presenter(std::shared_ptr<Quiz> quiz)
        : QuizPresenter(std::move(quiz), nullptr, false)
    {
    }
    bool hasOpponentPlayed() const override { return opponentPlayed; }
    MasteryItem getUserMastery() const override { return masteryAfter; }
    bool opponentPlayed {true};
    MasteryItem masteryAfter {3, 5, 10};
};

// The effects started on the null sink since it was last cleared. The sink knows a start by its
// length only, and some embedded effects share one: an effect reads as the names of every effect of
// its length ("SoundGood|SoundBoostUse").
std::string soundsOfLength(double length)
{
    // Lengths are compared exactly. Names are joined in the order of the bundler's list, so one
    // length gives the same string whether it comes from a played or an expected effect.
    std::string names;
    for (const auto& entry : SoundBundler::sounds())
        if (SoundBundler::create(entry.first)->length() == length)
            names += (names.empty() ? "" : "|") + std::string(entry.first);
    return names.empty() ? "unknown" : names;
}
// Reading also empties the sink, so a call covers the time since the call before. Tests sometimes
// call it and drop the result, just to start from silence.
std::vector<std::string> playedSounds()
{
    std::vector<std::string> names;
    for (const auto& start : rt::media::AudioOutput::nullSink().starts())
        names.push_back(soundsOfLength(start.lengthMs));
    rt::media::AudioOutput::nullSink().clearStarts();
    return names;
}
// What playedSounds() reads for these effects.
std::vector<std::string> heard(std::initializer_list<std::string_view> sounds)
{
    // Expected effects go through the same lookup by length as the played ones; comparing plain
    // names would fail for effects that share a length.
    std::vector<std::string> names;
    for (auto sound : sounds)
        names.push_back(soundsOfLength(SoundBundler::create(sound)->length()));
    return names;
}

// One quiz event as the listener in open() saw it, with the loop's clock in milliseconds. The data
// stay a default value when the event is not a QuizStateEvent.
struct Recorded {
    std::string type;
    int at;
    rt::Value data;
};

// Holds one screen, its quiz and the running scores an engine would keep. Members are destroyed in
// reverse order, so the loop, declared first, outlives the others.
class QuizScreenTest : public ::testing::Test {
protected:
    QuizScreenTest()
    {
        rt::testing::resetAll();
        // The sink writes into this fixture, which is why the destructor resets the logger while
        // the list of lines still exists.
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        bool configured = false;
        stage = testing::QuizScreenStage::setUp(loop.loop(), 25, &configured);
        EXPECT_TRUE(configured);
        game.user = std::make_shared<User>();
        loop->setFrameRate(60);
        rt::media::AudioOutput::nullSink().clearStarts();
    }
    ~QuizScreenTest() override
    {
        // The screen leaves the stage before the stage is torn down, so whatever it does on
        // leaving still finds stage and loop in place. Tests that removed the screen themselves
        // have left the pointer null.
        if (screen && screen->parent())
            screen->parent()->removeChild(screen);
        screen.reset();
        testing::QuizScreenStage::tearDown(loop.loop());
        Logger::resetForTesting();
    }

    // The screen on the stage with a presenter of `questions` and both players' mastery.
    void open(std::vector<rt::Value> questions = {}, bool opponentPlayed = true, bool opponentVip = false)
    {
        // By default there are five questions whose right answer is song 0, and the opponent
        // picked it too, after 2000 ms.
        if (questions.empty())
            for (int i = 0; i < 5; ++i)
                questions.push_back(questionData(i, 0, 0, 2000));
        rt::Value list = rt::Value::newArray();
        for (auto& q : questions) {
            list.asArray()->push(q);
            // Questions are added to the fixture's list, not put in its place. A test that opens a
            // second screen must clear the list first, or show(0) would bring up a question of the
            // earlier quiz.
            this->questions.push_back(std::make_shared<ClockQuestion>(q, true));
        }
        quiz = std::make_shared<Quiz>(
            rt::Value::object({{"questions", list}, {"genreName", "Pop Parade"}, {"createdBy", "bot"}}));
        presenter = std::make_shared<Presenter>(quiz);
        presenter->opponentPlayed = opponentPlayed;
        // An earlier screen may have left another rate, and the timings checked here count on 60
        // frames a second.
        loop->setFrameRate(60);
        screen = QuizScreen::create("Bot", "Pop Parade", "fb1", "brim1", opponentVip);
        // The presenter goes in before the screen reaches the stage, because the arrival is what
        // builds the screen's parts.
        screen->setPresenter(presenter);
        stage->addChild(screen);
        screen->updateMasteryItems(MasteryItem(1, 0, 10), MasteryItem(2, 10, 10));
        // The screen has two dispatchers, the sprite's for display events and the quiz interface's
        // for these. The call therefore names the interface, as the plain name would be ambiguous.
        for (auto type : {QuizStateEvent::QUIZ_BEGIN_EVENT, QuizStateEvent::QUIZ_SONG_PLAY_STARTED,
                 QuizStateEvent::QUIZ_ANSWER_EVENT, QuizStateEvent::QUIZ_POWERUP_ATTEMPTED,
                 QuizStateEvent::QUIZ_USER_MASTERY_INCREASED, QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE})
            screen->IPlayQuizScreen::addEventListener(type, [this](rt::Event& e) {
                auto* quizEvent = dynamic_cast<QuizStateEvent*>(&e);
                // Recorded before onAnswer() runs: the results it asks for can dispatch events of
                // their own, and those must come later in the list than the answer.
                events.push_back({std::string(e.type()), rt::getTimer(), quizEvent ? quizEvent->data : rt::Value()});
                if (e.type() == QuizStateEvent::QUIZ_ANSWER_EVENT && quizEvent && quizEvent->answer)
                    onAnswer(*quizEvent->answer);
            });
    }
    // What the quiz engine does on an answer: the opponent's pick first, then the scored results.
    void onAnswer(const Answer& answer)
    {
        // This runs inside the dispatch of the answer event, so the results are already on the
        // screen when tap() returns.
        auto& q = *questions[presenter->currentQuestionIndex];
        q.setUserAnswer(answer.index, answer.time);
        // The opponent's pick is shown here unless a test has shown it already or there is none.
        // In the five-question test the first tap comes 1500 ms into the song, before the
        // opponent's 2000 ms, so this call is what reveals the pick.
        if (q.getOpponentAnswerPosition() >= 0 && !opponentShown)
            screen->showOpponentAnswer();
        streak = answer.isCorrect ? streak + 1 : 0;
        // A right answer brings the player 1000 and the opponent 900, which leaves the player
        // ahead when both have the same number right.
        playerScore += answer.isCorrect ? 1000 : 0;
        opponentScore += q.getOpponentAnswerPosition() == q.getAnswerPosition() ? 900 : 0;
        screen->displayQuestionResults(streak, playerScore, opponentScore);
    }
    void show(std::uint32_t index)
    {
        // onAnswer() finds its question through this index, so it must be set along with the
        // question shown. Scores and streak are not reset: they carry over to the next question.
        presenter->currentQuestionIndex = index;
        opponentShown = false;
        screen->displayQuestion(questions[index], index);
    }
    // Entry k of the answers belongs to button k. Asked for a wrong answer, it gives the first one
    // in button order. It gives null when nothing fits, as for the right answer as the opponent's
    // pick when the opponent was wrong.
    std::shared_ptr<rt::MovieClip> buttonOf(bool correct, bool opponentsPick = false)
    {
        const auto& answers = screen->answerButtonsHelper->answers;
        for (std::size_t k = 0; k < answers.size(); ++k)
            if (answers[k].isCorrect == correct && (!opponentsPick || answers[k].isOpponentAnswer))
                return screen->answerButtonsHelper->answerButtons[k];
        return nullptr;
    }
    void tap(const std::shared_ptr<rt::DisplayObject>& button)
    {
        // The click goes straight to the object, with no hit test by position.
        button->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    // Steps the loop frame by frame until an event of `type` has come (at most `ms`).
    int until(std::string_view type, int ms)
    {
        // Events recorded before the call do not count, so it has to be called before the event
        // can come. The result is the event's own time, or -1 if the wait runs out.
        std::size_t seen = events.size();
        for (int waited = 0; waited <= ms; waited += 5) {
            for (std::size_t i = seen; i < events.size(); ++i)
                if (events[i].type == type)
                    return events[i].at;
            loop.advance(5);
        }
        return -1;
    }
    int count(std::string_view type) const
    {
        return static_cast<int>(
            std::count_if(events.begin(), events.end(), [&](const Recorded& r) { return r.type == type; }));
    }
    std::shared_ptr<rt::MovieClip> segment(int i)
    {
        return ScreenLayout::findPart<rt::MovieClip>(screen->coreGame, "progressBar.progress" + std::to_string(i));
    }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    SoundManager sounds;
    InterstitialController interstitials;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<Quiz> quiz;
    std::shared_ptr<Presenter> presenter;
    std::vector<std::shared_ptr<ClockQuestion>> questions;
    std::shared_ptr<QuizScreen> screen;
    std::vector<Recorded> events;
    std::vector<std::string> logged;
    bool opponentShown {false};
    std::uint32_t streak {0};
    std::uint32_t playerScore {0};
    std::uint32_t opponentScore {0};
};

TEST_F(QuizScreenTest, TheRegistrySlotBuildsTheScreenAndHandsOutItsQuizView)
{
    QuizScreen::registerScreen(ScreenRegistry::instance());
    auto& registry = ScreenRegistry::instance();
    auto built = registry.QuizScreen.factory("Bot", "Pop Parade", "fb", "brim", true);
    ASSERT_TRUE(built);
    EXPECT_TRUE(registry.QuizScreen.matches(built));
    auto view = registry.playQuizScreenOf(built);
    // The quiz view is a second base of the screen, and its address need not be that of the
    // sprite. The cast picks the matching base for the comparison.
    EXPECT_EQ(view.get(), static_cast<IPlayQuizScreen*>(std::dynamic_pointer_cast<QuizScreen>(built).get()));
    // A sprite that is no quiz screen has no such view.
    EXPECT_EQ(registry.playQuizScreenOf(rt::Sprite::create()), nullptr);
}

// Five questions on the manual clock, in the order the engine calls: the times of the events, the
// marked buttons, the photos, the strip and the leader's panel.
TEST_F(QuizScreenTest, PlaysFiveQuestionsInTheEnginesOrder)
{
    // The numbers are the question, the right song, the opponent's pick and the opponent's time.
    // At 1000 and 900 a right answer, the scores run 1000:900, 1000:1800, 2000:1800, 3000:2700 and
    // 4000:2700. The friends panel still leads after the first question, since the player's panel
    // is not marked at index 0.
    open({questionData(0, 0, 0, 2000), questionData(1, 1, 1, 900), questionData(2, 2, 0, 1200),
        questionData(3, 3, 3, 800), questionData(4, 0, 2, 3000)});
    auto friendsLook = ScreenLayout::findPart<rt::MovieClip>(screen->gameIntro, "friendsPanel.friendsPanel");
    auto userLook = ScreenLayout::findPart<rt::MovieClip>(screen->gameIntro, "userPanel.userPanel");
    struct Case {
        const char* name;
        bool right;
        int tapAfter; // ms after the song started
        int songAt; // ms after displayQuestion
        const char* leader; // "friends" or "user"
        std::vector<std::string> sounds; // from the tap to the end of the results
    } cases[] = {
        {"first, right on the opponent's pick before its time", true, 1500, 300, "friends",
            heard({SoundBundler::SoundGood})},
        {"second, wrong", false, 1200, 1000, "friends", heard({SoundBundler::SoundWrongAnswer})},
        {"third, right", true, 2500, 1000, "user", heard({SoundBundler::SoundGood})},
        {"fourth, right", true, 700, 1000, "user", heard({SoundBundler::SoundGreat})},
        {"fifth, right: a run of three", true, 400, 1000, "user",
            heard({SoundBundler::SoundAwesome, SoundBundler::SoundStar})},
    };
    for (std::uint32_t i = 0; i < 5; ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        int shownAt = rt::getTimer();
        show(i);
        int songAt = until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1500);
        EXPECT_NEAR(songAt - shownAt, c.songAt, 20);
        EXPECT_TRUE(questions[i]->playing);
        EXPECT_TRUE(segment(static_cast<int>(i))->visible());
        loop.advance(c.tapAfter);
        auto button = buttonOf(c.right);
        int tappedAt = rt::getTimer();
        // Drops the effects heard while the question came up, so the comparison below holds just
        // those from the tap on.
        playedSounds();
        tap(button);
        EXPECT_FALSE(questions[i]->playing);
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().type, QuizStateEvent::QUIZ_ANSWER_EVENT);
        EXPECT_EQ(button->currentFrameLabel(), std::optional<std::string>(c.right ? "right" : "false"));
        EXPECT_EQ(buttonOf(true)->currentFrameLabel(), std::optional<std::string>("right"));
        EXPECT_EQ(screen->playerProfilePhoto->parent().get(), button.get());
        // When both players chose the same button, the player's photo stands at x 70, beside the
        // opponent's at 12. With different picks both stand at 12, on their own buttons. Questions
        // 0 and 3 are the shared ones here.
        bool samePick = buttonOf(c.right, true) == button;
        EXPECT_EQ(screen->playerProfilePhoto->x(), samePick ? 70 : 12);
        EXPECT_EQ(screen->opponentProfilePhoto->x(), 12);
        auto bar = ScreenLayout::findPart<rt::MovieClip>(segment(static_cast<int>(i)), "progressBar");
        EXPECT_EQ(bar->currentFrameLabel(), std::optional<std::string>(c.right ? "right" : "wrong"));
        if (i == 2) {
            EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(bar, "textfield")->text(), "2.5s");
        }
        // The segment of the question before has changed from the full look to the small one by
        // now, but keeps its verdict.
        if (i > 0) {
            EXPECT_EQ(ScreenLayout::findPart<rt::MovieClip>(segment(static_cast<int>(i) - 1), "progressBar")
                          ->currentFrameLabel(),
                std::optional<std::string>(cases[i - 1].right ? "smallRight" : "smallWrong"));
        }
        int doneAt = until(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE, 8000);
        EXPECT_NEAR(doneAt - tappedAt, 2000, 20);
        EXPECT_EQ(playedSounds(), c.sounds);
        // Frame 8 is the look of the leading panel; the check reads it on the panel the row names.
        EXPECT_EQ(std::string(c.leader) == "friends" ? friendsLook->currentFrame() : userLook->currentFrame(), 8);
        EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(screen->gameIntro, "userPanel.userScore")->text(),
            std::to_string(playerScore));
    }
    // The streak goes 1, 0, 1, 2, 3, so just the last answer earns a star, and the combo left
    // showing is the third clip, at index 2.
    EXPECT_EQ(count(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE), 5);
    EXPECT_EQ(count(QuizStateEvent::QUIZ_USER_MASTERY_INCREASED), 1);
    EXPECT_EQ(screen->comboAnimation, screen->comboAnimations[2]);
}

TEST_F(QuizScreenTest, TheOpponentsPickPlaysToItsDoneLabelInOneSecond)
{
    open();
    show(0);
    until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1000);
    // Called as the engine would call it when the opponent's time comes, with the player yet to
    // answer.
    screen->showOpponentAnswer();
    opponentShown = true;
    auto button = buttonOf(true, true);
    EXPECT_EQ(button->currentFrameLabel(), std::optional<std::string>("opponent"));
    EXPECT_EQ(screen->opponentProfilePhoto->parent().get(), button.get());
    // Half a second in, the clip must be strictly between its start and its end. The 1020 ms
    // reached next leave about one frame of slack after the full second.
    loop.advance(500);
    EXPECT_GT(button->currentFrame(), 2);
    EXPECT_LT(button->currentFrame(), 12);
    loop.advance(520);
    EXPECT_EQ(button->currentFrameLabel(), std::optional<std::string>("opponentDone"));
}

TEST_F(QuizScreenTest, ATapOnNoAnswerIsIgnoredAndTheSongPlaysOn)
{
    open();
    show(0);
    until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1000);
    // A sprite that is no answer button gets the same click handler, so the handler meets a target
    // without an answer. It must log that and return before it stops the song or dispatches
    // anything.
    auto stray = rt::Sprite::create();
    screen->addChild(stray);
    stray->addEventListener(rt::MouseEvent::CLICK, [this](rt::MouseEvent& e) { screen->onCurrentQuestionAnswered(e); });
    tap(stray);
    EXPECT_EQ(count(QuizStateEvent::QUIZ_ANSWER_EVENT), 0);
    EXPECT_TRUE(questions[0]->playing);
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(), [](const std::string& l) {
        return l.find("No corresponding Answer object for an AnswerButton!") != std::string::npos;
    }));
}

TEST_F(QuizScreenTest, ThePowerUpDimsTwoWrongAnswersUntilTheNextQuestion)
{
    open();
    show(0);
    until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1000);
    // The click reports an attempt and no more. Granting the power-up is the engine's part, so
    // usePowerUp() is called by hand below.
    tap(ScreenLayout::findPart<>(screen->coreGame, "powerupMc.buttonHere.blue"));
    EXPECT_EQ(count(QuizStateEvent::QUIZ_POWERUP_ATTEMPTED), 1);
    playedSounds();
    screen->usePowerUp();
    EXPECT_EQ(playedSounds(), heard({SoundBundler::SoundBoostUse}));
    // Counts the buttons at alpha 0.2, and checks on the way that they are wrong answers and take
    // no clicks. Two of the three wrong answers go, which leaves the right one and a single wrong
    // one.
    auto dimmed = [this] {
        int n = 0;
        const auto& answers = screen->answerButtonsHelper->answers;
        for (std::size_t k = 0; k < answers.size(); ++k) {
            auto& button = screen->answerButtonsHelper->answerButtons[k];
            if (button->alpha() == 0.2) {
                EXPECT_FALSE(answers[k].isCorrect);
                EXPECT_FALSE(button->mouseEnabled());
                ++n;
            }
        }
        return n;
    };
    EXPECT_EQ(dimmed(), 2);
    tap(buttonOf(true));
    until(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE, 2500);
    // The next question uses the same four buttons, so the dimming has to be undone before its
    // song starts.
    show(1);
    until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1500);
    EXPECT_EQ(dimmed(), 0);
}

TEST_F(QuizScreenTest, ThePowerUpButtonFlashesOnlyWhenTheQuestionWaits)
{
    open();
    auto powerUp = ScreenLayout::findPart<rt::MovieClip>(screen->coreGame, "powerupMc");
    show(0);
    until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1000);
    // The first question is answered 4 s into its song and looked at 6 s into it: still no
    // flashing, so the answer has called the wait off. The second is left unanswered for 5.1 s,
    // and there the button does flash.
    loop.advance(4000);
    tap(buttonOf(true));
    loop.advance(2000);
    EXPECT_EQ(powerUp->currentFrameLabel(), std::optional<std::string>("normal"));
    until(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE, 2500);
    show(1);
    until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1500);
    loop.advance(5100);
    EXPECT_GT(powerUp->currentFrame(), 1);
    EXPECT_TRUE(powerUp->isPlaying());
    auto badge = ScreenLayout::findPart<>(powerUp, "buttonHere.numberOwned.background");
    EXPECT_GE(badge->width(), 52);
}

TEST_F(QuizScreenTest, RunsOfThreeToFivePutOneToThreeStarsInARow)
{
    struct Case {
        std::uint32_t streak;
        std::vector<double> xs;
    } cases[] = {{1, {}}, {2, {}}, {3, {-30}}, {4, {-82.5, 22.5}}, {5, {-135, -30, 75}}};
    // From three on, a run of n earns n - 2 stars. The expected places lie 105 apart around -30:
    // two stars stand at -30 - 52.5 = -82.5 and -30 + 52.5 = 22.5, three at -135, -30 and 75.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.streak);
        open();
        show(0);
        until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1000);
        // Emptied so that the first event found afterwards is the mastery event of these results,
        // whose data carry the number of stars.
        events.clear();
        // The results are asked for without a tap, so the answer a tap would have left behind is
        // put in by hand.
        screen->lastAnswer = Answer("x", true, false, 0, false);
        screen->displayQuestionResults(c.streak, 1000, 0);
        loop.advance(230);
        std::vector<double> xs;
        for (auto& star : screen->flyingStars)
            xs.push_back(star->x());
        EXPECT_EQ(xs, c.xs);
        EXPECT_EQ(count(QuizStateEvent::QUIZ_USER_MASTERY_INCREASED), c.xs.empty() ? 0 : 1);
        if (!c.xs.empty()) {
            EXPECT_EQ(events.front().data.toNumber(), static_cast<double>(c.xs.size()));
        }
        // The row ends 230 ms into results that normally last 2 s. The screen, its questions and
        // the running tweens are cleared here so that they do not reach into the next row.
        screen->parent()->removeChild(screen);
        screen.reset();
        questions.clear();
        FrameTween::resetForTesting();
    }
}

TEST_F(QuizScreenTest, ALevelUpEndsTheResultsOnceAndRegistersThePlaylist)
{
    open();
    // The player starts at level 2, and the presenter reports level 3 once the star is earned,
    // which makes this a level-up.
    screen->updateMasteryItems(MasteryItem(1, 0, 10), MasteryItem(2, 95, 10));
    presenter->masteryAfter = MasteryItem(3, 5, 10);
    show(0);
    until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1000);
    // With the streak at 2, the right answer tapped next completes the run of three that earns a
    // star.
    streak = 2;
    int tappedAt = rt::getTimer();
    tap(buttonOf(true));
    EXPECT_EQ(count(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE), 0);
    // This is past the 2000 ms after which results otherwise end. The level-up has taken over the
    // ending, and the stage runs at 24 frames a second meanwhile.
    loop.advance(2100);
    EXPECT_EQ(count(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE), 0);
    EXPECT_EQ(rt::Loop::current().frameRate(), 24);
    int doneAt = until(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE, 8000);
    EXPECT_GT(doneAt - tappedAt, 2100);
    // Three more seconds show that the delayed call does not end the results a second time, which
    // would tell the engine twice that the question is over.
    loop.advance(3000);
    EXPECT_EQ(count(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE), 1);
    EXPECT_EQ(count(QuizStateEvent::QUIZ_USER_MASTERY_INCREASED), 1);
    ASSERT_TRUE(interstitials.getPlaylistInfo().isObject());
    EXPECT_EQ(interstitials.getPlaylistInfo().get("name").toString(), "Pop Parade");
    EXPECT_EQ(interstitials.getPlaylistInfo().get("numberOfStars").toNumber(), 3);
    EXPECT_EQ(rt::Loop::current().frameRate(), 60);
    // Once the level-up is over, the meter hangs on the player's panel and the clip is no longer
    // held.
    EXPECT_EQ(
        screen->masteryStars->meter()->parent().get(), ScreenLayout::findPart<>(screen->gameIntro, "userPanel").get());
    EXPECT_FALSE(screen->masteryStars->levelUpClip());
}

// A full meter has no star to fill: the results still end 2 s after the tap, without stars.
TEST_F(QuizScreenTest, AFullMeterEndsTheResultsByTheDelayedCall)
{
    open();
    // The run of three is the same as in the level-up test, but the player is at level 5. There is
    // no star to earn, so no mastery event comes, and the ordinary ending applies.
    screen->updateMasteryItems(MasteryItem(1, 0, 10), MasteryItem(5, 95, 10));
    show(0);
    until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1000);
    streak = 2;
    int tappedAt = rt::getTimer();
    tap(buttonOf(true));
    int doneAt = until(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE, 3000);
    EXPECT_NEAR(doneAt - tappedAt, 2000, 20);
    EXPECT_EQ(count(QuizStateEvent::QUIZ_USER_MASTERY_INCREASED), 0);
    EXPECT_TRUE(screen->flyingStars.empty());
}

TEST_F(QuizScreenTest, TheStripOfAQuizResumedAtQuestionThree)
{
    std::vector<rt::Value> data;
    for (int i = 0; i < 5; ++i) {
        rt::Value q = questionData(i, 0, 0, 1000);
        // Played before: the first two right after 1.2 s, the third wrong.
        q.set("secondUserAnswer", rt::Value::object({{"answerTime", 1200}, {"answerIndex", i == 2 ? 1 : 0}}));
        data.push_back(q);
    }
    open(data);
    loop.advance(100); // the segments have hidden themselves
    int shownAt = rt::getTimer();
    // Question 3 is the first one this screen shows. All five questions carry an answer of the
    // player's, yet just those before index 3 appear as played: segments 0 to 2 are small, and 4
    // stays hidden.
    show(3);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto bar = ScreenLayout::findPart<rt::MovieClip>(segment(i), "progressBar");
        EXPECT_TRUE(segment(i)->visible());
        EXPECT_EQ(segment(i)->currentFrame(), 1);
        EXPECT_EQ(bar->currentFrameLabel(), std::optional<std::string>(i == 2 ? "smallWrong" : "smallRight"));
        if (i < 2) {
            EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(bar, "textfield")->text(), "1.2s");
        }
    }
    EXPECT_GE(segment(3)->currentFrame(), 10);
    EXPECT_FALSE(segment(4)->visible());
    // The game zone slides up as for a fresh start.
    EXPECT_TRUE(screen->isQuizStarted);
    EXPECT_NEAR(until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1000) - shownAt, 300, 20);
}

TEST_F(QuizScreenTest, AQuestionPastTheStripHasNoSegment)
{
    std::vector<rt::Value> data;
    for (int i = 0; i < 6; ++i)
        data.push_back(questionData(i, 0, -1, 0));
    // No question here has an opponent's pick, and the presenter says the opponent has not played,
    // so the round runs with the player's side alone.
    open(data, false);
    show(0);
    until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1000);
    // Index 5 is one past the last segment, progress4. The question must still play in full
    // without one: the song starts, the tap is taken and the results end.
    show(5);
    EXPECT_FALSE(screen->progressStrip->current());
    EXPECT_GT(until(QuizStateEvent::QUIZ_SONG_PLAY_STARTED, 1500), 0);
    tap(buttonOf(true));
    EXPECT_GT(until(QuizStateEvent::QUIZ_ANSWER_DISPLAY_COMPLETE, 2500), 0);
}

TEST_F(QuizScreenTest, CountdownRunsAtSixtyFramesAndLeavesNoNumber)
{
    open();
    // Starting from 24 makes the rise to 60 visible as the countdown's own doing.
    loop->setFrameRate(24);
    int before = screen->numChildren();
    int start = rt::getTimer();
    playedSounds();
    screen->onQuizReady();
    EXPECT_EQ(rt::Loop::current().frameRate(), 60);
    // Three children come in together and go one after the other: two are left at 1100 ms, and
    // none once the quiz begins. The sound comes at the start, then again at about 1000 and 2000
    // ms, and the beginning itself is silent.
    EXPECT_EQ(screen->numChildren(), before + 3);
    EXPECT_EQ(playedSounds(), heard({SoundBundler::SoundCountDown}));
    loop.advance(990);
    EXPECT_EQ(playedSounds(), heard({}));
    loop.advance(110);
    EXPECT_EQ(playedSounds(), heard({SoundBundler::SoundCountDown}));
    EXPECT_EQ(screen->numChildren(), before + 2);
    loop.advance(1000);
    EXPECT_EQ(playedSounds(), heard({SoundBundler::SoundCountDown}));
    int begun = until(QuizStateEvent::QUIZ_BEGIN_EVENT, 3000);
    EXPECT_EQ(playedSounds(), heard({}));
    EXPECT_NEAR(begun - start, 3000, 40);
    EXPECT_EQ(screen->numChildren(), before);
    EXPECT_FALSE(screen->countdown);
}

TEST_F(QuizScreenTest, TheIntroPicksTheVipAnimation)
{
    struct Case {
        const char* name;
        bool opponentVip;
        bool playerVip;
        bool firstGame;
        const char* clip; // "" for none
    } cases[] = {
        {"neither", false, false, false, ""},
        {"the player", false, true, false, "PremiumPowerSendAnimation"},
        {"the opponent", true, false, false, "PremiumPowerReceivedAnimation"},
        {"both", true, true, false, "PremiumPowerTogetherAnimation"},
        {"a first game", true, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // These settings have to be in place before open(), because the screen reads them while it
        // is being built.
        game.vip = c.playerVip;
        game.user->isFirstTimePlaying = c.firstGame;
        ScreenRegistry::instance().FirstTimeLoadingScreen.factory = [] { return rt::Sprite::create(); };
        open({}, true, c.opponentVip);
        // A first quiz has no power-ups to offer: no blank button stands for them.
        EXPECT_EQ(ScreenLayout::findPart<>(screen->coreGame, "powerupMc")->visible(), !c.firstGame);
        EXPECT_EQ(screen->powerUpButtonHelper != nullptr, !c.firstGame);
        loop.advance(400); // the intro reaches its ready frame
        screen->updateLoadingScreenQuizData("hello", c.opponentVip, true);
        // What is known sticks: a later call with nothing new takes nothing back.
        screen->updateLoadingScreenQuizData("", false, false);
        EXPECT_EQ(screen->isOpponentVip, c.opponentVip);
        EXPECT_TRUE(screen->isOpponentOnline);
        EXPECT_EQ(screen->message, std::optional<std::string>("hello"));
        auto& animator = *screen->loadingAnimator;
        auto clip = animator._premiumAnimation;
        // The clip is told by its symbol's name. The cast gives null when no animation was picked,
        // and that row expects no name.
        auto symbol = std::dynamic_pointer_cast<SymbolClip>(clip);
        EXPECT_EQ(symbol ? symbol->manifest()->name : std::string(), c.clip);
        bool begun = false;
        // Without a VIP animation the quiz may begin at once. With one, it waits for a click on
        // the stage, which also hides the clip.
        screen->loadingAnimator->onQuizReady()->onSuccess([&] { begun = true; });
        EXPECT_EQ(begun, std::string(c.clip).empty());
        if (clip) {
            EXPECT_TRUE(animator._clickToStartButton);
            stage->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
            EXPECT_TRUE(begun);
            EXPECT_FALSE(clip->visible());
        }
        screen->parent()->removeChild(screen);
        screen.reset();
        questions.clear();
    }
}

// The VIP animation starts while the songs load, with the small loading display; when it ends the
// display folds over five frames into its resting place and size, then stays.
TEST_F(QuizScreenTest, TheSmallLoadingDisplayFoldsOverFiveFramesWhenTheVipAnimationEnds)
{
    open({}, true, true);
    loop.advance(400); // the intro reaches its ready frame
    screen->updateLoadingScreenQuizData("", true, true);
    auto& animator = *screen->loadingAnimator;
    auto small = animator._smallIntroLoading;
    ASSERT_TRUE(small);
    EXPECT_EQ(small->y(), 150);
    screen->updateLoadingProgress(1, 0.4);
    auto circle = ScreenLayout::findPart<>(small, "loadingCircle");
    auto wheel = ScreenLayout::findPart<>(small, "wheel");
    auto text = ScreenLayout::findPart<>(small, "textfield");
    ASSERT_TRUE(circle && wheel && text);
    // The text comes to rest centred on x 0, by the width it has before the fold: a text 80 wide
    // would end at -40.
    const double textTarget = -text->width() / 2;
    const double circleX = circle->x();
    // The click ends the VIP animation and sets the fold up with five frames to go, without moving
    // anything yet.
    stage->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_FALSE(animator._isPremiumAnimationPlaying);
    EXPECT_EQ(animator._currentFrame, 5);
    EXPECT_EQ(circle->x(), circleX) << "nothing moves before the next frame";
    for (int frame = 1; frame <= 5; ++frame) {
        // One frame at 60 a second lasts 16.7 ms, so 17 ms steps exactly one frame at a time here.
        loop.advance(17);
        EXPECT_EQ(animator._currentFrame, 5 - frame);
        if (frame == 1) {
            // The first frame covers a fifth of the way. A circle starting at 37.7 has 100 to go
            // to reach -62.3, so it would stand at 17.7 after it.
            EXPECT_NEAR(circle->x(), circleX + (-62.3 - circleX) / 5, 1e-6);
        }
    }
    struct Target {
        const char* name;
        std::shared_ptr<rt::DisplayObject> object;
        double x, y;
        double width, height; // < 0: the size is not animated
    } targets[] = {
        {"circle", circle, -62.3, -62.3, 162.3, 125.5},
        {"wheel", wheel, 6, 3, 40, 46},
        {"text", text, textTarget, 90, -1, -1},
    };
    auto check = [&] {
        for (const Target& t : targets) {
            SCOPED_TRACE(t.name);
            EXPECT_NEAR(t.object->x(), t.x, 1e-6);
            EXPECT_NEAR(t.object->y(), t.y, 1e-6);
            if (t.width >= 0) {
                EXPECT_NEAR(t.object->width(), t.width, 1e-6);
                EXPECT_NEAR(t.object->height(), t.height, 1e-6);
            }
        }
    };
    check();
    loop.advance(200);
    check(); // the frame handler has gone
    EXPECT_EQ(animator._currentFrame, 0);
    // The quiz being ready takes the display away.
    screen->loadingAnimator->onQuizReady();
    EXPECT_FALSE(animator._smallIntroLoading);
    EXPECT_FALSE(small->parent());
}

// The songs can be in before the intro reaches the wheel's frame: the wheel is gone by then, and the
// frame still announces the songs and stops the intro there, without an error.
TEST_F(QuizScreenTest, SongsInBeforeTheWheelFrameStillStopTheIntroThere)
{
    open();
    loop.advance(100);
    // The test means something only while the intro is still short of frame 28, so this is
    // asserted before the songs are reported in.
    ASSERT_LT(screen->gameIntro->currentFrame(), 28);
    int added = 0;
    screen->gameIntro->addEventListener("LOADING_SONGS_ADDED", [&] { ++added; });
    ::testing::internal::CaptureStderr();
    // Error output is captured from before this call, so that an error raised by a frame script
    // over the absent wheel is found in the text below.
    screen->loadingAnimator->onQuizReady();
    EXPECT_FALSE(ScreenLayout::findPart<>(screen->gameIntro, "loadingWheel"));
    // At 60 frames a second this is about 60 frames, enough to carry the intro well past 28 if the
    // frame did not stop it.
    loop.advance(1000);
    const std::string errors = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(errors.find("Uncaught error"), std::string::npos) << errors;
    EXPECT_EQ(added, 1);
    EXPECT_EQ(screen->gameIntro->currentFrame(), 28);
}

// The intro plays once it stands on the stage: on the screen's first stay, and again from where it
// stood on a later one, the quiz set up once.
TEST_F(QuizScreenTest, TheIntroPlaysOnEachStayFromWhereItStood)
{
    open();
    ASSERT_TRUE(screen->gameIntro->isPlaying());
    EXPECT_GT(screen->gameIntro->currentFrame(), 1) << "frame 1 is played past at once";
    loop.advance(100);
    stage->removeChild(screen);
    // Stopped by hand, so that if it plays after the return, the new arrival must have started it.
    screen->gameIntro->stop();
    const int stood = screen->gameIntro->currentFrame();
    ASSERT_LT(stood, 28);
    auto intro = screen->gameIntro;
    stage->addChild(screen);
    EXPECT_EQ(screen->gameIntro, intro) << "the quiz is not set up again";
    EXPECT_TRUE(intro->isPlaying());
    // The intro stands past frame 1, so playIntro() takes its plain play() branch and the frame
    // does not jump back to 2.
    EXPECT_EQ(intro->currentFrame(), stood);
    loop.advance(100);
    EXPECT_GT(intro->currentFrame(), stood);
}

TEST_F(QuizScreenTest, LoadingProgressSteps)
{
    open();
    loop.advance(600); // the intro stands on its loading frame
    auto wheel = ScreenLayout::findPart<rt::MovieClip>(screen->gameIntro, "loadingWheel");
    ASSERT_TRUE(wheel);
    // The middle between frames 1 and 6 is 3.5, and half the progress shows frame 3: the fraction
    // is dropped, not rounded up.
    for (auto [progress, frame] : {std::pair {0.0, 1}, {0.5, 3}, {1.0, 6}}) {
        screen->updateLoadingProgress(1, progress);
        EXPECT_EQ(wheel->currentFrame(), frame) << progress;
    }
}

TEST_F(QuizScreenTest, FlagsFromTheQuizData)
{
    open();
    screen->updateFlag(std::string("fr_FR"));
    ASSERT_TRUE(screen->flagDisplayed);
    EXPECT_TRUE(screen->flagDisplayed->visible());
    EXPECT_EQ(screen->flagDisplayed->currentFrameLabel(), std::optional<std::string>("fr_FR"));
    // A name the flag art does not know hides the clip and logs the name. The clip itself is kept,
    // so a later known name can use it again.
    screen->updateFlag(std::string("xx_XX"));
    EXPECT_FALSE(screen->flagDisplayed->visible());
    EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
        [](const std::string& l) { return l.find("error setting the flagName xx_XX") != std::string::npos; }));
    screen->updateFlag(std::nullopt);
    EXPECT_FALSE(screen->flagDisplayed->visible());
}

TEST_F(QuizScreenTest, QuizDataWithoutAnOpponentNameLeaveTheNameShown)
{
    open();
    auto name = ScreenLayout::findPart<rt::TextField>(screen->gameIntro, "friendsPanel.friendsName");
    ASSERT_TRUE(name);
    // The screen was made with the name "Bot", so reading "Ann" shows that a given name replaces
    // the old one. The second call then gives none and must leave "Ann" standing.
    screen->updatePvpData(std::string("Ann"), std::string("Pop Parade"), std::nullopt, std::nullopt);
    EXPECT_EQ(name->text(), "Ann");
    screen->updatePvpData(std::nullopt, std::string("Pop Parade"), std::nullopt, std::nullopt);
    EXPECT_EQ(name->text(), "Ann");
}

TEST_F(QuizScreenTest, AnswerTextsAreCutInUtf16Units)
{
    // An emoji takes four bytes in UTF-8 but two units in UTF-16. With 26 letters it makes 28
    // units, one over the limit of 27, so the emoji and 25 letters are kept before the dots.
    struct Case {
        const char* name;
        std::string title;
        std::string shown;
    } cases[] = {
        {"27 units whole", std::string(27, 'a'), std::string(27, 'a')},
        {"28 units cut", std::string(28, 'b'), std::string(27, 'b') + "..."},
        {"an emoji counts two", "\xF0\x9F\x98\x80" + std::string(26, 'c'),
            "\xF0\x9F\x98\x80" + std::string(25, 'c') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        rt::Value q = questionData(0, 0, -1, 0);
        q.get("songs").asArray()->items[0].set("title", c.title);
        auto question = std::make_shared<ClockQuestion>(q);
        AnswerButtonsHelper helper;
        helper.setupForQuestion(question, 27);
        // The answer is looked up by its song index, because its place among the answers is not
        // taken for granted.
        auto it
            = std::find_if(helper.answers.begin(), helper.answers.end(), [](const Answer& a) { return a.index == 0; });
        ASSERT_NE(it, helper.answers.end());
        EXPECT_EQ(it->displayText, c.shown);
        EXPECT_TRUE(it->isCorrect);
    }
}

TEST_F(QuizScreenTest, ScoreCounterCountsFromWhereItStands)
{
    auto field = rt::TextField::create();
    TextNumberAnimator counter(field, 0);
    EXPECT_EQ(field->text(), "0");
    // The second argument is the duration in seconds, so the counter is half way through its time
    // at the check and must stand strictly between the two ends.
    counter.animateTo(1000, 1.0);
    loop.advance(500);
    int middle = counter.value();
    EXPECT_GT(middle, 0);
    EXPECT_LT(middle, 1000);
    // A duration of 0 sets the number at once and must also end the count still under way.
    // Otherwise the field would climb towards 1000 again in the second that follows.
    counter.animateTo(0, 0);
    EXPECT_EQ(field->text(), "0");
    loop.advance(1000);
    EXPECT_EQ(field->text(), "0");
}

TEST_F(QuizScreenTest, SpeechBubbles)
{
    struct Case {
        const char* name;
        std::string message;
        bool shrinks;
        std::string shortForm;
    } cases[] = {
        {"12 characters stay open", "abcdefghijkl", false, "abcdefghijkl"},
        {"13 characters shrink", "abcdefghijklm", true, "abcdefghij..."},
    };
    // Twelve characters are the longest message left whole. From 13 on the short form keeps the
    // first 10 and adds three dots.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The callback comes once for either kind of bubble within the 10 s. Tapping a shrunk
        // bubble opens it again but must not call back a second time.
        int calls = 0;
        auto bubble = BubbleSpeech::create(c.message, [&calls] { ++calls; });
        stage->addChild(bubble);
        EXPECT_EQ(bubble->cutTextMessage, c.shortForm);
        EXPECT_EQ(bubble->shouldAnimate, c.shrinks);
        loop.advance(10000);
        EXPECT_EQ(bubble->isShrunk, c.shrinks);
        EXPECT_EQ(calls, 1);
        if (c.shrinks) {
            tap(bubble);
            loop.advance(200);
            EXPECT_FALSE(bubble->isShrunk);
            EXPECT_EQ(calls, 1);
        }
        stage->removeChild(bubble);
    }
}

TEST_F(QuizScreenTest, ABubbleOfFortyCharactersIsReadForTwoPointFourSeconds)
{
    auto bubble = BubbleSpeech::create(std::string(40, 'x'));
    stage->addChild(bubble);
    // The reading timer starts when the slide-in is over. Looking for it in steps of 5 ms finds it
    // at most 5 ms late, and the loop gives up after 100 ms.
    for (int i = 0; i < 20 && !bubble->timerBeforeShriking; ++i)
        loop.advance(5); // the slide-in
    ASSERT_TRUE(bubble->timerBeforeShriking);
    // For 40 characters, 2.4 s come to 60 ms each. The timer must still run at 2390 ms, or 2395 if
    // it was found late, and be gone at 2410.
    loop.advance(2390);
    EXPECT_TRUE(bubble->timerBeforeShriking);
    loop.advance(20);
    EXPECT_FALSE(bubble->timerBeforeShriking);
    stage->removeChild(bubble);
}

} // namespace
} // namespace brimble
