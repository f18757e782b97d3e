/*
 * Drives the current and the older profile editor on a 640 by 960 stage, with a fake profile
 * controller and a screen manager that records its calls. A test prepares the user and account,
 * opens an editor, then taps, touches or types as a player would. What was saved is read back as
 * one joined string, and the outcome of a save is decided by the test, which completes or fails
 * the pending reply by hand. Navigation is checked through the recorded calls, and refused input
 * through the label of the field's clip.
 */
#include "ui/EditProfileScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/KivTextField.h"
#include "art/widgets/WidgetBases.h"
#include "async/TriggerFuture.h"
#include "brimsdk/core/BrimAccount.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimProfile.h"
#include "core/seams/ScreenRegistry.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/ProfileController.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "ui/MobileUIUtils.h"
#include "ui/MovingNativeText.h"
#include "ui/NativeText.h"
#include "ui/OldEditProfileScreen.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// Keeps each save as "username|description|first|last" and leaves the reply pending until the test
// settles it.
class SavingProfiles : public ProfileController {
public:
    FuturePtr<rt::Value> updateProfile(const DetailsPtr&, const std::string& username, const std::string& description,
        const std::optional<std::string>& firstName, const std::optional<std::string>& lastName) override
    {
        // A name that was not passed is written "-", which keeps it apart from an empty one:
        // "pat||-|-" has no names at all, "pat|Hi||" has two empty ones.
        saved.push_back(username + "|" + description + "|" + firstName.value_or("-") + "|" + lastName.value_or("-"));
        // Each save gets a new future, so `reply` belongs to the latest save and is null before
        // the first.
        reply = TriggerFuture<rt::Value>::create();
        return reply;
    }
    std::vector<std::string> saved;
    std::shared_ptr<TriggerFuture<rt::Value>> reply;
};

// Gives null when `from` is null or no container, or when the child is not a T, so calls can be
// nested without a check in between.
template<typename T = rt::MovieClip>
std::shared_ptr<T> child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(from);
    return container ? std::dynamic_pointer_cast<T>(container->getChildByName(name)) : nullptr;
}

class EditProfileScreenTest : public ::testing::Test {
protected:
    // The members are already constructed when this body runs. The reset comes first so that the
    // widgets, stage and translations set up after it are not wiped again.
    EditProfileScreenTest()
    {
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        game.screens = screens;
        user->setUserId("me");
        // "pat" is the name the editors start from. The account must exist too, as tests switch
        // its _canEditUserName before opening a screen.
        me->_profile = std::make_shared<brim::BrimProfile>();
        me->_profile->_userName = "pat";
        me->_account = std::make_shared<brim::BrimAccount>();
    }
    // Screens leave the stage first, then the loop runs out whatever work that left behind, and
    // only then are the globals reset. All of it happens while the fixture's members are still
    // alive.
    ~EditProfileScreenTest() override
    {
        stage->removeChildren();
        loop->runUntilIdle();
        rt::testing::resetAll();
    }
    // The screen is on the stage when it is returned, so the inputs and view can be used at once.
    std::shared_ptr<EditProfileScreen> open(const std::shared_ptr<ProfileDetails>& details)
    {
        auto screen = EditProfileScreen::create(details, user, me);
        stage->addChild(screen);
        return screen;
    }
    // Sends the click straight to the target, whatever covers it and without moving the focus. Use
    // touch() where position or focus matters.
    static void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    // A field is a clip in the view whose text sits in a child named "text"; this returns that
    // inner text.
    static std::shared_ptr<rt::TextField> input(const std::shared_ptr<EditProfileScreen>& screen, const char* name)
    {
        return child<rt::TextField>(child(screen->view(), name), "text");
    }

    // A finger on the page, as the phone reports it: a native input under it takes the keyboard,
    // anything else is touched on the stage.
    void touch(const std::shared_ptr<rt::DisplayObject>& target)
    {
        auto box = target->getBounds(stage.get());
        // The middle of the target in stage coordinates, the same space the native inputs'
        // viewPort is compared in.
        double x = box.x + box.width / 2, y = box.y + box.height / 2;
        for (const auto& text : stage->stageTexts()) {
            if (text->visible() && text->viewPort().contains(x, y)) {
                // Returning here keeps the touch from the stage, so a native input takes the focus
                // without the page seeing a press.
                text->assignFocus();
                return;
            }
        }
        stage->touchBegin(x, y);
        stage->touchEnd(x, y);
    }
    // The keyboard types into the native input that holds it, else into the page's focus.
    void type(std::string_view text)
    {
        // Asks the native inputs first, in the same order of precedence as touch(), so that
        // letters follow the last thing touched.
        for (const auto& box : stage->stageTexts()) {
            if (box->hasFocus()) {
                box->typeKeys(text);
                return;
            }
        }
        stage->typeText(text);
    }

