/*
 * Checks the settings pages on a 640 by 960 stage by tapping their parts and pressing the back
 * key, then reading what recorders noted in place of the real screen manager, game and navigation.
 * Probe and ChoicePage are small subclasses that test the shared base classes apart from the real
 * pages. AdvancedSettingsE2E adds a local game server and runs the manual loop until the replies
 * are in. Much of the state is process-wide, so the fixture resets it before and after each test,
 * and some tests also put back what they changed.
 */
#include "runtime/media/NullAudioOutput.h"
#include "ui/SoundManager.h"
#include "ui/screens/AccountSettingsFBScreen.h"
#include "ui/screens/AccountSettingsScreen.h"
#include "ui/screens/AdvancedSettingsScreen.h"
#include "ui/screens/ChangePasswordScreen.h"
#include "ui/screens/ChoiceListScreen.h"
#include "ui/screens/GenericScreen.h"
#include "ui/screens/InterstitialList.h"
#include "ui/screens/LegalTermsScreen.h"
#include "ui/screens/LoadingScreen.h"
#include "ui/screens/SelectLocaleScreen.h"
#include "ui/screens/SettingsScreen.h"
#include "ui/screens/VersionInfoScreen.h"

#include "app/game/Game.h"
#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/SendButton.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/anes/BrimSdkContext.h"
#include "core/log/Logger.h"
#include "core/seams/ILocalDiscovery.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/ProfileController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/SettingsController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/vo/AdvancedSettingsData.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/KeyboardEvent.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/NativeApplication.h"
#include "runtime/net/Navigation.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/values/Error.h"
#include "testing/DevServer.h"
#include "testing/RecordingMobileAuthController.h"
#include "testing/RecordingScreenManager.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"
#include "testing/core/FakeGame.h"
#include "testing/core/TextFittingTesting.h"
#include "ui/MobileUIUtils.h"
#include "ui/MovingNativeText.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"

#include "runtime/testing/ResetList.h"
#include "testing/RecordingSocialControllers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brimble {
namespace {

// Finds a direct child by name and gives null if the parent is null or no container, the name is
// absent or the type differs. Calls can therefore be nested, and a null result serves as the check
// that a part is not there.
template<typename T = rt::DisplayObject>
std::shared_ptr<T> child(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(from);
    return container ? std::dynamic_pointer_cast<T>(container->getChildByName(name)) : nullptr;
}

// A null target fails the test but ends just this helper, since ASSERT_TRUE returns from the
// function it stands in; the caller's next lines still run.
void tap(const std::shared_ptr<rt::DisplayObject>& target)
{
    ASSERT_TRUE(target);
    target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
}

// Sends the key through the application object, as a bubbling and cancelable event, rather than to
// a screen. It therefore also checks that the key is routed to the page on the stage.
void pressBackKey()
{
    rt::NativeApplication::instance().dispatchEvent(
        std::make_shared<rt::KeyboardEvent>(rt::KeyboardEvent::KEY_DOWN, true, true, 0, MobileUIUtils::BACK_KEY_CODE));
}

// A screen of the base with a plain content, or with a title or set-up left out.
class Probe : public GenericScreen {
public:
    static std::shared_ptr<Probe> make(std::string title, bool withSetup = true)
    {
        std::shared_ptr<Probe> probe(new Probe());
        // The title has to be in place before the probe goes on the stage, because the base reads
        // it on arrival; an empty one makes that arrival throw.
        probe->_headerText = std::move(title);
        probe->_withSetup = withSetup;
        return probe;
    }
    // Counts the arrivals that reached setup(), so a test can tell a rebuilt page from a reused
    // one.
    int setups {0};

protected:
    void setup() override
    {
        // Falls back to the base version, which throws its "not implemented" error; this is how a
        // page that forgot to override setup() is imitated.
        if (!_withSetup)
            return GenericScreen::setup();
        ++setups;
        // A fresh clip each time, so the content of an earlier showing has to be replaced and not
        // merely kept.
        _screen = rt::MovieClip::create();
    }

private:
    bool _withSetup {true};
};

// A page of three choices that records what it was asked to keep and how often it was sent back.
class ChoicePage : public ChoiceListScreen {
public:
    // The constructor is private, which std::make_shared could not call, so the object is created
    // with new inside the class.
    static std::shared_ptr<ChoicePage> make() { return std::shared_ptr<ChoicePage>(new ChoicePage()); }

    // Codes in the order they were stored, which lets a test check both which rows took a tap and
    // which ignored it.
    std::vector<std::string> stored;
    int backs {0};

private:
    ChoicePage()
        : ChoiceListScreen({.titleKey = "LOCALE_HEADER", .rowsName = "rows", .top = 30, .bottomRoom = 50})
    {
    }
    // Stays "b" whatever is stored. When the mark moves to "c" after a tap, it must come from the
    // page's own selection and not from asking here again.
    std::string currentChoice() const override { return "b"; }
    std::vector<Choice> choices() const override { return {{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}}; }
    void store(const std::string& code) override { stored.push_back(code); }
    void onBackButtonClick() override { ++backs; }
};

// The rows of a list page, top to bottom, and the frame each shows.
std::vector<std::shared_ptr<rt::MovieClip>> choiceRows(const ChoiceListScreen& page)
{
    // Reads the rows afresh from the page on each call, so it also gives the right ones after a
    // choice has redrawn the list.
    std::vector<std::shared_ptr<rt::MovieClip>> found;
    auto holder = child<rt::DisplayObjectContainer>(page.localeListUI(), "rows");
    // EXPECT is used because ASSERT cannot leave a function that returns a value; the loop tests
    // the holder again so that a missing one gives an empty list, not a crash.
    EXPECT_TRUE(holder);
    for (int i = 0; holder && i < holder->numChildren(); ++i)
        if (auto row = std::dynamic_pointer_cast<rt::MovieClip>(holder->getChildAt(i)))
            found.push_back(row);
    return found;
}

// Frame 2 is the marked row and frame 1 a plain one, so {1, 2, 1} reads as "the second of three is
// chosen".
std::vector<int> choiceFrames(const ChoiceListScreen& page)
{
    std::vector<int> shown;
    for (const auto& row : choiceRows(page))
        shown.push_back(row->currentFrame());
    return shown;
}

// Stands in for local discovery. Its support flag is what the tests vary; the start and stop calls
// do nothing.
class Discovery : public ILocalDiscovery {
public:
    bool supported {false};
    bool isSupported() override { return supported; }
    void startAssistant(const std::string&, const std::string&) override { }
    void stopAssistant() override { }
    void setFoundPeerCallback(std::function<void(const std::string&)>) override { }
    void startDiscovery(const std::string&, const std::string&) override { }
    void stopDiscovery() override { }
};

// Common ground for the tests below: a stage, a user "u-1" and recorders for screens, addresses
// and log lines. The settings controller is the real one, so a tap on a menu row runs through it
// before it reaches the recording screen manager.
class SettingsScreensTest : public ::testing::Test {
protected:
    SettingsScreensTest()
    {
        rt::testing::resetAll();
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        // Has to come before a page is created, so that buttons and sliders in the art get their
        // widget classes.
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        game.user = std::make_shared<User>();
        game.user->setUserId("u-1");
        game.screens = screens;
        game.discovery = discovery;
        // The handler writes into this fixture's list instead of opening an address. It captures
        // this, so the destructor takes it out before the list is destroyed.
        rt::setNavigationHandler(
            [this](const rt::URLRequest& request, const std::string&) { opened.push_back(request.url()); });
    }
    ~SettingsScreensTest() override
    {
        // Pages leave first, then the loop runs out what they queued, then the handler and the
        // shared state go. Resetting earlier would pull that state from under pages still on the
        // stage.
        stage->removeChildren();
        loop->runUntilIdle();
        rt::setNavigationHandler(nullptr);
        rt::testing::resetAll();
    }

