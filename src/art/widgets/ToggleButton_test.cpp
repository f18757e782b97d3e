/*
 * Checks a toggle's look and state together after each event or call, since the two may differ
 * while the pointer is on it. The first test walks fresh toggles through tables of steps. The
 * second covers hovering where the art lacks a look and where a frame script fails.
 */
#include "ToggleButton.h"
#include "WidgetTestFixture.h"

#include "runtime/display/MouseEvent.h"

using namespace brimble;
using brimble::testing::WidgetTest;

namespace {

// Short breaks on purpose: the script on frame 2, under "clicked", jumps to a label that does not
// exist. Frame 1 has no script, so the symbol can still be built.
constexpr const char* Toggles = R"({"symbols": [
  {"name": "Full", "base": "ToggleButton", "totalFrames": 4, "bounds": [0, 0, 100, 100],
   "labels": [{"name": "normal", "frame": 1}, {"name": "clicked", "frame": 2}, {"name": "selected", "frame": 3},
              {"name": "selectedClicked", "frame": 4}]},
  {"name": "Short", "base": "ToggleButton", "totalFrames": 3, "bounds": [0, 0, 100, 100],
   "labels": [{"name": "normal", "frame": 1}, {"name": "clicked", "frame": 2}, {"name": "selected", "frame": 3}],
   "scripts": {"2": [{"op": "goto", "label": "nowhere"}]}}
]})";

void send(rt::MovieClip& clip, std::string_view type)
{
    clip.dispatchEvent(std::make_shared<rt::MouseEvent>(type));
}

} // namespace

struct Toggle : WidgetTest {
    void SetUp() override { load(Toggles); }
};

TEST_F(Toggle, StepsThroughItsLooks)
{
    struct Step {
        const char* event; // or "select" / "unselect"
        const char* look;
        const char* state;
    };
    struct Case {
        const char* name;
        const char* symbol;
        std::vector<Step> steps;
    } cases[] = {
        {"over, press, click and out", "Full",
            {{"mouseOver", "clicked", "unselected"}, {"mouseDown", "clicked", "unselected"},
                {"click", "selected", "selected"}, {"mouseOut", "selected", "selected"}}},
        {"pressing a selected toggle", "Full",
            {{"select", "selected", "selected"}, {"mouseOver", "selectedClicked", "selected"},
                {"mouseDown", "clicked", "selected"}, {"click", "normal", "unselected"}}},
        {"clicking twice", "Full", {{"click", "selected", "selected"}, {"click", "normal", "unselected"}}},
        {"over a selected toggle without selectedClicked", "Full",
            {{"unselect", "normal", "unselected"}, {"mouseOut", "normal", "unselected"}}},
    };
    for (auto& c : cases) {
        auto toggle = make<ToggleButton>(c.symbol);
        // Nothing has been sent yet: a new toggle must be unselected and at rest on frame 1 before
        // its first step.
        EXPECT_EQ(toggle->getState(), "unselected") << c.name;
        EXPECT_EQ(toggle->currentFrame(), 1) << c.name;
        // The press in the second case shows the split: the look goes from "selectedClicked" to
        // "clicked" while the state stays "selected", and only the click makes it "unselected".
        for (auto& s : c.steps) {
            std::string e = s.event;
            if (e == "select")
                toggle->select();
            else if (e == "unselect")
                toggle->unselect();
            else
                send(*toggle, e);
            EXPECT_EQ(label(*toggle), s.look) << c.name << ": " << e;
            EXPECT_EQ(toggle->getState(), s.state) << c.name << ": " << e;
        }
    }
}

TEST_F(Toggle, OnlyTheMissingSelectedClickedLabelIsForgiven)
{
    library.loadText(R"({"name": "NoSelectedClicked", "base": "ToggleButton", "totalFrames": 3,
        "labels": [{"name": "normal", "frame": 1}, {"name": "clicked", "frame": 2}, {"name": "selected", "frame": 3}]})");
    auto toggle = make<ToggleButton>("NoSelectedClicked");
    // Selecting first matters, because an unselected toggle goes straight to "clicked" and never
    // looks for the label.
    toggle->select();
    EXPECT_NO_THROW(send(*toggle, "mouseOver"));
    EXPECT_EQ(label(*toggle), "clicked");

    // A frame script failing on the look it goes to is not swallowed.
    auto broken = make<ToggleButton>("Short");
    // This toggle is unselected, so the hover goes to frame 2 at once, and the script's error must
    // come out through dispatchEvent to the sender.
    EXPECT_THROW(send(*broken, "mouseOver"), rt::ArgumentError);
}