    // Declared first and therefore destroyed last, after the stage and everything that may still
    // refer to the loop.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    testing::FakeGame game;
    SavingProfiles profiles;
    std::shared_ptr<User> user {std::make_shared<User>()};
    std::shared_ptr<brim::BrimMe> me {std::make_shared<brim::BrimMe>("brim-me")};
};

// Covers the whole path of a good save: starting values, lower-casing, the record sent and the way
// back.
TEST_F(EditProfileScreenTest, SavesTheUserNameInLowerCaseAndGoesBackOnSuccess)
{
    auto details = std::make_shared<ProfileDetails>(rt::Value::object({{"id", "me"}, {"description", "Hello"}}));
    auto screen = open(details);
    ASSERT_TRUE(screen->usernameInput());
    EXPECT_EQ(screen->usernameInput()->text(), "pat");
    // "Hello" has five characters, hence "5/150".
    EXPECT_EQ(child<rt::TextField>(screen->view(), "characterCount")->text(), "5/150");
    screen->usernameInput()->setText("PatRick");
    screen->firstnameInput()->setText("Pat");
    tap(screen->saveButton());
    ASSERT_EQ(profiles.saved.size(), 1u);
    // "PatRick" goes out in lower case, and the untouched last name is sent as an empty string,
    // not left out, so the record ends in a bare "|".
    EXPECT_EQ(profiles.saved[0], "patrick|Hello|Pat|");
    profiles.reply->complete(rt::Value::object({}));
    EXPECT_EQ(screens->calls.back(), "showPreviousScreen");
}

TEST_F(EditProfileScreenTest, AUserNameErrorKeepsTheEditorWithTheFieldWrong)
{
    auto screen = open(std::make_shared<ProfileDetails>(rt::Value::object({{"id", "me"}})));
    tap(screen->saveButton());
    // Drops the calls recorded up to the save, so the check below sees only what the failure
    // causes.
    screens->calls.clear();
    profiles.reply->fail(rt::Value("usernameTooShort"));
    EXPECT_TRUE(screens->calls.empty());
    auto field = std::dynamic_pointer_cast<KivTextField>(child(screen->view(), "usernameTextfield"));
    ASSERT_TRUE(field);
    // The label is the frame the field's clip stands on; "wrong" is its error state.
    EXPECT_EQ(field->currentLabel(), "wrong");
}

TEST_F(EditProfileScreenTest, ALockedUserNameIsPlainTextAndTheLoginIsSaved)
{
    // Set before open(), so that the screen is built for a locked name and makes no native input
    // for it.
    me->_account->_canEditUserName = false;
    user->setLogin("pat_login");
    // Without cached details the editor still opens, empty.
    auto screen = open(nullptr);
    EXPECT_FALSE(screen->usernameInput());
    auto name = input(screen, "usernameTextfield");
    EXPECT_EQ(name->type(), "dynamic");
    EXPECT_FALSE(name->mouseEnabled());
    EXPECT_EQ(child<rt::TextField>(screen->view(), "characterCount")->text(), "0/150");
    tap(screen->saveButton());
    ASSERT_EQ(profiles.saved.size(), 1u);
    // "pat_login|" is ten characters, so only the user name is compared. The login differs from
    // the profile's "pat", which shows which of the two was saved.
    EXPECT_EQ(profiles.saved[0].substr(0, 10), "pat_login|");
}

TEST_F(EditProfileScreenTest, EveryFieldIsLabelledEvenWhenTheNamesAreEmpty)
{
    auto screen = open(std::make_shared<ProfileDetails>(rt::Value::object({{"id", "me"}})));
    auto view = screen->view();
    // Both names must be empty here, or a name's own text could hide a missing label.
    ASSERT_EQ(input(screen, "firstnameTextfield")->text(), "");
    ASSERT_EQ(input(screen, "lastnameTextfield")->text(), "");
    for (const char* field :
        {"usernameTextfield", "firstnameTextfield", "lastnameTextfield", "locationTextfield", "descriptionTextfield"}) {
        auto box = child(view, field)->getBounds(view.get());
        // A label is a shown text of the view just above the field, over its width.
        bool labelled = false;
        // Only direct children of the view are looked at; text inside a field's clip does not
        // count as its label.
        for (int i = 0; i < view->numChildren(); ++i) {
            auto label = std::dynamic_pointer_cast<rt::TextField>(view->getChildAt(i));
            if (!label || !label->visible() || label->text().empty())
                continue;
            auto at = label->getBounds(view.get());
            // The label's bottom edge may lie from 12 above the field's top to 1 below it, and the
            // two must overlap sideways. For a field at y 200 the bottom must fall between 188 and
            // 201.
            labelled = labelled
                || (at.y + at.height <= box.y + 1 && at.y + at.height >= box.y - 12 && at.x < box.x + box.width
                    && at.x + at.width > box.x);
        }
        EXPECT_TRUE(labelled) << field << " has no label";
    }
}

