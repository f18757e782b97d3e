/*
 * Checks how progress values are filtered, capped, announced and tied to completion, using a
 * subclass that opens the protected producer calls. The tests attach listeners first, then drive
 * the progressor by hand and compare what was heard, in order. Signals dispatch synchronously, so
 * expectations can directly follow the call that triggers them.
 */
#include "async/Progressor.h"
#include "async/TriggerFuture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace brimble {
namespace {

// A producer of progress, as the requests are.
class TestProgressor : public Progressor {
public:
    // Hides Progressor::create(), which would return a plain Progressor without the opened calls.
    static std::shared_ptr<TestProgressor> create() { return std::make_shared<TestProgressor>(); }
    using Progressor::_complete;
    using Progressor::_fail;
    using Progressor::_pause;
    using Progressor::_resume;
    using Progressor::_updateProgress;
    void setAutoComplete(bool on) { autoComplete = on; }
};

// Must be called before p completes, since onProgress() is null afterwards. The listener shares
// ownership of the vector, so it can keep writing after this function returns.
std::shared_ptr<std::vector<double>> record(const std::shared_ptr<Progressor>& p)
{
    auto seen = std::make_shared<std::vector<double>>();
    p->onProgress()->add([seen](double v) { seen->push_back(v); });
    return seen;
}

TEST(Progressor, ProgressNeverDecreases)
{
    auto p = TestProgressor::create();
    auto seen = record(p);
    p->_updateProgress(0.4);
    p->_updateProgress(0.3);
    p->_updateProgress(0.4);
    p->_updateProgress(1.7);
    // 0.3 is below 0.4 and dropped, the repeated 0.4 is announced again, and 1.7 is capped to 1.
    EXPECT_EQ(*seen, (std::vector<double> {0.4, 0.4, 1}));
    EXPECT_EQ(p->progress(), 1);
    EXPECT_FALSE(p->isComplete()); // no autoComplete
    p->_complete(1);
    EXPECT_EQ(p->onProgress(), nullptr); // released on completion
    p->_updateProgress(2); // nothing after completion
    EXPECT_EQ(seen->size(), 3u);
}

TEST(Progressor, AutoCompleteAfterTheListenersSawOne)
{
    auto p = TestProgressor::create();
    p->setAutoComplete(true);
    std::vector<std::string> order;
    // std::to_string(1.0) gives 1.000000, which the first three characters cut to 1.0.
    p->onProgress()->add([&](double v) { order.push_back("progress " + std::to_string(v).substr(0, 3)); });
    p->onSuccess([&](const rt::Value& v) { order.push_back("success " + v.toString()); });
    p->_updateProgress(1);
    EXPECT_EQ(order, (std::vector<std::string> {"progress 1.0", "success null"}));
}

TEST(Progressor, AutoCompleteReachesTheOverriddenHook)
{
    // Completion from _updateProgress must go through the virtual _complete, or a subclass that
    // overrides it would miss automatic completion.
    struct Hooked : TestProgressor {
        int completions {0};
        void _complete(rt::Value value) override
        {
            ++completions;
            TestProgressor::_complete(std::move(value));
        }
    };
    auto p = std::make_shared<Hooked>();
    p->setAutoComplete(true);
    p->_updateProgress(1);
    EXPECT_EQ(p->completions, 1);
    EXPECT_TRUE(p->isComplete());
}

TEST(Progressor, PauseAndResume)
{
    auto p = TestProgressor::create();
    std::vector<std::string> heard;
    p->onPause()->add([&] { heard.push_back("pause"); });
    p->onResume()->add([&] { heard.push_back("resume"); });
    p->_pause();
    EXPECT_TRUE(p->isPaused());
    p->_resume();
    EXPECT_FALSE(p->isPaused());
    p->_pause();
    // The paused flag is still set here; isPaused() turns false because it also asks isComplete().
    p->_complete(nullptr);
    EXPECT_FALSE(p->isPaused()); // a complete progressor is never paused
    EXPECT_EQ(heard, (std::vector<std::string> {"pause", "resume", "pause"}));
}

TEST(Progressor, FromFuture)
{
    auto f = TriggerFuture<>::create();
    auto p = Progressor::fromFuture(f);
    // Recording can start after fromFuture() because f is still pending; the jump to 1 is
    // announced on failure as well.
    auto seen = record(p);
    std::string error;
    p->onError([&](const Failure& e) { error = e.toString(); });
    f->fail("E");
    EXPECT_EQ(error, "E");
    EXPECT_EQ(*seen, (std::vector<double> {1}));
    EXPECT_EQ(p->progress(), 1);
}

TEST(Progressor, ChainProgressRunsInTwoHalves)
{
    auto first = TestProgressor::create();
    auto second = TestProgressor::create();
    rt::Value passed;
    auto chained = first->chainProgress([&](const rt::Value& v) {
        passed = v;
        return second;
    });
    auto seen = record(chained);
    std::string result;
    chained->onResult(
        [&](const Either<Failure, rt::Value>& r) { result = r.isRight() ? r.right().toString() : "err"; });

    first->_updateProgress(0.5);
    first->_complete("a");
    EXPECT_EQ(passed.toString(), "a");
    second->_updateProgress(0.5);
    second->_updateProgress(0.2); // a step back is ignored all the way up
    second->_complete("b");
    // 0.5 * 0.5 gives 0.25, completing first lifts it to 0.5, and (0.5 + 1) * 0.5 gives 0.75.
    // Completing second sets the progress to 1 without announcing it, so no 1 is recorded.
    EXPECT_EQ(*seen, (std::vector<double> {0.25, 0.5, 0.75}));
    EXPECT_EQ(result, "b");
    EXPECT_EQ(chained->progress(), 1);
}

TEST(Progressor, ChainProgressFailureAndCompleteSecondHalf)
{
    auto failing = TestProgressor::create();
    bool called = false;
    // The function declares no parameter, which chainProgress accepts too; a failed first half
    // must not reach it.
    auto chained = failing->chainProgress([&] {
        called = true;
        return TestProgressor::create();
    });
    std::string error;
    chained->onError([&](const Failure& e) { error = e.toString(); });
    failing->_fail("E");
    EXPECT_FALSE(called);
    EXPECT_EQ(error, "E");

    auto first = TestProgressor::create();
    auto done = TestProgressor::create();
    done->_complete("q");
    // The second half is already complete, so the chain announces 1 and completes inside first's
    // own _complete call.
    auto c2 = first->chainProgress([done] { return done; });
    auto seen = record(c2);
    first->_complete(nullptr);
    EXPECT_EQ(*seen, (std::vector<double> {0.5, 1}));
    EXPECT_TRUE(c2->isComplete());
}

} // namespace
} // namespace brimble
