/*
 * Drives the song, concert, screenshot, playlist and report pages on a stage in memory with a loop
 * stepped by hand, and checks what they show and what they ask of the game. A test typically
 * builds a page, adds it to the stage, feeds it answers, taps its parts and reads what the fakes
 * recorded. PagesScreenManager keeps the latest popup so that a test can answer it.
 * PlaylistInfoTest and ReportSongE2E extend the SongPagesTest fixture, the second one with a local
 * game server. Stage sizes and registries are process-wide, so the fixture resets at both ends.
 */
#include "ui/ScreenLayout.h"
#include "ui/screens/songdetails/PlaylistInfoScreen.h"
#include "ui/screens/songdetails/ReportSongScreen.h"
#include "ui/screens/songdetails/ScreenshotPublishFacebookScreen.h"
#include "ui/screens/songdetails/ScreenshotPublishTwitterScreen.h"
#include "ui/screens/songdetails/SocialFeatureConcertDetailsScreen.h"
#include "ui/screens/songdetails/SongDetailScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/KivTextField.h"
#include "art/widgets/SendButton.h"
#include "art/widgets/WidgetBases.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConfig.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/controller/QuizController.h"
#include "logic/controller/ShopController.h"
#include "logic/managers/PlaylistPurchaseManager.h"
#include "logic/vo/BandsInTownEventData.h"
#include "logic/vo/Genre.h"
#include "logic/vo/IsLikedSearchResults.h"
#include "logic/vo/ScreenshotData.h"
#include "media/Song.h"
#include "music/bandsInTown/BandsInTownAPICall.h"
#include "music/bandsInTown/BandsInTownInterface.h"
#include "platform/FacebookScreenshotUploader.h"
#include "render/PngEncoder.h"
#include "render/Renderer.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/Navigation.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/GameServerPlayer.h"
#include "testing/RecordingScreenManager.h"
#include "testing/RecordingSocialControllers.h"
#include "testing/core/FakeGame.h"
#include "testing/platform/FakePlatformServices.h"
#include "testing/ui/ServedPictures.h"
#include "ui/LayoutChecks.h"
#include "ui/LoadingOverlay.h"
#include "ui/MobileUIUtils.h"
#include "ui/NativeText.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"
#include "ui/popups/ConfirmPlaylistDeactivationPopUp.h"
#include "ui/popups/FeaturePopUps.h"
#include "ui/popups/SocialFeaturePopUp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <set>
#include <tuple>

namespace brimble {
namespace {

// The result may be null, since some parts exist only in certain frames of the art. A test that
// goes on to use the part has to check it first, or pass it to tap, which does.
std::shared_ptr<rt::MovieClip> clip(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    return Screen::part<rt::MovieClip>(from, name, "a test may look for a part a state of the art lacks");
}

std::string textOf(const std::shared_ptr<rt::DisplayObject>& from, std::string_view name)
{
    auto field = Screen::part<rt::TextField>(from, name, "a test may look for a part a state of the art lacks");
    return field ? field->text() : "<none>";
}

// Sends the click straight to the target without any hit test, so it works even on a covered or
// hidden part; tests that care where a finger lands use the stage's touch calls. The assertion
// leaves only this helper, so after a null target the calling test carries on, already marked as
// failed.
void tap(const std::shared_ptr<rt::DisplayObject>& target)
{
    ASSERT_TRUE(target);
    target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
}

// The screen manager of the pages' tests: it records, and builds the popups it is asked for so that
// a test can answer them.
class PagesScreenManager : public testing::RecordingScreenManager {
public:
    // Packs the extra values into one array for the factory and returns the future unanswered: it
    // is the popup, once tapped, that has to fulfil it. Without a factory the popup becomes null,
    // and the test's own check on it reports that.
    FuturePtr showPopUpWithFuture(const PopUpWithFutureFactory& factory, std::vector<rt::Value> rest) override
    {
        calls.push_back("showPopUpWithFuture");
        auto future = TriggerFuture<rt::Value>::create();
        rt::Value params = rt::Value::newArray();
        for (auto& value : rest)
            params.asArray()->push(value);
        popup = factory ? factory(future, params) : nullptr;
        if (popup && stage)
            stage->addChild(popup);
        return future;
    }
    // The share sheet as the screen manager builds it, from the registered popups.
    void showSocialFeaturePopUp(const std::string& type, bool isSignedOnFB, const rt::Value& data, Callback) override
    {
        calls.push_back("showSocialFeaturePopUp");
        auto& slot = ScreenRegistry::instance().SocialFeaturePopUp;
        popup = slot.factory ? slot.factory(type, isSignedOnFB) : nullptr;
        // The data is set before the popup joins the stage, so whatever the popup does on arriving
        // already finds its song.
        if (popup && slot.setData)
            slot.setData(*popup, data);
        if (popup && stage)
            stage->addChild(popup);
    }
    // Keeps the text for the tests to compare and leaves the returned future to the base class.
    FuturePtr toast(const std::string& text, const std::string& type) override
    {
        toasts.push_back(text);
        return RecordingScreenManager::toast(text, type);
    }
    std::vector<std::string> toasts;
    // Takes the popup off its parent but keeps the pointer, so a test can still inspect a popup
    // that was dismissed. A second call finds no parent and changes nothing.
    void removePopup() override
    {
        calls.push_back("removePopup");
        if (popup && popup->parent())
            popup->parent()->removeChild(popup);
    }
    // Set by the fixture, and again by useStage. While it is null, popups are built and kept but
    // not shown.
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Sprite> popup;
};

// Notes each purchase as "genre id|referring screen" and stops there. The completion callback is
// not run, so to the page a purchase stays without an outcome.
class RecordingPurchases : public PlaylistPurchaseManager {
public:
    void makePlaylistPurchase(const std::shared_ptr<Genre>& genre, const std::string& refScreen, const std::string&,
        std::function<void()>) override
    {
        // A null genre, or one without an id, leaves the part before the bar empty, as in "|shop".
        bought.push_back((genre ? genre->getId().value_or("") : "") + "|" + refScreen);
    }
    std::vector<std::string> bought;
};

class SongPagesTest : public ::testing::Test {
protected:
    // The reset comes first so that everything set after it holds for the test. The stage, the
    // screen manager and the other members already exist here, because members are initialised
    // before this body runs.
    SongPagesTest()
    {
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        Logger::setConsole([this](const std::string& line) { logged.push_back(line); });
        // These sizes repeat those the stage member was created with; the pages lay themselves out
        // from UIUtils, not from the stage, so the two have to agree.
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        UIUtils::stage = stage;
        screens->stage = stage;
        TranslationManager::init();
        game.screens = screens;
        game.userId = "me";
        game.purchases = purchases;
        game.quiz = quiz;
        // Addresses are recorded instead of opened, so no test starts a browser.
        rt::setNavigationHandler(
            [this](const rt::URLRequest& request, const std::string&) { opened.push_back(request.url()); });
    }
    ~SongPagesTest() override
    {
        // The pages leave the stage first, and the loop then runs out what they still had queued
        // while the fakes they call are alive. The navigation handler captures this fixture, so it
        // has to go before the fixture does.
        stage->removeChildren();
        loop->runUntilIdle();
        rt::setNavigationHandler(nullptr);
        rt::testing::resetAll();
    }
    // The id "s1" and the artist "The Ands" are what answerLikes and answerConcert key their
    // replies by. A song with another artist would find no concert in the answer.
    static std::shared_ptr<Song> song(const std::string& title = "Hold On", const std::string& artist = "The Ands")
    {
        return std::make_shared<Song>(rt::Value::object({{"id", "s1"}, {"title", title}, {"artist", artist}}));
    }
    // The liked-state answer of the game server: `likers` like song "s1".
    void answerLikes(std::vector<std::string> likers)
    {
        // The callback is there only once a page has asked for the liked state, so this also
        // checks that the question was put.
        ASSERT_TRUE(game.likedDataCallback);
        rt::Value users = rt::Value::newArray();
        for (auto& id : likers)
            users.asArray()->push(rt::Value(id));
        auto results = std::make_shared<IsLikedSearchResults>();
        // The reply maps a song id to the ids of the users who like it. The fixture's user is
        // "me", so {"me"} makes the song liked, while {"other"} or an empty list does not.
        results->setBackendData(rt::Value::object({{"s1", users}}));
        game.likedDataCallback(results);
    }
    // The game server's concert answer: "The Ands" play `concert()`.
    static void answerConcert(SongDetailScreen& page)
    {
        const auto& calls = page.bandsInTownManager()->apiCallQueue();
        ASSERT_FALSE(calls.empty());
        // The newest queued call is answered with JSON as a text value, not as a parsed object, so
        // the page's own parsing of the reply is part of the test.
        calls.back()->onComplete(rt::Value(
            rt::JSON::stringify(rt::Value::object({{"data", rt::Value::object({{"The Ands", concert()}})}}))));
    }
    // The region is empty by default, so the place line normally has a piece to leave out. The
    // call returns a new value each time, and a test may change a field without touching another
    // test's concert.
    static rt::Value concert(const std::string& region = "")
    {
        return rt::Value::object({{"title", "The Ands at Olympia"}, {"datetime", "2026-07-04T20:00:00"},
            {"ticket_url", "https://tickets.example/1"},
            {"venue",
                rt::Value::object({{"name", "Olympia"}, {"city", "Paris"}, {"region", region}, {"country", "France"}})},
            {"artists",
                rt::Value::array(
                    {rt::Value::object({{"name", "The Ands"}}), rt::Value::object({{"name", "Opener"}})})}});
    }

