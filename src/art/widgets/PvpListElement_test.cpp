/*
 * Checks the list row together with its real action button. StateTable compares each state's
 * frame, labels and event with a table written out separately from the row's own. The second test
 * covers unset and unknown states and a row reused after waiting, and the last sends pointer
 * events to the button before, during and after the delete animation.
 */
#include "PlayQuizButton.h"
#include "PvpListElement.h"
#include "WidgetTestFixture.h"

#include "runtime/display/MouseEvent.h"

using namespace brimble;
using brimble::testing::WidgetTest;

struct Row : WidgetTest {
    void SetUp() override { load(nullptr, true); }
    static void send(rt::MovieClip& clip, std::string_view type)
    {
        clip.dispatchEvent(std::make_shared<rt::MouseEvent>(type));
    }
};

TEST_F(Row, StateTable)
{
    struct Case {
        const char* state;
        int frame;
        const char* action; // null: hidden
        const char* flavor;
        const char* event; // null: none
    } cases[] = {
        {"playState", 1, "PlayNormal", "Play", nullptr},
        {"challengeState", 2, "ChallengeNormal", "NewChallenge", "NEW_CHALLENGE_ADDED"},
        {"nudgeState", 1, "NudgeNormal", "Nudge", nullptr},
        {"waitingState", 1, nullptr, "Waiting", nullptr},
        {"gameOverState", 1, "GameOverNormal", "Waiting", nullptr},
        {"fbChallengeState", 3, "FBChallengeNormal", "Nudge", "NEW_FB_OPPONENT_ADDED"},
        {"bestMatchesState", 4, "BestNormal", "seeMore", "NEW_BEST_MATCH_ADDED"},
    };
    for (auto& c : cases) {
        // Each case gets a new row, because states without a row frame leave the playhead where
        // the last state put it and would fail the check for frame 1.
        auto row = make<PvpListElement>("PvpListElement");
        EXPECT_FALSE(row->bottomBg->visible()) << "frame 1 hides it";
        std::vector<std::string> events;
        // All three events are listened to in every case, so a wrong or an extra one shows up as
        // well as a missing one.
        for (auto type : {"NEW_CHALLENGE_ADDED", "NEW_FB_OPPONENT_ADDED", "NEW_BEST_MATCH_ADDED"})
            row->addEventListener(type, [&events, type] { events.emplace_back(type); });
        row->currentState = c.state;
        // The loop is not stepped before the checks, so the event has to arrive within this call.
        row->updateState();
        EXPECT_EQ(row->currentFrame(), c.frame) << c.state;
        EXPECT_FALSE(row->isPlaying()) << c.state;
        EXPECT_EQ(row->action->visible(), c.action != nullptr) << c.state;
        // The hidden button of the waiting state keeps whatever label it had, so its label is not
        // compared.
        if (c.action) {
            EXPECT_EQ(label(*row->action), c.action) << c.state;
        }
        EXPECT_EQ(label(*row->flavorStatus), c.flavor) << c.state;
        EXPECT_EQ(events, c.event ? std::vector<std::string> {c.event} : std::vector<std::string> {}) << c.state;
    }
    EXPECT_TRUE(traces.empty());
}

TEST_F(Row, UnknownStatesTracedAndAPooledRowShowsItsActionAgain)
{
    auto row = make<PvpListElement>("PvpListElement");
    row->currentState = "playState";
    row->updateState();
    // "deleteState" is unknown although the row has a DELETE_STATE constant, since that constant
    // holds "gameOverState". Both tries must leave the looks of the play state in place.
    for (auto unknown : {std::optional<std::string>(), std::optional<std::string>("deleteState")}) {
        row->currentState = unknown;
        row->updateState();
        EXPECT_EQ(label(*row->action), "PlayNormal");
        EXPECT_EQ(label(*row->flavorStatus), "Play");
    }
    EXPECT_EQ(traces, (std::vector<std::string> {"unrecognized state", "unrecognized state"}));

    // Reused from the pool after waiting, the row shows its play action.
    row->currentState = "waitingState";
    row->updateState();
    EXPECT_FALSE(row->action->visible());
    row->currentState = "playState";
    row->updateState();
    EXPECT_TRUE(row->action->visible());
    EXPECT_EQ(label(*row->action), "PlayNormal");
}

TEST_F(Row, DeleteLookAndPresses)
{
    auto row = make<PvpListElement>("PvpListElement");
    row->currentState = "gameOverState";
    row->updateState();
    auto& button = *row->action;
    struct Step {
        const char* event;
        const char* look;
    } steps[] = {
        {"mouseDown", "GameOverClicked"}, {"mouseOver", "GameOverClicked"}, // already pressed: nothing to change
        {"mouseOut", "GameOverNormal"}, {"mouseOut", "GameOverNormal"}, // already normal
    };
    for (auto& s : steps) {
        send(button, s.event);
        EXPECT_EQ(label(button), s.look) << s.event;
    }

    row->makeDeleteAppear();
    EXPECT_TRUE(row->shouldDelete);
    EXPECT_EQ(label(button), "DeletePlay");
    // Two steps leave the animation still running, which is the condition under which the pointer
    // is ignored.
    loop.stepFrames(2);
    // The pointer crossing the row while the button turns into a delete button leaves it alone.
    send(button, "mouseOver");
    send(button, "mouseDown");
    send(button, "mouseOut");
    loop.stepFrames(8);
    // Had one of the three events stopped the clip, it would still stand on "DeletePlay" after
    // these steps.
    EXPECT_EQ(label(button), "DeleteNormal");
    EXPECT_FALSE(button.isPlaying());
    // Now that the animation has ended, the ordinary swap works again and turns "DeleteNormal"
    // into "DeleteClicked".
    send(button, "mouseDown");
    EXPECT_EQ(label(button), "DeleteClicked");

    // The state name never changed while the delete look was shown, so it can be returned and its
    // look restored.
    EXPECT_EQ(row->makeDeleteDisappear(), std::optional<std::string>("gameOverState"));
    EXPECT_FALSE(row->shouldDelete);
    EXPECT_EQ(label(button), "GameOverNormal");
}