TEST_F(EditProfileScreenTest, ALongDescriptionStopsAt150AndInputsFreezeWhileScrolling)
{
    auto details
        = std::make_shared<ProfileDetails>(rt::Value::object({{"id", "me"}, {"description", std::string(180, 'x')}}));
    auto screen = open(details);
    auto description = input(screen, "descriptionTextfield");
    // The 180 characters given are cut when the field is filled, not merely when typed, since
    // maxChars alone is checked separately.
    EXPECT_EQ(description->text().size(), 150u);
    EXPECT_EQ(description->maxChars(), 150);
    EXPECT_EQ(child<rt::TextField>(screen->view(), "characterCount")->text(), "150/150");
    EXPECT_TRUE(screen->scrollController());
    // Before the page has come to rest the inputs are pictures; at rest they are live.
    screen->onScrollPositionChange();
    EXPECT_TRUE(screen->firstnameInput()->isFrozen());
    // Puts the page at rest; the onScrollPositionChange() that follows finds it so and thaws the
    // inputs.
    screen->scrollController()->stopMovement();
    screen->onScrollPositionChange();
    EXPECT_FALSE(screen->firstnameInput()->isFrozen());
    EXPECT_FALSE(screen->usernameInput()->isFrozen());
    // Leaving the stage must also take the inputs out of the registry, or a later lookup by id
    // would find one of a closed screen.
    stage->removeChildren();
    EXPECT_FALSE(MovingNativeText::getById(EditProfileScreen::FIRSTNAME_FIELD));
}

// The user-name input keeps to what a user name may hold; a key it drops or lower-cases says so.
TEST_F(EditProfileScreenTest, KeysAUserNameMayNotHoldPutTheRuleInTheLabel)
{
    auto screen = open(std::make_shared<ProfileDetails>(rt::Value::object({{"id", "me"}})));
    auto label = child<rt::TextField>(screen->view(), "userName");
    auto field = std::dynamic_pointer_cast<KivTextField>(child(screen->view(), "usernameTextfield"));
    ASSERT_TRUE(field);
    const std::string hint = TranslationManager::getText("USERNAME_ALLOWED_CHARACTERS_HINT");
    auto name = screen->usernameInput()->stageText();
    name->setText("");
    // Letters, an underscore, a digit and a dot, all in lower case, so nothing is dropped or
    // changed and the label keeps its usual text.
    name->typeKeys("pat_rick.2");
    EXPECT_EQ(label->text(), TranslationManager::getText("USERNAME_LABEL")) << "nothing refused";
    EXPECT_NE(field->currentLabel(), "wrong");

    name->setText("");
    name->typeKeys("Zoë_Ångström_Café_Noël_🎵🎸_Ñúñ");
    // Capitals are lowered and accented letters and emoji dropped, while underscores stay: "Zoë_"
    // gives "zo_", "Ångström_" gives "ngstrm_", "Café_" gives "caf_", "Noël_" gives "nol_", and of
    // the rest only one more "_" is left.
    EXPECT_EQ(name->text(), "zo_ngstrm_caf_nol__");
    EXPECT_EQ(label->text(), hint);
    EXPECT_EQ(field->currentLabel(), "wrong");
    name->typeKeys("a");
    // The two signs end differently: the next accepted key clears the field's error state, but the
    // hint stays in the label.
    EXPECT_NE(field->currentLabel(), "wrong") << "a key a name may hold";
    EXPECT_EQ(label->text(), hint) << "the rule stays told";
    // Backspace and Return reach the input as keys too, yet must not be taken for refused
    // characters.
    name->pressBackspace();
    name->pressReturn();
    EXPECT_NE(field->currentLabel(), "wrong") << "control keys type nothing";

    // The older editor's input tells the same.
    stage->removeChildren();
    auto older = OldEditProfileScreen::create(nullptr, user, me);
    stage->addChild(older);
    auto input = NativeText::getById(OldEditProfileScreen::USERNAME_FIELD);
    ASSERT_TRUE(input);
    // One refused letter is enough to bring up the hint.
    input->stageText()->typeKeys("É");
    EXPECT_EQ(child<rt::TextField>(older->view(), "userName")->text(), hint);
}

