// A live round on screen against the local servers: a seeded live player enters a running event
// with double down, the round screen loads the storage service's clips, counts down, takes one
// tap per question and ends on its final panel with the round's result.
#include "app/startup/BrimbleStartupLoader.h"
#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/LoginService.h"
#include "live/BBLiveManager.h"
#include "live/display/ChoosePowerupsScreen.h"
#include "live/display/EventDetailsScreen.h"
#include "live/display/EventListItemView.h"
#include "live/display/EventListScreen.h"
#include "live/display/ILeaderboardEntryView.h"
#include "live/display/LeaderboardScreen.h"
#include "live/display/LiveArt.h"
#include "live/display/LiveQuizScreen.h"
#include "live/logic/ScoreController.h"
#include "live/logic/model/LiveEventChoice.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LivePlayerQuizProgress.h"
#include "live/logic/model/LiveQuizPlaythrough.h"
#include "live/logic/service/LiveEventService.h"
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "render/PngEncoder.h"
#include "render/Renderer.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Number.h"
#include "testing/live/LiveE2EFixture.h"
#include "testing/live/LiveScreenTest.h"
#include "tween/FrameTween.h"
#include "ui/UIUtils.h"
#include "ui/generic/Screen.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <thread>

namespace brimble {
namespace {

// The screen manager's live slots as the game fills them: each screen built and made the one on
// the stage.
class StageLiveScreens : public testing::LiveScreens {
public:
    // The stage is shared, so it lives at least as long as this object, whose destructor may still
    // take a screen off it.
    explicit StageLiveScreens(std::shared_ptr<rt::Stage> stage)
        : _stage(std::move(stage))
    {
    }
    std::shared_ptr<IEventListScreen> setupEventListScreen() override
    {
        // The name is recorded before the screen is built, so setups lists the requests in the
        // order they came, even if a build throws.
        setups.push_back("eventList");
        return show(EventListScreen::create());
    }
    std::shared_ptr<IEventDetailsScreen> setupEventDetailsScreen() override
    {
        setups.push_back("eventDetails");
        return show(EventDetailsScreen::create());
    }
    std::shared_ptr<IChoosePowerupsScreen> setupChoosePowerupsScreen() override
    {
        setups.push_back("choosePowerups");
        return show(ChoosePowerupsScreen::create());
    }
    std::shared_ptr<ILiveEventLeaderboardScreen> setupLeaderboardScreen() override
    {
        setups.push_back("leaderboard");
        return show(LeaderboardScreen::create());
    }
    // The round: built, made the current screen, then handed its data.
    void startLiveEventQuiz(
        const std::shared_ptr<LiveEvent>& event, const std::shared_ptr<LiveEventQuiz>& quiz) override
    {
        setups.push_back("liveQuiz");
        show(LiveQuizScreen::create())->setData(event, quiz);
    }
    // Swaps the screen on the stage. The concrete type is kept in the return value, so a caller
    // can go straight on to setData, while current holds it only as a display object and the tests
    // cast it back to learn which screen is showing.
    template<typename Screen> std::shared_ptr<Screen> show(std::shared_ptr<Screen> screen)
    {
        // The old screen leaves before the new one enters, so at most one screen put up here is on
        // the stage. The parent is checked because a test may already have removed the screen
        // itself.
        if (current && current->parent())
            current->parent()->removeChild(current);
        current = screen;
        _stage->addChild(screen);
        return screen;
    }
    // Takes the last screen off its parent, so the stage does not keep it alive after this manager
    // is gone.
    ~StageLiveScreens() override
    {
        if (current && current->parent())
            current->parent()->removeChild(current);
    }
    // The screen shown last, or null before the first one. It is public because the tests read it
    // and clear it.
    std::shared_ptr<rt::DisplayObject> current;

private:
    std::shared_ptr<rt::Stage> _stage;
};

class LiveScreensE2E : public testing::LiveE2E {
protected:
    std::string text(const LiveQuizScreen& screen, std::string_view path) { return text(screen.sprite(), path); }
    // A missing field gives "(none)" instead of a failure, so this can be polled inside pump while
    // a screen is still filling, and a failed comparison prints something readable.
    std::string text(const std::shared_ptr<rt::DisplayObject>& sprite, std::string_view path)
    {
        auto field = Screen::part<rt::TextField>(sprite, path, "a missing field reads as (none)");
        return field ? field->text() : "(none)";
    }
    // False covers both a part that is absent and one that is present but hidden, so a false
    // result alone does not prove that the part exists. Only the part's own flag is read, not
    // those of its parents.
    bool shown(const LiveQuizScreen& screen, std::string_view path)
    {
        auto part = Screen::part(screen.sprite(), path, "a missing part reads as not shown");
        return part && part->visible();
    }
    testing::LiveArtStage art;
    // A reference to the stage inside art, not a second owner, so it has to be declared after art.
    std::shared_ptr<rt::Stage>& stage {art.stage};
};
using live_screens_e2e = LiveScreensE2E;

// Plays one whole round with fixed timing, so that the score, rank and panel texts can be worked
// out beforehand: each of the ten questions is answered rightly 1000 ms into its running clock.
// The last part then compares the leaderboard with the score held by the server.
TEST_F(live_screens_e2e, ARoundIsPlayedOnScreenAndEndsOnItsPanel)
{
    // Filled in by the sign-in. It goes into the event id and is later the key of the player's
    // score.
    std::string me;
    auto manager = signInLivePlayer("live_screens", 3, me);
    ASSERT_TRUE(manager->isEnabled());

    // Four recorded opponents, all slower than the player; the first one right.
    std::string bots;
    // Bot b answers each of the ten questions after 3000 + 500 * b ms, so the four take 3000,
    // 3500, 4000 and 4500 ms against the player's 1000.
    for (int b = 0; b < 4; ++b) {
        std::string answers;
        // The comma goes in front of each entry but the first, which keeps the JSON array valid
        // without a trailing comma.
        for (int i = 0; i < 10; ++i)
            answers += std::string(i ? "," : "") + R"({"isRight":)" + (b == 0 ? "true" : "false") + R"(,"time":)"
                + std::to_string(3000 + 500 * b) + "}";
        bots
            += std::string(b ? "," : "") + R"({"name":"Bot )" + std::to_string(b) + R"(","answers":[)" + answers + "]}";
    }
    // With the player's id in it, the event can be told apart from others in the list.
    const std::string eventId = "screens-" + me;
    control("POST", "/live/events",
        R"({"id":")" + eventId + R"(","name":"On Screen","startIn":0,"endIn":600,"playlists":{"p1":"Pop"},"bots":[)"
            + bots + "]}");
    // This waits in real time, which advancing the test loop would not do: a little over a second
    // passes between posting the event with startIn 0 and asking for the list.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    auto& service = *manager->liveEventService();
    std::shared_ptr<LiveEvent> event;
    // The list may hold other events too, so the one just posted is picked by its id. If it is not
    // there, event stays null and the next check ends the test.
    for (const auto& e : settled(service.getLiveEvents(), "the event list"))
        if (e->id() == eventId)
            event = e;
    ASSERT_NE(event, nullptr);
    // The round is requested directly from the service with its modifier, so this test skips the
    // power-up screen; the tournament test below goes through it.
    auto quiz = settled(service.getQuiz(event, "p1", std::vector<std::string> {"doubleDown"}), "the round");
    ASSERT_NE(quiz, nullptr);
    ASSERT_EQ(quiz->numOpponents(), 4);

    auto screen = LiveQuizScreen::create();
    stage->addChild(screen);
    // The screen is on the stage before it gets its data, the same order that startLiveEventQuiz
    // keeps.
    screen->setData(event, quiz);
    EXPECT_TRUE(shown(*screen, "_loadingText"));
    // How long the clips take is not known, so the test polls for the countdown here. From then on
    // it moves time in exact steps.
    ASSERT_TRUE(pump([&] { return shown(*screen, "_countdownText"); })) << "the clips load";
    EXPECT_EQ(text(*screen, "_countdownText"), "3");
    loop.advance(1000);
    EXPECT_EQ(text(*screen, "_countdownText"), "2");
    loop.advance(1000);
    EXPECT_EQ(text(*screen, "_countdownText"), "1");
    loop.advance(1000);
    // Three steps of one second use up 3, 2 and 1, and the third one starts the first question.
    ASSERT_EQ(screen->progress()->state(), LiveQuizPlaythrough::QUESTION_PLAYING);

    int questions = 0;
    // The state is read again after each answer and pause, so the loop ends by itself once no
    // further question starts.
    while (screen->progress()->state() == LiveQuizPlaythrough::QUESTION_PLAYING) {
        ++questions;
        EXPECT_EQ(text(*screen, "_progress"), std::to_string(questions) + " of 10");
        // The right choice can stand at any position, so it is looked up for each question. The
        // same index then picks its button, as choices and answerButtons run in parallel.
        int right = -1;
        for (std::size_t i = 0; i < screen->choices().size(); ++i)
            if (screen->choices()[i]->isRight())
                right = static_cast<int>(i);
        ASSERT_GE(right, 0);
        if (questions == 1) {
            // Remove two: two of the three wrong choices are dimmed, never the right one.
            Screen::requirePart(screen->sprite(), "_powerup_2")->dispatchEvent(rt::MouseEvent::CLICK);
            // A button counts as dimmed below an alpha of 0.5, so the test does not depend on the
            // exact value used for dimming.
            int dimmed = 0;
            for (const auto& button : screen->answerButtons())
                dimmed += button->alpha() < 0.5 ? 1 : 0;
            EXPECT_EQ(dimmed, 2);
            EXPECT_DOUBLE_EQ(screen->answerButtons()[static_cast<std::size_t>(right)]->alpha(), 1);
        }
        if (questions == 2) {
            // Freeze: the bar and the clock stand still for three seconds.
            Screen::requirePart(screen->sprite(), "_powerup_1")->dispatchEvent(rt::MouseEvent::CLICK);
            // The bar is read 100 ms into the freeze and again 2800 ms later, at 2900 ms, just
            // before the three seconds are over. The last 100 ms then complete them, so the freeze
            // adds nothing to this question's answer time.
            loop.advance(100);
            const double bar = screen->timerMask()->scaleX();
            loop.advance(2800);
            EXPECT_DOUBLE_EQ(screen->timerMask()->scaleX(), bar);
            loop.advance(100);
        }
        // One second on the question's clock, which is the 1000 passed to getScoreForTime in the
        // score check below.
        loop.advance(1000);
        screen->answerButtons()[static_cast<std::size_t>(right)]->dispatchEvent(rt::MouseEvent::CLICK);
        // The click takes effect at once: the state is checked with no time advanced in between.
        ASSERT_EQ(screen->progress()->state(), LiveQuizPlaythrough::QUESTION_COMPLETE);
        EXPECT_TRUE(shown(*screen, "_bonusText")) << "a double-down answer inside 3 s flashes";
        EXPECT_EQ(screen->answerButtons()[static_cast<std::size_t>(right)]->currentLabel(),
            std::optional<std::string>("right"));
        // Long enough for the result to be shown and the next question to start. If the state were
        // still QUESTION_COMPLETE here, the loop would stop early and the count of ten below would
        // fail.
        loop.advance(2000);
    }
    EXPECT_EQ(questions, 10);
    // Ten right answers at 1000 ms each, all with double down. The freeze and the removed choices
    // on the first two questions must not change what those are worth.
    EXPECT_EQ(screen->progress()->getMyProgress()->score(), 10 * ScoreController::getScoreForTime(1000, true));
    // The panel waits for the server to take the answers, so it is polled for rather than expected
    // after a fixed time.
    ASSERT_TRUE(pump([&] { return shown(*screen, "_final"); })) << "the answers are posted";
    EXPECT_EQ(text(*screen, "_final._roundRank"), "Your Rank This Round: #1");
    EXPECT_EQ(text(*screen, "_final._xpBonus"), "XP Bonus: 25XP");
    // The score is read from the round itself, so the text check follows the scoring rules if they
    // change.
    const int s = screen->progress()->getMyProgress()->score();
    EXPECT_EQ(text(*screen, "_final._totalScoreText"), "Your Total Score: " + std::to_string(s + 1000));
    EXPECT_EQ(text(*screen, "_final._playlistName"), "Pop");
    EXPECT_FALSE(shown(*screen, "_eventName"));

    // The renderer draws the panel: its box is full of drawn shapes and texts, and the frame is
    // kept as a picture of the round's end.
    Renderer renderer;
    auto frame = renderer.renderStage(*stage);
    const rt::Rectangle box = Screen::requirePart(screen->sprite(), "_final")->getBounds(stage);
    // A panel with hardly any size would leave the sampling below with nothing to look at, so its
    // bounds are checked first.
    ASSERT_GT(box.width, 100);
    ASSERT_GT(box.height, 100);
    std::set<std::uint32_t> colours;
    // Every second pixel in both directions is sampled, about a quarter of the box. The loops stop
    // at the edge of the frame, and max turns a negative start into 0: with box.x at -5, the
    // columns -5, -3 and -1 all read column 0.
    for (int y = static_cast<int>(box.y); y < static_cast<int>(box.y + box.height) && y < frame->height(); y += 2)
        for (int x = static_cast<int>(box.x); x < static_cast<int>(box.x + box.width) && x < frame->width(); x += 2)
            colours.insert(frame->getPixel(std::max(x, 0), std::max(y, 0)));
    // An empty or flat panel would give only a few colours. Shapes and smoothed text edges give
    // many, so the test needs no reference picture.
    EXPECT_GT(colours.size(), 20u) << "the panel's texts are drawn";
    const auto picture = std::filesystem::path(::testing::TempDir()) / "live_final_panel.png";
    const auto png = PngEncoder::encode(*frame);
    // The stream is a temporary and closes at the end of the statement, so the size read below is
    // that of the finished file.
    std::ofstream(picture, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    EXPECT_GT(std::filesystem::file_size(picture), 1000u);
    // The screen leaves the stage before it is destroyed, so the stage no longer holds it when its
    // parts are torn down.
    stage->removeChild(screen);
    screen->destroy();

    // The event's leaderboard: the player's row holds the score the server keeps.
    const rt::Value standing = control("GET", "/live/events/" + eventId);
    // The player's entry is checked first, so a missing score fails with the server's whole reply
    // printed.
    ASSERT_TRUE(standing.get("scores").hasOwn(me)) << rt::JSON::stringify(standing);
    // Formatted as a number the way the display code does it, because it is compared with a text
    // field.
    const std::string serverScore = rt::numberToString(standing.get("scores").get(me).toNumber());
    auto screens = std::make_shared<StageLiveScreens>(stage);
    // Both handles must point to the same object, so that a screen opened through either one ends
    // up in screens->current.
    game.screens = screens;
    game.screenManagerPtr = screens;
    manager->showLeaderboardScreen(event);
    auto board = std::dynamic_pointer_cast<LeaderboardScreen>(screens->current);
    ASSERT_NE(board, nullptr);
    // The player's row is recognised by the text colour of its name. It is searched for afresh on
    // each call and gives null until it exists, so no pointer to a row is kept while the list is
    // still filling.
    auto myRow = [&]() -> ILeaderboardEntryView* {
        // The number of children in the scroll container is the number of rows asked for, so the
        // search covers what the list holds at that moment.
        auto rows = board->getEntryViews(board->leaderboardView().scrollContainer()->numChildren());
        for (auto* row : rows)
            if (row->nameTextField() && row->nameTextField()->textColor() == 0x0B6798u)
                return row;
        return nullptr;
    };
    ASSERT_TRUE(pump([&] { return myRow() != nullptr; })) << "the leaderboard lists the player";
    EXPECT_EQ(myRow()->scoreTextField()->text(), serverScore);
    // Searching backwards from position 0 can only match at the very start, so this checks that
    // the name begins with "1.  ".
    EXPECT_EQ(myRow()->nameTextField()->text().rfind("1.  ", 0), 0u) << "the fastest player ranks first";
}

// Follows a player through the screens by tapping their own buttons: opt-in popup, event list,
// details, power-up choice and round. Each step relies on the one before, so most lookups of a
// screen are asserted before it is used.
TEST_F(live_screens_e2e, ATournamentIsEnteredThroughTheDisclaimerToARunningEventsDetails)
{
    // The game server's client goes with the test.
    struct GameServerClient {
        ~GameServerClient() { rt::testing::resetAll(); }
    } client;
    std::string me;
    auto manager = signInLivePlayer("live_entry", 1, me);
    ASSERT_TRUE(manager->isEnabled());
    // The game server knows the player: its session, for the flags the disclaimer's answer sets.
    GameConfig::setCHECK_VERSION_URL(server.url("game") + "/version/");
    game.serverCalls = std::make_shared<ServerCallManager>();
    // The callback writes to this local by reference, so the test pumps until it has run before
    // going on.
    bool versionChecked = false;
    game.serverCalls->checkVersion([&](const rt::Value&) { versionChecked = true; });
    ASSERT_TRUE(pump([&] { return versionChecked; }));
    const rt::Value account
        = control("POST", "/users", R"({"username":"live_entry","firstName":"Eve","userId":")" + me + "\"}");
    // The account's token links the game server's player to the live player signed in above.
    auto grando = game.serverCalls->getOrCreateGrando(rt::Value::object({{"authToken", account.get("authToken")}}));
    rt::Value record;
    grando->onSuccess([&](const rt::Value& v) { record = v.get("user"); });
    ASSERT_TRUE(pump([&] { return grando->isComplete(); }));
    // Only the success handler fills record, so a call that completed with an error is caught here
    // and not further down as an empty id.
    ASSERT_TRUE(record.isObject());
    // The id and token the game server gave out replace the test user's own. The flag update
    // checked below must carry this id.
    user->setUserId(record.get("id").toString());
    user->setServerToken(record.get("token").toString());
    brim::Brim::accountService().processMeData(
        rt::Value::object({{"userId", rt::Value(me)}, {"authToken", account.get("authToken")}}));

    // Three events in three phases. This one has started and not ended: startIn is negative and
    // endIn positive. The id is kept because the test looks for this event later.
    const std::string running = "running-" + me;
    control("POST", "/live/events",
        R"({"id":")" + running + R"(","name":"Now On","startIn":-60,"endIn":600,"playlists":{"p1":"Pop"}})");
    // Ended but not yet complete: endIn is negative, completeIn still positive. The parenthesis
    // after "waiting-" closes the raw string and is not part of the id.
    control("POST", "/live/events",
        R"({"id":"waiting-)" + me
            + R"(","name":"Counting","startIn":-900,"endIn":-60,"completeIn":600,"playlists":{"p1":"Pop"}})");
    // Start, end and completion all lie in the past.
    control("POST", "/live/events",
        R"({"id":"complete-)" + me
            + R"(","name":"Done","startIn":-900,"endIn":-600,"completeIn":-300,"playlists":{"p1":"Pop"}})");

    auto screens = std::make_shared<StageLiveScreens>(stage);
    game.screens = screens;
    game.screenManagerPtr = screens;
    // The mark is taken before the popup, so the log search below sees only the requests that the
    // answer causes.
    const int64_t flagsMark = server.logMark();

    // The tournament entry: a player not opted in is asked first, and agrees.
    ASSERT_TRUE(manager->shouldShowOptInPopup());
    manager->showOptInPopup();
    ASSERT_EQ(screens->popups.size(), 1u);
    EXPECT_EQ(screens->popups[0].title, "Welcome to Tournament");
    screens->popups[0].yes();
    // The opt-in counts at once on the client, while the request that stores it on the server is
    // still to be waited for.
    EXPECT_TRUE(manager->didUserOptIn());
    ASSERT_TRUE(pump([&] { return !server.log(flagsMark, "game", "/user/flags/update/").empty(); }));
    const auto flags = server.log(flagsMark, "game", "/user/flags/update/");
    EXPECT_EQ(flags[0].field("flags").value_or(""), R"({"liveOptedIn":true})");
    EXPECT_EQ(flags[0].field("userId").value_or(""), user->getUserId());
    // Lets the outstanding game server calls finish before the next screen opens, so none of them
    // answers in the middle of a later step.
    loop->runUntil([] { return ServerCall::CURRENT_CALLS().empty(); }, 5000);

    // The event list: the running event's row is yellow with its go button.
    manager->showLiveEventsList();
    // The cast gives null if the manager opened some other screen, so this checks the navigation
    // as well as fetching the screen.
    auto list = std::dynamic_pointer_cast<EventListScreen>(screens->current);
    ASSERT_NE(list, nullptr);
    // Borrowed from the list's item views, which own the row. The local list pointer keeps the
    // screen itself alive after another one replaces it on the stage.
    EventListItemView* row = nullptr;
    // The rows appear only after the server has answered, so the search is repeated until the
    // running event turns up.
    ASSERT_TRUE(pump([&] {
        for (const auto& view : list->itemViews())
            if (view->event() && view->event()->id() == running)
                row = view.get();
        return row != nullptr;
    })) << "the list shows the running event";
    EXPECT_TRUE(Screen::requirePart(row->sprite(), "_goButton")->visible());
    EXPECT_EQ(Screen::requirePart(row->sprite(), "_bg")->colorTransform().color(), EventListItemView::COLOR_CURRENT);
    // Only ids with this player's id in them are counted, so events left by other tests do not
    // matter: running, waiting and complete make 3.
    int listed = 0;
    for (const auto& view : list->itemViews())
        listed += view->event() && view->event()->id().find(me) != std::string::npos ? 1 : 0;
    EXPECT_EQ(listed, 3) << "the waiting and the complete events are listed too";

    // A tap on the row (its go button) opens the details: not ranked yet.
    row->sprite()->dispatchEvent(rt::MouseEvent::CLICK);
    // The manager changes screens during the click, so the details are already current without any
    // pumping.
    auto details = std::dynamic_pointer_cast<EventDetailsScreen>(screens->current);
    ASSERT_NE(details, nullptr);
    ASSERT_TRUE(pump([&] { return text(details->sprite(), "_content._rankText") == "No ranking yet - play now!"; }))
        << text(details->sprite(), "_content._rankText");
    EXPECT_TRUE(Screen::requirePart(details->sprite(), "_content._playButton")->visible());

    // Play, through the details screen's own button: the power-up choice, with the player's one power-up.
    user->setPowerups(1);
    Screen::requirePart(details->sprite(), "_content._playButton")->dispatchEvent(rt::MouseEvent::CLICK);
    auto choice = std::dynamic_pointer_cast<ChoosePowerupsScreen>(screens->current);
    ASSERT_NE(choice, nullptr) << "Play opens the power-up choice";
    EXPECT_EQ(text(choice->sprite(), "bonusHeader.bonusAmount"), "1");
    // Double down at exactly the power-up it costs.
    Screen::requirePart(choice->sprite(), "_buy_doubleDown._selectButton")->dispatchEvent(rt::MouseEvent::CLICK);
    EXPECT_TRUE(Screen::requirePart(choice->sprite(), "_buy_doubleDown._selected")->visible());
    EXPECT_FALSE(Screen::requirePart(choice->sprite(), "_buy_doubleDown._selectButton")->visible());
    EXPECT_EQ(text(choice->sprite(), "bonusHeader.bonusAmount"), "0");
    // Play: the round is asked for with double down and starts on its own screen.
    const int64_t quizMark = server.logMark();
    Screen::requirePart(choice->sprite(), "_playButton")->dispatchEvent(rt::MouseEvent::CLICK);
    // The round screen opens only once the quiz has arrived, so here the change of screen has to
    // be waited for.
    ASSERT_TRUE(pump([&] { return std::dynamic_pointer_cast<LiveQuizScreen>(screens->current) != nullptr; }))
        << "the round screen is started";
    const auto quizRequests = server.log(quizMark, "platform", "/api/live-events/quiz/get");
    ASSERT_EQ(quizRequests.size(), 1u);
    EXPECT_EQ(quizRequests[0].field("eventId").value_or(""), running);
    // The modifiers travel as one JSON text, so the comparison is with the array as written,
    // brackets and quotes included.
    EXPECT_EQ(quizRequests[0].field("quizMods"), std::optional<std::string>(R"(["doubleDown"])"));
    auto round = std::dynamic_pointer_cast<LiveQuizScreen>(screens->current);
    EXPECT_EQ(screens->setups.back(), "liveQuiz");
    EXPECT_TRUE(round->parent() != nullptr);
    // Waiting for the countdown proves that the round really loads when it is reached through the
    // screens, not just that its screen opens.
    ASSERT_TRUE(pump([&] { return Screen::requirePart(round->sprite(), "_countdownText")->visible(); }))
        << "the clips load";
    // The round goes before the live services it listens to.
    stage->removeChild(round);
    round->destroy();
    // Drops the manager's reference to the destroyed screen, so its destructor has nothing left to
    // remove.
    screens->current = nullptr;
}

} // namespace
} // namespace brimble
