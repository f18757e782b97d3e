/*
 * Puts native and moving text fields on a phone stage, freezes them under two overlapping reasons
 * and checks isFrozen after each release. The cases cover both orders of release, a reason that
 * was never used, and a field that arrives between two freezes.
 */
#include "ui/popups/ScreenManagerFrozenTexts.h"

#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/ui/PhoneStage.h"
#include "testing/ui/ScreenManagerTesting.h"
#include "ui/MovingNativeText.h"
#include "ui/NativeText.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

class ScreenManagerFrozenTextsTest : public ::testing::Test {
protected:
    ScreenManagerFrozenTextsTest()
    {
        rt::testing::resetAll();
        stage = testing::phoneStage();
    }
    ~ScreenManagerFrozenTextsTest() override { rt::testing::resetAll(); }

    // Returns the base pointer for both kinds of field, so the tests can check them alike through
    // isFrozen.
    template<typename Field> std::shared_ptr<NativeText> onStage(const std::string& identifier)
    {
        return testing::nativeField<Field>(*stage, identifier);
    }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    ScreenManagerFrozenTexts frozen;
};

TEST_F(ScreenManagerFrozenTextsTest, FieldsStayFrozenUntilEveryReasonIsReleased)
{
    auto field = onStage<NativeText>("StartScreen.name");
    auto moving = onStage<MovingNativeText>("StartScreen.message");
    // The second pass reuses the fields and the reasons of the first, so it also relies on a full
    // release leaving no list behind.
    for (bool popupFirst : {true, false}) {
        SCOPED_TRACE(popupFirst ? "popup released first" : "loading screen released first");
        frozen.freeze("popup");
        frozen.freeze("loadingScreen");
        frozen.unfreeze(popupFirst ? "popup" : "loadingScreen");
        EXPECT_TRUE(field->isFrozen());
        EXPECT_TRUE(moving->isFrozen());
        frozen.unfreeze(popupFirst ? "loadingScreen" : "popup");
        EXPECT_FALSE(field->isFrozen());
        EXPECT_FALSE(moving->isFrozen());
    }
    // Frozen directly, with no reason recorded: releasing an unknown reason has no list to thaw
    // from, so the field stays as it is.
    field->freeze(true);
    frozen.unfreeze("never");
    EXPECT_TRUE(field->isFrozen());
}

// A field that came on display after a reason froze the others is held by the later reasons only.
TEST_F(ScreenManagerFrozenTextsTest, AFieldThawsWithTheReasonsThatFrozeIt)
{
    auto early = onStage<NativeText>("StartScreen.name");
    frozen.freeze("popup");
    // The popup list holds early alone, and the loading screen's list holds both. Releasing the
    // loading screen thaws late, while early is still named by the popup.
    auto late = onStage<NativeText>("StartScreen.message");
    frozen.freeze("loadingScreen");
    frozen.unfreeze("loadingScreen");
    EXPECT_TRUE(early->isFrozen());
    EXPECT_FALSE(late->isFrozen());
    frozen.unfreeze("popup");
    EXPECT_FALSE(early->isFrozen());
}

} // namespace
} // namespace brimble