// From a name straight to "About me" and back: the letters go where the caret shows.
TEST_F(EditProfileScreenTest, TheKeyboardGoesWithTheCaretBetweenTheNamesAndTheDescription)
{
    auto screen = open(std::make_shared<ProfileDetails>(rt::Value::object({{"id", "me"}})));
    auto description = input(screen, "descriptionTextfield");
    auto last = screen->lastnameInput();
    // Emptied and rendered first, so that the text checked later is only what was typed.
    last->setText("");
    last->render();
    touch(input(screen, "lastnameTextfield"));
    ASSERT_TRUE(last->stageText()->hasFocus());
    type("Lee");
    touch(description);
    // The stage's focus has to move to the description and the native input has to let go of the
    // keyboard; otherwise "Hi" would end up in the last name.
    EXPECT_EQ(stage->focus().get(), description.get());
    type("Hi");
    EXPECT_EQ(description->text(), "Hi");
    EXPECT_EQ(last->text(), "Lee");

    touch(input(screen, "lastnameTextfield"));
    EXPECT_NE(stage->focus().get(), description.get()) << "the caret left the description";
    type("s");
    EXPECT_EQ(description->text(), "Hi");
    // "Lee" followed by "s": the input kept its text while the focus was elsewhere.
    EXPECT_EQ(last->text(), "Lees");
}

// The location is shown, and edited in the messaging app's popup: it takes no typing, under the
// popup or after it, so that Save has nothing of it to drop.
TEST_F(EditProfileScreenTest, TheLocationOpensThePopupAndTakesNoTyping)
{
    // A bare sprite stands in for the popup and takes whatever arguments it is given, so the test
    // does not depend on the popup's contents.
    ScreenRegistry::instance().EditProfileInNatterlyPopUp = [](auto&&...) { return rt::Sprite::create(); };
    auto details = std::make_shared<ProfileDetails>(rt::Value::object({{"id", "me"}, {"description", "Hi"}}));
    auto screen = open(details);
    auto location = input(screen, "locationTextfield");
    // A known text, so that any typing that got through would show.
    location->setText("Lyon");
    touch(location);
    // One touch must ask for one popup, neither none nor two.
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showPopUpWithFuture"), 1);
    EXPECT_NE(stage->focus().get(), location.get());
    type("Paris");
    EXPECT_EQ(location->text(), "Lyon");
    // The letters must not stray into the description either, as type() falls back to whatever has
    // the page's focus.
    EXPECT_EQ(input(screen, "descriptionTextfield")->text(), "Hi");
    tap(screen->saveButton());
    ASSERT_EQ(profiles.saved.size(), 1u);
    // The record has no place for a location: user name, description and two empty names are all
    // that is saved.
    EXPECT_EQ(profiles.saved[0], "pat|Hi||");
}

// Runs the older editor twice, first with a locked name and then with an editable one.
TEST_F(EditProfileScreenTest, TheOlderEditorGreysALockedNameAndSavesTheLowerCasedInput)
{
    me->_account->_canEditUserName = false;
    auto locked = OldEditProfileScreen::create(nullptr, user, me);
    stage->addChild(locked);
    auto name = child<rt::TextField>(child(locked->view(), "usernameTextfield"), "text");
    EXPECT_DOUBLE_EQ(name->alpha(), 0.5);
    tap(locked->saveButton());
    // The older editor passes no first or last name, hence "-" for both, and without details the
    // description is empty.
    EXPECT_EQ(profiles.saved.back(), "pat||-|-");
    // The locked screen is taken off before the next one opens, so the lookup by id below can only
    // concern the editable one.
    stage->removeChildren();

    me->_account->_canEditUserName = true;
    auto editable = OldEditProfileScreen::create(nullptr, user, me);
    stage->addChild(editable);
    auto input = NativeText::getById(OldEditProfileScreen::USERNAME_FIELD);
    ASSERT_TRUE(input);
    EXPECT_EQ(input->maxChars(), 25);
    input->setText("NEWName");
    tap(editable->saveButton());
    // back() is the second save here, as the locked editor has already left one in the list.
    EXPECT_EQ(profiles.saved.back(), "newname||-|-");
    // `reply` now belongs to this second save; failing it must mark the user name field as wrong.
    profiles.reply->fail(rt::Value("ALREADY_TAKEN"));
    EXPECT_EQ(
        std::dynamic_pointer_cast<KivTextField>(child(editable->view(), "usernameTextfield"))->currentLabel(), "wrong");
    stage->removeChildren();
    EXPECT_FALSE(NativeText::getById(OldEditProfileScreen::USERNAME_FIELD));
}

} // namespace
} // namespace brimble
