/*
 * Drives the screen as a player would: it is put on a stage, its tabs and rows get mouse events,
 * and the tests read back row names, meters and opened profiles. Three opponents serve as data,
 * and the rows are compared by name, so an expected order is a list of names. One test saves the
 * screen's record, builds a second screen from it and checks that tab, activity map and scroll
 * position come back. The last test checks the row-range arithmetic without a stage, then an empty
 * screen over two frames.
 */
#include "ui/screens/profile/CurrentOpponentsScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/WidgetBases.h"
#include "core/translations/TranslationManager.h"
#include "logic/controller/ProfileController.h"
#include "logic/vo/OpponentDetails.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/reflect/Reflection.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "testing/ui/ProfilePageTest.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"
#include "ui/scroll/ScrollController.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

// Keeps the ids it is asked to open, so a test can tell which row was opened and that a drag added
// nothing.
class OpeningProfiles : public ProfileController {
public:
    void showProfileFromId(const std::string& id) override { opened.push_back(id); }
    std::vector<std::string> opened;
};

std::string nameOf(const std::shared_ptr<rt::MovieClip>& row)
{
    auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(row);
    auto field = std::dynamic_pointer_cast<rt::TextField>(container->getChildByName("opponentName"));
    return field ? field->text() : "<none>";
}

class CurrentOpponentsScreenTest : public testing::ProfilePageTest {
protected:
    // alice and Bob tie on lastConnection, so the online tab has to settle a tie. The lower-case
    // "alice" tests that names sort without regard to case: by character code "B" (66) would come
    // before "a" (97).
    static std::shared_ptr<ProfileDetails> details()
    {
        rt::Value list = rt::Value::newArray();
        list.asArray()->push(rt::Value::object({{"id", "a"}, {"name", "alice"}, {"lastConnection", 100}}));
        list.asArray()->push(rt::Value::object({{"id", "b"}, {"name", "Bob"}, {"lastConnection", 100}}));
        list.asArray()->push(rt::Value::object({{"id", "c"}, {"name", "Cy"}, {"lastConnection", 300}}));
        return std::make_shared<ProfileDetails>(rt::Value::object({{"id", "p"}, {"opponents", list}}));
    }
    std::vector<std::string> names(const std::shared_ptr<CurrentOpponentsScreen>& screen)
    {
        std::vector<std::string> out;
        for (const auto& row : screen->cells())
            out.push_back(nameOf(row));
        return out;
    }

    OpeningProfiles profiles;
};

TEST_F(CurrentOpponentsScreenTest, TabsOrderTheRowsAndTheMapAddsMarksAndMeters)
{
    auto screen = CurrentOpponentsScreen::create();
    auto held = details();
    screen->setProfileDetails(held);
    stage->addChild(screen);
    EXPECT_EQ(screen->currentState(), "onSt");
    // Cy's 300 comes first; the two at 100 come out in the reverse of the order they were given
    // in.
    EXPECT_EQ(names(screen), std::vector<std::string>({"Cy", "Bob", "alice"}));
    auto meter = [](const std::shared_ptr<rt::MovieClip>& row) {
        return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(row)->getChildByName("musicCompatibility");
    };
    // No activity map has arrived yet, so there is no compatibility to show.
    EXPECT_FALSE(meter(screen->cells()[0])->visible());

    // Sends a click without a press, which is enough for a tab. The row taps below send MOUSE_DOWN
    // first.
    auto tap = [](const std::shared_ptr<rt::DisplayObject>& target) {
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    };
    auto tab = [&](const char* name) {
        return std::dynamic_pointer_cast<rt::DisplayObjectContainer>(screen->contentTop())->getChildByName(name);
    };
    tap(tab("middleTab"));
    EXPECT_EQ(names(screen), std::vector<std::string>({"alice", "Bob", "Cy"}));
    EXPECT_EQ(held->getOpponents()[0]->getName(), std::optional<std::string>("alice")); // sorted in place

    tap(tab("lastTab"));
    // Cy is left out of the map on purpose: its row must sort last and keep its meter hidden.
    screen->update({{"a", {true, 97.5}}, {"b", {false, 120}}});
    EXPECT_EQ(screen->currentState(), "muCoSt");
    EXPECT_EQ(names(screen), std::vector<std::string>({"Bob", "alice", "Cy"}));
    auto amount = [&](const std::shared_ptr<rt::MovieClip>& row) {
        auto clip = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(meter(row));
        return std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName("amount"))->text();
    };
    // Bob's 120 is shown as 100 and alice's 97.5 as 98. The search allows for other text around
    // the number.
    EXPECT_NE(amount(screen->cells()[0]).find("100"), std::string::npos);
    EXPECT_NE(amount(screen->cells()[1]).find("98"), std::string::npos);
    EXPECT_FALSE(meter(screen->cells()[2])->visible());

    // A tap opens the row's opponent; a drag of 11 pixels opens nothing.
    auto row = screen->cells()[1];
    row->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN));
    tap(row);
    EXPECT_EQ(profiles.opened, std::vector<std::string>({"a"}));
    row->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::MOUSE_DOWN));
    // Moving the row between press and click stands in for a scroll under the finger.
    row->setY(row->y() + 11);
    tap(row);
    EXPECT_EQ(profiles.opened.size(), 1u);
}

