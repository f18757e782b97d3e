// The busiest frame of the quiz screen at 60 frames a second: a run of five answered, so three
// stars fly to the meter dropping sparkles, the combo clip plays its timeline, the score counts up
// and the power-up button flashes; the loop's clock moves one frame and the renderer draws the
// screen. Beside it the same display tree drawn with nothing moving, and the first frame a new
// quiz screen draws. Prints the ratio and the share of the 16.7 ms frame budget.
#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/quiz/Question.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "render/Renderer.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/Loop.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Random.h"
#include "testing/core/FakeGame.h"
#include "testing/ui/QuizScreenStage.h"
#include "tween/FrameTween.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/PowerUpUIManager.h"
#include "ui/quiz/PowerUpButtonHelper.h"
#include "ui/quiz/QuizScreen.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"

namespace {

using namespace brimble;

constexpr double FRAME_MS = 1000.0 / 60;
// The frames of one busy stretch: the stars are in flight, the combo and the count run.
constexpr int BUSY_FRAMES = 12;

// A question whose song needs no clip.
class SilentQuestion : public Question {
public:
    using Question::Question;
    void playSong() override { }
    std::int32_t stopSong() override { return 1200; }
};

class Presenter : public QuizPresenter {
public:
    explicit Presenter(std::shared_ptr<Quiz> quiz)
        : QuizPresenter(std::move(quiz), nullptr, false)
    {
    }
    bool hasOpponentPlayed() const override { return true; }
    MasteryItem getUserMastery() const override { return MasteryItem(2, 40, 10); }
};

rt::Value questionData(int i)
{
    rt::Value songs = rt::Value::newArray();
    for (int s = 0; s < 4; ++s)
        songs.asArray()->push(rt::Value::object({{"id", std::to_string(i * 4 + s)},
            {"title", "Song " + std::to_string(i) + "-" + std::to_string(s)}, {"artist", "Artist"}}));
    return rt::Value::object({{"answerIndex", 0}, {"type", "Song"}, {"songs", songs},
        {"firstUserAnswer", rt::Value::object({{"answerTime", 900}, {"answerIndex", 0}})}});
}

// The quiz screen on the stage, standing on a question whose song plays.
struct Screen {
    Screen()
    {
        Logger::setConsole([](const std::string&) {});
        stage = testing::QuizScreenStage::setUp(loop.loop(), 25);
        game.user = std::make_shared<User>();
        rt::Value list = rt::Value::newArray();
        for (int i = 0; i < 5; ++i) {
            list.asArray()->push(questionData(i));
            questions.push_back(std::make_shared<SilentQuestion>(questionData(i), true));
        }
        presenter = std::make_shared<Presenter>(
            std::make_shared<Quiz>(rt::Value::object({{"questions", list}, {"genreName", "Pop Parade"}})));
        // No social-network ids: the pictures are the default ones, fetched from nowhere.
        screen = QuizScreen::create("Bot", "Pop Parade", "", "", false);
        screen->setPresenter(presenter);
        stage->addChild(screen);
        screen->updateMasteryItems(MasteryItem(1, 0, 10), MasteryItem(2, 10, 10));
        frame = rt::BitmapData::create(640, 960, false, 0xFFFFFFFF);
    }
    ~Screen()
    {
        stage->removeChild(screen);
        screen.reset();
        testing::QuizScreenStage::tearDown(loop.loop());
    }

    // The first question shown and its song started, then answered right as the fifth of a run:
    // the busy stretch begins. The screen was on show while the song played, so the stretch does
    // not draw its first frame: that one lays out every glyph and bakes the background for the
    // screen's whole life, and a player meets it when the screen opens, not at the answer.
    void startBusyStretch()
    {
        presenter->currentQuestionIndex = 0;
        screen->displayQuestion(questions[0], 0);
        loop.advance(1100);
        draw();
        screen->lastAnswer = Answer("x", true, false, 0, false);
        screen->displayQuestionResults(5, 5000, 2500);
        screen->powerUpButtonHelper->onFlashPowerUpButton();
        // The stars leave the combo after a few frames.
        loop.advance(230);
    }
    void draw() { renderer.drawInto(*frame, *stage, nullptr, nullptr, nullptr, false, "normal"); }

    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<Presenter> presenter;
    std::vector<std::shared_ptr<SilentQuestion>> questions;
    std::shared_ptr<QuizScreen> screen;
    std::shared_ptr<rt::BitmapData> frame;
    Renderer renderer;
};

void BM_QuizBusiestFrame(benchmark::State& state)
{
    std::unique_ptr<Screen> quiz;
    int left = 0;
    double stars = 0;
    for (auto _ : state) {
        if (left == 0) {
            // A fresh screen for each stretch, so that every stretch is the same.
            state.PauseTiming();
            quiz.reset();
            quiz = std::make_unique<Screen>();
            quiz->startBusyStretch();
            stars = static_cast<double>(quiz->screen->flyingStars.size());
            left = BUSY_FRAMES;
            state.ResumeTiming();
        }
        quiz->loop.advance(FRAME_MS);
        quiz->draw();
        benchmark::DoNotOptimize(quiz->frame->getPixel32(0, 0));
        --left;
    }
    state.counters["flyingStars"] = stars;
}
BENCHMARK(BM_QuizBusiestFrame)->Unit(benchmark::kMillisecond);

// The first frame a new quiz screen draws, its song started: every glyph laid out and the
// background baked, once for the screen's life.
void BM_QuizFirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto quiz = std::make_unique<Screen>();
        quiz->presenter->currentQuestionIndex = 0;
        quiz->screen->displayQuestion(quiz->questions[0], 0);
        quiz->loop.advance(FRAME_MS);
        state.ResumeTiming();
        quiz->draw();
        benchmark::DoNotOptimize(quiz->frame->getPixel32(0, 0));
        state.PauseTiming();
        quiz.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_QuizFirstFrame)->Unit(benchmark::kMillisecond);

void BM_QuizStillFrame(benchmark::State& state)
{
    Screen quiz;
    quiz.startBusyStretch();
    for (auto _ : state) {
        quiz.draw();
        benchmark::DoNotOptimize(quiz.frame->getPixel32(0, 0));
    }
}
BENCHMARK(BM_QuizStillFrame)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_QuizBusiestFrame", "BM_QuizStillFrame", 4);
    if (auto frame = times.time("BM_QuizBusiestFrame")) {
        std::printf("a busy frame takes %.1f %% of the %.1f ms budget at 60 fps\n", 100 * *frame / FRAME_MS, FRAME_MS);
        // 15 % of the frame: the rest is the clip, the input and the window's own work.
        std::printf("BM_QuizBusiestFrame: %.2f ms a frame (goal <= %.1f ms)\n", *frame, 0.15 * FRAME_MS);
    }
    if (auto first = times.time("BM_QuizFirstFrame"))
        std::printf("BM_QuizFirstFrame: %.2f ms, once a screen (a frame at 60 fps has %.1f ms)\n", *first, FRAME_MS);
    return 0;
}
