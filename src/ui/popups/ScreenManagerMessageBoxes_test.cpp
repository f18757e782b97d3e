/*
 * Drives the boxes through real clicks and a hand-stepped loop, over a popup layer made of three
 * lambdas and the single slot current. The layer and the button callbacks write to one list, seen,
 * so the order of showing, removing and answering is checked by comparing lists. Futures are
 * checked through an outcome string that starts as "pending". The last test drops the boxes
 * halfway through an exit.
 */
#include "ui/popups/ScreenManagerMessageBoxes.h"

#include "art/widgets/Button.h"
#include "async/TriggerFuture.h"
#include "platform/native/AirAlert.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "testing/ui/PhoneStage.h"
#include "ui/SoundManager.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// The boxes on a popup layer that holds one popup at a time and tells the boxes what it takes
// away, as the manager's does.
class ScreenManagerMessageBoxesTest : public ::testing::Test {
protected:
    ScreenManagerMessageBoxesTest()
    {
        rt::testing::resetAll();
        stage = testing::phoneStage();
        ScreenManagerMessageBoxes::PopUps popUps;
        popUps.show = [this](const std::shared_ptr<rt::Sprite>& popup) {
            // This is the fixture's own remove, which records nothing. "removed" therefore enters
            // the list just when the boxes ask for the removal themselves, not when one popup
            // replaces another.
            remove();
            seen.push_back("shown");
            current = popup;
            stage->addChild(popup);
        };
        popUps.current = [this] { return current; };
        popUps.remove = [this] {
            seen.push_back("removed");
            remove();
        };
        boxes = std::make_shared<ScreenManagerMessageBoxes>(std::move(popUps));
    }
    ~ScreenManagerMessageBoxesTest() override { rt::testing::resetAll(); }

    void remove()
    {
        if (!current)
            return;
        // The slot is emptied before the boxes are told, so they would find no current popup if
        // they asked during the call.
        auto removed = std::exchange(current, nullptr);
        UIUtils::removeFromParent(removed);
        // Null once a test has reset the boxes.
        if (boxes)
            boxes->removed(removed);
    }
    std::shared_ptr<rt::MovieClip> box() const { return std::dynamic_pointer_cast<rt::MovieClip>(current); }
    void press(const std::shared_ptr<rt::MovieClip>& container, const char* name)
    {
        auto popup = std::dynamic_pointer_cast<rt::MovieClip>(container->getChildByName("popup"));
        auto button = std::dynamic_pointer_cast<Button>(popup->getChildByName(name));
        // Ends this helper and not the calling test, but keeps a missing button from being
        // dereferenced.
        ASSERT_TRUE(button) << name;
        button->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }
    // Past the box's exit animation.
    void exitAnimation() { loop.stepFrames(12); }
    ScreenManagerMessageBoxes::Callback record(const char* what)
    {
        // The label lands in the same list as the layer's own entries, which is what lets a case
        // check that the box went before its callback.
        return [this, what] { seen.push_back(what); };
    }

    rt::testing::ManualLoop loop;
    SoundManager sounds;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<rt::Sprite> current;
    std::vector<std::string> seen;
    std::shared_ptr<ScreenManagerMessageBoxes> boxes;
};