    // Matches the whole call name, so "showSettingsScreen" does not count towards a longer or
    // shorter one.
    int count(const std::string& call) const
    {
        return static_cast<int>(std::count(screens->calls.begin(), screens->calls.end(), call));
    }

    std::shared_ptr<AdvancedSettingsScreen> openAdvanced(bool facebook, bool chat, bool location)
    {
        auto data = std::make_shared<AdvancedSettingsData>(*game.user);
        // The three groups are switched on in the data before the screen is created from it; the
        // list of switches a test then reads reflects these flags and the discovery support set
        // beforehand.
        data->activateFacebookSettings(facebook);
        data->activateChatSettings(chat);
        data->activateUserLocationSettings(location);
        auto screen = AdvancedSettingsScreen::create(data);
        stage->addChild(screen);
        return screen;
    }

    // Returns the names in the order the screen registered them, so comparing with a list checks
    // the order as well as the presence of each switch.
    static std::vector<std::string> shown(const AdvancedSettingsScreen& screen)
    {
        std::vector<std::string> names;
        for (const auto& option : screen.registeredOptions())
            names.push_back(option->getName());
        return names;
    }

    rt::testing::ManualLoop loop;
    std::vector<std::string> logged;
    std::vector<std::string> opened;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<testing::RecordingScreenManager> screens {std::make_shared<testing::RecordingScreenManager>()};
    std::shared_ptr<Discovery> discovery {std::make_shared<Discovery>()};
    testing::FakeGame game;
    SettingsController controller;
};

TEST_F(SettingsScreensTest, AScreenShownAgainHasOneHeaderOverOneContent)
{
    auto screen = Probe::make("Title");
    for (int shownTimes = 1; shownTimes <= 2; ++shownTimes) {
        stage->addChild(screen);
        // Two children on the first and the second showing alike: a header or content left from
        // the first would make it three or four.
        ASSERT_EQ(screen->numChildren(), 2) << "shown " << shownTimes;
        EXPECT_EQ(screen->getChildIndex(screen->content()), 0);
        // Index 1 is drawn after index 0, which puts the header over content that scrolls beneath
        // it.
        EXPECT_EQ(screen->getChildIndex(screen->header()), 1);
        stage->removeChild(screen);
    }
    // The content is set up again on each showing, two so far; the child count above proves that
    // the older one was taken away.
    EXPECT_EQ(screen->setups, 2);
    // Only the current header's back button answers.
    stage->addChild(screen);
    tap(child(screen->header(), "backButton"));
    // One return after three showings, so headers of the earlier showings no longer have a say.
    EXPECT_EQ(count("showPreviousScreen"), 1);
}

TEST_F(SettingsScreensTest, TheHeaderScalesToTheStageWidthWhateverTheScaleRatio)
{
    UIUtils::stageWidth = 1280;
    // A ratio that differs from the width's factor on purpose: 1280 / 640 gives the expected 2,
    // whereas a header scaled by the ratio would show 3.
    UIUtils::scaleRatio = 3;
    auto screen = Probe::make("Title");
    stage->addChild(screen);
    EXPECT_DOUBLE_EQ(screen->header()->scaleX(), 2);
    EXPECT_DOUBLE_EQ(screen->header()->scaleY(), 2);
    EXPECT_EQ(child<rt::TextField>(screen->header(), "headerText")->text(), "Title");
}

TEST_F(SettingsScreensTest, AScreenWithoutTitleOrSetupFailsOnTheStage)
{
    struct Case {
        std::shared_ptr<Probe> screen;
        std::string message;
    } cases[] {
        {Probe::make(""), "Please provide the translation for the header!"},
        {Probe::make("Title", false), "Please implement the setup method!"},
    };
    for (const auto& c : cases) {
        try {
            // The error comes out of addChild(), since the base does its checks on arrival and not
            // on creation. Getting past this line means that nothing was thrown, which the next
            // line reports.
            stage->addChild(c.screen);
            ADD_FAILURE() << "no error for " << c.message;
        } catch (const rt::Error& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
        // The throw interrupts an arrival, so the half-shown page is cleared away before the next
        // case uses the stage.
        stage->removeChildren();
    }
}

TEST_F(SettingsScreensTest, BackButtonBackKeyAndBackAllReachThePreviousScreen)
{
    auto screen = Probe::make("Title");
    stage->addChild(screen);
    tap(child(screen->header(), "backButton"));
    pressBackKey();
    screen->back();
    // One return for each of the three ways, so none is dead and none fires twice.
    EXPECT_EQ(count("showPreviousScreen"), 3);
    stage->removeChild(screen);
    pressBackKey();
    EXPECT_EQ(count("showPreviousScreen"), 3) << "off the stage the back key is no longer routed";
}

TEST_F(SettingsScreensTest, TheLoadingOverlayAddsADotPerUpdate)
{
    UIUtils::scaleRatio = 2;
    auto overlay = LoadingScreen::create();
    stage->addChild(overlay);
    for (int i = 0; i < 3; ++i)
        overlay->updateLoading();
    // Three updates after the page is shown add three dots to the translated text.
    EXPECT_EQ(overlay->text(), TranslationManager::getText("LOADING_DATA") + "...");
    // The offset of 30 grows with the ratio and the middle of the stage does not: 2 * 30 + 960 *
    // 0.5 = 540.
    EXPECT_DOUBLE_EQ(overlay->textField()->y(), 2 * 30 + 960 * 0.5);
    EXPECT_DOUBLE_EQ(overlay->textField()->scaleX(), 2);
    ASSERT_TRUE(overlay->loadingWheel());
    // The wheel is centred whatever the ratio: 640 / 2 = 320 across and 960 / 2 = 480 down.
    EXPECT_DOUBLE_EQ(overlay->loadingWheel()->x(), 320);
    EXPECT_DOUBLE_EQ(overlay->loadingWheel()->y(), 480);
}

TEST_F(SettingsScreensTest, TheVersionPageShowsTheVersionCheckAddress)
{
    auto screen = VersionInfoScreen::create();
    stage->addChild(screen);
    EXPECT_EQ(child<rt::TextField>(screen->header(), "headerText")->text(), "Version Info");
    bool found = false;
    for (int i = 0; i < screen->content()->numChildren(); ++i) {
        auto field = std::dynamic_pointer_cast<rt::TextField>(screen->content()->getChildAt(i));
        // The line is recognised by its full text, as it is one of several text fields in the
        // content.
        if (field && field->text() == "Server URL: " + GameConfig::CHECK_VERSION_URL()) {
            found = true;
            EXPECT_DOUBLE_EQ(field->x(), 50);
            EXPECT_DOUBLE_EQ(field->y(), 150);
        }
    }
    // Without this flag a missing line would pass unnoticed, because the position checks inside
    // the loop would not run at all.
    EXPECT_TRUE(found);
}

// An address longer than the stage is wide (a local server's, say) wraps within the stage, and
// the line after it moves down under it; a short one keeps its one line and the fixed places.
TEST_F(SettingsScreensTest, TheVersionPageKeepsALongAddressOnTheStage)
{
    for (const std::string url :
        {"https://127.0.0.1:46067/version/check/for/the/local/servers/", "https://a.example/v/"}) {
        GameConfig::setCHECK_VERSION_URL(url);
        auto screen = VersionInfoScreen::create();
        stage->addChild(screen);
        std::shared_ptr<rt::TextField> address, other;
        for (int i = 0; i < screen->content()->numChildren(); ++i) {
            auto field = std::dynamic_pointer_cast<rt::TextField>(screen->content()->getChildAt(i));
            if (field && field->text() == "Server URL: " + url)
                address = field;
            if (field && field->text() == "Other info: ")
                other = field;
        }
        ASSERT_TRUE(address && other) << url;
        // Bounds are taken in stage coordinates, so scaling or offsets of the parents are already
        // included when the right edge is compared with 640.
        auto bounds = address->getBounds(stage.get());
        EXPECT_LE(bounds.x + bounds.width, 640) << url;
        // The text itself must fit its field too; a field of the right width with text running out
        // of it would pass the line above.
        EXPECT_LE(address->textWidth(), bounds.width) << url;
        // The next line may overlap the address field by up to 5 units, but no more.
        EXPECT_GE(other->y(), address->y() + address->height() - 5) << url;
        // Ties the two cases together: the second line keeps its place at 200 exactly when the
        // address takes one line, and moves when it wraps.
        EXPECT_EQ(other->y() == 200, address->numLines() == 1) << url;
        stage->removeChildren();
    }
    // A stage wider than the art's has a taller header: the lines stand under it.
    UIUtils::stageWidth = 1080;
    UIUtils::stageHeight = 1920;
    auto wide = VersionInfoScreen::create();
    stage->addChild(wide);
    // At 1080 wide the stage is 1080 / 640 = 1.6875 times the width used above, so fixed places
    // that clear the header there could lie beneath it here.
    const double headerBottom = wide->header()->getBounds(stage.get()).bottom();
    for (int i = 0; i < wide->content()->numChildren(); ++i) {
        if (auto field = std::dynamic_pointer_cast<rt::TextField>(wide->content()->getChildAt(i))) {
            EXPECT_GE(field->y(), headerBottom) << field->text();
        }
    }
    // The address is a process-wide setting, so the default is put back for the tests that follow.
    GameConfig::setCHECK_VERSION_URL(std::string(GameConfig::DEFAULT_CHECK_VERSION_URL));
}

TEST_F(SettingsScreensTest, TheAdvancedSettingsShowTheSwitchesTheirGroupsAllow)
{
    // The first four values are what a group or the device allows, the list is the switches
    // expected from them, in display order.
    struct Case {
        bool facebook, chat, location, discovery;
        std::vector<std::string> shown;
    } cases[] {
        {false, false, false, false, {"PUSH", "SOUND", "ANSWER", "ONLINE"}},
        {true, true, true, true, {"PUSH", "SOUND", "ANSWER", "CHAT", "LOCATION", "GUESS", "ONLINE", "DISCOVERY"}},
        {false, true, false, false, {"PUSH", "SOUND", "ANSWER", "CHAT", "ONLINE"}},
    };
    for (const auto& c : cases) {
        // Set before the screen is created, because the list is read right after and is not
        // expected to change while the page is open.
        discovery->supported = c.discovery;
        auto screen = openAdvanced(c.facebook, c.chat, c.location);
        EXPECT_EQ(shown(*screen), c.shown);
        stage->removeChildren();
    }
}

TEST_F(SettingsScreensTest, ARowWithoutDescriptionIsShorter)
{
    auto screen = openAdvanced(false, false, false);
    const auto& clips = screen->optionClips();
    // The clips are used by index below: with all groups off they are PUSH, SOUND, ANSWER and
    // ONLINE.
    ASSERT_EQ(clips.size(), 4u);
    // SOUND has no description, ANSWER has one: the row after SOUND starts 85.5 units earlier
    // than it would after a row with a description.
    double soundToAnswer = clips[2]->y() - clips[1]->y();
    // The step is the row's height plus a gap of 20, less 85.5 for the absent description, plus 2.
    // A SOUND row 200 high would put ANSWER 200 + 20 - 85.5 + 2 = 136.5 below it.
    EXPECT_DOUBLE_EQ(soundToAnswer, clips[1]->height() + 20 - 85.5 + 2);
    EXPECT_FALSE(child(clips[1], "description")->visible());
    EXPECT_TRUE(child(clips[2], "description")->visible());
}

TEST_F(SettingsScreensTest, ToggledTwiceASwitchIsBackAndLoggedOnThenOff)
{
    // A known start: the first tap must turn the switch on and the second off again.
    game.user->setIsPushNotifEnabled(false);
    auto screen = openAdvanced(false, false, false);
    auto slider = child<rt::MovieClip>(screen->optionClips()[0], "slider");
    EXPECT_EQ(slider->currentLabel(), "Off");
    tap(slider);
    // The slider plays a transition, so its label is read after twelve frames. A slider that ran
    // past the end state would no longer say "On".
    for (int i = 0; i < 12; ++i)
        loop->stepFrames(1);
    EXPECT_EQ(slider->currentLabel(), "On") << "the transition stops on the other state";
    tap(slider);
    // The recorded name is the same in both directions, so two equal entries stand for the two
    // taps.
    EXPECT_EQ(game.events,
        (std::vector<std::string> {"Toggle Setting Push Notification", "Toggle Setting Push Notification"}));
    // The option's value is already off right after the tap, although no frame has passed for the
    // slider to move.
    EXPECT_FALSE(screen->registeredOptions()[0]->getValue());
}

TEST_F(SettingsScreensTest, LeavingWithoutAServerChangeGoesBackAtOnceWithNoPost)
{
    game.user->setIsUserLocationShown(false); // as the platform account says without one
    auto screen = openAdvanced(false, false, false);
    // The row is found by its translated caption, so the test does not depend on where the sound
    // switch stands in the list.
    auto sound = std::find_if(screen->optionClips().begin(), screen->optionClips().end(), [](const auto& clip) {
        return child<rt::TextField>(clip, "textfield")->text() == TranslationManager::getText("SOUND_SETTINGS");
    });
    ASSERT_NE(sound, screen->optionClips().end());
    bool sounds = game.user->getSoundsFX();
    tap(child(*sound, "slider"));
    tap(child(screen->blueHeader(), "backButton"));
    // The sound switch is kept on the player without the server, so it has changed even though
    // nothing was posted.
    EXPECT_EQ(game.user->getSoundsFX(), !sounds);
    EXPECT_EQ(count("showPreviousScreen"), 1);
    // The loading screen goes up while a change is being posted; its absence shows that the page
    // went straight back.
    EXPECT_EQ(std::count(game.calls.begin(), game.calls.end(), "showLoadingScreen"), 0);
}

// The two gameplay switches turned off on the screen are still off after a start that rebuilds the
// player from the local copy and a server record still holding them on, and the next visit shows so.
TEST_F(SettingsScreensTest, TheGameplaySwitchesTurnedOffStayOffThroughAStart)
{
    // Gives the test a storage directory of its own, where leaving the page can write the player
    // and the second start can read it.
    brim::testing::StorageTestDirectory storage;
    // Both switches are on in this record, and it is applied again after the restart: exactly the
    // data that could wrongly turn them back on.
    const rt::Value serversRecord = rt::JSON::parse(
        R"({"id":"u-1","login":"ada","email":"a@b","token":"tok","soundsFX":true,"opponentAnswerShown":true})");
    game.sessionProxy = std::make_shared<SessionProxy>();
    game.sessionProxy->updateUser(serversRecord);
    game.user = game.sessionProxy->getUser();
    // Pairs option i with clip i, which relies on the screen keeping both lists in the same order.
    // The label is what the player sees, so the drawn state is checked and not just the stored
    // value.
    auto gameplay = [](const AdvancedSettingsScreen& screen) {
        std::vector<std::string> states;
        for (std::size_t i = 0; i < screen.registeredOptions().size(); ++i) {
            const std::string& name = screen.registeredOptions()[i]->getName();
            if (name == "SOUND" || name == "ANSWER")
                states.push_back(
                    name + " " + child<rt::MovieClip>(screen.optionClips()[i], "slider")->currentLabel().value_or("?"));
        }
        return states;
    };
    auto screen = openAdvanced(false, false, false);
    ASSERT_EQ(gameplay(*screen), (std::vector<std::string> {"SOUND On", "ANSWER On"}));
    for (std::size_t i = 0; i < screen->registeredOptions().size(); ++i) {
        const std::string& name = screen->registeredOptions()[i]->getName();
        if (name == "SOUND" || name == "ANSWER")
            tap(child(screen->optionClips()[i], "slider"));
    }
    // Leaving is what saves the switches; the taps alone would not show that they survive.
    tap(child(screen->blueHeader(), "backButton"));
    stage->removeChildren();

    // The next start: the stored player, then the server's record over it.
    game.sessionProxy = std::make_shared<SessionProxy>();
    // A new session with the stored player stands for a fresh start: nothing is carried over in
    // memory from the session above.
    game.sessionProxy->setUser(User::getStoredUser());
    ASSERT_TRUE(game.sessionProxy->getUser());
    // The server's record goes on top, still saying true for both. The checks below pass only if
    // the player's local choice outweighs it.
    game.sessionProxy->updateUser(serversRecord);
    game.user = game.sessionProxy->getUser();
    EXPECT_FALSE(game.user->getSoundsFX());
    EXPECT_FALSE(game.user->getIsOpponentAnswerShown());
    EXPECT_EQ(gameplay(*openAdvanced(false, false, false)), (std::vector<std::string> {"SOUND Off", "ANSWER Off"}));
    stage->removeChildren();
    // The session is dropped while the local storage directory still exists; the game is a fixture
    // member and would otherwise hold it longer than the directory.
    game.sessionProxy.reset();
}

// Changes the locale and leaves the rest of the device profile as it was. The user's static state
// is reset as well, so nothing worked out for the previous region stays for the next case.
void setRegion(const std::string& locale)
{
    rt::DeviceProfile profile = rt::Capabilities::profile();
    profile.localeId = locale;
    rt::Capabilities::setProfile(profile);
    User::resetForTesting();
}

TEST_F(SettingsScreensTest, TheLegalPageShowsTheRegionsFrameAndSocietyPage)
{
    // The region chooses the frame of the legal art, and two things are checked apart: the society
    // address the page works out, and whether the frame has a link to open it.
    struct Case {
        std::string region, frame, society;
        bool societyLink;
    } cases[] {
        {"fr-FR", "fr-FR", GameConfig::FRENCH_RIGHTS_SOCIETY_URL, true},
        {"en-US", "en-US", GameConfig::BRITISH_RIGHTS_SOCIETY_URL, false},
        {"en-GB", "en-GB", GameConfig::BRITISH_RIGHTS_SOCIETY_URL, true},
        {"de-DE", "default", GameConfig::BRITISH_RIGHTS_SOCIETY_URL, false},
    };
    for (const auto& c : cases) {
        setRegion(c.region);
        auto screen = LegalTermsScreen::create();
        stage->addChild(screen);
        loop->stepFrames(1);
        EXPECT_EQ(screen->targetFrameName(), c.frame) << c.region;
        EXPECT_EQ(screen->legalTerms()->currentLabel(), c.frame) << c.region;
        EXPECT_EQ(screen->legalTermsLink(), c.society) << c.region;
        auto link = child(screen->legalTerms(), "legalTermLink");
        // "en-US" and "de-DE" have the British address but no link in their frame, so the address
        // alone does not mean that there is something to tap.
        EXPECT_EQ(bool(link), c.societyLink) << c.region;
        opened.clear();
        if (link)
            tap(link);
        // With a link exactly one address opens; without one the list must stay empty.
        EXPECT_EQ(opened, c.societyLink ? std::vector<std::string> {c.society} : std::vector<std::string> {});
        stage->removeChildren();
    }
}

TEST_F(SettingsScreensTest, TheLegalLinksShowAndOpenTheirAddressesAndBackShowsTheMenu)
{
    game.version = "4.2";
    // The edition is part of the text: version "4.2" without premium must read "Version 4.2 Free".
    GameConstants::isPremium = false;
    auto screen = LegalTermsScreen::create();
    stage->addChild(screen);
    loop->stepFrames(1);
    EXPECT_EQ(child<rt::TextField>(screen->legalTerms(), "versionTexfield")->text(), "Version 4.2 Free");
    const std::pair<const char*, std::string> links[] {
        {"privacyLink", Game::PRIVACY_POLICY_URL()}, {"supportLink", Game::HELP_URL()}, {"tosLink", Game::TOS_URL()}};
    for (const auto& [name, url] : links) {
        auto link = child(screen->legalTerms(), name);
        auto caption = child<rt::TextField>(link, "textfield");
        // The caption is the address itself, so the same value is expected on the screen and,
        // after the tap, in the navigation.
        EXPECT_EQ(caption->text(), url);
        EXPECT_EQ(caption->defaultTextFormat().underline, std::optional<bool>(true));
        // Emptied for each link, so the comparison after the tap sees that link's address and no
        // earlier one.
        opened.clear();
        tap(link);
        EXPECT_EQ(opened, std::vector<std::string> {url}) << name;
    }
    EXPECT_FALSE(child<rt::TextField>(screen->legalTerms(), "privacyLabel")->mouseEnabled());
    EXPECT_NE(Game::PRIVACY_POLICY_URL().find("/privacy-policy/"), std::string::npos);
    EXPECT_NE(Game::TOS_URL().find("/terms-of-use/"), std::string::npos);

    // The back key makes two calls: the game shows the main screen, then the settings menu opens
    // over it. The second one is also logged as an event.
    pressBackKey();
    EXPECT_EQ(game.calls, std::vector<std::string> {"showMainScreen"});
    EXPECT_EQ(count("showSettingsScreen"), 1);
    EXPECT_EQ(game.events, std::vector<std::string> {"Open Settings"});
}

TEST_F(SettingsScreensTest, TheSettingsMenuRowsAndEnvironments)
{
    // No environment is set here, so the menu is built from the ordinary art, which has no
    // developer button.
    auto screen = SettingsScreen::create();
    EXPECT_FALSE(child(screen->view(), "interstitialsButton")) << "no developer row outside test and stage";
    stage->addChild(screen);
    // Without a platform user the account row's mark has nothing to read: hidden, logged, no crash.
    EXPECT_FALSE(child(screen->view(), "attentionSymbol")->visible());
    // The taps go through the real settings controller, and the counts below show that each row
    // reached its own page.
    tap(child(screen->view(), "languageBtn"));
    tap(child(screen->view(), "legalButton"));
    EXPECT_EQ(count("showSelectLocaleScreen"), 1);
    EXPECT_EQ(count("showLegalTermsScreen"), 1);
    opened.clear();
    tap(child(screen->view(), "helpBtn"));
    EXPECT_EQ(opened, std::vector<std::string> {Game::HELP_URL()});
    EXPECT_EQ(child<rt::TextField>(child(screen->view(), "languageBtn"), "language")->text(),
        TranslationManager::LOCALE_NAMES().get(TranslationManager::getCurrentLocale()).toString());
}

// The menu's header shows the player's name in a box beside the picture: a long one is cut to it.
TEST_F(SettingsScreensTest, TheMenuHeaderCutsALongNameWithAnEllipsis)
{
    game.userName = "Maximiliana Bartholomew-Jonesz"; // 30 characters
    auto screen = SettingsScreen::create();
    stage->addChild(screen);
    // The helper looks at the field as drawn: the text has to end in an ellipsis and stay within
    // the box.
    EXPECT_TRUE(testing::cutWithEllipsisInItsBox(*child<rt::TextField>(screen->view(), "userName")));
}

TEST_F(SettingsScreensTest, TheDeveloperRowOfTheTestAndStageEnvironments)
{
    // Must come before create(), because the menu reads the environment while it is built.
    brim::BrimSdkContext::setEnvironment("test");
    auto screen = SettingsScreen::create();
    stage->addChild(screen);
    tap(child(screen->view(), "interstitialsButton"));
    EXPECT_EQ(count("showInterstitials"), 1);
    stage->removeChildren();

    brim::BrimSdkContext::setEnvironment("stage");
    // A new menu is needed: the one built for "test" would keep its own developer row.
    screen = SettingsScreen::create();
    stage->addChild(screen);
    auto row = child(screen->view(), "interstitialsButton");
    EXPECT_EQ(child<rt::TextField>(row, "textfield")->text(), "Device Model");
    tap(row);
    // ASSERT rather than EXPECT, since the next line reads the first popup and there must be one.
    ASSERT_EQ(screens->popups.size(), 1u);
    EXPECT_EQ(screens->popups[0].title, "Device Model");
    brim::BrimSdkContext::resetForTesting();
}

TEST_F(SettingsScreensTest, TheMenuShownAgainListensOnce)
{
    // Created before the menu is tapped, so that the profile row finds a controller that records
    // the request.
    testing::RecordingProfileController profiles;
    auto screen = SettingsScreen::create();
    // Two full visits come before the one that is tapped. Handlers added per arrival would make
    // both counts 3.
    for (int i = 0; i < 2; ++i) {
        stage->addChild(screen);
        stage->removeChild(screen);
    }
    stage->addChild(screen);
    tap(child(screen->view(), "profileBtn"));
    tap(child(screen->header(), "backButton"));
    EXPECT_EQ(profiles.userProfileShows, 1);
    EXPECT_EQ(count("showPreviousScreen"), 1);
}

TEST_F(SettingsScreensTest, TheLanguageListMarksTheCurrentAndStoresAChoice)
{
    struct Case {
        std::string device, marked;
    } cases[] {{"zh-TW", "简体字"}, {"xx", "English"}};
    for (const auto& c : cases) {
        // Forgets the language stored by an earlier case, so that the device's language decides
        // again.
        SettingsController::resetForTesting();
        rt::DeviceProfile profile = rt::Capabilities::profile();
        profile.language = c.device;
        rt::Capabilities::setProfile(profile);
        // The tables are loaded after the profile has changed; with a code that has no table, such
        // as "xx", the list marks English.
        TranslationManager::init();
        auto screen = SelectLocaleScreen::create();
        stage->addChild(screen);
        auto frame = child<rt::Shape>(screen->localeListUI(), "frame");
        ASSERT_TRUE(frame);
        // Thirteen rows of 105 make 1365, and the line adds 2, which gives 1367. A language added
        // to the list changes the first number.
        EXPECT_DOUBLE_EQ(frame->height(), 13 * 105 + 2) << "the frame's line adds its width";
        auto list = child<rt::Sprite>(screen->localeListUI(), "list");
        std::string marked;
        for (int i = 0; i < list->numChildren(); ++i) {
            auto row = std::dynamic_pointer_cast<rt::MovieClip>(list->getChildAt(i));
            // Goes through all rows without stopping, so with several marked rows the last one
            // would be compared.
            if (row && row->currentFrame() == 2)
                marked = child<rt::TextField>(row, "textfield")->text();
        }
        EXPECT_EQ(marked, c.marked) << c.device;
        stage->removeChildren();
    }

    auto screen = SelectLocaleScreen::create();
    stage->addChild(screen);
    // Looks the row up by its name on every call, because a choice redraws the list and a row kept
    // from before would no longer be the one shown.
    auto rowOf = [&](const std::string& code) {
        auto list = child<rt::Sprite>(screen->localeListUI(), "list");
        auto names = TranslationManager::LOCALE_NAMES();
        for (int i = 0; i < list->numChildren(); ++i) {
            auto row = std::dynamic_pointer_cast<rt::MovieClip>(list->getChildAt(i));
            if (row && child<rt::TextField>(row, "textfield")->text() == names.get(code).toString())
                return row;
        }
        return std::shared_ptr<rt::MovieClip>();
    };
    std::vector<std::string> announced;
    SettingsController::updatedLanguage().add([&](const std::string& code) { announced.push_back(code); });
    tap(rowOf("en"));
    // English is still current from the last case above, so tapping its row must store and
    // announce nothing.
    EXPECT_TRUE(announced.empty()) << "the marked row takes no tap";
    tap(rowOf("fr"));
    // One announcement for one choice; the lines after it check that the page, its mark, the
    // translations and the controller agree on it.
    EXPECT_EQ(announced, std::vector<std::string> {"fr"});
    EXPECT_EQ(screen->selectedLocale(), "fr");
    EXPECT_EQ(rowOf("fr")->currentFrame(), 2);
    EXPECT_EQ(TranslationManager::getCurrentLocale(), "fr");
    EXPECT_EQ(SettingsController::language(), "fr");
}

TEST_F(SettingsScreensTest, AChoicePageStoresATapOnAnotherRowAndMarksItUnderTheSameScroller)
{
    auto page = ChoicePage::make();
    stage->addChild(page);
    auto frame = child<rt::Shape>(page->localeListUI(), "frame");
    ASSERT_TRUE(frame);
    EXPECT_DOUBLE_EQ(frame->height(), 3 * 105 + 2) << "the frame holds every row; its line adds its width";
    EXPECT_EQ(choiceFrames(*page), std::vector<int>({1, 2, 1}));

    tap(choiceRows(*page)[1]);
    EXPECT_TRUE(page->stored.empty()) << "the marked row takes no tap";
    // Kept for comparison with the scroller after the choice: the rows are redrawn, but the
    // scroller must be the same object.
    const auto scroll = page->scroll();
    ASSERT_TRUE(scroll);
    tap(choiceRows(*page)[2]);
    EXPECT_EQ(page->stored, std::vector<std::string>({"c"}));
    EXPECT_EQ(page->selectedLocale(), "c");
    // Exactly one row is marked afterwards: the new one has gained the mark and the old one lost
    // it.
    EXPECT_EQ(choiceFrames(*page), std::vector<int>({1, 1, 2}));
    EXPECT_EQ(page->scroll(), scroll) << "the scroll position stays";
    tap(choiceRows(*page)[1]);
    EXPECT_EQ(page->stored, std::vector<std::string>({"c", "b"})) << "the row marked before takes taps again";
}

TEST_F(SettingsScreensTest, AChoicePageStayTakesTheBackKeyAndTheScrollerAndGivesThemUp)
{
    auto page = ChoicePage::make();
    stage->addChild(page);
    // Kept to compare the object itself later: an equal-looking new header would mean that the
    // page had been built again.
    const auto header = page->header();
    const int parts = page->numChildren();
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    EXPECT_EQ(page->backs, 1);

    stage->removeChild(page);
    // The scroller belongs to the stay, not to the page: it is null off the stage and there again
    // on return.
    EXPECT_FALSE(page->scroll());
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    EXPECT_EQ(page->backs, 1) << "a page off the stage hears no back key";

    stage->addChild(page);
    EXPECT_EQ(page->header(), header) << "the page is built once";
    EXPECT_EQ(page->numChildren(), parts);
    EXPECT_TRUE(page->scroll());
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    // The second stay adds one answer to the first, so the handler was neither lost nor doubled.
    EXPECT_EQ(page->backs, 2);

    // A page that arrives before this one leaves keeps the key.
    auto next = ChoicePage::make();
    stage->addChild(next);
    // The old page leaves after the new one has taken the key. If leaving released whatever
    // handler was in place, the new page would be deaf to the next press.
    stage->removeChild(page);
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    EXPECT_EQ(next->backs, 1);
    EXPECT_EQ(page->backs, 2);
}

TEST_F(SettingsScreensTest, ThePasswordScreenSendsOnlyTwoEqualNonEmptyTexts)
{
    auto screen = ChangePasswordScreen::create();
    stage->addChild(screen);
    auto ok = std::dynamic_pointer_cast<Button>(screen->okButton());
    ASSERT_TRUE(ok);
    EXPECT_TRUE(ok->disabled()) << "two empty fields are never sent";
    // Types into the native input behind the field, as a keyboard would, so the page's change
    // handling runs and updates the OK button.
    auto type
        = [](const std::shared_ptr<NativeText>& field, const std::string& text) { field->stageText()->typeKeys(text); };
    type(screen->passwordField(), "secret1");
    // One filled field is not enough: the button waits for both.
    EXPECT_TRUE(ok->disabled());
    type(screen->passwordConfirmationField(), "secret2");
    // Two different texts enable the button, because equality is checked on OK and not while
    // typing.
    EXPECT_FALSE(ok->disabled());
    tap(ok);
    EXPECT_EQ(count("showErrorPopup"), 1) << "different texts show the difference popup";
    EXPECT_TRUE(std::none_of(
        game.calls.begin(), game.calls.end(), [](const std::string& c) { return c == "showLoadingScreen"; }));

    // Enter in the second field acts as OK.
    EXPECT_TRUE(screen->passwordConfirmationField()->stageText()->pressReturn());
    EXPECT_EQ(count("showErrorPopup"), 2);

    stage->removeChild(screen);
    // Leaving frees the input registered under this id; otherwise the next arrival would meet the
    // old one with the password still in it.
    EXPECT_FALSE(NativeText::getById(ChangePasswordScreen::PASSWORD_TEXTFIELD));
    stage->addChild(screen);
    EXPECT_EQ(screen->passwordField()->text(), "") << "fresh empty fields on return";
    EXPECT_TRUE(std::dynamic_pointer_cast<Button>(screen->okButton())->disabled());
}

TEST_F(SettingsScreensTest, TheAccountPageWithoutAnAddressOffersTheSetUpForm)
{
    // The recorder stands in for sign-in, so the email and Facebook requests below are noted and
    // can be failed by hand.
    testing::RecordingMobileAuthController auth;
    SessionController session;
    // A visible value for the reward, so that the "{n}" placeholder has something to be replaced
    // with; the check below makes sure that it is gone.
    GameConstants::rewardForEmailValidation = 7;
    auto screen = AccountSettingsScreen::create(game.user);
    stage->addChild(screen);
    loop->stepFrames(1);
    auto art = screen->accountSettings();
    EXPECT_EQ(art->currentLabel(), "emailNotValidated");
    // The input is fetched by its id and not from the art, which also shows that the page
    // registered it.
    auto field = MovingNativeText::getById(AccountSettingsScreen::ACCOUNT_SETTINGS_EMAIL_EDITABLE);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(child<rt::TextField>(art, "validateEmailTitle")->text(),
        TranslationManager::getText("SET_UP_EMAIL_DUMMY_TITLE"));
    EXPECT_EQ(child<rt::TextField>(art, "validateEmailText")->text().find("{n}"), std::string::npos);
    EXPECT_TRUE(game.events.empty()) << "nothing is logged before the player sends";

    auto send = child<SendButton>(art, "sendBtn");
    field->stageText()->typeKeys("a");
    EXPECT_FALSE(send->disable());
    // Removes the one typed character, so the field is empty again and send has to be switched off
    // by the change, not just at the start.
    field->stageText()->pressBackspace();
    EXPECT_TRUE(send->disable()) << "an empty field disables send";
    field->stageText()->typeKeys("me@example.com");
    EXPECT_FALSE(send->disable());
    tap(send);
    EXPECT_EQ(auth.emailPairings, std::vector<std::string> {"me@example.com"});
    EXPECT_EQ(game.events, std::vector<std::string> {"Action Account Settings Email Resent"});
    // The recorded request is failed after the tap, as a late reply would do, and the field has to
    // show the error then.
    auth.lastEmailPairing->fail(rt::Value("INVALID_EMAIL"));
    EXPECT_EQ(child<rt::MovieClip>(art, "emailTextFieldEditable")->currentLabel(), "wrong");

    // While the content moves the field is a picture; once it rests it is an input again.
    screen->scroll()->dispatchEvent(std::make_shared<rt::Event>(ScrollController::SCROLL_POSITION_CHANGE));
    // The field may be live only when all three hold: no vertical speed, no finger on the screen
    // and movement stopped. The expected value is worked out from the scroller's present state.
    EXPECT_EQ(field->isFrozen(),
        !(screen->scroll()->speed().y == 0 && !screen->scroll()->touchingScreen()
            && screen->scroll()->movementStopped()));

    tap(child(art, "logOutBtn"));
    EXPECT_EQ(count("showTwoButtonPopup"), 1) << "log-out is confirmed first";
    tap(child(art, "connectFbBtn"));
    EXPECT_EQ(auth.pairings.size(), 1u);

    pressBackKey();
    EXPECT_EQ(count("showPreviousScreen"), 1);
    EXPECT_FALSE(MovingNativeText::getById(AccountSettingsScreen::ACCOUNT_SETTINGS_EMAIL_EDITABLE))
        << "no native input stays for the next screen";
    // Taken off here, while the local recorder and session still exist; the fixture would remove
    // it only after both are gone.
    stage->removeChild(screen);
}

TEST_F(SettingsScreensTest, TheSocialAccountPageOpensTheCompanionAppAndConfirmsLogOut)
{
    SessionController session;
    // Replaces the launch of the other app with a recorder, so the tap leaves a path to check and
    // starts nothing.
    auto natterlyLaunches = native::installRecorder(MobileAppsUtil::natterlyLaunchSeam());
    auto screen = AccountSettingsFBScreen::create(game.user);
    stage->addChild(screen);
    EXPECT_DOUBLE_EQ(screen->content()->y(), screen->header()->height() + 10);
    // The shared art's password and connect buttons have no use (nor label) here.
    for (const char* unused : {"changeBtn", "connectFbBtn"})
        EXPECT_FALSE(child(screen->content(), unused)->visible()) << unused;
    tap(child(screen->content(), "transparentRect"));
    EXPECT_EQ(natterlyLaunches->entries(), std::vector<std::string> {"/profile/me"});
    // Created this late so that sound exists just for the log-out tap.
    SoundManager sounds;
    auto& sink = rt::media::AudioOutput::nullSink();
    // The sink is shared, so earlier starts are cleared before one tap is measured; a second
    // handler playing its own click would make the count 2.
    sink.clearStarts();
    tap(child(screen->content(), "logOutBtn"));
    EXPECT_EQ(sink.starts().size(), 1u) << "the log-out tap clicks once";
    EXPECT_EQ(count("showTwoButtonPopup"), 1);
    EXPECT_TRUE(game.calls.empty()) << "no log-out before the confirmation";
}

TEST_F(SettingsScreensTest, TheInterstitialListGoesBack)
{
    auto list = InterstitialList::create();
    stage->addChild(list);
    ASSERT_GE(list->scrollableContent()->numChildren(), 1);
    // The entry reacts to the release of a touch and not to a click, so this event is sent and not
    // tap().
    list->scrollableContent()->getChildAt(0)->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_UP));
    EXPECT_EQ(count("showPreviousScreen"), 1);
}

