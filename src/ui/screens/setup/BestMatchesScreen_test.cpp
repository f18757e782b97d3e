/*
 * Runs the best-matches pager on a stage with a hand-driven loop and checks its panels, dots,
 * texts and shuffle overlay by reading named parts of the drawn art. Records are written as JSON
 * and go through the PvP controller before the screen gets them, so most lists on show are what a
 * parsed server reply gives. Taps are events sent to the parts, and time passes only when a test
 * steps or advances the loop. The table-driven tests open a new screen per case and take it off
 * the stage at the end, restoring the player's power-ups where a case spent them.
 */
#include "testing/ui/SetupScreensFixture.h"
#include "ui/screens/setup/BestMatchesScreen.h"
#include "ui/screens/setup/ShuffleMatchLoading.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "logic/controller/PvPController.h"
#include "logic/controller/QuizController.h"
#include "logic/proxy/SessionProxy.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/vo/OpponentDetails.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "ui/ScreenLayout.h"
#include "ui/UIUtils.h"
#include "ui/popups/header/BestMatchesClockUIManager.h"
#include "ui/popups/header/CountdownTimer.h"
#include "ui/scroll/ScrollController.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace brimble {
namespace {

void click(const std::shared_ptr<rt::DisplayObject>& target)
{
    // A failed ASSERT returns from this helper only: the test is marked failed but goes on without
    // the tap, so the expectations after it may fail as well.
    ASSERT_TRUE(target);
    target->dispatchEvent(std::make_shared<rt::MouseEvent>(std::string(rt::MouseEvent::CLICK), true));
}

std::string textOf(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
{
    // "(none)" tells a missing field from an empty one. The challenged panel expects an empty
    // caption, and that check must not pass because the caption is gone.
    auto field = ScreenLayout::findPart<rt::TextField>(from, path);
    return field ? field->text() : "(none)";
}

bool visible(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
{
    // A missing part counts as hidden, so a false result does not tell whether the part exists.
    // Only the part's own flag is read, not those of its parents.
    auto child = ScreenLayout::findPart<>(from, path);
    return child && child->visible();
}

std::string t(std::string_view key)
{
    return TranslationManager::getText(key);
}

// A best-match record as the game server sends it, with that many best playlists.
std::string record(const std::string& id, int playlists, bool vip = false, int compatibility = 40)
{
    std::string list;
    // Playlist k gets the id k + 1, the name "list k + 1" and k * 100 XP: two playlists give "list
    // 1" with 0 XP and "list 2" with 100. The panel checks count on these names and on this order.
    for (int k = 0; k < playlists; ++k)
        list += std::string(k ? "," : "") + R"({"genreId":")" + std::to_string(k + 1) + R"(","genreName":"list )"
            + std::to_string(k + 1) + R"(","user_xp":)" + std::to_string(k * 100) + "}";
    return R"({"id":")" + id + R"(","name":"name )" + id + R"(","playlists":[)" + list + R"(],"isVip":)"
        + (vip ? "true" : "false") + R"(,"musicCompatibility":)" + std::to_string(compatibility) + "}";
}

