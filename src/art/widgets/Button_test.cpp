/*
 * Drives Button symbols through simulated touches on a stage and checks their frame labels, the
 * click count and the size of the shared registry. The fixture puts two buttons on the stage
 * before each test, so a test starts with two entries listed. Labels are often set by hand to
 * "clicked" first, so that a later "normal" proves that a release reached the button.
 */
#include "Button.h"
#include "WidgetTestFixture.h"

#include "runtime/display/MouseEvent.h"

using namespace brimble;
using brimble::testing::WidgetTest;

namespace {

// Two 100 x 100 buttons, one with a "disabled" look and one without.
constexpr const char* Buttons = R"({"symbols": [
  {"name": "WithDisabled", "base": "Button", "totalFrames": 3, "bounds": [0, 0, 100, 100],
   "labels": [{"name": "normal", "frame": 1}, {"name": "clicked", "frame": 2}, {"name": "disabled", "frame": 3}],
   "children": [{"name": "textfield", "kind": "TextField", "rect": [0, 0, 100, 30]}]},
  {"name": "Plain", "base": "Button", "totalFrames": 2, "bounds": [0, 0, 100, 100],
   "labels": [{"name": "normal", "frame": 1}, {"name": "clicked", "frame": 2}]}
]})";

struct Buttons_ : WidgetTest {
    std::shared_ptr<Button> a, b;
    void SetUp() override
    {
        load(Buttons);
        a = make<Button>("WithDisabled");
        b = make<Button>("Plain");
        // B covers x 200 to 300, clear of A's 0 to 100: a touch at x 50 hits A, one at x 250 hits
        // B, and (500, 500) hits neither.
        b->setX(200);
        stage->addChild(a);
        stage->addChild(b);
    }
};

} // namespace

TEST_F(Buttons_, PressAndReleaseLooks)
{
    ASSERT_TRUE(a->textfield);
    EXPECT_EQ(b->textfield, nullptr); // declared by the base, placed only where the art has it
    struct Step {
        const char* name;
        void (*act)(rt::Stage&);
        const char* a;
        const char* b;
    } steps[] = {
        {"press A", [](rt::Stage& s) { s.touchBegin(50, 50); }, "clicked", "normal"},
        {"drag off A onto B", [](rt::Stage& s) { s.touchMove(250, 50); }, "normal", "normal"},
        {"back onto A: no over handler", [](rt::Stage& s) { s.touchMove(50, 50); }, "normal", "normal"},
        {"press A again",
            [](rt::Stage& s) {
                // The finger is still down from the first press, so it is lifted before the second
                // one starts.
                s.touchEnd(50, 50);
                s.touchBegin(50, 50);
            },
            "clicked", "normal"},
        {"release over B",
            [](rt::Stage& s) {
                s.touchMove(250, 50);
                s.touchEnd(250, 50);
            },
            "normal", "normal"},
        {"press B, release over nothing",
            [](rt::Stage& s) {
                // B is not under the release point and gets no mouse-up of its own; the stage
                // listener covers this case.
                s.touchBegin(250, 50);
                s.touchEnd(500, 500);
            },
            "normal", "normal"},
    };
    // The steps share one stage and must run in this order, since each starts from the touch state
    // the last one left.
    for (auto& step : steps) {
        step.act(*stage);
        EXPECT_EQ(label(*a), step.a) << step.name;
        EXPECT_EQ(label(*b), step.b) << step.name;
    }
    int clicks = 0;
    // Added only now, so the presses and releases in the steps above are not counted.
    a->addEventListener(rt::MouseEvent::CLICK, [&] { ++clicks; });
    stage->touchBegin(50, 50);
    stage->touchMove(250, 50);
    stage->touchMove(50, 50);
    stage->touchEnd(50, 50);
    EXPECT_EQ(clicks, 1) << "dragged off and back, the release still clicks";
    EXPECT_EQ(label(*a), "normal");
}