// Against the local game server: a seeded player switches "ONLINE" off and leaves.
class AdvancedSettingsE2E : public SettingsScreensTest {
protected:
    // The server is shared by the tests, so each one signs in under its own name and reads the log
    // from a mark of its own.
    AdvancedSettingsE2E()
        : server(testing::DevServer::shared())
    {
        // Lets the connections accept the certificate authority of the local server; it has to be
        // set before the first request.
        rt::URLRequestDefaults::setCAFile(server.caFile());
        GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
        game.network = &network;
        game.serverCalls = std::make_shared<ServerCallManager>();
        // Hands in the version reply directly, with the local address as server, so that later
        // calls go there.
        game.serverCalls->onCheckVersion(rt::Value::object({{"serverUrl", server.url("game") + "/"}}));
    }
    ~AdvancedSettingsE2E() override
    {
        // Runs before the base destructor, which resets shared state. Waiting here lets calls
        // still under way finish while the server calls and the network they use exist.
        loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
    }

    // Sends a request and returns the "user" part of the reply, trying up to three times until it
    // is an object. After three replies without one the result is not an object, so the caller's
    // own check fails.
    rt::Value record(const std::function<void(ServerCallManager::Handler)>& send)
    {
        rt::Value user;
        for (int attempt = 0; attempt < 3 && !user.isObject(); ++attempt) {
            // Each attempt gets a new future, as the previous one is already complete.
            auto future = TriggerFuture<rt::Value>::create();
            send(ServerCallManager::futureToCallback(future));
            EXPECT_TRUE(loop->runUntil([&] { return future->isComplete(); }));
            future->onSuccess([&](const rt::Value& v) { user = v.isObject() ? v.get("user") : rt::Value(); });
        }
        return user;
    }