// A pressed box goes once its exit has played and only then runs its button's callback; a popup
// shown over it meanwhile is not the box's to take away.
TEST_F(ScreenManagerMessageBoxesTest, APressedBoxGoesAfterItsExitAndBeforeItsCallback)
{
    struct Case {
        const char* name;
        std::function<void()> show;
        const char* button;
        // When true, a second box is shown between the press and the end of the first one's exit.
        bool coveredDuringExit;
        std::vector<std::string> seen;
    };
    const std::vector<Case> table {
        {"one button", [this] { boxes->showOneButton("T", "M", record("ok"), "OK", false, false); }, "button", false,
            {"shown", "removed", "ok"}},
        {"yes", [this] { boxes->showTwoButton("T", "M", record("yes"), record("no"), {}, {}, false, nullptr); },
            "yesButton", false, {"shown", "removed", "yes"}},
        {"no", [this] { boxes->showTwoButton("T", "M", record("yes"), record("no"), {}, {}, false, nullptr); },
            "noButton", false, {"shown", "removed", "no"}},
        {"covered", [this] { boxes->showError("T", "M", record("ok"), false); }, "button", true,
            {"shown", "shown", "ok"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        // Takes away what the last case left on display, such as the covering box, before the list
        // is emptied. Each row then starts from its own show.
        remove();
        seen.clear();
        c.show();
        press(box(), c.button);
        // The press alone neither removes the box nor runs the callback, as both wait for the exit
        // to end.
        EXPECT_EQ(seen, std::vector<std::string> {"shown"});
        if (c.coveredDuringExit)
            boxes->showOneButton("Over", "", nullptr, "OK", false, false);
        auto onTop = current;
        exitAnimation();
        // In the covered case the list is shown, shown, ok: the second box replaced the first, so
        // the first finds another popup on top, asks for no removal and still runs its callback.
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(current, c.coveredDuringExit ? onTop : nullptr);
    }
}

// A box's future answers through the button pressed, even as the box goes before the answer,
// and fails as "dismissed" once the box is taken away unanswered; a phone alert leaves the popup
// on display unbound to the future.
TEST_F(ScreenManagerMessageBoxesTest, AFutureAnswersByItsButtonOrFailsWithItsBoxTakenAway)
{
    struct Case {
        const char* name;
        std::function<IScreenManager::FuturePtr()> show;
        // Null stands for a box that is taken away with no button pressed.
        const char* button;
        const char* outcome;
    };
    const std::vector<Case> table {
        {"one button", [this] { return boxes->showOneButtonWithFuture("T", "M", "OK", false, false); }, "button",
            "success"},
        {"yes", [this] { return boxes->showTwoButtonWithFuture("T", "M", {}, {}, false, nullptr); }, "yesButton",
            "success"},
        {"no", [this] { return boxes->showTwoButtonWithFuture("T", "M", {}, {}, false, nullptr); }, "noButton",
            "failure:null"},
        {"error", [this] { return boxes->showErrorWithFuture("T", "M", false); }, "button", "failure:null"},
        {"one button taken away", [this] { return boxes->showOneButtonWithFuture("T", "M", "OK", false, false); },
            nullptr, "failure:dismissed"},
        {"error taken away", [this] { return boxes->showErrorWithFuture("T", "M", false); }, nullptr,
            "failure:dismissed"},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        remove();
        std::string outcome = "pending";
        auto future = c.show();
        future->onSuccess([&] { outcome = "success"; });
        // A future failed without a reason reads "failure:null", and one failed by the box's
        // removal reads "failure:dismissed", so the two paths can be told apart.
        future->onError([&](const Failure& f) { outcome = "failure:" + f.toString(); });
        if (c.button) {
            press(box(), c.button);
            exitAnimation();
        } else {
            // Goes through the layer, which tells the boxes of the removal. No press was reported,
            // so the future fails.
            remove();
        }
        EXPECT_EQ(outcome, c.outcome);
    }

    AirAlert::setSupportedForTesting(true);
    // Asks for no native alert, so it becomes a popup even though alerts are now supported. It is
    // the one the next future must not be tied to.
    boxes->showOneButton("Below", "", nullptr, "OK", false, false);
    std::string outcome = "pending";
    boxes->showErrorWithFuture("T", "M", true)->onError([&] { outcome = "failed"; });
    // Takes away the box below. Had pending bound the alert's future to it, the outcome would
    // already be "failed".
    remove();
    EXPECT_EQ(outcome, "pending");
    // The alert has a single button, at index 0, and pressing it reaches the callback that fails
    // the future.
    AirAlert::getInstance().press(0);
    EXPECT_EQ(outcome, "failed");
    // The setting is static and would otherwise carry over into later tests.
    AirAlert::setSupportedForTesting(false);
}

// Once the boxes are gone, a pressed box's exit leaves the popup layer alone; its callback still runs.
TEST_F(ScreenManagerMessageBoxesTest, AnExitAfterTheBoxesAreGoneLeavesThePopupsAlone)
{
    boxes->showOneButton("T", "", record("ok"), "OK", false, false);
    press(box(), "button");
    // Dropped after the press, so the handler is already waiting for the exit and finds its weak
    // reference expired when the exit ends.
    boxes.reset();
    exitAnimation();
    // No "removed" between the two entries: with the boxes gone, nobody asks the layer to act, and
    // the popup stays in its slot.
    EXPECT_EQ(seen, (std::vector<std::string> {"shown", "ok"}));
    EXPECT_NE(current, nullptr);
}

} // namespace
} // namespace brimble