TEST_F(Buttons_, DisabledKeepsItsLookThroughEveryRelease)
{
    a->setDisabled(true);
    b->setDisabled(true);
    EXPECT_EQ(label(*a), "disabled");
    EXPECT_EQ(label(*b), "normal") << "no disabled label: the resting look";
    EXPECT_FALSE(a->mouseEnabled());
    b->setDisabled(false);
    stage->touchBegin(250, 50);
    EXPECT_EQ(label(*b), "clicked");
    stage->touchEnd(500, 500); // the global release passes over the disabled A too
    EXPECT_EQ(label(*a), "disabled");
    EXPECT_EQ(label(*b), "normal");
    // Gives A a look that is neither its disabled nor its resting one, so the check below shows
    // that enabling sets the label itself.
    a->gotoAndStop("clicked");
    a->setDisabled(false);
    EXPECT_EQ(label(*a), "normal") << "enabled again: always normal";
}

TEST_F(Buttons_, TheRegistryFollowsTheStage)
{
    EXPECT_EQ(Button::activeButtonCount(), 2u);
    stage->addChild(a); // already there: listed once
    EXPECT_EQ(Button::activeButtonCount(), 2u);
    auto holder = rt::Sprite::create();
    holder->setX(400);
    auto c = make<Button>("Plain");
    holder->addChild(c);
    EXPECT_EQ(Button::activeButtonCount(), 2u) << "never on the stage, never listed";
    // C reaches the stage along with its holder, and only that lists it: the count goes from 2 to
    // 3.
    stage->addChild(holder);
    EXPECT_EQ(Button::activeButtonCount(), 3u);

    // A release pass that takes a button off the stage goes on with the shortened list.
    a->addEventListener(rt::MouseEvent::MOUSE_UP, [&] { stage->removeChild(a); });
    // Neither B nor C is touched in this test, so only the stage's release pass can bring them
    // back to "normal" once A has left and the list has shrunk from three entries to two.
    b->gotoAndStop("clicked");
    c->gotoAndStop("clicked");
    stage->touchBegin(50, 50);
    stage->touchEnd(50, 50);
    EXPECT_EQ(Button::activeButtonCount(), 2u);
    EXPECT_EQ(label(*b), "normal");
    EXPECT_EQ(label(*c), "normal");

    // An entry never keeps its button alive.
    stage->removeChild(holder);
    // The holder owns C as well, so both references have to go before the weak pointer can expire.
    holder.reset();
    std::weak_ptr<Button> gone = c;
    c.reset();
    EXPECT_TRUE(gone.expired());
    // A and C have left the stage, which leaves B alone.
    EXPECT_EQ(Button::activeButtonCount(), 1u);
}

TEST_F(Buttons_, OneStageListenerServesEveryButtonAndANewStageGetsItsOwn)
{
    auto more = make<Button>("Plain");
    stage->addChild(more);
    // Every button shares the one listener: a release reaches each of them.
    for (auto& x : {a, b, more})
        x->gotoAndStop("clicked");
    // The point lies on empty stage, so no button gets a mouse event of its own.
    stage->touchBegin(600, 900);
    stage->touchEnd(600, 900);
    for (auto& x : {a, b, more})
        EXPECT_EQ(label(*x), "normal");

    // A torn-down stage leaves nothing behind; buttons on the next one are served again.
    stage->removeChild(a);
    stage->removeChild(b);
    stage->removeChild(more);
    EXPECT_EQ(Button::activeButtonCount(), 0u);
    // registerButton adds a listener only for the first stage or when the recorded one has
    // expired, so this stage has to go before A reaches the next.
    stage.reset();
    auto next = rt::Stage::create(640, 960);
    next->addChild(a);
    a->gotoAndStop("clicked");
    next->touchBegin(600, 900);
    next->touchEnd(600, 900);
    EXPECT_EQ(label(*a), "normal");
}

// Labels are looked up only on use: the symbol builds without "clicked", and the first MOUSE_DOWN
// throws from gotoAndStop out through dispatchEvent. The button needs no stage for this.
TEST_F(Buttons_, AButtonWithoutItsLabelsFailsOnItsFirstPress)
{
    library.loadText(R"({"name": "NoClicked", "base": "Button", "bounds": [0, 0, 10, 10],
                        "labels": [{"name": "normal", "frame": 1}]})");
    auto broken = make<Button>("NoClicked");
    EXPECT_THROW(broken->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN)), rt::Error);
}