class BestMatchesScreenTest : public testing::SetupScreensFixture<> {
protected:
    // Three power-ups to start with let a paid shuffle show as a drop to two and a free one as no
    // change.
    BestMatchesScreenTest() { game.user->setPowerups(3); }
    // The controller learns the records, which go to the screen as the screen manager hands them.
    PvPController::DetailsList learn(const std::vector<std::string>& records)
    {
        std::string details;
        for (const auto& r : records)
            details += (details.empty() ? "" : ",") + r;
        // The records are joined into one reply and parsed, so a malformed record breaks the whole
        // list and not just its own entry. Without records the reply holds an empty array, which
        // is a known list with nobody in it.
        pvp.processBestMatchDetails(rt::JSON::parse(R"({"details":[)" + details + R"(],"reset":1900000000})"));
        return listed();
    }
    std::shared_ptr<BestMatchesScreen> open(const std::optional<PvPController::DetailsList>& matches, int page)
    {
        return show(BestMatchesScreen::create(matches, page));
    }
    std::vector<double> dotAlphas(const BestMatchesScreen& screen) const
    {
        std::vector<double> alphas;
        for (const auto& dot : screen.dots())
            alphas.push_back(dot->alpha());
        return alphas;
    }
    // This makes no list and an empty list look the same. A test that needs the unknown list hands
    // std::nullopt to open() itself.
    PvPController::DetailsList listed() const { return pvp.getBestMatches().value_or(PvPController::DetailsList {}); }
    std::string overlayText(const BestMatchesScreen& screen) const
    {
        // Both a missing overlay and an overlay without its text field give the marker, so
        // comparing it with a translated text fails with a readable message and no null access.
        auto overlay = screen.shuffleMatchLoadingOverlay();
        return overlay && overlay->shuffleTextfield() ? overlay->shuffleTextfield()->text() : "(no overlay)";
    }
    std::shared_ptr<rt::DisplayObject> shuffleButtonOf(const BestMatchesScreen& screen, std::size_t page)
    {
        return ScreenLayout::findPart<>(screen.panels().at(page), "shuffleButton");
    }
    // The refresh button of the page, then the shuffle button of its shuffle look.
    void shuffle(const BestMatchesScreen& screen, std::size_t page)
    {
        click(ScreenLayout::findPart<>(screen.panels().at(page), "refreshButton"));
        // The tap on the refresh button takes the panel to its shuffle look, and that look is
        // ready only after a frame has run. Without this step the shuffle button would be looked
        // for too early.
        loop.stepFrames(1);
        click(shuffleButtonOf(screen, page));
    }
};

// The countdown to the next matches names its units under their digits, and shows them only
// with the digits.
TEST_F(BestMatchesScreenTest, TheCountdownReadsWithItsUnits)
{
    auto screen = open(learn({record("a", 1)}), 0);
    auto timer = screen->bestMatchListTimer();
    const std::pair<const char*, const char*> units[] {
        {"hours", "HOURS_LABEL"}, {"minutes", "MINUTES_LABEL"}, {"seconds", "SECONDS_LABEL"}};
    // The end is set 4 h, 2 min and 14 s ahead. After the loop has advanced one second, 4 h, 2 min
    // and 13 s are left, which reads "04 02 13".
    BestMatchesClockUIManager::initClock(CountdownTimer::nowSeconds() + 4 * 3600 + 2 * 60 + 14);
    loop.advance(1000);
    EXPECT_EQ(textOf(timer, "hours") + " " + textOf(timer, "minutes") + " " + textOf(timer, "seconds"), "04 02 13");
    for (const auto& [digits, key] : units) {
        SCOPED_TRACE(digits);
        auto digit = ScreenLayout::findPart<rt::TextField>(timer, digits);
        auto caption = ScreenLayout::findPart<rt::TextField>(timer, std::string(digits) + "Textfield");
        ASSERT_TRUE(digit && caption);
        EXPECT_EQ(caption->text(), t(key));
        EXPECT_TRUE(caption->visible());
        // Comparing the middles keeps the caption centred under its digits whatever the widths of
        // the two fields are.
        EXPECT_DOUBLE_EQ(caption->x() + caption->width() / 2, digit->x() + digit->width() / 2);
        // The caption may reach up to 2 units into the digits' field, but no further.
        EXPECT_GE(caption->y(), digit->y() + digit->height() - 2);
    }
    // Before the clock has an end, a new clip shows neither digits nor captions.
    BestMatchesClockUIManager::resetForTesting();
    auto waiting = open(listed(), 0);
    for (const auto& [digits, key] : units) {
        EXPECT_FALSE(visible(waiting->bestMatchListTimer(), digits)) << digits;
        EXPECT_FALSE(visible(waiting->bestMatchListTimer(), std::string(digits) + "Textfield")) << digits;
    }
}

