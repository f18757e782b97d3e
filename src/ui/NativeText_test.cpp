/*
 * Checks how native text inputs stand in for a placeholder text field, freeze into a picture,
 * report focus and keys, and are found by identifier. The fixture puts a symbol with one
 * placeholder on a stage. The tests turn placeholders into fields through replaceInstance, drive
 * the native input as a keyboard would, then read the outcome from that input, the symbol and the
 * collected warnings. The registries and the scale ratio are static, so identifiers must differ
 * within a test and teardown has to clear what a test leaves behind.
 */
#include "ui/NativeText.h"

#include "art/SymbolLibrary.h"
#include "core/log/Logger.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/reflect/Function.h"
#include "runtime/testing/ResetList.h"
#include "ui/EmailNativeText.h"
#include "ui/MovingNativeText.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

// A text-field symbol on the stage at (10.6, 20.3), its placeholder at (5, 7) of 100.7 x 30.2, at
// scale ratio 2.
class NativeTextTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Logger::resetForTesting();
        Logger::setConsole([](const std::string&) {});
        // Keeps warnings and errors as "title: info", or the title alone when there is no info.
        // Tests compare these strings whole, so the joining matters.
        Logger::logCallback = [this](const std::string& title, const std::string& info, int level) {
            if (level == Logger::LEVEL_WARN || level == Logger::LEVEL_ERROR)
                warnings.push_back(info.empty() ? title : title + ": " + info);
        };
        // Set before a field is created, because the expected sizes and font sizes are worked out
        // at this ratio.
        UIUtils::scaleRatio = 2;
        stage = rt::Stage::create(640, 960);
        symbol = SymbolLibrary::instance().createAs<rt::MovieClip>("KivTextField3");
        symbol->setX(10.6);
        symbol->setY(20.3);
        stage->addChild(symbol);
        placeholder = newPlaceholder(*symbol);
    }
    void TearDown() override
    {
        // The ratio is static and outlives the fixture, so the 2 is taken back here.
        UIUtils::scaleRatio = std::nan("");
        // Several tests register "S.a". Were an earlier one still registered, replaceInstance
        // would return that old field and leave the new placeholder alone.
        rt::testing::resetAll();
    }
    static std::shared_ptr<rt::TextField> newPlaceholder(rt::DisplayObjectContainer& parent)
    {
        auto field = rt::TextField::create();
        field->setX(5);
        field->setY(7);
        field->setWidth(100.7);
        field->setHeight(30.2);
        field->setText("hello");
        parent.addChild(field);
        return field;
    }

    // Declared first, so it is destroyed last, after the stage and the objects on it.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::MovieClip> symbol;
    std::shared_ptr<rt::TextField> placeholder;
    std::vector<std::string> warnings;
};

TEST_F(NativeTextTest, TakesThePlaceholdersPlaceInStagePixelsAndAScaledFont)
{
    rt::TextFormat format;
    format.font = "Futura";
    // 15.7 at ratio 2 is 31.4, which the native input takes as 31.
    format.size = 15.7;
    format.color = 0;
    auto field = NativeText::replaceInstance(placeholder, "Screen.name", nullptr, rt::Value::null(), format);
    const auto& input = *field->stageText();
    // (10.6 + 5, 20.3 + 7) truncated; 100.7 x 30.2 at ratio 2 truncated.
    EXPECT_EQ(input.viewPort(), rt::Rectangle(15, 27, 201, 60));
    EXPECT_EQ(input.fontSize(), 31);
    EXPECT_EQ(input.fontFamily(), "Futura");
    EXPECT_EQ(input.color(), 0u) << "a colour of 0 is not applied";
    EXPECT_EQ(input.text(), "hello");
    EXPECT_FALSE(placeholder->visible());
    EXPECT_EQ(field->parent(), symbol);

    // The identifier is already registered, so the first field comes back and this placeholder is
    // not taken over: it stays visible.
    auto second = newPlaceholder(*symbol);
    EXPECT_EQ(NativeText::replaceInstance(second, "Screen.name"), field);
    EXPECT_TRUE(second->visible());
}