    // A phone of this stage size (the pages scale by width: 640 wide keeps the design's units).
    void useStage(double width, double height)
    {
        // Pages leave the old stage before it is replaced. The new stage then has to reach every
        // place that holds one: this fixture, UIUtils with its sizes, and the screen manager,
        // which would otherwise add popups to the old stage. The scale ratio stays as the
        // constructor set it.
        stage->removeChildren();
        stage = rt::Stage::create(width, height);
        stage->setColor(0xE8F0F4);
        UIUtils::stageWidth = width;
        UIUtils::stageHeight = height;
        UIUtils::stage = stage;
        screens->stage = stage;
    }
    // Draws the stage as the player sees it, leaves it as `name`.png beside the test for a person to
    // look at, and answers the layout checks' findings on it.
    std::vector<std::string> drawnFaults(const std::string& name, const LayoutCheckOptions& options = {})
    {
        Renderer renderer;
        // The picture stays in the member so that coloursIn can sample it afterwards. A later call
        // replaces it, and one with the same name also overwrites the file.
        frame = renderer.renderStage(*stage);
        auto png = PngEncoder::encode(*frame);
        std::ofstream(name + ".png", std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
        std::vector<std::string> faults;
        for (const auto& issue : checkLayout(*stage, *frame, name, options))
            faults.push_back(issue.toString());
        return faults;
    }
    // The colours the last drawn frame holds inside a box of the stage, or an object's box.
    std::size_t coloursIn(const std::shared_ptr<rt::DisplayObject>& object) const
    {
        return coloursIn(object->getBounds(stage.get()));
    }
    // Samples every second pixel and keeps 2 pixels away from the edges, so that a neighbour's
    // border does not count as a colour of this box. A box from x = 100 with a width of 56 is read
    // at 102 to 152, which is 26 columns. A box 4 units wide or less yields 0. A frame must have
    // been drawn first, after the object took its present place.
    std::size_t coloursIn(const rt::Rectangle& box) const
    {
        std::set<std::uint32_t> colours;
        for (int y = int(box.y) + 2; y < int(box.y + box.height) - 2; y += 2)
            for (int x = int(box.x) + 2; x < int(box.x + box.width) - 2; x += 2)
                colours.insert(frame->getPixel(x, y));
        return colours.size();
    }
    // Whether an object's box lies wholly on the stage, below `top`.
    ::testing::AssertionResult onStage(const std::shared_ptr<rt::DisplayObject>& object, double top = 0) const
    {
        // Touching the stage's edge or `top` still counts as inside. A null object is an ordinary
        // failure, so callers can pass the result of a lookup directly, and a failure tells where
        // the object stands.
        if (!object)
            return ::testing::AssertionFailure() << "missing";
        const auto box = object->getBounds(stage.get());
        if (box.x >= 0 && box.y >= top && box.x + box.width <= stage->stageWidth()
            && box.y + box.height <= stage->stageHeight())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << object->name() << " stands at (" << box.x << ", " << box.y << ") " << box.width << " x " << box.height;
    }

    // Declared first, so it is destroyed last: the pages, popups and fakes below are released
    // while the loop still exists.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage {rt::Stage::create(640, 960)};
    std::shared_ptr<rt::BitmapData> frame;
    std::shared_ptr<PagesScreenManager> screens {std::make_shared<PagesScreenManager>()};
    std::shared_ptr<RecordingPurchases> purchases {std::make_shared<RecordingPurchases>()};
    testing::FakeGame game;
    ShopController shop;
    std::shared_ptr<QuizController> quiz {std::make_shared<QuizController>()};
    std::vector<std::string> opened;
    // Collects the console lines of the whole test, for checks on messages that leave no other
    // trace.
    std::vector<std::string> logged;
};

// ---- Song detail page ----

TEST_F(SongPagesTest, TheOptionRowHoldsTwoThreeOrFourButtonsFifteenUnitsApartAroundTheCentre)
{
    struct Case {
        const char* name;
        bool video;
        bool onTour;
        std::vector<std::string> row;
    };
    const std::vector<Case> cases {
        {"store and streaming app", false, false, {"amazon", "spotify"}},
        {"with the video", true, false, {"amazon", "spotify", "youTube"}},
        {"on tour", true, true, {"amazon", "spotify", "youTube", "bandsInTown"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        GameConstants::isYouTubeActivated = c.video;
        // On in all three cases, so what keeps the concert button out of the first two rows is the
        // missing concert answer and not the setting.
        GameConstants::isBandsInTownActivated = true;
        auto page = SongDetailScreen::create(song(), false);
        stage->addChild(page);
        answerLikes({});
        if (c.onTour)
            answerConcert(*page);
        // A concert moves the page's art to another frame, which is the one that holds the concert
        // button. The label is checked before the row is measured, so a wrong frame is reported as
        // such.
        EXPECT_EQ(
            page->songDetail()->currentLabel().value_or(""), c.onTour ? "loggedInWithFBOnTour" : "loggedInWithFB");
        EXPECT_EQ(clip(page->songDetail(), "youTube")->visible(), c.video);
        double previousRight = 0;
        double left = 0;
        for (std::size_t i = 0; i < c.row.size(); ++i) {
            auto button = clip(page->songDetail(), c.row[i]);
            ASSERT_TRUE(button) << c.row[i];
            // A button's x is its centre, so half its width leads to its left edge. Two buttons
            // 100 wide with a gap of 15 make a row of 215, from -107.5 to 107.5.
            const double buttonLeft = button->x() - button->width() / 2;
            if (i == 0)
                left = buttonLeft;
            else
                EXPECT_DOUBLE_EQ(buttonLeft - previousRight, 15) << c.row[i];
            previousRight = buttonLeft + button->width();
        }
        // Equal distances on both sides of 0 prove the centring without the test knowing how wide
        // the buttons are.
        EXPECT_DOUBLE_EQ(left, -previousRight) << "centred on the symbol's origin";
        stage->removeChild(page);
    }
}

TEST_F(SongPagesTest, AConcertAnswerAfterALikeTapKeepsOneHandlerAndTheTappedState)
{
    GameConstants::isBandsInTownActivated = true;
    auto page = SongDetailScreen::create(song(), false);
    stage->addChild(page);
    ASSERT_EQ(game.likeQuestions.size(), 1u);
    EXPECT_EQ(game.likeQuestions[0].first, "me");
    EXPECT_FALSE(clip(page->songDetail(), "likeSongButton")->visible()) << "hidden until the liked state is known";
    // Another player's like must not count as this player's own, so the button has to offer
    // "like".
    answerLikes({"other"});
    auto like = clip(page->songDetail(), "likeSongButton");
    EXPECT_TRUE(like->visible());
    EXPECT_EQ(like->currentLabel().value_or(""), "like");

    // The tap comes before the concert answer on purpose. The answer refreshes the page while the
    // stored liked state still says "not liked", and that state must not win over the tap.
    tap(like);
    answerConcert(*page);
    // Looked up again, because the page has changed to its on-tour frame and the button there need
    // not be the same object.
    like = clip(page->songDetail(), "likeSongButton");
    tap(like);
    tap(like);
    std::vector<std::string> sent;
    for (const auto& [kind, liked] : game.likes) {
        sent.push_back(kind);
        EXPECT_EQ(liked->getBackEndLikeId(), "s1");
    }
    // Three taps must send three requests in alternation. A handler bound a second time by the
    // refresh would send more than three, and a refresh that forgot the first tap would make the
    // second request "like" again.
    EXPECT_EQ(sent, (std::vector<std::string> {"like", "unlike", "like"}));
    EXPECT_EQ(page->songDetail()->currentLabel().value_or(""), "loggedInWithFBOnTour");
}

TEST_F(SongPagesTest, TheTitleIsCutAfterTwentyFourCharactersAndTheArtistNever)
{
    // At 40 characters the artist is well past the title's limit, so a cut applied to the wrong
    // field would show.
    const std::string artist(40, 'a');
    // The limit itself is the interesting point: 24 characters stay whole, while 25 lose one and
    // gain three dots, which makes 27 on screen.
    for (const auto& [title, shown] : std::vector<std::pair<std::string, std::string>> {
             {std::string(24, 't'), std::string(24, 't')}, {std::string(25, 't'), std::string(24, 't') + "..."}}) {
        auto page = SongDetailScreen::create(song(title, artist), false);
        stage->addChild(page);
        // The fixture's own user is among the likers, so the button starts out as "unlike".
        answerLikes({"me"});
        EXPECT_EQ(textOf(page->songDetail(), "songTextfield"), shown);
        EXPECT_EQ(textOf(page->songDetail(), "artistTextfield"), artist);
        auto like = clip(page->songDetail(), "likeSongButton");
        EXPECT_EQ(like->currentLabel().value_or(""), "unlike");
        // Resting on "unlike" runs that frame's script: the player's picture shows on the button.
        EXPECT_EQ(clip(like, "profilePhoto")->currentLabel().value_or(""), "OnLightBlueButton");
        stage->removeChild(page);
    }
}

TEST_F(SongPagesTest, APageOpenedWithoutASongWaitsUnderItsOverlayUntilTheSongComes)
{
    auto page = SongDetailScreen::create(nullptr, false);
    stage->addChild(page);
    ASSERT_TRUE(page->loadingOverlay());
    // The overlay begins where the header ends, which leaves the header and its buttons free while
    // the page waits.
    EXPECT_DOUBLE_EQ(page->loadingOverlay()->y(), page->header()->height());
    EXPECT_FALSE(page->songDetail()->visible());
    // Without a song there is no id to ask about, so the liked-state question has to wait for
    // updateContent.
    EXPECT_TRUE(game.likeQuestions.empty());

    // The page is on the stage at this point, as updateContent requires.
    page->updateContent(song());
    EXPECT_FALSE(page->loadingOverlay());
    EXPECT_TRUE(page->songDetail()->visible());
    // Exactly one question: the late song asks once, and opening the empty page has not added
    // another.
    EXPECT_EQ(game.likeQuestions.size(), 1u);
}

TEST_F(SongPagesTest, TheConcertsButtonOpensTheFirstConcertAndTheReportButtonTheForm)
{
    GameConstants::isBandsInTownActivated = true;
    auto page = SongDetailScreen::create(song(), false, std::string("p1"));
    stage->addChild(page);
    answerLikes({});
    // The concert button exists only in the on-tour frame, so the answer has to arrive before the
    // tap.
    answerConcert(*page);
    tap(clip(page->songDetail(), "bandsInTown"));
    tap(clip(page->songDetail(), "reportButton"));
    const auto& calls = screens->calls;
    // Only the fact that each screen was requested is checked here, not the values handed to it.
    EXPECT_NE(std::find(calls.begin(), calls.end(), "showArtistEventDetailsScreen"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "showReportSongScreen"), calls.end());
}

TEST_F(SongPagesTest, TheFacebookAndTellAFriendOptionsShareThePagesSong)
{
    // Fills the registry slot from which the screen manager builds the share sheet. Without it the
    // popup would be null and the first assertion below would stop the test.
    FeaturePopUps::registerAll(screens);
    testing::RecordingShareController share;
    auto facebook = std::make_shared<testing::FakeBBFacebook>();
    // Gives the fake session a token, so the wall post can be made without a login in between.
    facebook->accessToken = "token";
    game.facebook = facebook;
    auto tune = song();
    auto page = SongDetailScreen::create(tune, false);
    stage->addChild(page);
    answerLikes({});

    tap(clip(page->songDetail(), "facebook"));
    auto sheet = std::dynamic_pointer_cast<SocialFeaturePopUp>(screens->popup);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->type(), "fb");
    // Compares addresses, not contents: the sheet must hold the very song object of the page, and
    // a copy with the same title would fail.
    EXPECT_EQ(sheet->song.get(), tune.get());
    tap(ScreenLayout::findPart(sheet->content(), "toMyWallBtn"));
    ASSERT_EQ(share.posts.size(), 1u);
    EXPECT_EQ(share.posts[0].name, "Hold On by The Ands");
    // The first sheet is taken down before the second option is tapped, so the next one does not
    // open on top of it.
    screens->removePopup();

    tap(clip(page->songDetail(), "share"));
    sheet = std::dynamic_pointer_cast<SocialFeaturePopUp>(screens->popup);
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->type(), "tellAFriend");
    EXPECT_EQ(sheet->song.get(), tune.get());
    tap(ScreenLayout::findPart(sheet->content(), "natterlyBtn"));
    EXPECT_EQ(share.shares, std::vector<std::string>({"shareSongOnNatterly"}));
    // A sheet given data of the wrong type would report it in the log, so the log is searched as
    // well as the results.
    for (const auto& line : logged)
        EXPECT_EQ(line.find("data object should be of type Song"), std::string::npos) << line;
}

TEST_F(SongPagesTest, EveryOptionButtonShowsItsServiceOnBothPhones)
{
    GameConstants::isYouTubeActivated = true;
    GameConstants::isBandsInTownActivated = true;
    // Both phones are 640 wide and differ only in height, so the layout keeps its scale and loses
    // 176 units of vertical room on the shorter one.
    for (double height : {1136.0, 960.0}) {
        SCOPED_TRACE(height);
        useStage(640, height);
        auto page = SongDetailScreen::create(song(), false);
        stage->addChild(page);
        answerLikes({});
        answerConcert(*page);
        // No picture is served here: the cover and the player's photo stay waiting.
        for (const auto& fault : drawnFaults("song-details-" + std::to_string(int(height)), {.picturesSettled = false}))
            ADD_FAILURE() << fault;
        // The whole page clip has to begin below the header, not just its buttons, because the
        // back button is up there.
        EXPECT_TRUE(onStage(page->songDetail(), page->header()->height())) << "the page covers its header";
        for (const char* name : {"amazon", "spotify", "youTube", "bandsInTown", "facebook", "twitter", "share"}) {
            auto button = clip(page->songDetail(), name);
            EXPECT_TRUE(onStage(button, page->header()->height()));
            // A bare tile is one colour: its service's mark or caption makes more.
            EXPECT_GT(coloursIn(button), 1u) << name << " shows a blank tile";
        }
        stage->removeChild(page);
    }
}

// The cover a music store gives, here the local storage host's, stands over the whole of its holder
// on the page: the holder's own grey shows nowhere around it.
TEST_F(SongPagesTest, TheStoresCoverFillsItsHolder)
{
    // The server is shared by the whole test run; the pictures are served for as long as this
    // local object lives.
    auto& server = testing::DevServer::shared();
    testing::ServedPictures pictures(server);
    auto tune = std::make_shared<Song>(rt::Value::object({{"id", "s1"}, {"title", "Hold On"}, {"artist", "The Ands"},
        {"picUrl", server.url("storage") + "/albums/cover1.png"}}));
    auto page = SongDetailScreen::create(tune, false);
    stage->addChild(page);
    auto holder = Screen::requirePart<rt::DisplayObjectContainer>(page->songDetail(), "albumCover");
    // The holder as it waits for its picture: its own drawing alone.
    const auto box = holder->getBounds(stage.get());
    std::shared_ptr<rt::Bitmap> cover;
    // The picture is loaded over the local server, so the loop has to run until a bitmap turns up
    // among the holder's children.
    ASSERT_TRUE(loop->runUntil([&] {
        for (int i = 0; i < holder->numChildren() && !cover; ++i)
            cover = std::dynamic_pointer_cast<rt::Bitmap>(holder->getChildAt(i));
        return cover != nullptr;
    }));
    ASSERT_TRUE(cover->mask());
    const auto shape = cover->mask()->getBounds(stage.get());
    // The mask decides which part of the picture is visible, so its edges are the ones compared,
    // with one stage unit allowed for rounding.
    for (auto [shown, holds, what] : {std::tuple {shape.x, box.x, "left"}, std::tuple {shape.y, box.y, "top"},
             std::tuple {shape.right(), box.right(), "right"}, std::tuple {shape.bottom(), box.bottom(), "bottom"}})
        EXPECT_NEAR(shown, holds, 1) << "the cover's " << what << " edge is not its holder's";
    // In the holder's units, the picture itself (its bounds on the stage are the shape's) reaches
    // every edge of the shape.
    const auto inside = cover->mask()->getBounds(holder.get());
    // The mask alone could match while the picture behind it is too small. The picture's pixel
    // size is therefore laid out from its x and y in the holder's units, which takes the bitmap to
    // be at scale 1, and it must reach past all four edges of the mask.
    const double left = cover->x(), top = cover->y();
    const double right = left + cover->bitmapData()->width(), bottom = top + cover->bitmapData()->height();
    EXPECT_TRUE(left <= inside.x + 0.01 && top <= inside.y + 0.01 && right >= inside.right() - 0.01
        && bottom >= inside.bottom() - 0.01)
        << "the picture (" << left << ", " << top << ") to (" << right << ", " << bottom
        << ") leaves part of its shape empty, (" << inside.x << ", " << inside.y << ") to (" << inside.right() << ", "
        << inside.bottom() << ")";
    stage->removeChild(page);
}

// ---- Concert details ----

TEST_F(SongPagesTest, TheConcertPageShowsLineUpDatePlaceAndHidesTheAnswerButtons)
{
    auto page = SocialFeatureConcertDetailsScreen::create(std::make_shared<BandsInTownEventData>(concert()));
    stage->addChild(page);
    auto details = page->concertDetails();
    // Every artist ends with a line break, the last one included, so two names give two breaks.
    EXPECT_EQ(textOf(details, "artistsText"), "The Ands\nOpener\n");
    // The date comes in as 2026-07-04T20:00:00 and is shown as written, without the year and in
    // twelve-hour form: 20:00 becomes 8:00 PM.
    EXPECT_EQ(textOf(details, "dateTxt"), "July 04, 8:00 PM");
    EXPECT_EQ(textOf(clip(details, "buttonVenue"), "addrTxt1"), "Olympia");
    // The default concert has no region, so the line must not show an empty piece between two
    // commas.
    EXPECT_EQ(textOf(clip(details, "buttonVenue"), "addrText2"), "Paris, France");
    EXPECT_FALSE(Screen::requirePart(details, "playerGoingButton")->visible());
    EXPECT_FALSE(Screen::requirePart(details, "playerMaybeGoingBtn")->visible());
}

// placeLine is static and works on its arguments alone, so this test needs neither the fixture nor
// a stage. The cases drop one piece, then two, then all three, which shows that a comma appears
// only between two pieces that are there.
TEST(ConcertPlaceLine, LeavesOutThePiecesTheVenueDoesNotGive)
{
    struct Case {
        const char* city;
        const char* region;
        const char* country;
        const char* shown;
    };
    for (const auto& c : std::initializer_list<Case> {{"Austin", "TX", "United States", "Austin, TX, United States"},
             {"Paris", "", "France", "Paris, France"}, {"", "", "France", "France"}, {"Paris", "", "", "Paris"},
             {"", "", "", ""}}) {
        EXPECT_EQ(SocialFeatureConcertDetailsScreen::placeLine(c.city, c.region, c.country), c.shown)
            << c.city << "|" << c.region << "|" << c.country;
    }
}

TEST_F(SongPagesTest, TheConcertPageStandsWholeOnTheStageOfBothPhones)
{
    auto event = concert();
    // A longer title than the usual one, so that the layout is checked with text that needs more
    // room.
    event.set("title", "The Ands with Opener and Friends at the Olympia Hall");
    for (double height : {1136.0, 960.0}) {
        SCOPED_TRACE(height);
        useStage(640, height);
        auto page = SocialFeatureConcertDetailsScreen::create(std::make_shared<BandsInTownEventData>(event));
        stage->addChild(page);
        for (const auto& fault : drawnFaults("concert-" + std::to_string(int(height))))
            ADD_FAILURE() << fault;
        auto details = page->concertDetails();
        for (const char* name : {"title", "artistsText", "dateTxt", "buttonVenue", "actionButton", "bandsInTownBtn"})
            EXPECT_TRUE(onStage(Screen::requirePart(details, name), 100)) << name;
        stage->removeChild(page);
    }
}

TEST_F(SongPagesTest, OnlyWebAddressesOpenAsTicketPages)
{
    struct Case {
        const char* url;
        bool opens;
    };
    for (const auto& c : std::vector<Case> {{"https://tickets.example/1", true}, {"HTTP://tickets.example/2", true},
             {"javascript:alert(1)", false}, {"file:///etc/passwd", false}, {"bit://event/3", false}, {"", false},
             {"https://", false}, {"https://tickets.example/a b", false}}) {
        SCOPED_TRACE(c.url);
        // The list belongs to the fixture and would otherwise still hold the address of the case
        // before.
        opened.clear();
        rt::Value event = concert();
        event.set("ticket_url", c.url);
        auto page = SocialFeatureConcertDetailsScreen::create(std::make_shared<BandsInTownEventData>(event));
        bool closed = false;
        page->setCloseCallback([&closed] { closed = true; });
        stage->addChild(page);
        tap(clip(page->concertDetails(), "actionButton"));
        EXPECT_EQ(opened.size(), c.opens ? 1u : 0u);
        // The page has to remain usable after a refused address, so leaving it by the back button
        // is checked in every case.
        tap(clip(page->header(), "backButton"));
        EXPECT_TRUE(closed);
        stage->removeChild(page);
    }
}

// Where the desktop has no opener or it refuses the page, the buttons that leave for the web tell
// the player, as the video and the directions popups do.
TEST_F(SongPagesTest, ATicketOrStorePageThatDoesNotOpenTellsThePlayer)
{
    FeaturePopUps::registerAll(screens);
    rt::Capabilities::useProfile("Android");
    struct Case {
        const char* button;
        bool opens;
    };
    for (const Case c : {Case {"actionButton", true}, Case {"actionButton", false}, Case {"bandsInTownBtn", true},
             Case {"bandsInTownBtn", false}}) {
        SCOPED_TRACE(std::string(c.button) + (c.opens ? " opens" : " opens nothing"));
        // This handler replaces the fixture's and also reports whether the page opened, which is
        // the answer the toast depends on. It is set anew for each case because it reads that
        // case's flag.
        rt::setNavigationHandler([&](const rt::URLRequest& request, const std::string&) {
            opened.push_back(request.url());
            return c.opens;
        });
        screens->toasts.clear();
        auto page = SocialFeatureConcertDetailsScreen::create(std::make_shared<BandsInTownEventData>(concert()));
        stage->addChild(page);
        tap(clip(page->concertDetails(), c.button));
        // The whole list is compared, so a failed opening must give exactly one toast and a
        // successful one none.
        EXPECT_EQ(screens->toasts,
            c.opens ? std::vector<std::string>() : std::vector {TranslationManager::getText("CANNOT_OPEN_ADDRESS")});
        stage->removeChild(page);
    }
}

// ---- Screenshot pages ----

TEST_F(SongPagesTest, TheTweetCounterCountsDownFrom119AndGoesBelowZero)
{
    // The counter is 119 minus the text's length: 19 characters leave 100, and 120 leave -1. A
    // text that is too long is thus shown as a negative count and is not cut.
    for (const auto& [text, counter] : std::vector<std::pair<std::string, std::string>> {
             {std::string(19, 'x'), "100/119"}, {std::string(120, 'x'), "-1/119"}, {"", "119/119"}}) {
        auto data = std::make_shared<ScreenshotData>();
        data->twitterDefaultText = text;
        data->screenshot = rt::BitmapData::create(10, 20);
        auto page = ScreenshotPublishTwitterScreen::create(data);
        stage->addChild(page);
        EXPECT_EQ(textOf(page->content(), "letterCount"), counter);
        EXPECT_FALSE(page->hasEnteredCustomMsg());
        auto input = Screen::requirePart<KivTextField>(page->content(), "textInput");
        // Sets the text that was already there, so only the change event tells the page about an
        // edit. The flag therefore has to follow the event and not a comparison with the default
        // text.
        input->text->setText(text);
        input->text->dispatchEvent(std::make_shared<rt::Event>(rt::Event::CHANGE));
        EXPECT_TRUE(page->hasEnteredCustomMsg()) << "an edit restoring the text still counts";
        stage->removeChild(page);
    }
}

TEST_F(SongPagesTest, APictureTallerThan960PixelsReachesTheComposerScaledTo960)
{
    for (const auto& [height, handed] : std::vector<std::pair<int, int>> {{961, 960}, {960, 960}, {1920, 960}}) {
        auto shot = rt::BitmapData::create(500, height);
        auto picture = ScreenshotPublishTwitterScreen::pictureForTweet(shot);
        EXPECT_EQ(picture->height(), handed) << height;
        // Up to 960 the same bitmap object comes back, without a copy. Only a taller one is
        // redrawn into a new bitmap.
        EXPECT_EQ(picture == shot, height <= 960) << height;
        // The width shrinks by the same factor and drops its fraction: a height of 961 gives 500 *
        // 960 / 961 = 499.48, so 499, and 1920 gives 250. The factor never goes above 1, so a
        // small picture is not enlarged.
        EXPECT_EQ(picture->width(), static_cast<int>(500 * (960.0 / height > 1 ? 1 : 960.0 / height))) << height;
    }
}

TEST_F(SongPagesTest, TheScreenshotStandsInItsFrameClearOfTheCommentField)
{
    auto data = std::make_shared<ScreenshotData>();
    // The size of a full screen on the taller phone, so the picture is much higher than its frame
    // and has to be scaled down.
    data->screenshot = rt::BitmapData::create(640, 1136);
    // Both screenshot pages go through the same checks; they share no type that gives the bitmap
    // and the content, so each round fills the three variables by itself.
    for (int page = 0; page < 2; ++page) {
        SCOPED_TRACE(page == 0 ? "Facebook" : "Twitter");
        std::shared_ptr<rt::Sprite> screen;
        std::shared_ptr<rt::Bitmap> shot;
        std::shared_ptr<rt::MovieClip> content;
        if (page == 0) {
            auto facebook = ScreenshotPublishFacebookScreen::create(data);
            stage->addChild(facebook);
            screen = facebook, shot = facebook->screenshotBitmap(), content = facebook->content();
        } else {
            auto twitter = ScreenshotPublishTwitterScreen::create(data);
            stage->addChild(twitter);
            screen = twitter, shot = twitter->screenshotBitmap(), content = twitter->content();
        }
        ASSERT_TRUE(shot && content);
        // All boxes are measured in the content's own units, so the scale of the content on the
        // stage has no effect on the numbers.
        auto frame = Screen::requirePart(content, "screenshotContainer")->getBounds(content.get());
        auto picture = shot->getBounds(content.get());
        // The pages ask for different heights. From a picture of 640 x 1136, 384 high gives a
        // width of about 216, and 500 high gives about 282.
        EXPECT_DOUBLE_EQ(picture.height, page == 0 ? 384 : 500);
        EXPECT_GE(picture.x, frame.x);
        EXPECT_GE(picture.y, frame.y);
        EXPECT_LE(picture.x + picture.width, frame.x + frame.width);
        EXPECT_LE(picture.y + picture.height, frame.y + frame.height);
        auto field = Screen::requirePart(content, "textInput")->getBounds(content.get());
        EXPECT_LE(picture.y + picture.height, field.y) << "the picture covers the comment field";
        stage->removeChild(screen);
    }
}

TEST_F(SongPagesTest, AShowOffDuringAnUploadIsIgnoredAndTheResultClosesThePageAfterThreeSeconds)
{
    auto data = std::make_shared<ScreenshotData>();
    data->screenshot = rt::BitmapData::create(100, 200);
    auto page = ScreenshotPublishFacebookScreen::create(data);
    stage->addChild(page);
    EXPECT_DOUBLE_EQ(page->screenshotBitmap()->height(), 384);
    auto showOff = clip(page->content(), "showOffButton");
    // Two taps within one frame: the upload has not begun yet, so the page must already remember
    // the first tap to ignore the second.
    tap(showOff);
    tap(showOff);
    auto denied = [this] { return std::count(game.events.begin(), game.events.end(), "Screenshot Permission Denied"); };
    EXPECT_EQ(denied(), 0) << "the upload starts on the next frame";
    loop.stepFrames(1);
    auto uploader = page->uploader();
    ASSERT_TRUE(uploader);
    EXPECT_EQ(uploader->comment(), "") << "the default comment goes as an empty one";
    // No session here to grant the permissions: the one upload ends refused.
    EXPECT_EQ(denied(), 1);

    // The success event is sent by hand, since the refused upload will not send one. It takes the
    // page to its result and starts the wait before closing.
    uploader->dispatchEvent(std::make_shared<rt::Event>(FacebookScreenshotUploader::PUBLISH_SUCCESS_EVENT));
    ASSERT_FALSE(game.eventProperties.empty());
    // "default" records that the comment was not edited by the player.
    EXPECT_EQ(game.eventProperties.back().get("message").toString(), "default");
    // Stops one millisecond short of the three seconds and then takes that last step, so a delay
    // that is either shorter or longer fails.
    loop.advance(2999);
    EXPECT_TRUE(std::find(screens->calls.begin(), screens->calls.end(), "showPreviousScreen") == screens->calls.end());
    loop.advance(1);
    EXPECT_TRUE(std::find(screens->calls.begin(), screens->calls.end(), "showPreviousScreen") != screens->calls.end());
}

// Each page is left for another (the report form, a concert, a popup) and shown again from the
// history: the device's back key is the page's on every stay and on none of its absences.
TEST_F(SongPagesTest, EveryPageTakesTheBackKeyOnEachStayAndGivesItUpAsItLeaves)
{
    auto data = std::make_shared<ScreenshotData>();
    data->screenshot = rt::BitmapData::create(100, 200);
    // Factories instead of finished pages, so each page is built only when its turn comes and no
    // other page of the list listens beside it.
    const std::vector<std::pair<std::string, std::function<std::shared_ptr<rt::DisplayObject>()>>> pages {
        {"song", [] { return SongDetailScreen::create(song(), false); }},
        {"report", [] { return ReportSongScreen::create(song(), "p1"); }},
        {"concert",
            [] {
                return SocialFeatureConcertDetailsScreen::create(std::make_shared<BandsInTownEventData>(concert()));
            }},
        {"tweet", [data] { return ScreenshotPublishTwitterScreen::create(data); }},
        {"facebook", [data] { return ScreenshotPublishFacebookScreen::create(data); }},
    };
    auto backs = [this] { return std::count(screens->calls.begin(), screens->calls.end(), "showPreviousScreen"); };
    for (const auto& [name, make] : pages) {
        auto page = make();
        // The same object goes on the stage twice. A key listener added only when the page is
        // built, or not added again on return, would pass the first stay and fail the second.
        for (int stay = 1; stay <= 2; ++stay) {
            SCOPED_TRACE(name + ", stay " + std::to_string(stay));
            stage->addChild(page);
            // The recorded calls pile up across pages and stays, so the count is compared with the
            // one just before the key.
            const auto before = backs();
            stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
            EXPECT_EQ(backs(), before + 1);
            stage->removeChild(page);
            stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
            // A listener left behind by the departed page would raise the count here.
            EXPECT_EQ(backs(), before + 1) << "away, the key is not the page's";
        }
    }
}

// ---- Playlist page ----

class PlaylistInfoTest : public SongPagesTest {
protected:
    // Builds a playlist as the server would describe it. All songs share the title and differ in
    // id and artist ("s0" by "a0", "s1" by "a1"), so a test can read any row to check the title.
    // Ownership is not part of that description here and is set separately.
    std::shared_ptr<Genre> genre(int songs, bool owned = false, bool activated = false, const std::string& title = "t")
    {
        rt::Value list = rt::Value::newArray();
        for (int i = 0; i < songs; ++i)
            list.asArray()->push(rt::Value::object(
                {{"id", "s" + std::to_string(i)}, {"title", title}, {"artist", "a" + std::to_string(i)}}));
        auto g = std::make_shared<Genre>();
        g->createFromObject(rt::Value::object({{"genreId", "g1"}, {"genreName", "Rock"}, {"price", 120},
            {"songs", list}, {"picUrl", "rock cover.png"}, {"activated", activated}}));
        g->setIsOwned(owned);
        return g;
    }
    // Hands the details over directly after the page joins the stage, which stands in for the
    // server's reply. The id and "shop" are the values that a purchase reports later as "g1|shop".
    std::shared_ptr<PlaylistInfoScreen> open(const std::shared_ptr<Genre>& details)
    {
        auto page = PlaylistInfoScreen::create("g1", "shop");
        stage->addChild(page);
        page->updateWithPlaylist(details);
        return page;
    }
    // The art has five rows, song0 to song4, whatever the number of songs, so the result always
    // has five entries.
    static std::vector<bool> rowsShown(const std::shared_ptr<PlaylistInfoScreen>& page)
    {
        std::vector<bool> shown;
        for (int i = 0; i < 5; ++i)
            shown.push_back(clip(page->info(), "song" + std::to_string(i))->visible());
        return shown;
    }
};

TEST_F(PlaylistInfoTest, RowsShowAtMostFiveSongsWithTitlesCutPastThirtyCharacters)
{
    struct Case {
        int songs;
        std::string title;
        std::string shown;
        std::vector<bool> rows;
    };
    // A title of 30 characters stays whole, while one of 31 is cut to 28 plus three dots. Seven
    // songs fill the five rows and the rest wait for another page; no songs hide all the rows but
    // still show the page.
    for (const auto& c :
        std::vector<Case> {{3, std::string(30, 'x'), std::string(30, 'x'), {true, true, true, false, false}},
            {7, std::string(31, 'x'), std::string(28, 'x') + "...", {true, true, true, true, true}},
            {0, "", "", {false, false, false, false, false}}}) {
        SCOPED_TRACE(c.songs);
        auto page = open(genre(c.songs, false, false, c.title));
        EXPECT_TRUE(page->info()->visible());
        EXPECT_EQ(rowsShown(page), c.rows);
        // With no songs the row is hidden and its title means nothing, so it is not read.
        if (c.songs > 0) {
            EXPECT_EQ(textOf(clip(page->info(), "song0"), "title"), c.shown);
        }
        stage->removeChild(page);
    }
}

TEST_F(PlaylistInfoTest, ANewPageIsNeverDrawnBeforeTheFifthTickHoweverFastItsSongsCome)
{
    auto page = open(genre(5));
    EXPECT_TRUE(Screen::requirePart<SendButton>(page->info(), "leftArrow")->disable());
    // The tap goes straight to the arrow even though it is disabled, so the page itself must
    // refuse to go below 0.
    tap(clip(page->info(), "leftArrow"));
    EXPECT_EQ(page->pageNumber(), 0) << "page 0 has no page before it";

    tap(clip(page->info(), "rightArrow"));
    EXPECT_EQ(page->pageNumber(), 1);
    ASSERT_TRUE(page->loadingOverlay());
    // The songs arrive at once, long before the wait is over. The arrows already follow the new
    // page, while the rows must still show the old one.
    page->updateWithSongs(
        {std::make_shared<Song>(rt::Value::object({{"id", "n1"}, {"title", "New"}, {"artist", "b"}}))}, true);
    EXPECT_TRUE(Screen::requirePart<SendButton>(page->info(), "rightArrow")->disable());
    EXPECT_FALSE(Screen::requirePart<SendButton>(page->info(), "leftArrow")->disable());
    // Stops at 4999 ms, one millisecond before the fifth one-second tick, where the overlay is
    // still up and the first row still reads "t".
    loop.advance(4999);
    EXPECT_TRUE(page->loadingOverlay());
    EXPECT_EQ(textOf(clip(page->info(), "song0"), "title"), "t");
    loop.advance(1);
    EXPECT_FALSE(page->loadingOverlay());
    EXPECT_EQ(textOf(clip(page->info(), "song0"), "title"), "New");
    // The new page has a single song, so the four rows left over from the old page must be hidden
    // again.
    EXPECT_EQ(rowsShown(page), (std::vector<bool> {true, false, false, false, false}));
}

TEST_F(PlaylistInfoTest, TwoBuyTapsWithin1000msStartOnePurchase)
{
    // Moves the clock on before anything is tapped, so the first tap does not fall within 1000 ms
    // of the loop's start.
    loop.advance(5000);
    auto page = open(genre(1));
    EXPECT_EQ(textOf(clip(page->info(), "purchaseButton"), "text"), "120");
    auto buy = clip(page->info(), "purchaseButton");
    tap(buy);
    loop.advance(900);
    // 900 ms after the first tap, this one falls inside the window and must buy nothing.
    tap(buy);
    EXPECT_EQ(purchases->bought, (std::vector<std::string> {"g1|shop"}));
    // 1001 ms after the ignored tap and 1901 ms after the first, so the third tap counts whichever
    // of the two the window is measured from.
    loop.advance(1001);
    tap(buy);
    EXPECT_EQ(purchases->bought.size(), 2u);
}

TEST_F(PlaylistInfoTest, TheSwitchFlipsOnlyAfterTheConfirmation)
{
    for (bool confirm : {false, true}) {
        SCOPED_TRACE(confirm);
        // A new playlist for each answer, since confirming changes its activated state.
        auto details = genre(1, true, true);
        auto page = open(details);
        auto onOff = clip(page->info(), "onOffSwitch");
        EXPECT_EQ(page->info()->currentLabel().value_or(""), "owned");
        EXPECT_EQ(onOff->currentLabel().value_or(""), "On");
        tap(onOff);
        auto popup = std::dynamic_pointer_cast<ConfirmPlaylistDeactivationPopUp>(screens->popup);
        ASSERT_TRUE(popup);
        // The playlist is on, so the popup has to offer switching it off.
        EXPECT_FALSE(popup->activates());
        EXPECT_EQ(textOf(popup->popup(), "title"), TranslationManager::getText("DEACTIVATE_POPUP_CONFIRMATION_TITLE"));
        EXPECT_EQ(textOf(popup->popup(), "price"), "100");
        tap(Screen::requirePart(popup->popup(), confirm ? "yesButton" : "noButton"));
        // The tap only starts the popup's exit animation. Changing the playlist at this moment
        // would be too early, and the twenty frames that follow let the animation finish.
        EXPECT_TRUE(details->isActivated()) << "nothing before the exit animation ends";
        loop.stepFrames(20);
        EXPECT_EQ(details->isActivated(), !confirm);
        // The popup is still held by this test, so a null parent means that it was taken off the
        // stage and not merely released.
        EXPECT_FALSE(popup->parent()) << "removed before the answer is given";
        stage->removeChild(page);
    }
}

TEST_F(PlaylistInfoTest, TheCoverIsOnePathSegmentOfTheCoverFolder)
{
    const std::string folder = GameConfig::COVER_ART_DIR_URL();
    // The file name is percent-encoded, so it cannot change the rest of the address: a slash
    // becomes %2F, and ? and # no longer start a query or a fragment.
    EXPECT_EQ(PlaylistInfoScreen::coverUrl(std::string("rock cover.png")), folder + "rock%20cover.png");
    EXPECT_EQ(PlaylistInfoScreen::coverUrl(std::string("../../secret")), folder + "..%2F..%2Fsecret");
    EXPECT_EQ(PlaylistInfoScreen::coverUrl(std::string("a?b#c&d")), folder + "a%3Fb%23c%26d");
    // Encoding leaves dots as they are, so a bare ".." would still climb out of the folder and has
    // to be refused. An empty or absent name gives no address either.
    EXPECT_FALSE(PlaylistInfoScreen::coverUrl(std::string("..")));
    EXPECT_FALSE(PlaylistInfoScreen::coverUrl(std::string("")));
    EXPECT_FALSE(PlaylistInfoScreen::coverUrl(std::nullopt));
}

// ---- Report form, against the local game server ----

class ReportSongE2E : public SongPagesTest {
protected:
    ReportSongE2E()
        : server(testing::DevServer::shared())
    {
        // A real call manager takes the fake game's place for server calls, so requests travel to
        // the local server and back.
        game.serverCalls = std::make_shared<ServerCallManager>();
        testing::useLocalGameServer(server, configured, *game.serverCalls);
    }
    ~ReportSongE2E() override
    {
        // Waits for calls still under way before leaving the server, so a late reply cannot arrive
        // in the next test. The base destructor runs after this one, so the loop and the fakes are
        // still usable here.
        pump([] { return ServerCall::CURRENT_CALLS().empty(); });
        testing::leaveLocalGameServer(server);
    }
    // Runs the loop until the condition holds and returns whether it did, so callers assert on the
    // result instead of waiting without end.
    template<typename F> bool pump(const F& done) { return testing::pumpUntil(loop, done); }
    std::shared_ptr<ReportSongScreen> open(const std::string& playlist)
    {
        auto form = ReportSongScreen::create(song(), playlist);
        stage->addChild(form);
        return form;
    }