TEST_F(BestMatchesScreenTest, ItOpensOnTheGivenPageWithOneCentredPanelAndOneDotPerMatch)
{
    auto ids = learn({record("a", 1), record("b", 1), record("c", 1), record("d", 1), record("e", 1)});
    auto screen = open(ids, 3);
    ASSERT_EQ(screen->panels().size(), 5u);
    EXPECT_EQ(screen->currentPage(), 3);
    // The current page's dot is opaque and the others are at half alpha, so this one vector checks
    // the number of dots as well as the page they mark.
    EXPECT_EQ(dotAlphas(*screen), (std::vector<double> {0.5, 0.5, 0.5, 1, 0.5}));
    // 640-unit pages, each 605-unit panel in the middle of its page.
    EXPECT_DOUBLE_EQ(screen->panels()[0]->x(), 17.5);
    // The margin is (640 - 605) / 2 = 17.5 on each side, and page 4 starts at 4 * 640 = 2560, so
    // its panel stands at 2577.5.
    EXPECT_DOUBLE_EQ(screen->panels()[4]->x(), 4 * 640 + 17.5);
    EXPECT_TRUE(screen->bestMatchListTimer()->visible());
    EXPECT_EQ(textOf(screen->header(), "headerText"), t("BEST_MATCHES"));

    // The page and the dots are checked with no loop step in between: they have to follow the jump
    // at once.
    screen->scrollController()->scrollToPage(1, false);
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(dotAlphas(*screen), (std::vector<double> {0.5, 1, 0.5, 0.5, 0.5}));

    // A later list reopens the same page; a shorter one its last page.
    screen->updateBestMatchesList(learn({record("a", 1), record("f", 1), record("c", 1)}));
    EXPECT_EQ(screen->panels().size(), 3u);
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(textOf(screen->panels()[1], "panelInfoAnimation.info.oppName"), "name f");
    screen->scrollController()->scrollToPage(2, false);
    // The screen is on page 2 of three when a list of two arrives. Index 2 no longer exists, so
    // the page falls back to 1, and the dots are rebuilt for two matches.
    screen->updateBestMatchesList(learn({record("a", 1), record("f", 1)}));
    EXPECT_EQ(screen->currentPage(), 1);
    EXPECT_EQ(dotAlphas(*screen), (std::vector<double> {0.5, 1}));
}

