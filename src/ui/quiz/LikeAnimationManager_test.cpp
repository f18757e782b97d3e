/*
 * Runs the manager against the real "GameResult" symbol, with a manual loop that steps frame by
 * frame so that drop starts and landings can be checked at exact frames. The fixture builds a
 * five-question quiz, brings the song list to its full state and hides the marks. Each test then
 * feeds in a map from song id to the users who like it, and watches the marks, the finished state
 * and the callback count in done.
 */
#include "ui/quiz/LikeAnimationManager.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "logic/quiz/Quiz.h"
#include "logic/quiz/QuizPresenter.h"
#include "logic/vo/IsLikedSearchResults.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Random.h"
#include "testing/core/FakeGame.h"
#include "ui/ScreenLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// Question i's right song has the like id "song<i>".
rt::Value question(int i)
{
    // Only song 0 of a question can match the likes used in the tests. The others get ids of their
    // own: question 2 has "x9", "x10" and "x11".
    rt::Value songs = rt::Value::newArray();
    for (int s = 0; s < 4; ++s)
        songs.asArray()->push(
            rt::Value::object({{"id", s == 0 ? "song" + std::to_string(i) : "x" + std::to_string(i * 4 + s)},
                {"title", "t"}, {"artist", "a"}}));
    return rt::Value::object({{"answerIndex", 0}, {"type", "Song"}, {"songs", songs}});
}

// Gives the opponent a fixed id, so that opponentPlayed alone decides whether the opponent's likes
// count.
class Presenter : public QuizPresenter {
public:
    explicit Presenter(std::shared_ptr<Quiz> quiz)
        : QuizPresenter(std::move(quiz), nullptr, false)
    {
    }
    bool hasOpponentPlayed() const override { return opponentPlayed; }
    std::optional<std::string> opponentId() const override { return std::string("opp"); }
    bool opponentPlayed {true};
};

class LikeAnimationManagerTest : public ::testing::Test {
protected:
    LikeAnimationManagerTest()
    {
        // A fixed seed makes the shuffled order the same on each run, though the tests compare
        // rows with each other and do not expect a particular order.
        rt::seedRandom(26);
        SymbolLibrary::resetForTesting();
        WidgetBases::registerAll(SymbolLibrary::instance());
        game.userId = "me";
        rt::Value list = rt::Value::newArray();
        for (int i = 0; i < 5; ++i)
            list.asArray()->push(question(i));
        presenter = std::make_shared<Presenter>(std::make_shared<Quiz>(rt::Value::object({{"questions", list}})));
        stage = rt::Stage::create(640, 960);
        gameResult = SymbolLibrary::instance().createAs<rt::MovieClip>("GameResult");
        stage->addChild(gameResult);
        // The list as it stands once all five rows have come.
        ScreenLayout::findPart<rt::MovieClip>(gameResult, "songList")->gotoAndStop(59);
        loop.stepFrames(1);
        // As the result screen sets each row up: both marks stopped and hidden.
        for (int r = 0; r < 5; ++r)
            for (auto which : {"playerLike", "opponentLike"}) {
                mark(r, which)->gotoAndStop(1);
                mark(r, which)->setVisible(false);
            }
        manager = std::make_shared<LikeAnimationManager>(gameResult, presenter, [this] { ++done; });
    }
    ~LikeAnimationManagerTest() override
    {
        // The manager goes first, while the panel it listens to is still there and before the
        // symbol library is reset.
        manager.reset();
        SymbolLibrary::resetForTesting();
    }