    // Creates the player on the server, then signs in with the returned token through the same
    // call the game uses. As in record(), a reply without a user is retried twice.
    void signIn(const std::string& name)
    {
        auto seeded = rt::JSON::parse(server.control("POST", "/users", R"({"username":")" + name + R"("})"));
        rt::Value first;
        for (int attempt = 0; attempt < 3 && !first.isObject(); ++attempt) {
            auto grando
                = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", seeded.get("authToken")}}));
            ASSERT_TRUE(loop->runUntil([&] { return grando->isComplete(); }));
            grando->onSuccess([&](const rt::Value& v) { first = v.isObject() ? v.get("user") : rt::Value(); });
        }
        // Ends signIn() alone, but the failure is recorded; the lines below need the object for
        // the id and the token.
        ASSERT_TRUE(first.isObject());
        game.user->updateWithObject(first, false);
        // Later requests carry this id and token, so both must come from the server and replace
        // the fixture's "u-1".
        game.user->setUserId(first.get("id").toString());
        game.user->setServerToken(first.get("token").toString());
    }

    testing::DevServer& server;
    brim::testing::FakeNetworkInfo network;
    SessionController sessionController;
};

TEST_F(AdvancedSettingsE2E, OnlineOffIsPostedOnceAndTheNextRecordCarriesIt)
{
    signIn("offline_leaver");
    // The starting point matters: if the status were already hidden, the tap would switch it on
    // and the expected value would be the opposite.
    ASSERT_TRUE(game.user->getIsOnlineStatusShown());

    auto screen = openAdvanced(false, false, false);
    // Index 3 is ONLINE when the optional groups are off: PUSH, SOUND, ANSWER, ONLINE.
    auto online = screen->optionClips()[3];
    tap(child(online, "slider"));
    // Taken after the tap and before leaving, so the log read below holds what leaving sends.
    auto mark = server.logMark();
    tap(child(screen->blueHeader(), "backButton"));
    // A second request to leave while the first is waiting for the reply: it must neither post
    // again nor go back twice.
    pressBackKey(); // while the post is out
    ASSERT_TRUE(loop->runUntil([&] { return count("showPreviousScreen") > 0; }));
    // Goes on until no call is open, so that a second post or return would have shown up before
    // the counts are checked.
    loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); });
    EXPECT_EQ(count("showPreviousScreen"), 1);

    auto posts = server.log(mark, "game", "/user/updatepush-status/");
    ASSERT_EQ(posts.size(), 1u);
    // The server's field is the reverse of the switch: online off is sent as "true" for remaining
    // offline.
    EXPECT_EQ(posts[0].field("shouldRemainOffline"), "true");
    EXPECT_EQ(posts[0].field("userId"), game.user->getUserId());

    // Asks the server for the record again, so the check rests on what was saved there and not on
    // the local user.
    rt::Value next = record([&](ServerCallManager::Handler done) {
        game.serverCalls->getUserData(rt::Value::object({{"userId", game.user->getUserId()}}), std::move(done));
    });
    // Compared as JSON text: a boolean gives true without quotes, so a string "true" in the record
    // would fail here.
    EXPECT_EQ(rt::JSON::stringify(next.get("shouldRemainOffline")), "true");
}