TEST_F(BestMatchesScreenTest, ThePanelShowsTheChallengedLookThePlaylistsOrTheNewPlayerTexts)
{
    // This status between "me" and "played" is what gives the first match its challenged look. It
    // is in place before the screen opens, because the look is chosen as the panels are drawn.
    session->setPvpStatusArray({[] {
        auto status = std::make_shared<PvPStatus>();
        status->initWithObject(rt::Value::object({{"aId", "me"}, {"bId", "played"}}));
        return status;
    }()});
    // "none" sends an empty playlist array while "bare" has no such field at all. Both have to end
    // in the new-player texts.
    auto ids = learn({record("played", 2), record("five", 5), record("none", 0), R"({"id":"bare","name":"bare"})"});
    auto screen = open(ids, 0);
    ASSERT_EQ(screen->panels().size(), 4u);
    struct Case {
        const char* name;
        std::size_t page;
        int frame;
        int rows;
        bool newPlayer;
    };
    // Frame 3 is the challenged look and frame 1 the default one. The "five" record has one
    // playlist more than the panel has rows, so its fifth is left out. The challenged panel shows
    // no rows even though its record has two playlists.
    const Case cases[] = {
        {"challenged", 0, 3, 0, false},
        {"five playlists fill the four rows", 1, 1, 4, false},
        {"no playlists", 2, 1, 0, true},
        {"a record without playlists", 3, 1, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& panel = screen->panels()[c.page];
        EXPECT_EQ(panel->currentFrame(), c.frame);
        for (int k = 0; k < 4; ++k) {
            const std::string row = "panelInfoAnimation.info.playlistName" + std::to_string(k);
            EXPECT_EQ(visible(panel, row), k < c.rows) << row;
            // The text is read only for rows that should show; a hidden row may hold anything.
            if (k < c.rows) {
                EXPECT_EQ(textOf(panel, row), "list " + std::to_string(k + 1));
            }
        }
        // The list's heading and rule go with its rows.
        EXPECT_EQ(visible(panel, "separators"), c.rows > 0);
        EXPECT_EQ(visible(panel, "mostMasteredPlaylists"), c.rows > 0);
        if (c.newPlayer) {
            EXPECT_EQ(textOf(panel, "newPlayer"), t("NEW_BRIMBLE_PLAYER"));
            EXPECT_EQ(textOf(panel, "playWithThem"), t("PLAY_WITH_THEM"));
        }
    }
    // The challenged panel never sent its default look's event: its challenge button has no caption.
    const auto& challenged = screen->panels()[0];
    // The expected value is an empty text, not "(none)": the caption field has to exist and be
    // unfilled.
    EXPECT_EQ(textOf(challenged, "challengeButton.text"), "");
    EXPECT_EQ(textOf(challenged, "challengSent"), t("ALREADY_SENT_CHALLENGE"));
    EXPECT_EQ(textOf(challenged, "seeOther"), t("SEE_ANOTHER_BEST_MATCH"));
    EXPECT_EQ(textOf(challenged, "shuffleButton.textfield"), t("SHUFFLE_MATCH"));
    EXPECT_EQ(textOf(screen->panels()[1], "challengeButton.text"), t("CHALLENGE_BTN"));
    EXPECT_EQ(textOf(screen->panels()[1], "panelInfoAnimation.info.oppName"), "name five");
    EXPECT_EQ(textOf(screen->panels()[1], "musicCompatibility.amount"), "40") << "the badge without its number";
}

TEST_F(BestMatchesScreenTest, AnEmptyListShowsItsTextsAndAMissingOneTheWheel)
{
    // std::nullopt is a list that has not arrived yet, so the wheel turns and no countdown shows.
    // An empty list is an answer, and it swaps the wheel for the texts on the same screen.
    auto waiting = open(std::nullopt, 0);
    EXPECT_TRUE(waiting->loadingWheel());
    EXPECT_TRUE(waiting->panels().empty());
    EXPECT_FALSE(waiting->bestMatchListTimer()->visible());

    waiting->updateBestMatchesList(learn({}));
    EXPECT_FALSE(waiting->loadingWheel());
    ASSERT_TRUE(waiting->noBestMatch());
    EXPECT_EQ(textOf(waiting->noBestMatch(), "title"), t("NO_BEST_MATCH_TITLE"));
    EXPECT_EQ(textOf(waiting->noBestMatch(), "description"), t("NO_BEST_MATCH_DESCRIPTION"));
    EXPECT_FALSE(waiting->bestMatchListTimer()->visible());
    EXPECT_TRUE(waiting->dots().empty());
}

TEST_F(BestMatchesScreenTest, TheChallengeButtonStartsAGameWithTheBestMatchAndItsPlaylists)
{
    auto screen = open(learn({record("a", 2), record("b", 2)}), 1);
    // The tap is on page 1, so the request has to name "b". A handler bound to the wrong page
    // would name "a".
    click(ScreenLayout::findPart<>(screen->panels()[1], "challengeButton"));
    ASSERT_TRUE(quiz.pvpStateMachine());
    rt::Value data = quiz.pvpStateMachine()->pvpModel()->quizRequestData;
    EXPECT_EQ(data.get("bestMatch").toInt32(), 1);
    EXPECT_EQ(data.get("opponentId").toString(), "b");
    ASSERT_TRUE(data.get("forcedPlaylists").isArray());
    // Both of b's playlists travel with the request.
    EXPECT_EQ(data.get("forcedPlaylists").asArray()->items.size(), 2u);
}

TEST_F(BestMatchesScreenTest, PicturesAndTheirTapsFollowThePlayersVipStatus)
{
    auto screen = open(learn({record("a", 1)}), 0);
    const auto panel = screen->panels()[0];
    EXPECT_TRUE(visible(panel, "infoButton"));
    click(ScreenLayout::findPart<>(panel, "panelInfoAnimation.info.oppPic"));
    click(ScreenLayout::findPart<>(panel, "infoButton"));
    // The picture and the info button lead to the same explanation, so one tap on each makes two
    // calls.
    EXPECT_EQ(callsOf("showNoPictureExplanationPopUp"), 2);

    // Becoming VIP redraws: no info button, the default photo for a player without a picture.
    game.vip = true;
    screen->onVipStatusChange();
    const auto vipPanel = screen->panels()[0];
    // The local variable still holds the old panel, so comparing the two clips proves a redraw.
    // Parts found in the old panel are of no use from here on.
    EXPECT_NE(vipPanel, panel);
    EXPECT_FALSE(visible(vipPanel, "infoButton"));
    auto pic = ScreenLayout::findPart<rt::DisplayObjectContainer>(vipPanel, "panelInfoAnimation.info.oppPic");
    ASSERT_TRUE(pic);
    EXPECT_EQ(pic->numChildren(), 1);
    click(pic);
    // The count stays at two: the VIP player's tap on the picture brings no explanation.
    EXPECT_EQ(callsOf("showNoPictureExplanationPopUp"), 2);
}

// The shuffle overlay: a text every 2000 ms from the first at once; the list is drawn at the
// second tick when it came sooner, or as it comes after that.
TEST_F(BestMatchesScreenTest, TheShuffleOverlayCyclesItsTextsUntilTheListIsDrawn)
{
    struct Case {
        const char* name;
        double replyAt;
        std::vector<std::pair<double, std::string>> texts; // time and text then
        double drawnAt;
    };
    // Ticks fall at 0, 2000, 4000 ms and so on. A reply at 1000 ms waits until 4000, when two
    // texts have had their 2000 ms each. A reply at 7000 ms finds that already done and is drawn
    // at once. At 6000 ms the fourth text is the first one again, as there are three keys.
    const std::vector<Case> cases {
        {"a reply after 1000 ms", 1000, {{0, "CHECKING_MASTERY_LABEL"}, {2000, "CHECKING_OPPONENT_LABEL"}}, 4000},
        {"a reply after 7000 ms", 7000,
            {{0, "CHECKING_MASTERY_LABEL"}, {2000, "CHECKING_OPPONENT_LABEL"}, {4000, "EXPANDING_SEARCH_LABEL"},
                {6000, "CHECKING_MASTERY_LABEL"}},
            7000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto ids = learn({record("a", 1), record("b", 1), record("c", 1)});
        auto screen = open(ids, 1);
        shuffle(*screen, 1);
        // The power-up is gone as soon as the button is tapped, before any reply.
        EXPECT_EQ(game.user->powerups(), 2);
        ASSERT_TRUE(screen->shuffleMatchLoadingOverlay());
        EXPECT_EQ(screen->refreshedPanel(), 1);
        EXPECT_FALSE(screen->scrollableContent()->scrollRect()) << "no paging under the overlay";
        double now = 0;
        bool replied = false;
        // Advances the loop to the given time but stops on the way for a reply that falls due.
        // With a reply at 1000, until(2001) runs 1000 ms, delivers it and then runs the other
        // 1001. The loop takes steps, not times, so "now" has to be kept up to date on both paths.
        auto until = [&](double at) {
            if (!replied && c.replyAt <= at) {
                loop.advance(c.replyAt - now);
                now = c.replyAt;
                replied = true;
                pvp.onShuffleBestMatch(rt::Value(R"({"newbestmatch":)" + record("z", 1) + R"(,"powerups":2})"));
                // The controller takes the reply, and the test then hands the new list to the
                // screen itself, as the screen manager would.
                screen->updateBestMatchesList(listed());
            }
            loop.advance(at - now);
            now = at;
        };
        // Each text is looked at one millisecond after its tick is due, the end likewise.
        for (const auto& [at, key] : c.texts) {
            until(at + 1);
            EXPECT_EQ(overlayText(*screen), t(key)) << at;
        }
        // Looking one millisecond before and one after the due time pins the moment of drawing: an
        // overlay that went too early or too late would fail one of the two checks.
        until(c.drawnAt - 1);
        EXPECT_TRUE(screen->shuffleMatchLoadingOverlay()) << "still covered just before";
        until(c.drawnAt + 1);
        EXPECT_FALSE(screen->shuffleMatchLoadingOverlay());
        EXPECT_FALSE(screen->timer());
        ASSERT_EQ(screen->panels().size(), 3u);
        EXPECT_EQ(textOf(screen->panels()[1], "panelInfoAnimation.info.oppName"), "name z");
        // The replaced page slides its details in, then the pager is drawn at rest.
        auto sliding = ScreenLayout::findPart<rt::MovieClip>(screen->panels()[1], "panelInfoAnimation");
        auto still = ScreenLayout::findPart<rt::MovieClip>(screen->panels()[0], "panelInfoAnimation");
        // Frame 8 is the details' resting frame. The replaced panel is still short of it, while
        // its neighbour was drawn there directly.
        EXPECT_LT(sliding->currentFrame(), 8);
        EXPECT_EQ(still->currentFrame(), 8);
        // Keeps the sliding panel for comparison, as the redraw after the slide puts another clip
        // in its place.
        const auto slidingPanel = screen->panels()[1];
        loop.stepFrames(10);
        EXPECT_NE(screen->panels()[1], slidingPanel) << "drawn again when the details are in";
        EXPECT_EQ(ScreenLayout::findPart<rt::MovieClip>(screen->panels()[1], "panelInfoAnimation")->currentFrame(), 8);
        EXPECT_TRUE(screen->scrollableContent()->scrollRect()) << "paging is back";
        stage->removeChild(screen);
        // The shuffle left two power-ups. The next case expects 3 - 1 = 2 again, so it has to
        // start from three.
        game.user->setPowerups(3);
    }
}

TEST_F(BestMatchesScreenTest, ARefusedOrFailedShuffleEndsTheOverlayAndGivesPagingBack)
{
    struct Case {
        const char* name;
        int powerUps;
        const char* reply; // none: refused before any request
        const char* popup; // none: only logged
    };
    // The popup column is read in two ways: with a reply it is the title of a game popup, and
    // without one it is a call to the screen manager. A null popup with a reply means that no
    // popup may appear.
    const Case cases[] = {
        {"no power-up left", 0, nullptr, "showBuyPowerUpsPopUp"},
        {"an error reply", 2, R"({"error":"GENERIC_ERROR"})", "T(BEST_MATCH_ERROR_POPUP_TITLE)"},
        {"an empty reply", 2, "", nullptr},
        {"an unreadable reply", 2, "{oops", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game.user->setPowerups(c.powerUps);
        game.popups.clear();
        auto screen = open(learn({record("a", 1), record("b", 1)}), 1);
        // Cleared after opening the screen, so that the calls counted below come from the shuffle
        // alone.
        screens->calls.clear();
        shuffle(*screen, 1);
        if (c.reply) {
            EXPECT_TRUE(screen->shuffleMatchLoadingOverlay());
            loop.advance(1000);
            pvp.onShuffleBestMatch(rt::Value(c.reply));
            if (c.popup) {
                ASSERT_EQ(game.popups.size(), 1u);
                EXPECT_EQ(game.popups[0].title, c.popup);
            } else {
                EXPECT_TRUE(game.popups.empty());
            }
        } else {
            EXPECT_EQ(callsOf(c.popup), 1);
        }
        EXPECT_FALSE(screen->shuffleMatchLoadingOverlay());
        EXPECT_FALSE(screen->timer());
        // -1 stands for no panel being replaced; page numbers start at 0.
        EXPECT_EQ(screen->refreshedPanel(), -1);
        EXPECT_TRUE(screen->scrollableContent()->scrollRect()) << "paging is back at once";
        // A shuffle without a new match sends no list to the screen, so the matches already on
        // show stay.
        EXPECT_EQ(callsOf("updateBestMatchesList"), 0);
        stage->removeChild(screen);
    }
}

TEST_F(BestMatchesScreenTest, AVipShuffleShowsNoPriceAndClosingReturnsToTheDefaultLook)
{
    game.vip = true;
    auto screen = open(learn({record("a", 1)}), 0);
    // This refers to an entry of the screen's own panel list, which a redraw fills with new clips.
    // It is last used before the shuffle below; from there on the panel is looked up again.
    const auto& panel = screen->panels()[0];
    click(ScreenLayout::findPart<>(panel, "refreshButton"));
    loop.stepFrames(1);
    EXPECT_EQ(panel->currentFrame(), 2);
    EXPECT_FALSE(visible(panel, "shuffleButton.powerUps"));
    EXPECT_FALSE(visible(panel, "shuffleButton.itemNote"));
    EXPECT_TRUE(visible(panel, "closeShuffleButton"));

    click(ScreenLayout::findPart<>(panel, "closeShuffleButton"));
    loop.stepFrames(1);
    EXPECT_EQ(panel->currentFrame(), 1);
    // The default look's handlers are set once: one tap starts one game.
    click(ScreenLayout::findPart<>(panel, "challengeButton"));
    // The default look has been entered twice by now, at the opening and after closing the
    // shuffle. A second challenge handler would make this count two.
    EXPECT_EQ(game.user->getCountGamesPlayedWithSamePlaylists(), 1);

    click(ScreenLayout::findPart<>(panel, "refreshButton"));
    loop.stepFrames(1);
    click(shuffleButtonOf(*screen, 0));
    EXPECT_EQ(game.user->powerups(), 3) << "a VIP player pays nothing";
    EXPECT_TRUE(screen->shuffleMatchLoadingOverlay());
    // The refresh button was tapped twice and the shuffle button once. Closing the shuffle look
    // adds to neither count.
    EXPECT_EQ(std::count(game.events.begin(), game.events.end(), "Refresh Best Match"), 2);
    EXPECT_EQ(std::count(game.events.begin(), game.events.end(), "Shuffle Best Match"), 1);
}

TEST_F(BestMatchesScreenTest, LeavingTheStageStopsTheShuffleTimer)
{
    auto screen = open(learn({record("a", 1)}), 0);
    shuffle(*screen, 0);
    // The timer has to be running first, or its absence after the removal would prove nothing.
    ASSERT_TRUE(screen->timer());
    stage->removeChild(screen);
    EXPECT_FALSE(screen->timer());
    EXPECT_FALSE(screen->scrollController());
}

TEST_F(BestMatchesScreenTest, TheRegistryBuildsTheScreenAndForwardsNewLists)
{
    auto& slot = ScreenRegistry::instance().BestMatchesScreen;
    ASSERT_TRUE(slot.factory);
    auto built = slot.factory(learn({record("a", 1)}), 0);
    EXPECT_TRUE(slot.matches(built));
    // The factory hands back a plain sprite. It goes on the stage before the slot sends it a new
    // list, and the test casts it back only to look at its panels.
    stage->addChild(built);
    loop.stepFrames(1);
    slot.updateBestMatchesList(*built, learn({record("a", 1), record("b", 1)}));
    EXPECT_EQ(std::static_pointer_cast<BestMatchesScreen>(built)->panels().size(), 2u);
    // A panel challenges and shuffles its player by id: a match without one, or none at all, has none.
    auto named = learn({record("c", 1)});
    // Of the three entries, one is null and one has a name but no id, so only c's record gets a
    // panel. It becomes page 0 although it stood third in the list.
    slot.updateBestMatchesList(
        *built, {nullptr, std::make_shared<OpponentDetails>(rt::Value::object({{"name", "nobody"}})), named[0]});
    ASSERT_EQ(std::static_pointer_cast<BestMatchesScreen>(built)->panels().size(), 1u);
    EXPECT_EQ(
        textOf(std::static_pointer_cast<BestMatchesScreen>(built)->panels()[0], "panelInfoAnimation.info.oppName"),
        "name c");
}

} // namespace
} // namespace brimble