    std::shared_ptr<IsLikedSearchResults> likes(rt::Value map)
    {
        auto results = std::make_shared<IsLikedSearchResults>();
        // The map has the shape {"song0": ["me", "opp"]}: a song id with the list of users who
        // like it.
        results->setBackendData(map);
        return results;
    }
    std::shared_ptr<rt::MovieClip> mark(int row, const char* which)
    {
        return ScreenLayout::findPart<rt::MovieClip>(gameResult, "songList.song" + std::to_string(row) + "." + which);
    }
    // The frames (counted from 1) on which a mark of `which` started to drop.
    std::vector<int> dropStarts(const char* which, int frames)
    {
        std::vector<int> starts;
        // Each row is reported once, on the first frame where its mark is both visible and
        // playing; without this a drop would be listed again on its following frames.
        std::vector<bool> seen(5, false);
        for (int f = 1; f <= frames; ++f) {
            loop.stepFrames(1);
            for (int r = 0; r < 5; ++r)
                if (!seen[static_cast<std::size_t>(r)] && mark(r, which)->visible() && mark(r, which)->isPlaying()) {
                    seen[static_cast<std::size_t>(r)] = true;
                    starts.push_back(f);
                }
        }
        return starts;
    }

    // Declared first, so it is built before the other members and destroyed after them.
    rt::testing::ManualLoop loop;
    testing::FakeGame game;
    std::shared_ptr<Presenter> presenter;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::MovieClip> gameResult;
    std::shared_ptr<LikeAnimationManager> manager;
    // Counts the callbacks, so a test can tell one call from a repeated one.
    int done {0};
};