TEST_F(NativeTextTest, FreezingShowsAPictureOnlyWhenAskedAndOnStage)
{
    // "render" false gives the field no width, "onStage" false takes its holder off the stage, and
    // "replace" is the argument to freeze. The last two members are the expected outcome: an empty
    // viewport does not freeze at all, and a picture needs both the request and the stage.
    struct Case {
        const char* name;
        bool render;
        bool onStage;
        bool replace;
        bool frozen;
        bool snapshot;
    } cases[] = {
        {"empty viewport", false, true, true, false, false},
        {"with a picture", true, true, true, true, true},
        {"no picture asked", true, true, false, true, false},
        {"off stage", true, false, true, true, false},
    };
    // Numbers the identifiers from "Case0" to "Case3". A repeated one would return the previous
    // case's field.
    int n = 0;
    for (const auto& c : cases) {
        // Each case has its own holder, so removing it takes just that case's field off the stage.
        auto holder = rt::Sprite::create();
        stage->addChild(holder);
        auto field = NativeText::replaceInstance(newPlaceholder(*holder), "Case" + std::to_string(n++));
        if (!c.render)
            field->setWidth(0);
        if (!c.onStage)
            stage->removeChild(holder);
        field->freeze(c.replace);
        EXPECT_EQ(field->isFrozen(), c.frozen) << c.name;
        EXPECT_EQ(field->snapshot() != nullptr, c.snapshot) << c.name;
        // The native input shows only when it is neither frozen nor off the stage: here just the
        // empty viewport case, which stayed unfrozen.
        EXPECT_EQ(field->stageText()->visible(), !c.frozen && c.onStage) << c.name;
        if (c.snapshot) {
            // The picture is 201 stage pixels wide, and 201 / 2 is 100.5. The truncation of the
            // viewport shows: it is not the placeholder's 100.7.
            EXPECT_DOUBLE_EQ(field->snapshot()->width(), 100.5) << c.name;
        }
        if (!c.onStage) {
            stage->addChild(holder);
            EXPECT_FALSE(field->isFrozen()) << "added back, it unfreezes";
            EXPECT_TRUE(field->stageText()->visible());
        }
    }
    // The "with a picture" case, still frozen and holding its snapshot when the loop ends.
    auto field = NativeText::getById("Case1");
    field->unfreeze();
    EXPECT_FALSE(field->snapshot());
    field->freeze(false);
    // Disposes the native input but leaves the field registered, so the unfreeze that follows
    // finds nothing to show and logs a warning. The list is compared whole, which also proves that
    // the loop logged none.
    field->dispose();
    field->unfreeze();
    EXPECT_EQ(warnings,
        std::vector<std::string> {
            "Couldn't set StageText visible on NativeText.unfreeze because the StageText was already disposed"});
}

TEST_F(NativeTextTest, RetrieveByScreenMatchesTheBareClassNameFollowedByMore)
{
    for (const char* id : {"EditProfileScreen.username", "EditProfileScreen", "xEditProfileScreen.mail", "Other.field"})
        NativeText::replaceInstance(newPlaceholder(*symbol), id);
    std::vector<std::string> found;
    // The package before "::" is dropped. "EditProfileScreen" alone fails because nothing follows
    // the name, while "xEditProfileScreen.mail" passes because the name may stand anywhere in the
    // identifier. That leaves two, in registration order.
    for (const auto& field : NativeText::retrieveByScreen("ui.screens.profile::EditProfileScreen"))
        found.push_back(
            field->text() + "@" + std::to_string(field == NativeText::getById("EditProfileScreen.username")));
    EXPECT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], "hello@1");
    EXPECT_EQ(NativeText::retrieveByScreen().size(), 4u);
    NativeText::dispose("Other.field");
    EXPECT_FALSE(NativeText::getById("Other.field"));
    // This pointer keeps the field alive after the registry lets go of it, so its native input can
    // still be examined.
    auto orphan = NativeText::getById("EditProfileScreen");
    // Without a parent the field counts as orphaned: dispose warns about it, yet still disposes
    // the native input.
    symbol->removeChild(orphan);
    NativeText::dispose("EditProfileScreen");
    EXPECT_EQ(warnings.back(), "NativeText dispose(): NativeText instance (EditProfileScreen) was orphaned.");
    EXPECT_TRUE(orphan->stageText()->disposed());
}

