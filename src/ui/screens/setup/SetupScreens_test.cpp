/*
 * Shows the set-up screens among fakes and reads back what they display or hand on. A test
 * prepares the session, user, shop or controllers first, since the screens take much of their
 * content from them when shown, then clicks parts found by path and steps or advances the manual
 * loop where animations and timers matter. Results are read from rows, texts, recorded calls and
 * the playlist signal. Table-driven tests that show a screen take it off the stage at the end of
 * the case, because stage, controllers and static settings carry over from one case to the next.
 */
#include "testing/ui/SetupScreensFixture.h"
#include "ui/screens/setup/CreateGameScreen.h"
#include "ui/screens/setup/EmailUsernameInputScreen.h"
#include "ui/screens/setup/FirstTimeLoadingScreen.h"
#include "ui/screens/setup/IOSConnectScreen.h"
#include "ui/screens/setup/NewChallengeDetailsScreen.h"
#include "ui/screens/setup/PickAPlaylistListItem.h"
#include "ui/screens/setup/PickAPlaylistScreen.h"
#include "ui/screens/setup/SelectGenreScreenBeginner.h"
#include "ui/screens/setup/SetupScreens.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/BaseGenreButton.h"
#include "art/widgets/Button.h"
#include "art/widgets/KivTextField4.h"
#include "art/widgets/PlayQuizButton.h"
#include "art/widgets/PvpListElement.h"
#include "art/widgets/WidgetBases.h"
#include "async/Listener.h"
#include "brimsdk/core/Store.h"
#include "core/log/Logger.h"
#include "core/seams/ILocalDiscovery.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/FontManager.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/MusicShopController.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/SessionController.h"
#include "logic/controller/ShopController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/vo/FeaturedPlaylist.h"
#include "logic/vo/Genre.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/Playlist.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/Trace.h"
#include "testing/NoModelDatabase.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "testing/core/TextFittingTesting.h"
#include "testing/platform/FakePlatformServices.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace brimble {
namespace {

// Reports nearby play as supported and otherwise does nothing, so a test can switch the nearby
// button on without a search running or a peer turning up.
class Discovery : public ILocalDiscovery {
public:
    bool isSupported() override { return true; }
    void startAssistant(const std::string&, const std::string&) override { }
    void stopAssistant() override { }
    void setFoundPeerCallback(std::function<void(const std::string&)>) override { }
    void startDiscovery(const std::string&, const std::string&) override { }
    void stopDiscovery() override { }
};

struct SetupGame : testing::FakeGame {
    // Null unless a test sets it; null is how a case says that there is no nearby play.
    std::shared_ptr<ILocalDiscovery> discovery;
    // Returns a reference to the member, so whatever a test assigns to it is what the next caller
    // gets.
    const std::shared_ptr<ILocalDiscovery>& localDiscoveryManager() const override { return discovery; }
};

// The name is derived from the id, so genre("21") shows as "name 21" and a text found on a screen
// tells which playlist it belongs to.
std::shared_ptr<Genre> genre(const std::string& id, int xp = 0)
{
    auto g = std::make_shared<Genre>();
    g->createFromObject(rt::Value::object({{"genreId", id}, {"genreName", "name " + id}, {"user_xp", xp}}));
    return g;
}

void click(const std::shared_ptr<rt::DisplayObject>& target)
{
    target->dispatchEvent(std::make_shared<rt::MouseEvent>(std::string(rt::MouseEvent::CLICK), true));
}

// A missing field reads as "(none)", which keeps it apart from a field that exists but has no
// text.
std::string textOf(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
{
    auto field = ScreenLayout::findPart<rt::TextField>(from, path);
    return field ? field->text() : "(none)";
}

class SetupScreensTest : public testing::SetupScreensFixture<SetupGame> {
protected:
    // Fills the challenge list to its limit.
    void fillChallengeList()
    {
        // The limit is asked for and not written out, so the list stays exactly full if it
        // changes. Each entry has its own opponent (o0, o1 and so on), so no two of them describe
        // the same pairing.
        SessionProxy::PvPStatusList list;
        for (int i = 0; i < PvPStatus::getMaxDisplayedChallenges(); ++i) {
            auto status = std::make_shared<PvPStatus>();
            status->initWithObject(rt::Value::object({{"aId", "me"}, {"bId", "o" + std::to_string(i)}}));
            list.push_back(status);
        }
        session->setPvpStatusArray(std::move(list));
    }
};

// --- New game ---

TEST_F(SetupScreensTest, TheListButtonsFollowTheSourcesThatAreAvailable)
{
    struct Case {
        const char* name;
        bool facebook;
        bool natterly;
        bool nearby;
        std::vector<std::string> labels;
    };
    const std::string email = TranslationManager::getText("EMAIL_USERNAME_BTN");
    const std::string nearby = TranslationManager::getText("IOS_CONNECT");
    // The expected labels stand in screen order. The e-mail button is in each list because it
    // depends on none of the three sources, so the list is never empty and back() below is valid.
    const std::vector<Case> cases {
        {"every source", true, true, true, {"Facebook", "Natterly", email, nearby}},
        {"none of the three", false, false, false, {email}},
        {"natterly only", false, true, false, {"Natterly", email}},
        {"nearby only", false, false, true, {email, nearby}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake is there in all cases; only an access token makes it count as a source.
        auto facebook = std::make_shared<testing::FakeBBFacebook>();
        if (c.facebook)
            facebook->accessToken = "token";
        game.facebook = facebook;
        // A static flag that outlives the case, so it is written for both values and not just when
        // it is on.
        GameConstants::isNatterlyOut = c.natterly;
        game.discovery = c.nearby ? std::make_shared<Discovery>() : nullptr;
        auto screen = show(CreateGameScreen::create(true));
        std::vector<std::string> labels;
        for (const auto& b : screen->listButtons())
            labels.push_back(textOf(b, "textfield"));
        EXPECT_EQ(labels, c.labels);
        // A lone button is drawn as a top button, the last of several as a bottom one.
        auto last = std::dynamic_pointer_cast<Symbol>(screen->listButtons().back());
        // The manifest names the library symbol a button was built from, which is how the test
        // tells the top art from the bottom art.
        ASSERT_TRUE(last && last->manifest());
        EXPECT_EQ(last->manifest()->name, c.labels.size() == 1 ? "ListButtonTop" : "ListButtonBottom");
        stage->removeChild(screen);
    }
}

TEST_F(SetupScreensTest, WithoutDisplayedFriendsAndBestMatchesOneGenericRowStandsForThem)
{
    // No list at all, as opposed to an empty one: the screen still has to offer something.
    session->setDisplayedFriends(rt::Value::null());
    auto screen = show(CreateGameScreen::create(true));
    ASSERT_EQ(screen->rows().size(), 1u);
    auto row = screen->rows()[0];
    EXPECT_EQ(row->currentState.value_or(""), PvpListElement::BEST_MATCHES_STATE);
    // Having no details is what marks a row as the generic one; a row for a particular best match
    // has them.
    EXPECT_EQ(screen->detailsOf(row.get()), nullptr);
    loop.stepFrames(4);
    EXPECT_EQ(row->upperTextfield->text(), TranslationManager::getText("BEST_MATCHES_UPPER_DESCRIPTION"));
    EXPECT_EQ(row->lowerTextfield->text(), TranslationManager::getText("BEST_MATCHES_LOWER_DESCRIPTION"));
    // The row's art is the home list's: a suggestion shows none of a running game's marks, and
    // its star stands where the hidden face would be.
    for (const auto& mark : {row->messageIndicator, row->chatIndicator, row->status, row->vip, row->flavorStatus})
        EXPECT_FALSE(mark && mark->visible());
    ASSERT_TRUE(row->bestMatchIcon && row->friendsPicture);
    EXPECT_TRUE(row->bestMatchIcon->visible());
    const auto face = row->friendsPicture->getBounds(row.get());
    const auto star = row->bestMatchIcon->getBounds(row.get());
    EXPECT_TRUE(face.containsRect(star));
    // Containment alone would also hold for a star shrunk to nothing. With a face 80 wide, the
    // star has to be wider than 40.
    EXPECT_GT(star.width, face.width * 0.5);
    // The block of suggestions opens on its title, not on a blank band.
    auto list = row->parent();
    // The row's parent is the list and the list's parent the whole block, whose child at index 0
    // must carry the title.
    auto block = list ? list->parent() : nullptr;
    ASSERT_TRUE(block && block->numChildren() > 0);
    EXPECT_EQ(textOf(block->getChildAt(0), "textfield"), TranslationManager::getText("BEST_MATCHES"));
}

TEST_F(SetupScreensTest, AFriendAlreadyPlayingIsSkippedAndTheOthersGetChallengeRows)
{
    // Five entries lead to two rows: "unknown" is missing from the friends array, f2 is already
    // playing, and the second marker finds the generic row already there.
    session->setDisplayedFriends(rt::Value::array({"bestMatch", "f1", "f2", "unknown", "bestMatch"}));
    session->setFriendsArray(rt::Value::array({rt::Value::object({{"id", "f1"}, {"first_name", "ann"}}),
        rt::Value::object({{"id", "f2"}, {"first_name", "bob"}})}));
    auto status = std::make_shared<PvPStatus>();
    // The running game is tied to the friend by opponentFuid. The bId "o2" is a different id and
    // matches no entry of the friends list.
    status->initWithObject(rt::Value::object({{"aId", "me"}, {"bId", "o2"}, {"opponentFuid", "f2"}}));
    session->setPvpStatusArray({status});
    auto screen = show(CreateGameScreen::create(true));
    std::vector<std::string> states;
    for (const auto& r : screen->rows())
        states.push_back(r->currentState.value_or(""));
    // One generic best-match row, the friend not yet playing; the playing one, the unknown id and
    // the second marker give none.
    EXPECT_EQ(
        states, (std::vector<std::string> {PvpListElement::BEST_MATCHES_STATE, PvpListElement::FB_CHALLENGE_STATE}));
    // rfind with position 0 tests for a prefix: the text has to begin with "Ann", so the first
    // name "ann" gets its capital on the way to the row.
    EXPECT_EQ(screen->rows()[1]->friendsNameString.value_or("").rfind("Ann", 0), 0u);
}

TEST_F(SetupScreensTest, BestMatchMarkersTakeTheAvailableMatchesInOrderAndAtMostOneGenericRow)
{
    struct Case {
        const char* name;
        const char* details;
        std::vector<std::string> rows; // a best match's id, "generic" or the friend's id
    };
    const std::vector<Case> cases {
        {"two best matches", R"([{"id":"m1","name":"one"},{"id":"m2","name":"two"}])", {"m1", "f1", "m2"}},
        {"no best match", "[]", {"generic", "f1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer is assembled from the case's list and given straight to the controller,
        // replacing the matches of the case before.
        pvp.processBestMatchDetails(
            rt::JSON::parse(std::string(R"({"details":)") + c.details + R"(,"reset":1900000000})"));
        // Three markers surround one friend. With two matches the markers take m1 and m2 in order
        // and the third gives no row; with none, the first marker gives the generic row and the
        // other two give nothing.
        session->setDisplayedFriends(rt::Value::array({"bestMatch", "f1", "bestMatch", "bestMatch"}));
        session->setFriendsArray(rt::Value::array({rt::Value::object({{"id", "f1"}, {"first_name", "ann"}})}));
        auto screen = show(CreateGameScreen::create(true));
        std::vector<std::string> rows;
        for (const auto& r : screen->rows()) {
            // f1 is the only friend listed, so a row in this state can only be f1. For the others,
            // the details decide between a match's id and "generic".
            if (r->currentState.value_or("") == PvpListElement::FB_CHALLENGE_STATE)
                rows.push_back("f1");
            else if (auto details = screen->detailsOf(r.get()))
                rows.push_back(details->getOpponentId().value_or("?"));
            else
                rows.push_back("generic");
        }
        EXPECT_EQ(rows, c.rows);
        stage->removeChild(screen);
    }
}

// The block of rows is one white card: each row and the block's bottom join the drawn band of
// the row above, with no strip of background between them to read as an empty row.
TEST_F(SetupScreensTest, TheBestMatchRowsAndTheBlocksBottomJoinWithoutGaps)
{
    pvp.processBestMatchDetails(
        rt::JSON::parse(R"({"details":[{"id":"m1","name":"one"},{"id":"m2","name":"two"}],"reset":1900000000})"));
    // There is one marker more than there are matches, so exactly two rows are expected.
    session->setDisplayedFriends(rt::Value::array({"bestMatch", "bestMatch", "bestMatch"}));
    auto screen = show(CreateGameScreen::create(true));
    ASSERT_EQ(screen->rows().size(), 2u);
    auto layout = screen->bestMatchesLayout();
    ASSERT_TRUE(layout);
    // Only the visible band counts, so middleBg is measured and not the whole row. Using the
    // layout's coordinates makes rows at different positions comparable.
    auto drawnBottom
        = [&](const std::shared_ptr<PvpListElement>& row) { return row->middleBg->getBounds(layout.get()).bottom(); };
    // y grows downwards, so "at or above the band's bottom" permits an overlap and rules out a
    // gap.
    EXPECT_LE(screen->rows()[1]->getBounds(layout.get()).y, drawnBottom(screen->rows()[0]));
    // The bottom art is the layout's last child.
    auto bottom = layout->getChildAt(layout->numChildren() - 1);
    EXPECT_LE(bottom->getBounds(layout.get()).y, drawnBottom(screen->rows()[1]));
    // The overlap is limited as well: with a band that ends at 200, the bottom art must start
    // between 195 and 200, or it would cover the row's content.
    EXPECT_GE(bottom->getBounds(layout.get()).y, drawnBottom(screen->rows()[1]) - 5);
    stage->removeChild(screen);
}

// A best match's row shows the player's name over its description: a long one is cut to its box.
TEST_F(SetupScreensTest, ABestMatchRowCutsALongNameWithAnEllipsis)
{
    pvp.processBestMatchDetails(rt::JSON::parse(
        R"({"details":[{"id":"m1","name":"Maximiliana Bartholomew-Jonesz"}],"reset":1900000000})")); // 30 characters
    session->setDisplayedFriends(rt::Value::array({"bestMatch"}));
    auto screen = show(CreateGameScreen::create(true));
    ASSERT_EQ(screen->rows().size(), 1u);
    auto row = screen->rows()[0];
    // Without details this would be the generic row, whose upper text is a fixed description, and
    // the name's cutting would go untested.
    ASSERT_TRUE(screen->detailsOf(row.get()));
    loop.stepFrames(4);
    ASSERT_TRUE(row->upperTextfield);
    EXPECT_TRUE(testing::cutWithEllipsisInItsBox(*row->upperTextfield));
}

TEST_F(SetupScreensTest, EachSkippedFriendAsksOnceForAFreshDisplayedFriendsList)
{
    // The controller must exist before the screen is built, because it records the fetches the
    // screen asks for while making its rows.
    SessionController sessions;
    session->setDisplayedFriends(rt::Value::array({"f1", "f2", "f3"}));
    session->setFriendsArray(rt::Value::array({rt::Value::object({{"id", "f1"}, {"first_name", "ann"}}),
        rt::Value::object({{"id", "f2"}, {"first_name", "bob"}}),
        rt::Value::object({{"id", "f3"}, {"first_name", "cy"}})}));
    SessionProxy::PvPStatusList playing;
    // f1 and f3 are already playing, so f2 is the only one left to get a row.
    for (const char* fuid : {"f1", "f3"}) {
        auto status = std::make_shared<PvPStatus>();
        status->initWithObject(
            rt::Value::object({{"aId", "me"}, {"bId", std::string("o-") + fuid}, {"opponentFuid", fuid}}));
        playing.push_back(status);
    }
    session->setPvpStatusArray(std::move(playing));
    auto screen = show(CreateGameScreen::create(true));
    ASSERT_EQ(screen->rows().size(), 1u);
    // Two entries for the two skipped friends, f1 and f3; the row for f2 adds none. The fetches
    // are not merged into one.
    EXPECT_EQ(sessions.displayedFriendsFetches, (std::vector<bool> {true, true}));
}

// The opponent data each source hands to the challenge engine.
TEST_F(SetupScreensTest, TheOpponentDataHandedOnFollowsTheSource)
{
    // Reads the state machine anew on each call, so each case sees the challenge it has just
    // started. The data is compared as text, which makes the order of the keys count too.
    auto started = [&] { return rt::JSON::stringify(quiz.pvpStateMachine()->pvpModel()->quizRequestData); };
    struct Case {
        const char* name;
        std::function<void()> choose;
        std::string data;
    };
    // Goes the whole way from the friends list to a tap on the row's action part. The installed
    // flag decides suggestedFriend: 1 for a friend who plays, 2 for one who does not yet. Only the
    // first name gets a capital, so "ann" and "lee" become "Ann lee".
    auto friendRow = [&](bool installed) {
        session->setDisplayedFriends(rt::Value::array({"f1"}));
        session->setFriendsArray(rt::Value::array({rt::Value::object(
            {{"id", "f1"}, {"first_name", "ann"}, {"last_name", "lee"}, {"installed", installed}})}));
        auto screen = show(CreateGameScreen::create(true));
        ASSERT_EQ(screen->rows().size(), 1u);
        click(screen->rows()[0]->action);
        stage->removeChild(screen);
    };
    const std::vector<Case> cases {
        {"suggested friend who plays", [&] { friendRow(true); },
            R"({"opponentFuid":"f1","opponentFbName":"Ann lee","suggestedFriend":1})"},
        {"suggested friend not yet playing", [&] { friendRow(false); },
            R"({"opponentFuid":"f1","opponentFbName":"Ann lee","suggestedFriend":2})"},
        {"user name",
            [&] {
                // The pending name is set by hand, as if its check had been sent, and the answer
                // follows as JSON text. newLogin false says that the name is already known, so the
                // challenge can start.
                pvp.validatingOpponentLogin = "someone";
                pvp.onOpponentLoginValidationResult(rt::Value(R"({"newLogin":false})"));
            },
            R"({"opponentLogin":"someone"})"},
        {"e-mail",
            [&] {
                // The address takes its own pair of field and handler and ends up under
                // opponentEmail, never under opponentLogin.
                pvp.validatingOpponentEmail = "a@b.c";
                pvp.onOpponentEmailValidationResult(rt::Value(R"({"newEmail":false})"));
            },
            R"({"opponentEmail":"a@b.c"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.choose();
        // Guards the dereference in started: a choice that started no challenge fails here and
        // does not crash there.
        ASSERT_TRUE(quiz.pvpStateMachine());
        EXPECT_EQ(started(), c.data);
    }
}

TEST_F(SetupScreensTest, ARefusedLimitCheckDoesNothingAndTheBackButtonGoesHome)
{
    // The list has to be full before the tap, since the limit is checked when a source is chosen.
    fillChallengeList();
    auto screen = show(CreateGameScreen::create(true));
    // The popup is not checked by name. It is enough that the refused tap added some call other
    // than the one to the e-mail screen.
    const auto before = screens->calls.size();
    click(screen->listButtons()[0]); // e-mail or user name
    EXPECT_EQ(callsOf("showEmailUsernameInputScreen"), 0);
    EXPECT_GT(screens->calls.size(), before); // the controller's too-many-challenges popup
    click(ScreenLayout::findPart<>(screen->blueHeader(), "backButton"));
    // Both records are compared whole, so a trace left by the refused tap would fail here as well.
    EXPECT_EQ(game.calls, (std::vector<std::string> {"showMainScreen"}));
    EXPECT_EQ(game.events, (std::vector<std::string> {"Create Pvp Cancel"}));
}

TEST_F(SetupScreensTest, TheRegistryBuildsTheSetupScreensByClass)
{
    // A slot holds a factory and a test for its class. Running the test on what the factory builds
    // catches a slot that was filled with another screen's half.
    auto& r = ScreenRegistry::instance();
    EXPECT_TRUE(r.CreateGameScreen.matches(r.CreateGameScreen.factory(true)));
    EXPECT_TRUE(r.EmailUsernameInputScreen.matches(r.EmailUsernameInputScreen.factory()));
    EXPECT_TRUE(r.PickAPlaylistScreen.matches(r.PickAPlaylistScreen.factory()));
    EXPECT_TRUE(r.FirstTimeLoadingScreen.matches(r.FirstTimeLoadingScreen.factory()));
}

// --- E-mail or user name ---

TEST_F(SetupScreensTest, TheTypedTextGoesOutLowerCasedAsAnAddressOrAUserName)
{
    struct Case {
        const char* typed;
        std::optional<std::string> email;
        std::optional<std::string> login;
    };
    // Only text with both an at sign and a dot goes out as an address: "a.b" and "a@b" each lack
    // one and go out as user names. Nothing is trimmed or held back, so " x " keeps its blanks and
    // an empty text is sent as an empty name.
    const std::vector<Case> cases {
        {"A@B.C", "a@b.c", std::nullopt},
        {"a.b", std::nullopt, "a.b"},
        {"a@b", std::nullopt, "a@b"},
        {"", std::nullopt, ""},
        {" x ", std::nullopt, " x "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        // Both fields outlive the screen. Without the reset, the address from the first case would
        // still be there in the second, where none is expected.
        pvp.validatingOpponentEmail.reset();
        pvp.validatingOpponentLogin.reset();
        auto screen = show(EmailUsernameInputScreen::create());
        screen->inputTextField()->text->setText(c.typed);
        click(screen->goButton());
        EXPECT_EQ(pvp.validatingOpponentEmail, c.email);
        EXPECT_EQ(pvp.validatingOpponentLogin, c.login);
        stage->removeChild(screen);
    }
}

TEST_F(SetupScreensTest, ReturnActsAsGoAndBackOpensANewGameScreen)
{
    auto screen = show(EmailUsernameInputScreen::create());
    EXPECT_EQ(textOf(screen->goButton(), "textfield"), TranslationManager::getText("GO_BTN"));
    screen->inputTextField()->text->setText("Someone");
    // Checked before the call, since calling an empty std::function throws.
    ASSERT_TRUE(screen->inputTextField()->onEnterPressed);
    screen->inputTextField()->onEnterPressed();
    // The name arrives in lower case, just as it does after a tap on Go.
    EXPECT_EQ(pvp.validatingOpponentLogin, std::optional<std::string>("someone"));
    click(ScreenLayout::findPart<>(screen->blueHeader(), "backButton"));
    EXPECT_EQ(callsOf("showCreateGameScreen"), 1);
}

// --- First-game loading ---

TEST_F(SetupScreensTest, TheEndingWaitsForTheAnticipationTimerAndTheFifthOrSixthStep)
{
    struct Case {
        const char* name;
        bool started;
        int steps;
        bool excited;
    };
    // startLoadingSongs makes up for one step: a started screen is ready for its ending after five
    // steps, while one that was merely shown needs six.
    const std::vector<Case> cases {
        {"started, five steps", true, 5, true},
        {"started, four steps", true, 4, false},
        {"overlay, five steps", false, 5, false},
        {"overlay, six steps", false, 6, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto screen = show(FirstTimeLoadingScreen::create());
        auto dude = ScreenLayout::findPart<rt::MovieClip>(screen->loadingAnim(), "dude");
        EXPECT_EQ(textOf(dude, "textMc.txt"), TranslationManager::getText("LOADING_OPPONENT_MAIN_TEXT"));
        if (c.started)
            screen->startLoadingSongs();
        for (int i = 0; i < c.steps; ++i)
            screen->updateLoadingCount();
        // The steps alone never set the flag, not even when there are enough of them.
        EXPECT_FALSE(screen->almostThereFlag());
        const int beforeTimer = dude->currentFrame();
        // Staying below frame 101 shows that the excited part, which begins there, has not been
        // started by the steps.
        EXPECT_GE(beforeTimer, 93); // the anticipation has begun
        EXPECT_LT(beforeTimer, 101);
        // Stopping one short and then adding the last unit pins the delay to exactly 2000, neither
        // sooner nor later.
        loop.advance(1999);
        EXPECT_FALSE(screen->almostThereFlag());
        loop.advance(1);
        EXPECT_TRUE(screen->almostThereFlag());
        // The timer raises the flag in all four cases, but only those with enough steps go on to
        // frame 101 or beyond. With four steps after a start the clip stays in the anticipation.
        EXPECT_EQ(dude->currentFrame() >= 101, c.excited);
        stage->removeChild(screen);
    }
}

TEST_F(SetupScreensTest, EveryStepAfterTheEndingRestartsTheExcitedAnimation)
{
    auto screen = show(FirstTimeLoadingScreen::create());
    auto dude = ScreenLayout::findPart<rt::MovieClip>(screen->loadingAnim(), "dude");
    ASSERT_TRUE(dude);
    screen->startLoadingSongs();
    for (int i = 0; i < 5; ++i)
        screen->updateLoadingCount();
    loop.advance(FirstTimeLoadingScreen::ALMOST_THERE_DELAY);
    // Frames count from 1, so a result still at 0 means that the clip has no such label.
    int excited = 0;
    for (const auto& label : dude->currentLabels())
        if (label.name == "excited")
            excited = label.frame;
    ASSERT_GT(excited, 0);
    EXPECT_GE(dude->currentFrame(), excited);
    // The animation has to move past its first frame; otherwise a restart could not be told from a
    // clip that stood still.
    loop.stepFrames(3);
    EXPECT_GT(dude->currentFrame(), excited);
    screen->updateLoadingCount(); // a further step
    // Exact equality: the step sends the clip back to the label's own frame at once, before the
    // loop runs again.
    EXPECT_EQ(dude->currentFrame(), excited);
}

// --- Playlist picker ---

TEST_F(SetupScreensTest, TheRowGapFollowsWhatFitsOnTheScreen)
{
    struct Case {
        const char* name;
        double height;
        double gap;
    };
    // Header 100, blur 160, title 70, button 200, four rows.
    const std::vector<Case> cases {
        {"even one more button fits", 2000, 30},
        {"fits without the extra button", 1500, 20},
        {"overflows", 1136, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The parts passed in add up to 100 + 160 + 70 + 4 * 200 = 1130. At a height of 1136 that
        // leaves 6, less than even one gap of 10, and the smallest gap is still kept.
        EXPECT_EQ(PickAPlaylistScreen::rowGap(c.height, 100, 160, 70, 200, 4), c.gap);
    }
}

TEST_F(SetupScreensTest, TheFeaturedRowFollowsItsType)
{
    // A stage on which three rows are spaced wider than four: the gap shows how many were counted.
    UIUtils::stageHeight = 1250;
    // Heights are taken from the art itself, so the expected gap follows when a symbol is redrawn.
    auto height = [](const char* name) { return SymbolLibrary::instance().create(name)->height(); };
    // Repeats the screen's own calculation with a chosen number of rows, which lets the test find
    // out how many rows the screen counted.
    auto gapFor = [&](double contentY, int rows) {
        return PickAPlaylistScreen::rowGap(
            1250, contentY, height("blurrySeparator"), height("pickHeader"), height("genreButton_iPhone4"), rows);
    };
    struct Case {
        const char* type;
        std::optional<std::string> symbol;
    };
    // "purchase" and an unknown type get no row. "offered" is no type at all: it stands for a free
    // playlist with id "2", which is already among the shuffled ones and so must not appear a
    // second time.
    const std::vector<Case> cases {
        {"free", "freeGenreButton_iPhone4"},
        {"chosen", "freeGenreButton_iPhone4"},
        {"sponsored", "sponsoredGenreButtoniPhone4"},
        {"purchase", std::nullopt},
        {"nothing", std::nullopt},
        {"offered", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Set again for each case, so the offer is the same two playlists whatever the previous
        // screen did to it.
        quiz.shuffledGenres = QuizController::GenreList {genre("1"), genre("2")};
        const bool offered = std::string(c.type) == "offered";
        ShopController::setPlaylistToTry(
            std::make_shared<FeaturedPlaylist>(rt::Value::object({{"type", offered ? "free" : c.type}, {"name", "feat"},
                {"id", offered ? "2" : "9"}, {"sponsorImage", "logo.png"}})));
        auto screen = show(PickAPlaylistScreen::create());
        std::vector<std::string> kinds;
        std::optional<std::string> featured;
        for (const auto& row : screen->rows()) {
            kinds.push_back(row.kind);
            if (row.kind == "featured")
                featured = std::dynamic_pointer_cast<Symbol>(row.clip)->manifest()->name;
        }
        EXPECT_EQ(featured, c.symbol);
        const double contentY = screen->content()->y();
        // If three and four rows gave the same gap, the next check would pass for a wrong count
        // too.
        ASSERT_NE(gapFor(contentY, 3), gapFor(contentY, 4));
        // Two playlists and the shop row make three; a featured row makes it four.
        EXPECT_EQ(screen->gap(), gapFor(contentY, c.symbol ? 4 : 3));
        // With the shop row last and a playlist first, a featured row can only stand in between.
        EXPECT_EQ(kinds.front(), "genre");
        EXPECT_EQ(kinds.back(), "shop");
        stage->removeChild(screen);
    }
}

TEST_F(SetupScreensTest, AChosenFeaturedPlaylistIsPickedAsAFreeTrialWithTheWholeOffer)
{
    quiz.shuffledGenres = QuizController::GenreList {genre("11"), genre("12"), genre("13"), genre("14")};
    ShopController::setPlaylistToTry(
        std::make_shared<FeaturedPlaylist>(rt::Value::object({{"type", "chosen"}, {"name", "feat"}, {"id", "9"}})));
    std::vector<std::string> picked;
    std::vector<std::vector<int>> offers;
    std::vector<std::string> types;
    auto connection = Listener<std::string, std::optional<std::vector<int>>, std::shared_ptr<FeaturedPlaylist>>::create(
        [&](std::string id, std::optional<std::vector<int>> offer, std::shared_ptr<FeaturedPlaylist> fp) {
            picked.push_back(id);
            // A pick sent without an offer is noted as an empty list, which the comparison below
            // would then show.
            offers.push_back(offer.value_or(std::vector<int> {}));
            types.push_back(fp ? fp->getType() : "none");
        });
    // The signal is static and the listener writes into this test's variables, so it has to be
    // removed again before they go out of scope.
    QuizController::userHasPickedAPlaylist().add(connection);
    auto screen = show(PickAPlaylistScreen::create());
    // Four playlists are offered but only three get a row, with the featured one in addition.
    ASSERT_EQ(
        std::count_if(screen->rows().begin(), screen->rows().end(), [](const auto& r) { return r.kind == "genre"; }),
        3);
    auto featured = std::find_if(
        screen->rows().begin(), screen->rows().end(), [](const auto& r) { return r.kind == "featured"; });
    ASSERT_NE(featured, screen->rows().end());
    click(featured->clip);
    click(screen->rows()[0].clip);
    QuizController::userHasPickedAPlaylist().remove(connection);
    EXPECT_EQ(picked, (std::vector<std::string> {"9", "11"}));
    // The playlist went in as "chosen" and is handed on as "free". The ordinary pick after it
    // carries no featured playlist.
    EXPECT_EQ(types, (std::vector<std::string> {"free", "none"}));
    // The offer names all four ids, including 14, which had no row of its own.
    EXPECT_EQ(offers[0], (std::vector<int> {11, 12, 13, 14}));
    EXPECT_TRUE(game.user->hasTriedNewRelease("9"));
    // An offered playlist clears the trial the featured pick set.
    EXPECT_EQ(ShopController::getPlaylistToTry(), nullptr);
}

TEST_F(SetupScreensTest, TheBottomButtonLabelFollowsTheTestAndVip)
{
    struct Case {
        const char* name;
        bool test;
        bool vip;
        const char* key;
    };
    // The other label needs both conditions: VIP without the test, or the test without VIP, keeps
    // the shuffle text.
    const std::vector<Case> cases {
        {"test off", false, true, "SHUFFLE_PLAYLIST"},
        {"test on, VIP", true, true, "PICK_ANOTHER_PLAYLIST"},
        {"test on, not VIP", true, false, "SHUFFLE_PLAYLIST"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The whole list is replaced, so a test enabled by one case is off again in the next.
        game.enabledTests = c.test ? std::vector<std::string> {"pickAPlaylist"} : std::vector<std::string> {};
        game.vip = c.vip;
        auto screen = show(PickAPlaylistScreen::create());
        EXPECT_EQ(textOf(screen->pickButton(), "textfield"), TranslationManager::getText(c.key));
        stage->removeChild(screen);
    }
}

// The headed block of new releases: one row per release not tried yet, while the setting is on.
TEST_F(SetupScreensTest, NewReleasesNotYetTriedGetAHeadedRowEach)
{
    brim::Store::resetForTesting();
    brim::Store::instance().setDatabase(std::make_shared<testing::NoModelDatabase>());
    {
        // The inner block ends the catalogue's life before the store is reset below.
        MusicShopController catalogue;
        // A playlist that could not be processed is passed over here; the count after the loop
        // then stops the test.
        for (const char* id : {"31", "32"})
            if (auto playlist
                = catalogue.processPlaylistData(rt::Value::object({{"genreId", id}, {"genreName", "new"}}))) {
                playlist->_newRelease = true;
                playlist->_international = true;
            }
        ASSERT_EQ(catalogue.newReleases().size(), 2u);
        struct Case {
            const char* name;
            bool setting;
            std::vector<std::string> tried;
            int rows;
        };
        const std::vector<Case> cases {
            {"none tried", true, {}, 2},
            {"one tried", true, {"31"}, 1},
            {"all tried", true, {"31", "32"}, 0},
            {"setting off", false, {}, 0},
        };
        const std::string heading = TranslationManager::getText("PICK_PLAYLIST_TRY_NEW_RELEASES");
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            // The setting is static, so each case writes it, and "setting off" has to come with
            // nothing tried to show that the setting alone hides the rows.
            GameConstants::showPlaylistTrialsOnPlaylistSelect = c.setting;
            // A new user per case, as the tried releases are kept on the user and would add up.
            game.user = std::make_shared<User>();
            for (const auto& id : c.tried)
                game.user->addTriedNewRelease(id);
            auto screen = show(PickAPlaylistScreen::create());
            EXPECT_EQ(std::count_if(screen->rows().begin(), screen->rows().end(),
                          [](const auto& r) { return r.kind == "newRelease"; }),
                c.rows);
            // Looks through all direct children, since the block's position depends on the rows
            // above it. A child without a headerText reads as "(none)" and cannot match.
            bool headed = false;
            for (int i = 0; i < screen->content()->numChildren(); ++i)
                headed = headed || textOf(screen->content()->getChildAt(i), "headerText") == heading;
            // The heading must go away together with its rows: with both releases tried, an empty
            // block would be left.
            EXPECT_EQ(headed, c.rows > 0);
            stage->removeChild(screen);
        }
    }
    brim::Store::resetForTesting();
}

TEST_F(SetupScreensTest, TwoPressesWithoutPowerUpsOpenOnePurchasePopupAndAPowerUpShuffles)
{
    quiz.shuffledGenres = QuizController::GenreList {genre("1"), genre("2"), genre("3")};
    auto screen = show(PickAPlaylistScreen::create());
    click(screen->pickButton());
    click(screen->pickButton());
    // The second press has no effect while the first one's popup is being dealt with: one popup
    // and, below, one logged event.
    EXPECT_EQ(callsOf("showBuyPowerUpsPopUp"), 1);
    EXPECT_TRUE(screen->comingFromBuyPowerups());
    EXPECT_EQ(game.events, (std::vector<std::string> {"Shuffle Playlist"}));

    // A new screen is needed, because the first one now counts as coming from the purchase popup.
    auto other = show(PickAPlaylistScreen::create());
    game.user->setPowerups(2);
    click(other->pickButton());
    // The shuffle takes one power-up, from 2 to 1, and the popup count stays where it was.
    EXPECT_EQ(game.user->powerups(), 1);
    EXPECT_EQ(callsOf("showBuyPowerUpsPopUp"), 1);
}

// The coin field and the power-up count follow their counters for the build on show, and only
// once on the stage (the count refuses a number off it): a shuffle rebuilds the page and the
// dropped header and button stop following, as do the shown ones once the page leaves; a later
// stay follows again.
TEST_F(SetupScreensTest, ThePageFollowsTheCountersWithTheBuildOnShowWhileItStays)
{
    std::vector<std::string> traces;
    // Trace lines are collected because a refused number shows up only there; the test ends by
    // expecting none.
    rt::Trace::setSink([&](std::string_view line) { traces.emplace_back(line); });
    // Restores the sink in a destructor, so it also happens when a failed assertion returns early.
    // It is declared after traces and so runs while the vector the sink writes to still exists.
    struct RestoreTrace {
        ~RestoreTrace() { rt::Trace::setSink(nullptr); }
    } restore;
    quiz.shuffledGenres = QuizController::GenreList {genre("1"), genre("2"), genre("3")};
    game.user->setPowerups(3);
    // Other parts may already be following the counters, so later checks compare with these
    // starting values and not with 0 and 1.
    const int coins = CashAmountUIManager::getCount();
    const int powerUps = PowerUpUIManager::getCount();
    auto screen = show(PickAPlaylistScreen::create());
    EXPECT_EQ(CashAmountUIManager::getCount(), coins + 1);
    EXPECT_EQ(PowerUpUIManager::getCount(), powerUps + 1);

    // The shared pointer keeps the old field alive after the rebuild drops its header, so its text
    // can still be read.
    auto oldField = Screen::requirePart<rt::TextField>(screen->header(), "coins.cashValue");
    click(screen->pickButton());
    ASSERT_EQ(game.user->powerups(), 2) << "the press shuffles";
    auto newField = Screen::requirePart<rt::TextField>(screen->header(), "coins.cashValue");
    // Different objects prove that the header was rebuilt and not merely refreshed.
    ASSERT_NE(oldField, newField);
    // Still one more than at the start: the new build has joined and the old one has left. If the
    // old one stayed, this would be two more.
    EXPECT_EQ(CashAmountUIManager::getCount(), coins + 1);
    EXPECT_EQ(PowerUpUIManager::getCount(), powerUps + 1);
    const std::string oldText = oldField->text();
    CashAmountUIManager::setCashAmount(4321);
    EXPECT_EQ(oldField->text(), oldText) << "the dropped header follows no more";
    EXPECT_NE(newField->text(), oldText);

    stage->removeChild(screen);
    EXPECT_EQ(CashAmountUIManager::getCount(), coins);
    EXPECT_EQ(PowerUpUIManager::getCount(), powerUps);
    // The same screen object comes back, so it has to start following again on each arrival and
    // not just when it is built.
    show(screen);
    EXPECT_EQ(CashAmountUIManager::getCount(), coins + 1);
    EXPECT_EQ(PowerUpUIManager::getCount(), powerUps + 1);
    EXPECT_EQ(traces, std::vector<std::string> {});
}

// --- First-time picker ---

TEST_F(SetupScreensTest, TheIntroductionShowsAtMostSixOwnedPlaylists)
{
    struct Case {
        int owned;
        int filled;
    };
    // The third case goes over the limit: nine playlists are owned and six shown. The first two
    // leave five and two slots empty.
    for (const Case c : {Case {1, 1}, Case {4, 4}, Case {9, 6}}) {
        SCOPED_TRACE(c.owned);
        game.user = std::make_shared<User>();
        for (int i = 0; i < c.owned; ++i)
            game.user->addGenre(genre(std::to_string(100 + i)));
        auto screen = show(SelectGenreScreenBeginner::create());
        auto list = screen->playlists();
        int filled = 0;
        int holders = 0;
        for (int i = 0; i < 6; ++i) {
            // A slot counts as filled when its name has text, and its tile is counted separately,
            // so a tile without a name or a name without a tile shows up as a difference.
            filled += textOf(list, "name" + std::to_string(i)).empty() ? 0 : 1;
            auto holder = ScreenLayout::findPart<>(list, "img" + std::to_string(i));
            ASSERT_TRUE(holder);
            holders += holder->visible() ? 1 : 0;
        }
        EXPECT_EQ(filled, c.filled);
        EXPECT_EQ(holders, c.filled) << "an empty slot shows no tile";
        // The slots follow the order in which the playlists were added.
        EXPECT_EQ(textOf(list, "name0"), "name 100");
        // A lone playlist is named as one, never counted as "your 1 first playlists".
        const std::string title = TranslationManager::getText(
            c.filled == 1 ? "DEFAULT_PLAYLISTS_INTRODUCTION_TITLE_ONE" : "DEFAULT_PLAYLISTS_INTRODUCTION_TITLE",
            rt::Value::object({{"count", c.filled}}));
        // The field may hold just a part of the title, so it is looked for inside the whole text
        // and not compared with it.
        EXPECT_NE(title.find(textOf(list, "header1")), std::string::npos);
        // The number must be missing exactly when one playlist is shown. With four, "4" is found
        // and both sides are false; with one, "1" is absent and both are true.
        EXPECT_EQ(textOf(list, "header1").find(std::to_string(c.filled)) == std::string::npos, c.filled == 1);
        stage->removeChild(screen);
    }
}

TEST_F(SetupScreensTest, ThePickerFillsTheOfferAtOneFontSizeAndDispatchesTheWholeOffer)
{
    quiz.shuffledGenres = QuizController::GenreList {genre("21"), genre("22")};
    auto screen = show(SelectGenreScreenBeginner::create());
    // The confirmation button ends the introduction; the picker's parts are only looked at after
    // the frames below have played.
    click(ScreenLayout::findPart<>(screen->pickGenreUI(), "green"));
    for (int i = 0; i < 20; ++i)
        loop.stepFrames(1);
    auto list = screen->playlists();
    // The buttons and the bubble belong to the later part of the clip, so the test first makes
    // sure that it has got there.
    ASSERT_GE(list->currentFrame(), 19);
    EXPECT_EQ(textOf(list, "picker.headerText"), TranslationManager::getText("PLAYLIST_TITLE"));
    EXPECT_EQ(textOf(list, "bubble.txt"), TranslationManager::getText("SHUFFLE_TUTORIAL_TEXT_BEFORE"));
    EXPECT_TRUE(screen->genreButton(0)->visible());
    EXPECT_TRUE(screen->genreButton(1)->visible());
    // Only two playlists are offered, so the third button is hidden and not left blank.
    EXPECT_FALSE(screen->genreButton(2)->visible());
    // Both names fit at the art's own size.
    EXPECT_EQ(screen->minFont(), 34);
    std::vector<std::string> picked;
    std::vector<std::vector<int>> offers;
    auto listener = Listener<std::string, std::optional<std::vector<int>>, std::shared_ptr<FeaturedPlaylist>>::create(
        [&](std::string id, std::optional<std::vector<int>> offer, std::shared_ptr<FeaturedPlaylist>) {
            picked.push_back(id);
            offers.push_back(offer.value_or(std::vector<int> {}));
        });
    QuizController::userHasPickedAPlaylist().add(listener);
    click(screen->genreButton(1));
    QuizController::userHasPickedAPlaylist().remove(listener);
    // The id is that of the button pressed, the second one, while the offer keeps both ids in
    // their order on the screen.
    EXPECT_EQ(picked, (std::vector<std::string> {"22"}));
    EXPECT_EQ(offers, (std::vector<std::vector<int>> {{21, 22}}));
}

// The offered names share the smallest size any of them needed, never below the floor of 30.
TEST_F(SetupScreensTest, TheOfferedNamesShareTheSmallestFittedSizeAboveTheFloor)
{
    struct Case {
        const char* name;
        std::vector<std::string> names;
        int size;
    };
    // In the second case the long name alone would need 15. The floor stops it at 30, and "Pop"
    // and "Jazz", which would fit at 34, take 30 as well so that the row looks even.
    const std::vector<Case> cases {
        {"every name fits at 34", {"Pop", "Rock", "Jazz"}, 34},
        {"one name needs 15", {"Pop", "A very long playlist name indeed", "Jazz"}, 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QuizController::GenreList offer;
        for (std::size_t i = 0; i < c.names.size(); ++i) {
            auto g = std::make_shared<Genre>();
            g->createFromObject(rt::Value::object({{"genreId", std::to_string(40 + i)}, {"genreName", c.names[i]}}));
            offer.push_back(g);
        }
        quiz.shuffledGenres = offer;
        auto screen = show(SelectGenreScreenBeginner::create());
        click(ScreenLayout::findPart<>(screen->pickGenreUI(), "green"));
        for (int i = 0; i < 20; ++i)
            loop.stepFrames(1);
        EXPECT_EQ(screen->minFont(), c.size);
        // The size is read from each button's own field, since minFont alone would not show that
        // it was applied.
        for (int i = 0; i < 3; ++i) {
            auto button = std::dynamic_pointer_cast<BaseGenreButton>(screen->genreButton(i));
            ASSERT_TRUE(button && button->text);
            EXPECT_EQ(button->text->getTextFormat().size.value_or(0), c.size) << i;
        }
        stage->removeChild(screen);
    }
}

// --- Received challenges ---

rt::Value playlists(int n)
{
    // Ids count from 1 and names from p0: playlists(5) ends with id "5" and name "p4".
    rt::Value list = rt::Value::newArray();
    for (int i = 0; i < n; ++i)
        list.asArray()->push(
            rt::Value::object({{"genreId", std::to_string(i + 1)}, {"genreName", "p" + std::to_string(i)}}));
    return list;
}

TEST_F(SetupScreensTest, ReceivedChallengesGetOnePagePerChallengerAndDotsFromTwoOn)
{
    rt::Value ids = rt::Value::newArray();
    // The three challengers have 5, 0 and 2 playlists (2 * i - 2 for i of 1 and 2): more than the
    // slots hold, none at all, and some slots left over.
    for (int i = 0; i < 3; ++i) {
        const std::string id = "c" + std::to_string(i);
        pvp.opponentsDetailsCache.push_back(std::make_shared<OpponentDetails>(rt::Value::object(
            {{"id", id}, {"name", "Challenger " + id}, {"playlists", playlists(i == 0 ? 5 : 2 * i - 2)}})));
        ids.asArray()->push(rt::Value(id));
    }
    // The details are looked up by id, so the cache is filled first. A single challenger gets no
    // dots, as there is nothing to page through.
    auto one = show(NewChallengeDetailsScreen::create(rt::Value::array({"c0"}), rt::Value::array({"c0"}), false));
    ASSERT_EQ(one->panels().size(), 1u);
    EXPECT_TRUE(one->dots().empty());
    EXPECT_NE(one->closeButton(), nullptr);
    stage->removeChild(one);

    auto three = show(NewChallengeDetailsScreen::create(ids, ids, false));
    ASSERT_EQ(three->panels().size(), 3u);
    ASSERT_EQ(three->dots().size(), 3u);
    // The page on show has the full dot; the other is drawn at half strength.
    EXPECT_EQ(three->dots()[0]->alpha(), 1);
    EXPECT_EQ(three->dots()[1]->alpha(), 0.5);
    // Spaced by 30 with the middle dot on 320, the row of three starts at 290.
    EXPECT_DOUBLE_EQ(three->dots()[1]->x() - three->dots()[0]->x(), 30);
    EXPECT_DOUBLE_EQ(three->dots()[1]->x(), 320);
    // Five best playlists fill the four slots; none is a new player; two hide slots 2 and 3.
    auto first = three->panels()[0];
    EXPECT_EQ(textOf(first, "playlistName3"), "p3");
    EXPECT_FALSE(ScreenLayout::findPart<>(first, "newPlayer")->visible());
    auto second = three->panels()[1];
    EXPECT_EQ(textOf(second, "newPlayer"), TranslationManager::getText("NEW_BRIMBLE_PLAYER"));
    // For a player without playlists the slots give way to the new-player text.
    EXPECT_FALSE(ScreenLayout::findPart<>(second, "playlistName0")->visible());
    auto third = three->panels()[2];
    // Two playlists fill slots 0 and 1. In the unused slots the stars have to go as well as the
    // names.
    EXPECT_TRUE(ScreenLayout::findPart<>(third, "playlistName1")->visible());
    EXPECT_FALSE(ScreenLayout::findPart<>(third, "playlistName2")->visible());
    EXPECT_FALSE(ScreenLayout::findPart<>(third, "stars3")->visible());
    EXPECT_EQ(textOf(third, "oppName"), "Challenger c2");
}

TEST_F(SetupScreensTest, InStartModeEveryTapSendsOneAcceptChallenge)
{
    pvp.opponentsDetailsCache.push_back(
        std::make_shared<OpponentDetails>(rt::Value::object({{"id", "c9"}, {"name", "Nine"}})));
    auto screen = show(NewChallengeDetailsScreen::create(rt::Value::array({"c9"}), rt::Value::array({"c9"}), true));
    // Start mode has no close button, so the tap on the screen is the way on.
    EXPECT_EQ(screen->closeButton(), nullptr);
    int accepted = 0;
    screen->addEventListener("acceptChallenge", [&] { ++accepted; });
    click(screen);
    EXPECT_EQ(accepted, 1);
    click(screen);
    // The event is sent again for a second tap; a listener that must act only once has to see to
    // that itself.
    EXPECT_EQ(accepted, 2);
    // With the children out of reach of the mouse, a tap anywhere goes to the screen itself, and
    // so none of them can open a profile.
    EXPECT_FALSE(screen->mouseChildren());
    EXPECT_EQ(callsOf("showProfile"), 0);
}

// --- Nearby players ---

std::shared_ptr<ProfileDetails> peer(const std::string& id)
{
    return std::make_shared<ProfileDetails>(rt::Value::object({{"id", id}, {"name", "Peer " + id}}));
}

TEST_F(SetupScreensTest, TheNearbyScreenFollowsTheSettingAndTheListWithOneRowList)
{
    struct Case {
        const char* name;
        bool setting;
        int peers;
        const char* label;
        std::vector<std::string> rows;
    };
    // The setting wins over the list: two players are passed in while it is off, and no row
    // appears. A single player gets closed art of its own, while three use the top, middle and
    // bottom pieces.
    const std::vector<Case> cases {
        {"setting off", false, 2, "settingOff", {}},
        {"searching", true, 0, "searching", {}},
        {"one player", true, 1, "searchResult", {"IOSConnectUserSingle"}},
        {"three players", true, 3, "searchResult",
            {"IOSConnectUserTop", "IOSConnectUserMiddle", "IOSConnectUserBottom"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the screen is created, so that its first look already follows it.
        game.user->setIsLocalDiscoveryEnabled(c.setting);
        auto screen = show(IOSConnectScreen::create({}));
        IOSConnectScreen::Peers peers;
        for (int i = 0; i < c.peers; ++i)
            peers.push_back(peer("p" + std::to_string(i)));
        // Three updates with the same list give one list of rows.
        for (int i = 0; i < 3; ++i)
            screen->update(peers);
        EXPECT_EQ(screen->screen()->currentLabel().value_or(""), c.label);
        std::vector<std::string> rows;
        int lists = 0;
        for (int i = 0; i < screen->screen()->numChildren(); ++i) {
            auto child = screen->screen()->getChildAt(i);
            // A MovieClip is a Sprite too, so both casts are needed: only a plain Sprite is a list
            // of rows that the screen added.
            if (!std::dynamic_pointer_cast<rt::Sprite>(child) || std::dynamic_pointer_cast<rt::MovieClip>(child))
                continue; // the art's own children
            ++lists;
            auto list = std::static_pointer_cast<rt::Sprite>(child);
            for (int k = 0; k < list->numChildren(); ++k)
                rows.push_back(std::dynamic_pointer_cast<Symbol>(list->getChildAt(k))->manifest()->name);
        }
        EXPECT_EQ(rows, c.rows);
        // A new list has to replace the one before it. Comparing the rows alone could not tell
        // this, as an empty leftover list would add none.
        EXPECT_LE(lists, 1);
        // One look's title at a time: the searching one does not stay under the found one.
        int titles = 0;
        // A title counts only when it exists, is visible and has text, so a hidden one or an
        // emptied one does not disturb the count.
        for (const char* name : {"foundTitle", "lookingForTitle", "noUsersTitle", "offTitle"})
            if (auto title = ScreenLayout::findPart<rt::TextField>(screen->screen(), name);
                title && title->visible() && !title->text().empty())
                ++titles;
        EXPECT_EQ(titles, 1);
        if (c.peers == 3) {
            EXPECT_EQ(textOf(screen->screen(), "foundTitle"),
                TranslationManager::getText("IOS_CONNECT_USERS_FOUND_TITLE", rt::Value::object({{"n", 3}})));
        }
        if (!c.setting) {
            // However often the setting-off look was set up, one tap opens the settings once.
            click(ScreenLayout::findPart<>(screen->screen(), "settingsButton"));
            EXPECT_EQ(callsOf("showAdvancedSettings"), 1);
        }
        stage->removeChild(screen);
    }
}

TEST_F(SetupScreensTest, ANearbyListThatEmptiesAfterPlayersShowsNoUserFound)
{
    game.user->setIsLocalDiscoveryEnabled(true);
    auto screen = show(IOSConnectScreen::create({}));
    // Players are found first and then lost. A list that was empty from the start stays on
    // "searching", as the table above shows, while this one has to say that nobody is there any
    // more.
    screen->update({peer("a")});
    screen->update({});
    EXPECT_EQ(screen->screen()->currentLabel().value_or(""), "noUserFound");
    // The wait is over for good reason: an answer has come, even though it now holds no players.
    EXPECT_FALSE(screen->waiting());
}

} // namespace
} // namespace brimble