// A save the server refuses still goes back to the menu, with the record put back: the next
// visit shows the switch as stored.
TEST_F(AdvancedSettingsE2E, ARefusedSaveGoesBackToTheMenuAndTheNextVisitShowsWhatIsStored)
{
    signIn("refused_leaver");
    ASSERT_TRUE(game.user->getIsOnlineStatusShown());
    // The reply is scripted for the save's path alone, after sign-in, so the refusal meets the
    // save and not the calls before it.
    server.script(testing::ScriptedReply("game", "/user/updatepush-status/").withBody(R"({"error":"GENERIC_ERROR"})"));
    auto screen = openAdvanced(false, false, false);
    tap(child(screen->optionClips()[3], "slider"));
    tap(child(screen->blueHeader(), "backButton"));
    ASSERT_TRUE(loop->runUntil([&] { return count("showPreviousScreen") > 0; }));
    // A refusal must not hold the player on the page, and it must not send them back twice either.
    EXPECT_EQ(count("showPreviousScreen"), 1);
    // The tap had switched the status off, so a true value here means that the old one was put
    // back when the server refused.
    EXPECT_TRUE(game.user->getIsOnlineStatusShown()) << "the refused change is not kept";
    // The shared server would go on refusing this path in later tests if a script were left in
    // place.
    server.clearScripts();
}

} // namespace
} // namespace brimble