    // A reference to the server that all tests share. Its log therefore holds earlier requests
    // too, and a test has to mark where its own begin.
    testing::DevServer& server;
    std::shared_ptr<TriggerFuture<rt::Value>> configured {TriggerFuture<rt::Value>::create()};
};

// Uses the plain fixture, since opening the list sends nothing to a server.
TEST_F(SongPagesTest, TheReasonRowOpensFromWhereverItIsTappedAndShowsItsArrow)
{
    useStage(640, 1136);
    auto form = ReportSongScreen::create(song(), "p1");
    stage->addChild(form);
    loop.stepFrames(1);
    auto dropDown = clip(form->form(), "dropDown");
    auto row = clip(dropDown, "clickArea");
    ASSERT_TRUE(onStage(row));
    for (const auto& fault : drawnFaults("report-song"))
        ADD_FAILURE() << fault;
    // The arrow at the row's right end, past the reason's text.
    auto box = row->getBounds(stage.get());
    // Looks only at the last 56 units of the row. A single colour there would be the bare
    // background, without an arrow.
    EXPECT_GT(coloursIn(rt::Rectangle(box.x + box.width - 56, box.y, 56, box.height)), 1u)
        << "the reason row shows no arrow";
    for (double at : {0.03, 0.5, 0.97}) {
        SCOPED_TRACE(at);
        const double x = box.x + box.width * at;
        const double y = box.y + box.height / 2;
        // Real touches at the left end, the middle and the right end go through the stage's hit
        // test, so a text or arrow lying over the row and swallowing the touch would be noticed.
        stage->touchBegin(x, y);
        stage->touchEnd(x, y);
        EXPECT_NE(dropDown->currentFrame(), 1) << "the tap did not open the list";
        // Closes the list again, so the next position also starts from frame 1.
        tap(row);
        EXPECT_EQ(dropDown->currentFrame(), 1);
    }
}

TEST_F(ReportSongE2E, TheReasonsAndTheFieldsSentFollowWhetherAPlaylistWasGiven)
{
    struct Case {
        const char* playlist;
        std::size_t reasons;
        int openFrame;
        int choose; // the reason button clicked, 0 for none
        const char* sent;
    };
    // With a playlist there are six reasons and the list opens at frame 2; without one, five
    // reasons and frame 3. The first case sends the reason that is preselected, the second picks
    // button 4.
    for (const auto& c : std::vector<Case> {{"p1", 6, 2, 0, "Wrong Playlist"}, {"", 5, 3, 4, "Other"}}) {
        SCOPED_TRACE(c.playlist);
        server.script(testing::ScriptedReply("game", "/music/songs/report/").withBody(R"({"success":true})"));
        // Taken before the form opens, so the log read below holds this case's requests and not
        // those of the case before.
        const auto mark = server.logMark();
        auto form = open(c.playlist);
        EXPECT_EQ(form->keys().size(), c.reasons);
        auto dropDown = clip(form->form(), "dropDown");
        tap(clip(dropDown, "clickArea"));
        EXPECT_EQ(dropDown->currentFrame(), c.openFrame);
        // The first send meets an open list, so it must close the list and send nothing; the
        // second send further down is the one that counts.
        tap(clip(form->form(), "sendButton"));
        EXPECT_EQ(dropDown->currentFrame(), 1) << "a send while the list is open only closes it";
        EXPECT_FALSE(form->sending());
        if (c.choose) {
            tap(clip(dropDown, "clickArea"));
            tap(clip(dropDown, "button" + std::to_string(c.choose)));
        }
        tap(clip(form->form(), "sendButton"));
        EXPECT_TRUE(form->sending());
        // The form moves to frame 2 once the server has accepted the report, so this waits for the
        // whole round trip.
        ASSERT_TRUE(pump([&] { return form->form()->currentFrame() == 2; }));
        auto sent = server.log(mark, "game", "/music/songs/report/");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].field("reason").value_or("<none>"), c.sent);
        EXPECT_EQ(sent[0].field("comments").value_or("<none>"), "");
        // Without a playlist the field must be absent from the request, which is different from
        // being sent empty.
        EXPECT_EQ(sent[0].field("playlist").value_or("<none>"), *c.playlist ? c.playlist : "<none>");
        EXPECT_EQ(textOf(form->form(), "thanksText"), TranslationManager::getText("REPORT_SONG_REPORT_SENT"));
        stage->removeChild(form);
    }
}

TEST_F(ReportSongE2E, ARefusedOrFailedReportReturnsToEditingWithTheCommentKept)
{
    // Two kinds of failure: a normal reply whose body names an error, and a status of 500 with a
    // body that is not JSON. Both must end in the same state.
    for (auto reply : {testing::ScriptedReply("game", "/music/songs/report/").withBody(R"({"error":"GENERIC_ERROR"})"),
             testing::ScriptedReply("game", "/music/songs/report/").withStatus(500).withBody("oops")}) {
        server.script(reply);
        auto form = open("");
        auto comment = NativeText::getById(ReportSongScreen::COMMENT_ID);
        ASSERT_TRUE(comment);
        comment->setText("the clip is silent");
        tap(clip(form->form(), "sendButton"));
        ASSERT_TRUE(form->sending());
        // Sending ends with the reply, whichever kind it is. The assertion before it makes sure
        // that sending had begun, so this cannot pass at once.
        ASSERT_TRUE(pump([&] { return !form->sending(); }));
        EXPECT_EQ(form->form()->currentFrame(), 1);
        // The comment field is looked up by its id again, so the check holds for whatever field
        // the form shows after the failure and not just for the earlier object.
        EXPECT_EQ(NativeText::getById(ReportSongScreen::COMMENT_ID)->text(), "the clip is silent");
        // The send button has to be enabled again, or the player could not retry with the comment
        // that was kept.
        EXPECT_FALSE(std::dynamic_pointer_cast<Button>(clip(form->form(), "sendButton"))->disabled());
        stage->removeChild(form);
    }
}

} // namespace
} // namespace brimble
