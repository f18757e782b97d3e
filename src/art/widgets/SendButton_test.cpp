/*
 * Runs small pointer buttons and a friend-list row through their state changes and compares the
 * look after each step. The buttons come from the JSON in Small, while the row comes from a symbol
 * that Small does not define. PointerTables sends events straight to a clip, so no stage or touch
 * position takes part, and FriendRowsAndLetterHeaders calls the row's conversions directly.
 */
#include "FBListItem.h"
#include "MusicCompatibilityButton.h"
#include "ReportButton.h"
#include "SendButton.h"
#include "WidgetTestFixture.h"

#include "runtime/display/MouseEvent.h"
#include "runtime/display/TextField.h"

using namespace brimble;
using brimble::testing::WidgetTest;

namespace {

// One frame for each label, so a label names exactly one frame and label(clip) tells the looks
// apart.
constexpr const char* Small = R"({"symbols": [
  {"name": "Send", "base": "SendButton", "totalFrames": 3, "bounds": [0, 0, 100, 100],
   "labels": [{"name": "normal", "frame": 1}, {"name": "clicked", "frame": 2}, {"name": "disabled", "frame": 3}]},
  {"name": "Report", "base": "ReportButton", "totalFrames": 3, "bounds": [0, 0, 100, 100],
   "labels": [{"name": "normal", "frame": 1}, {"name": "clicked", "frame": 2}, {"name": "feedback", "frame": 3}]},
  {"name": "Match", "base": "MusicCompatibilityButton", "totalFrames": 2,
   "labels": [{"name": "normal", "frame": 1}, {"name": "highRange", "frame": 2}]}
]})";

void send(rt::MovieClip& clip, std::string_view type)
{
    clip.dispatchEvent(std::make_shared<rt::MouseEvent>(type));
}

} // namespace

struct SmallBases : WidgetTest {
    void SetUp() override { load(Small, true); }
};

TEST_F(SmallBases, PointerTables)
{
    struct Step {
        const char* act; // a pointer event, or "disable" / "enable"
        const char* look;
    };
    struct Case {
        const char* symbol;
        std::vector<Step> steps;
    } cases[] = {
        {"Send",
            {{"mouseOver", "clicked"}, {"mouseOut", "normal"}, {"mouseDown", "clicked"}, {"disable", "disabled"},
                {"mouseOut", "disabled"}, {"enable", "normal"}}},
        {"Report",
            {{"mouseOver", "clicked"}, {"mouseOut", "normal"}, {"click", "feedback"}, {"mouseOver", "feedback"},
                {"mouseDown", "feedback"}, {"mouseOut", "feedback"}}},
    };
    for (auto& c : cases) {
        auto clip = make<rt::MovieClip>(c.symbol);
        // The steps share one clip, so each starts from the look the last one left: Send's second
        // mouseOut must give "disabled" and not "normal", because the disable before it still
        // holds.
        for (auto& s : c.steps) {
            std::string act = s.act;
            if (act == "disable" || act == "enable") {
                // Only the Send rows use these two acts; on another class the cast would give null
                // and the next line would dereference it.
                auto button = std::dynamic_pointer_cast<SendButton>(clip);
                button->setDisable(act == "disable");
                EXPECT_EQ(button->disable(), act == "disable");
            } else
                send(*clip, act);
            EXPECT_EQ(label(*clip), s.look) << c.symbol << ": " << act;
        }
    }
    auto report = make<ReportButton>("Report");
    EXPECT_TRUE(report->buttonMode());
    // One click also takes the button out of the pointer's reach, which the looks in the table
    // cannot show.
    send(*report, "click");
    EXPECT_FALSE(report->mouseEnabled());

    auto match = make<MusicCompatibilityButton>("Match");
    match->setIsHighRange(true);
    EXPECT_EQ(label(*match), "highRange");
    match->setIsHighRange(false);
    EXPECT_EQ(label(*match), "normal");
}

TEST_F(SmallBases, FriendRowsAndLetterHeaders)
{
    auto row = make<FBListItem>("FBListItem");
    struct Look {
        double height;
        bool mouse;
        bool letter;
        bool friendParts;
        int frame;
    };
    auto look = [&] {
        // friendParts is true only when all three parts are visible, so a false says that at least
        // one is hidden, not that all are.
        return Look {row->currentHeight, row->mouseEnabled(), row->letter->visible(),
            row->friendsName->visible() && row->friendsPicture->visible() && row->text->visible(), row->currentFrame()};
    };
    auto expect = [&](Look want, const char* name) {
        auto got = look();
        EXPECT_EQ(got.height, want.height) << name;
        EXPECT_EQ(got.mouse, want.mouse) << name;
        EXPECT_EQ(got.letter, want.letter) << name;
        EXPECT_EQ(got.friendParts, want.friendParts) << name;
        EXPECT_EQ(got.frame, want.frame) << name;
    };
    expect({100, true, false, true, 1}, "built as a friend");
    EXPECT_FALSE(row->mouseChildren());
    row->convertToLetterState();
    expect({41, false, true, false, 4}, "a letter header");
    row->convertToFriendState();
    // Converting back restores the pointer and takes the height from 41 to 100, but does not move
    // the playhead, so the frame cannot be used to tell the two states apart.
    expect({100, true, false, true, 4}, "a friend again, the playhead left on 4");
}
