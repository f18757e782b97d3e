// A frame of a live round mid-question, as the game makes it at 24 frames a second: the loop's
// clock moves one frame (the time bar and the question's score tick, the rows follow) and the
// renderer draws the screen (five player rows, the bar, four answer buttons, the power-ups);
// beside the same tree drawn without ticking. Prints the share of the 41.7 ms frame budget.
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/BrimUser.h"
#include "brimsdk/core/Store.h"
#include "live/display/LiveQuizScreen.h"
#include "live/logic/model/LiveEvent.h"
#include "live/logic/model/LiveEventAnswer.h"
#include "live/logic/model/LiveEventQuestion.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LivePlayerQuizAnswers.h"
#include "live/logic/model/LiveQuizPlaythrough.h"
#include "logic/User.h"
#include "media/FakeSound.h"
#include "media/SongPlayerManager.h"
#include "render/Renderer.h"
#include "runtime/display/BitmapData.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/core/FakeGame.h"
#include "testing/live/LiveArtStage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"

namespace {

using namespace brimble;

// Sets up a complete live round on a stage and times drawing it, once with the loop's clock moving
// between draws and once with it standing still. Round does the setup in its constructor: it
// resets the SDK singletons, configures the SDK, builds the event, questions and opponents, then
// runs the clock until the first question plays. Both benchmarks build their own Round, so neither
// sees the other's state, and main compares the two times.
constexpr double FRAME_MS = 1000.0 / 24;

class NoDatabase : public brim::IModelDatabase {
public:
    void insertModel(const brim::BrimModelPtr&) override { }
    void removeModelRows(const brim::BrimModelPtr&) override { }
};

// Clips that are there at once: the round never waits for the network.
class LoadedSound : public testing::FakeSound {
public:
    using FakeSound::FakeSound;
    // Finishes within the load call itself, so no later turn of the loop is needed before the clip
    // counts as loaded.
    void doLoad() override { finish(); }
};
class LoadedSongs : public SongPlayerManager {
public:
    // Ignores the song and both flags; callers get a new sound on each call, so no playback state
    // is shared.
    std::shared_ptr<ISound> getSound(const rt::Value&, bool, bool) override
    {
        return std::make_shared<LoadedSound>("clip");
    }
};

// A round of ten questions against four recorded opponents, on the stage and playing its first
// question.
struct Round {
    Round()
    {
        // The store is reset before the database is set, so the stub lands in the fresh store and
        // is there before the SDK is configured.
        brim::Store::resetForTesting();
        brim::Store::instance().setDatabase(std::make_shared<NoDatabase>());
        brim::BrimSignalQueue::resetForTesting();
        // The platform library's own reports go to a loopback port nobody listens on.
        brim::BrimSdkConfig::setServerOverride("https://127.0.0.1:1");
        auto configured = brim::Brim::config(
            "Brimble", "desktop", "2.4.0", "prod", std::make_shared<brim::BrimANEManager>(), {}, false, false);
        loop->runUntil([&] { return configured->isComplete(); });
        // The song manager and the user have to be in place before setData starts the round below.
        game.songs = std::make_shared<LoadedSongs>();
        game.user = std::make_shared<User>();

        auto event = std::make_shared<LiveEvent>("bench");
        // The event began 10 s ago, ends in 600 s and completes in 900 s, so it is open while the
        // round is set up.
        const double now = LiveEvent::nowSeconds();
        event->_startTime = now - 10;
        event->_endTime = now + 600;
        event->_completeTime = now + 900;
        brim::Brim::store().updateModel(event, false, false);
        std::vector<std::shared_ptr<LiveEventQuestion>> questions;
        for (int q = 0; q < 10; ++q) {
            std::vector<std::shared_ptr<LiveEventChoice>> wrong;
            // Three wrong choices and the question's own song make up the four answer buttons.
            for (int w = 0; w < 3; ++w)
                wrong.push_back(
                    std::make_shared<LiveEventChoice>("Wrong " + std::to_string(q) + "-" + std::to_string(w)));
            questions.push_back(
                std::make_shared<LiveEventQuestion>(std::make_shared<LiveEventSong>("Song " + std::to_string(q),
                                                        std::to_string(100 + q), rt::Value::newObject()),
                    wrong));
        }
        std::vector<std::shared_ptr<LivePlayerQuizAnswers>> opponents;
        for (int o = 0; o < 4; ++o) {
            std::vector<std::shared_ptr<LiveEventAnswer>> answers;
            // An opponent repeats one answer for all ten questions. The flag is true for opponents
            // 0 and 2, and the second value runs 2000, 2400, 2800, 3200, so the rows differ from
            // one another.
            for (int q = 0; q < 10; ++q)
                answers.push_back(std::make_shared<LiveEventAnswer>(o % 2 == 0, 2000 + 400 * o, 0, std::nullopt));
            opponents.push_back(
                std::make_shared<LivePlayerQuizAnswers>(std::make_shared<brim::BrimUser>("bot" + std::to_string(o)),
                    "g-bot" + std::to_string(o), answers, std::vector<std::string> {}));
        }
        auto quiz = std::make_shared<LiveEventQuiz>(
            "bench-quiz", event, "p1", opponents, questions, std::vector<std::string> {});
        screen = LiveQuizScreen::create();
        stage->addChild(screen);
        screen->setData(event, quiz);
        // The countdown, then the question plays.
        for (int i = 0; i < 4 && screen->progress()->state() != LiveQuizPlaythrough::QUESTION_PLAYING; ++i)
            loop.advance(1000);
        // Stays false if four one-second steps did not reach the question; the benchmarks test it
        // before they time anything.
        playing = screen->progress()->state() == LiveQuizPlaythrough::QUESTION_PLAYING;
        // Allocated once and drawn over by each draw(), which keeps the allocation out of the
        // timings.
        frame = rt::BitmapData::create(640, 960, false, 0xFFFFFFFF);
    }
    ~Round()
    {
        // The screen leaves the stage and is destroyed while the loop, the game and the SDK still
        // exist; the singletons are reset after that.
        stage->removeChildren();
        screen->destroy();
        brim::Brim::resetForTesting();
        brim::Store::resetForTesting();
        brim::BrimSignalQueue::resetForTesting();
    }
    void draw() { renderer.drawInto(*frame, *stage, nullptr, nullptr, nullptr, false, "normal"); }

