/*
 * Steps the clip through one whole loop inside its popup and samples the mask's position at three
 * frames.
 */
#include "SwipeToDeleteAnimation_74.h"
#include "WidgetTestFixture.h"

using namespace brimble;
using brimble::testing::WidgetTest;

struct Swipe : WidgetTest {
    void SetUp() override { load(nullptr, true); }
};

TEST_F(Swipe, TheMaskSlidesAndReturnsEachLoop)
{
    auto popup = make<rt::MovieClip>("PopUpTooManyChallengesVIP");
    auto clip = std::dynamic_pointer_cast<SwipeToDeleteAnimation_74>(popup->getChildByName("deleteAnimation"));
    ASSERT_TRUE(clip);
    ASSERT_TRUE(clip->getChildByName("deleteButton"));
    EXPECT_TRUE(clip->getChildByName("waiting"));
    EXPECT_TRUE(clip->getChildByName("me"));
    EXPECT_EQ(clip->deleteButton->mask(), clip->maskDeleteButton) << "the manifest's mask";
    EXPECT_EQ(clip->maskPos, 258);
    std::vector<double> xs;
    // One step for each frame, the last of which wraps to frame 1. The samples come in the order
    // 16, 29, 1: before the slide at 258, after 13 steps of 14 at 440, and reset to 258.
    for (int frame = 2; frame <= clip->totalFrames() + 1; ++frame) {
        loop.stepFrames(1);
        int f = clip->currentFrame();
        if (f == 16 || f == 29 || f == 1)
            xs.push_back(clip->maskDeleteButton->x());
    }
    EXPECT_EQ(xs, (std::vector<double> {258, 440, 258}));
}