TEST_F(CurrentOpponentsScreenTest, TheHistoryRestoresTabMapAndScroll)
{
    auto screen = CurrentOpponentsScreen::create();
    screen->setProfileDetails(details());
    stage->addChild(screen);
    screen->update({{"c", {true, 0}}});
    rt::Value record = screen->getData();
    // Both values are changed from what the first screen had, so the second can only get them from
    // the record.
    record.set("scrollPosition", 40);
    record.set("currentState", "naSt");
    stage->removeChildren();
    EXPECT_EQ(game.timedEvents.back(), "stop:Show Profile Opponents");

    // The second screen comes from the class info, without knowing the concrete type, and gets its
    // record before it joins the stage.
    auto rebuilt = std::dynamic_pointer_cast<CurrentOpponentsScreen>(screen->getClass().create());
    ASSERT_TRUE(rebuilt);
    rebuilt->renderWithData(record);
    stage->addChild(rebuilt);
    EXPECT_EQ(rebuilt->currentState(), "naSt");
    EXPECT_EQ(names(rebuilt), std::vector<std::string>({"alice", "Bob", "Cy"}));
    EXPECT_DOUBLE_EQ(rebuilt->getData().get("opponentsInfo").get("c").get("online").toNumber(), 1);
    ASSERT_TRUE(rebuilt->scrollController());
    // Compares the record with the controller's own position, not with 40.
    EXPECT_DOUBLE_EQ(
        rebuilt->getData().get("scrollPosition").toNumber(), rebuilt->scrollController()->scrollPosition().y);
}

TEST_F(CurrentOpponentsScreenTest, VisibleRowsKeepThreeRowsBeyondTheViewport)
{
    struct Case {
        const char* name;
        double top, bottom;
        int cellHeight, count, first, last;
    } cases[] {
        {"30 rows, 1100 to 1700", 1100, 1700, 110, 30, 7, 18},
        {"at the top", 0, 600, 110, 30, 0, 8},
        {"past the end", 5000, 5600, 110, 30, 29, 29},
        {"no rows", 0, 600, 110, 0, 0, -1},
        {"no row height", 0, 600, 0, 30, 0, -1},
    };
    for (const auto& c : cases) {
        // Names the failing case in the output, as the loop goes on after a failed EXPECT.
        SCOPED_TRACE(c.name);
        auto [first, last] = CurrentOpponentsScreen::visibleRows(c.top, c.bottom, c.cellHeight, c.count);
        EXPECT_EQ(first, c.first);
        EXPECT_EQ(last, c.last);
    }
    // An empty list: no rows, and a frame does nothing.
    auto screen = CurrentOpponentsScreen::create();
    stage->addChild(screen);
    loop.stepFrames(2);
    EXPECT_TRUE(screen->cells().empty());
}

} // namespace
} // namespace brimble