TEST_F(NativeTextTest, EnterAndNextCallTheSymbolsHandlerAndAreCancelled)
{
    int calls = 0;
    // The handler sits on the symbol, the field's parent, and both keys lead to it, so two presses
    // make two calls.
    symbol->setMember("onEnterPressed", rt::Value(rt::Function::create([&] { ++calls; })));
    auto field = NativeText::replaceInstance(placeholder, "S.a", nullptr, rt::Value::null(), std::nullopt, 1, true);
    EXPECT_TRUE(field->stageText()->pressReturn());
    EXPECT_TRUE(field->stageText()->pressNext());
    EXPECT_EQ(calls, 2);
    symbol->setMember("onEnterPressed", rt::Value::null());
    EXPECT_TRUE(field->stageText()->pressReturn()) << "a null handler: only cancelled";
    // A plain sprite is no movie clip, so there is no handler to look for and the count stays at
    // 2.
    auto holder = rt::Sprite::create();
    stage->addChild(holder);
    auto plain = NativeText::replaceInstance(
        newPlaceholder(*holder), "S.b", nullptr, rt::Value::null(), std::nullopt, 1, true);
    EXPECT_TRUE(plain->stageText()->pressNext()) << "another parent: only cancelled";
    EXPECT_EQ(calls, 2);
}

TEST_F(NativeTextTest, FocusDrivesTheSymbolsStatesAndClearsItsHint)
{
    // Asks for the text to be cleared at the first focus. The flag is then turned off, so later
    // focusing keeps what was typed.
    symbol->setMember("removeTextOnFocus", true);
    std::vector<std::string> heard;
    // The callback records the text it sees. "focus " with nothing after it shows that "hello" was
    // cleared before the callback ran.
    auto field = NativeText::replaceInstance(
        placeholder, "S.a", [&](const std::shared_ptr<NativeText>& f) { heard.push_back("focus " + f->text()); },
        rt::Value::null(), std::nullopt, 1, true);
    field->onFocusOutCallback = [&](const std::shared_ptr<NativeText>&) { heard.push_back("out"); };
    field->assignFocus();
    EXPECT_EQ(symbol->currentLabel(), "clicked");
    EXPECT_EQ(field->stageText()->color(), 0x4C626Du);
    EXPECT_FALSE(symbol->getMember("removeTextOnFocus").toBoolean());
    field->stageText()->dismissKeyboard();
    EXPECT_EQ(symbol->currentLabel(), "normal");
    EXPECT_EQ(heard, (std::vector<std::string> {"focus ", "out"}));
}

TEST_F(NativeTextTest, OptionsAreSetByNameAndLowerCasingKeepsTheSelection)
{
    // The unknown option costs one warning and does not stop the others from being set.
    auto field = NativeText::replaceInstance(placeholder, "S.a", nullptr,
        rt::Value::object({{"softKeyboardType", rt::Value("email")}, {"displayAsPassword", rt::Value(true)},
            {"maxChars", rt::Value(8)}, {"noSuchOption", rt::Value(1)}}));
    EXPECT_EQ(field->stageText()->softKeyboardType(), "email");
    EXPECT_TRUE(field->stageText()->displayAsPassword());
    EXPECT_EQ(field->maxChars(), 8);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("noSuchOption"), std::string::npos);

    // Removes the placeholder's "hello", so only the typed keys count.
    field->setText("");
    field->setForceLowerCase(true);
    field->stageText()->typeKeys("AbC");
    // Selects the "b" of "abc". Typing "D" over it gives "aDc", then "adc" once lower-cased, and
    // the caret must remain at 2, just after the new letter, instead of moving when the text is
    // rewritten.
    field->stageText()->selectRange(1, 2);
    field->stageText()->typeKeys("D");
    EXPECT_EQ(field->text(), "adc");
    EXPECT_EQ(field->stageText()->selectionAnchorIndex(), 2);
    EXPECT_EQ(field->stageText()->selectionActiveIndex(), 2);
}