    // Members are built in this order and destroyed in reverse, so the loop exists before the game
    // and the stage and outlives them.
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    testing::LiveArtStage art;
    // An alias into art, which therefore has to be declared above it.
    std::shared_ptr<rt::Stage>& stage {art.stage};
    std::shared_ptr<LiveQuizScreen> screen;
    std::shared_ptr<rt::BitmapData> frame;
    Renderer renderer;
    bool playing {false};
};

void BM_LiveQuizFrame(benchmark::State& state)
{
    Round round;
    if (!round.playing) {
        state.SkipWithError("the question did not start");
        return;
    }
    for (auto _ : state) {
        round.loop.advance(FRAME_MS);
        round.draw();
        benchmark::DoNotOptimize(round.frame->getPixel32(0, 0));
    }
}
BENCHMARK(BM_LiveQuizFrame)->Unit(benchmark::kMillisecond);

void BM_LiveQuizFrameStatic(benchmark::State& state)
{
    // Same setup as the moving benchmark, but the loop is not advanced, so the difference between
    // the two is the cost of a tick and of what it changes.
    Round round;
    if (!round.playing) {
        state.SkipWithError("the question did not start");
        return;
    }
    for (auto _ : state) {
        round.draw();
        benchmark::DoNotOptimize(round.frame->getPixel32(0, 0));
    }
}
BENCHMARK(BM_LiveQuizFrameStatic)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_LiveQuizFrame", "BM_LiveQuizFrameStatic", 1.3);
    // Prints nothing when there is no result for that name. The time is taken as milliseconds:
    // 4.17 ms would print as 10.0 %.
    if (auto frame = times.time("BM_LiveQuizFrame"))
        std::printf("a frame takes %.1f %% of the %.1f ms budget at 24 fps\n", 100 * *frame / FRAME_MS, FRAME_MS);
    return 0;
}