TEST_F(LikeAnimationManagerTest, SettlesWithoutDropsWhenNobodyLikesOrTheOpponentHasNotPlayed)
{
    struct Case {
        const char* name;
        bool opponentPlayed;
        rt::Value likes;
    };
    // The cases reach "no like" in three ways: an empty map, likes held back because the opponent
    // has not played, and a song whose value is a plain string instead of a list.
    std::vector<Case> cases {
        {"nobody likes", true, rt::Value::newObject()},
        {"the opponent likes, not played", false,
            rt::Value::object({{"song0", rt::Value::array({"opp"})}, {"song3", rt::Value::array({"opp"})}})},
        {"an answer of no lists", true, rt::Value::object({{"song0", "me"}})},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new manager for each case, because playLikeAnimation() does not reset the counters of
        // starts and turns.
        manager = std::make_shared<LikeAnimationManager>(gameResult, presenter, [this] { ++done; });
        done = 0;
        presenter->opponentPlayed = c.opponentPlayed;
        manager->playLikeAnimation(likes(c.likes));
        EXPECT_FALSE(manager->isReady());
        // With nothing to drop, one frame is enough for the ten marks to settle and for the
        // callback to run.
        loop.stepFrames(1);
        EXPECT_EQ(done, 1);
        EXPECT_TRUE(manager->isAnimationFinished());
        for (int r = 0; r < 5; ++r) {
            EXPECT_FALSE(mark(r, "playerLike")->visible());
            EXPECT_FALSE(mark(r, "opponentLike")->visible());
        }
        // Further frames must not call back again, as the frame listener has been removed.
        loop.stepFrames(30);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(LikeAnimationManagerTest, OnlyThePlayersDropsStartEveryThirdFrameAndTheCallbackFollowsTheLastLanding)
{
    rt::Value map = rt::Value::newObject();
    for (int i = 0; i < 5; ++i)
        map.set("song" + std::to_string(i), rt::Value::array({"me"}));
    manager->playLikeAnimation(likes(map));
    // The opponent's marks settle without a drop, so the player's next mark starts in the same
    // frame and the opponent's turns cost no time. Five player drops, three frames apart, end with
    // the one on frame 13.
    EXPECT_EQ(dropStarts("playerLike", 13), (std::vector<int> {1, 4, 7, 10, 13}));
    EXPECT_EQ(done, 0);
    // The last heart lands 14 frames after it started; the next frame calls back.
    loop.stepFrames(14);
    EXPECT_TRUE(manager->isAnimationFinished());
    loop.stepFrames(1);
    EXPECT_EQ(done, 1);
    for (int r = 0; r < 5; ++r)
        EXPECT_FALSE(mark(r, "opponentLike")->visible());
}

TEST_F(LikeAnimationManagerTest, BothPlayersAlternateOverOneOrder)
{
    rt::Value map = rt::Value::newObject();
    for (int i = 0; i < 5; ++i)
        map.set("song" + std::to_string(i), rt::Value::array({"me", "opp"}));
    manager->playLikeAnimation(likes(map));
    std::vector<std::pair<int, int>> starts; // frame, row (player rows + 10)
    // The tenth drop starts on frame 1 + 3 * 9 = 28, so this loop sees the start of each one.
    for (int f = 1; f <= 28; ++f) {
        loop.stepFrames(1);
        for (int r = 0; r < 5; ++r) {
            for (auto [which, tag] : {std::pair {"opponentLike", 0}, std::pair {"playerLike", 10}})
                if (mark(r, which)->visible() && mark(r, which)->currentFrame() == 1)
                    starts.emplace_back(f, r + tag);
        }
    }
    ASSERT_EQ(starts.size(), 10u);
    for (std::size_t k = 0; k < 10; ++k) {
        // Both players like the songs here, so each turn costs three frames: opponent on 1, player
        // on 4, opponent on 7.
        EXPECT_EQ(starts[k].first, 1 + 3 * static_cast<int>(k));
        // The opponent begins; each player's drop follows the opponent's on the same song.
        EXPECT_EQ(starts[k].second >= 10, k % 2 == 1);
        if (k % 2 == 1) {
            // Taking the tag off leaves the bare row: 13 is the player on row 3, and the entry
            // before it must be the opponent's 3.
            EXPECT_EQ(starts[k].second - 10, starts[k - 1].second);
        }
    }
    // The last drop lands on frame 42 and the callback comes right after, within the 48 frames
    // stepped in total.
    loop.stepFrames(20);
    EXPECT_EQ(done, 1);
}

TEST_F(LikeAnimationManagerTest, DataAfterTheListEndDropEverythingAtOnceWithoutCallingBack)
{
    manager->hasPassedLikeAnimation();
    EXPECT_TRUE(manager->isReady());
    // Puts the done count at the target before the likes come, so the later checks show that the
    // instant display starts counting afresh.
    manager->onFinished();
    EXPECT_TRUE(manager->isAnimationFinished());
    manager->playLikeAnimation(
        likes(rt::Value::object({{"song1", rt::Value::array({"me"})}, {"song2", rt::Value::array({"opp"})}})));
    EXPECT_FALSE(manager->isReady());
    // Eight of the ten marks settle at once; the two liked ones are still dropping.
    EXPECT_FALSE(manager->isAnimationFinished());
    EXPECT_TRUE(mark(1, "playerLike")->visible());
    EXPECT_TRUE(mark(2, "opponentLike")->visible());
    loop.stepFrames(14);
    EXPECT_TRUE(manager->isAnimationFinished());
    // The instant display has no frame listener, so the callback does not run even after the
    // landings.
    EXPECT_EQ(done, 0);
}

// A position without its row (or its question) counts as settled, so the display still ends.
TEST_F(LikeAnimationManagerTest, AMissingRowStillLetsTheDisplayEnd)
{
    auto songList = ScreenLayout::findPart<rt::MovieClip>(gameResult, "songList");
    // Both players lose their mark at position 2, so only four player drops remain. They start on
    // frames 1, 4, 7 and 10, and the last lands on frame 24, well within the 40 stepped.
    songList->removeChild(songList->getChildByName("song2"));
    rt::Value map = rt::Value::newObject();
    for (int i = 0; i < 5; ++i)
        map.set("song" + std::to_string(i), rt::Value::array({"me"}));
    manager->playLikeAnimation(likes(map));
    loop.stepFrames(40);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(manager->isAnimationFinished());
}

TEST_F(LikeAnimationManagerTest, DisposeStopsARunningDisplay)
{
    manager->playLikeAnimation(likes(rt::Value::object({{"song0", rt::Value::array({"me"})}})));
    // Disposed before the first frame, while a liked mark is still waiting to start, so the 40
    // frames that follow would otherwise be enough to reach the callback.
    manager->dispose();
    loop.stepFrames(40);
    EXPECT_EQ(done, 0);
}

} // namespace
} // namespace brimble