TEST_F(NativeTextTest, IsBuggyComparesTheLeadingVersionNumber)
{
    // Only the number before the first dot counts, so 13.1 passes as 13 while 14 does not. An
    // empty version is not buggy, and the last row's model decides alone, since 4.0.3 is fine on
    // the other.
    struct Case {
        const char* model;
        const char* version;
        bool buggy;
    } cases[] = {
        {"iPhone7,2", "9.3", false},
        {"iPhone7,2", "13", false},
        {"iPhone7,2", "13.1", false},
        {"iPhone7,2", "14", true},
        {"iPhone7,2", "4.0.3", false},
        {"iPhone7,2", "", false},
        {"Amazon Kindle Fire", "4.0.3", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NativeText::isBuggyFor(c.model, c.version), c.buggy) << c.model << " " << c.version;
}

TEST_F(NativeTextTest, EmailFieldsRestrictTheCallersOptionsUnlessBuggy)
{
    rt::Value options = rt::Value::object({{"returnKeyLabel", rt::Value("go")}});
    auto field = EmailNativeText::replaceInstance(placeholder, "S.mail", nullptr, options);
    // The restriction is written into the caller's own object, beside the option it already held.
    EXPECT_EQ(options.get("restrict").toString(), "^ \r\n,");
    EXPECT_EQ(field->stageText()->returnKeyLabel(), "go");
    EXPECT_EQ(NativeText::getById("S.mail"), field);
    auto preset = EmailNativeText::replaceInstance(newPlaceholder(*symbol), "S.mail2");
    EXPECT_EQ(preset->stageText()->softKeyboardType(), "email");
    EXPECT_EQ(preset->stageText()->fontSize(), 60);

    // The answer of isBuggy is kept once worked out, so it must be forgotten before the device
    // profile changes.
    NativeText::resetForTesting();
    rt::Capabilities::setProfile(*rt::Capabilities::findProfile("KindleFire"));
    // Passed in empty so that the missing key can be checked afterwards.
    rt::Value plain = rt::Value::object({});
    EmailNativeText::replaceInstance(newPlaceholder(*symbol), "S.mail3", nullptr, plain);
    EXPECT_FALSE(plain.hasOwn("restrict"));
}

TEST_F(NativeTextTest, MovingFieldsHaveTheirOwnRegistryAndCallbacksThatGetTheField)
{
    std::vector<std::string> calls;
    symbol->setMember("onEnterPressed", rt::Value(rt::Function::create([&] { calls.push_back("symbol"); })));
    auto field = MovingNativeText::replaceInstance(placeholder, "Chat.input", nullptr, rt::Value::null(), 3);
    EXPECT_FALSE(NativeText::getById("Chat.input"));
    EXPECT_EQ(MovingNativeText::getById("Chat.input"), field);
    // 100.7 at a ratio of 3 is 302.1, truncated to 302. The fixture's ratio of 2 would have given
    // 201.
    EXPECT_EQ(field->stageText()->viewPort().width, 302) << "its own scale ratio";
    EXPECT_FALSE(field->stageText()->autoCorrect());
    field->onEnterPressed = [&](rt::KeyboardEvent& e) { calls.push_back("field " + std::to_string(e.keyCode)); };
    // One callback serves all three keyboard events: the event's type tells them apart, and the
    // comparison proves that the right field is passed.
    MovingNativeText::KeyboardCallback keyboard = [&](rt::Event& e, const std::shared_ptr<MovingNativeText>& f) {
        calls.push_back(e.type() + (f == field ? " field" : " other"));
    };
    field->onKeyboardActivating = keyboard;
    field->onKeyboardActivate = keyboard;
    field->onKeyboardDeactivate = keyboard;
    // A label that focus would replace with "clicked" or "normal" if it drove this symbol.
    symbol->gotoAndStop("wrong");
    field->assignFocus();
    // Return calls the symbol's handler first, then the field's own with key code 13. Next reaches
    // the symbol's alone.
    field->stageText()->pressReturn();
    field->stageText()->pressNext();
    field->stageText()->dismissKeyboard();
    EXPECT_EQ(symbol->currentLabel(), "wrong") << "focus never moves the symbol";
    EXPECT_EQ(calls,
        (std::vector<std::string> {"softKeyboardActivating field", "softKeyboardActivate field", "symbol", "field 13",
            "symbol", "softKeyboardDeactivate field"}));
    auto second = newPlaceholder(*symbol);
    EXPECT_EQ(MovingNativeText::replaceInstance(second, "Chat.input"), field);
    EXPECT_TRUE(second->visible());
    EXPECT_EQ(MovingNativeText::retrieveByScreen("Chat").size(), 1u);
    MovingNativeText::dispose("Chat.input");
    EXPECT_FALSE(MovingNativeText::getById("Chat.input"));
}

} // namespace
} // namespace brimble
