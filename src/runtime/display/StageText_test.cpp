/*
 * A StageText is driven here through its scripted keyboard, with no real one behind it. The
 * fixture gives each test a fresh stage and field and logs the field's event types as they arrive,
 * so comparing the log with a full list catches a missing, extra or misplaced event. The field
 * starts off the stage: a test that needs the focus has to call setStage before assignFocus.
 */
#include "runtime/display/BitmapData.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

using namespace rt;

namespace {
struct NativeInput : ::testing::Test {
    rt::testing::ManualLoop loop;
    std::shared_ptr<Stage> stage = Stage::create();
    std::shared_ptr<StageText> st = StageText::create();
    std::vector<std::string> log;

    void SetUp() override
    {
        for (auto type : {"focusIn", "focusOut", "softKeyboardActivating", "softKeyboardActivate",
                 "softKeyboardDeactivate", "change", "keyDown", "keyUp"})
            st->addEventListener(type, [this](Event& e) { log.push_back(e.type()); });
    }
};
using V = std::vector<std::string>;
} // namespace

TEST_F(NativeInput, FocusAndTheSoftKeyboardEventOrder)
{
    st->assignFocus(); // no stage: nothing
    EXPECT_TRUE(log.empty());
    st->setStage(stage);
    st->assignFocus();
    EXPECT_EQ(log, (V {"focusIn", "softKeyboardActivating", "softKeyboardActivate"}));
    log.clear();
    st->assignFocus();
    EXPECT_TRUE(log.empty());
    st->dismissKeyboard();
    EXPECT_EQ(log, (V {"focusOut", "softKeyboardDeactivate"}));
    // A second field taking the keyboard takes it from the first.
    auto other = StageText::create();
    other->setStage(stage);
    st->assignFocus();
    log.clear();
    other->assignFocus();
    // The listeners sit on the first field alone, so the second field's own focusIn and keyboard
    // events don't show up in this log.
    EXPECT_EQ(log, (V {"focusOut", "softKeyboardDeactivate"}));
    EXPECT_FALSE(st->hasFocus());
}

TEST_F(NativeInput, TypingWithRestrictMaxCharsAndReturn)
{
    st->setStage(stage);
    // The leading caret turns the list into refused characters: space, carriage return, line feed
    // and comma.
    st->setRestrict("^ \r\n,");
    st->setMaxChars(4);
    int enters = 0;
    st->addEventListener(KeyboardEvent::KEY_UP, [&](KeyboardEvent& e) { enters += e.keyCode == 13; });
    st->typeKeys("a b");
    EXPECT_EQ(st->text(), "ab");
    // The refused space still sends its keyDown and keyUp, but no change between them, because the
    // text stayed as it was.
    EXPECT_EQ(log, (V {"keyDown", "change", "keyUp", "keyDown", "keyUp", "keyDown", "change", "keyUp"}));
    // The text holds two of its four characters, so "c" and "d" fit while "e" and "f" are dropped.
    // The line feed adds nothing to a single-line field, yet it still counts as one Return in
    // enters.
    st->typeKeys("cdef\n");
    EXPECT_EQ(st->text(), "abcd");
    EXPECT_EQ(enters, 1);
    st->selectRange(1, 3);
    EXPECT_EQ(st->selectionAnchorIndex(), 1);
    EXPECT_EQ(st->selectionActiveIndex(), 3);
    // With a range selected, Backspace removes the range and not one character: indices 1 to 3 of
    // "abcd" are "bc", which leaves "ad".
    st->pressBackspace();
    EXPECT_EQ(st->text(), "ad");
    // This field is never put on a stage or focused; scripted typing works without either.
    auto multi = StageText::create({true});
    EXPECT_TRUE(multi->multiline());
    multi->typeKeys("x\ny");
    EXPECT_EQ(multi->text(), "x\ny");
}

TEST_F(NativeInput, ReturnAndNextAreCancelableKeys)
{
    st->setStage(stage);
    std::vector<std::uint32_t> ups;
    st->addEventListener(KeyboardEvent::KEY_UP, [&](KeyboardEvent& e) {
        ups.push_back(e.keyCode);
        if (e.keyCode == StageText::NEXT_KEY_CODE)
            e.preventDefault();
    });
    EXPECT_FALSE(st->pressReturn());
    EXPECT_TRUE(st->pressNext());
    EXPECT_EQ(ups, (std::vector<std::uint32_t> {13, 16777230}));
    EXPECT_EQ(log, (V {"keyDown", "keyUp", "keyDown", "keyUp"}));
    EXPECT_EQ(st->text(), "");
}

TEST_F(NativeInput, DisposeAndViewPortDrawing)
{
    st->setViewPort(Rectangle(10, 20, 30, 40));
    EXPECT_EQ(st->viewPort(), Rectangle(10, 20, 30, 40));
    EXPECT_THROW(st->setViewPort(Rectangle(0, 0, -1, 5)), RangeError);
    auto bmp = BitmapData::create(30, 40, true, 0);
    st->drawViewPortToBitmapData(bmp);
    EXPECT_EQ(bmp->getPixel32(0, 0), 0xFFFFFFFFu);
    EXPECT_THROW(st->drawViewPortToBitmapData(BitmapData::create(5, 5)), ArgumentError);
    st->setStage(stage);
    st->assignFocus();
    log.clear();
    st->dispose();
    EXPECT_EQ(log, (V {"focusOut", "softKeyboardDeactivate"}));
    try {
        st->setVisible(true);
        FAIL();
    } catch (const Error& e) {
        EXPECT_EQ(e.errorID(), 3694);
    }
    EXPECT_THROW(st->text(), Error);
    st->dispose(); // a second dispose is harmless
}

TEST_F(NativeInput, TheStageListsItsLiveTextBoxesOnce)
{
    auto other = StageText::create();
    auto gone = StageText::create();
    st->setStage(stage);
    other->setStage(stage);
    gone->setStage(stage);
    // Taking the field off and putting it back must not leave two entries for it.
    st->setStage(nullptr);
    st->setStage(stage);
    gone->dispose();
    auto elsewhere = Stage::create();
    other->setStage(elsewhere);
    other->setStage(stage);
    EXPECT_EQ(stage->stageTexts(), (std::vector<std::shared_ptr<StageText>> {st, other}));
    // This drops the last owner of the field. The count falling to one shows that the stage's list
    // doesn't keep its fields alive.
    other.reset();
    EXPECT_EQ(stage->stageTexts().size(), 1u);
}
