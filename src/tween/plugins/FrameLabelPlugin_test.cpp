#include "tween/TweenTesting.h"
#include "tween/easing/Linear.h"
#include "tween/plugins/FrameLabelPlugin.h"

#include "runtime/display/MovieClip.h"
#include "runtime/display/Timeline.h"

namespace brimble {
namespace {

using FrameLabelPluginTest = testing::TweenTest;

// Eleven frames, "from" on 2 and "to" on 12: ten frames to cover.
std::shared_ptr<rt::MovieClip> clip()
{
    auto timeline = std::make_shared<rt::Timeline>();
    timeline->totalFrames = 12;
    timeline->labels = {{"from", 2}, {"to", 12}};
    auto c = rt::MovieClip::create(timeline);
    c->gotoAndStop("from");
    return c;
}

TEST_F(FrameLabelPluginTest, MovesThePlayheadToTheLabelAtAConstantRate)
{
    TweenPlugin::activate({FrameLabelPlugin::pluginClass()});
    auto c = clip();
    FrameTween::to(rt::Value(c), 1, rt::Value::object({{"frameLabel", "to"}, {"ease", rt::Value(Linear::easeNone())}}));
    struct Step {
        int ms;
        int frame;
    };
    // The loop ticks ten times a second: a tenth of the way, one frame, per tick.
    for (const Step& s : {Step {100, 3}, Step {400, 7}, Step {500, 12}, Step {500, 12}}) {
        loop.advance(s.ms);
        EXPECT_EQ(c->currentFrame(), s.frame) << s.ms;
        EXPECT_FALSE(c->isPlaying());
    }
}

TEST_F(FrameLabelPluginTest, AnUnknownLabelLeavesThePlayhead)
{
    TweenPlugin::activate({FrameLabelPlugin::pluginClass()});
    auto c = clip();
    FrameTween::to(rt::Value(c), 1, rt::Value::object({{"frameLabel", "nowhere"}}));
    loop.advance(1500);
    EXPECT_EQ(c->currentFrame(), 2);
}

} // namespace
} // namespace brimble
