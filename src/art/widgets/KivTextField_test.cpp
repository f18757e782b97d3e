/*
 * Takes the Kiv input boxes through focus changes, typed text and dispatched text events, and
 * checks their label, text and colour. The focus test runs three box types through the same steps
 * by way of their common base, KivTextBox; the others use the KivTextField symbols defined here.
 */
#include "KivTextField.h"
#include "KivTextField3.h"
#include "WidgetTestFixture.h"

#include "runtime/display/TextEvent.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Error.h"

using namespace brimble;
using brimble::testing::WidgetTest;

namespace {

// NoText has the same labels as Box but no child, so building it can fail only on the missing
// "text".
constexpr const char* Boxes = R"({"symbols": [
  {"name": "Box", "base": "KivTextField", "totalFrames": 3, "bounds": [0, 0, 300, 60],
   "labels": [{"name": "normal", "frame": 1}, {"name": "clicked", "frame": 2}, {"name": "wrong", "frame": 3}],
   "children": [{"name": "text", "kind": "TextField", "type": "input", "rect": [0, 0, 300, 60]}]},
  {"name": "NoText", "base": "KivTextField", "totalFrames": 3,
   "labels": [{"name": "normal", "frame": 1}, {"name": "clicked", "frame": 2}, {"name": "wrong", "frame": 3}]}
]})";

} // namespace

struct Kiv : WidgetTest {
    void SetUp() override { load(Boxes, true); }
};

TEST_F(Kiv, FollowsTheFocusAndClearsThePlaceholderOnce)
{
    for (auto name : {"Box", "KivTextField3", "KivTextField4"}) {
        auto box = make<KivTextBox>(name);
        stage->addChild(box);
        EXPECT_EQ(box->currentFrame(), 1) << name;
        EXPECT_FALSE(box->isPlaying()) << name << ": its own frame 1 script or the base stops it";
        box->text->setText("Your e-mail");
        // A colour other than the normal one, so the check after the focus shows that the state
        // change reset it.
        box->text->setTextColor(0xE5484D);
        // The first focus clears the text and turns this flag off, which is why "me" survives the
        // second focus.
        box->removeTextOnFocus = true;
        stage->setFocus(box->text);
        EXPECT_EQ(label(*box), "clicked") << name;
        EXPECT_EQ(box->text->text(), "") << name;
        EXPECT_EQ(box->text->textColor(), KivTextBox::NORMAL_TEXT_COLOR) << name;
        stage->typeText("me");
        stage->setFocus(nullptr);
        EXPECT_EQ(label(*box), "normal") << name;
        stage->setFocus(box->text);
        EXPECT_EQ(box->text->text(), "me") << name << ": the second focus keeps what was typed";
        stage->setFocus(nullptr);
    }
}

TEST_F(Kiv, ReturnAloneIsTheEnterKey)
{
    auto box = make<KivTextField>("Box");
    stage->addChild(box);
    stage->setFocus(box->text);
    // onEnterPressed is still empty here: onTextInput skips the call but cancels the Return all
    // the same.
    stage->typeText("ab\n");
    EXPECT_EQ(box->text->text(), "ab") << "Return without a callback is still swallowed";

    int enters = 0;
    box->onEnterPressed = [&] { ++enters; };
    struct Case {
        const char* name;
        const char* input;
        bool passes;
        int enters;
    } cases[] = {
        {"Return", "\n", false, 1},
        {"a line feed among other text", "a\nb", true, 1},
        {"a carriage return", "\r", true, 1},
        {"plain text", "x", true, 1},
    };
    // dispatchEvent returns false once a listener has called preventDefault, so only the lone "\n"
    // does not pass. `enters` is a running total: it reaches 1 in the first case and has to stay
    // there.
    for (auto& c : cases) {
        auto input = std::make_shared<rt::TextEvent>(rt::TextEvent::TEXT_INPUT, true, true, c.input);
        EXPECT_EQ(box->text->dispatchEvent(input), c.passes) << c.name;
        EXPECT_EQ(enters, c.enters) << c.name;
    }
    stage->typeText("\n");
    EXPECT_EQ(enters, 2);
    // The events dispatched by hand added no text, and the last Return was swallowed.
    EXPECT_EQ(box->text->text(), "ab");
}

TEST_F(Kiv, WrongThenFocusAndAMissingText)
{
    auto box = make<KivTextField>("Box");
    stage->addChild(box);
    box->text->setTextColor(0x123456);
    // setCurrentState changes the frame and then restores the normal colour, for the "wrong" state
    // too.
    box->setWrongState();
    EXPECT_EQ(label(*box), "wrong");
    EXPECT_EQ(box->text->textColor(), KivTextBox::NORMAL_TEXT_COLOR);
    // Focus replaces the "wrong" look directly, with no return to "normal" in between.
    stage->setFocus(box->text);
    EXPECT_EQ(label(*box), "clicked");
    box->setNormalState();
    EXPECT_EQ(label(*box), "normal");

    try {
        // symbolConstructed checks for the child before it adds listeners to it, so the failure is
        // this error and not a null access.
        library.create("NoText");
        ADD_FAILURE() << "built without its text";
    } catch (const rt::ArgumentError& e) {
        EXPECT_EQ(e.message(), "symbol NoText: required child \"text\" is missing");
    }
}
