/*
 * Tests a tab first alone and then in the shop footer. The first test touches a two-frame tab on
 * the stage and tells a tap, which selects, from a drag off, which does not, then checks a tab
 * that never reached the stage. The second loads the footer symbol and follows the glow that a
 * selected tab carries on its caption.
 */
#include "ShopTab.h"
#include "WidgetTestFixture.h"

#include "runtime/display/TextField.h"

using namespace brimble;
using brimble::testing::WidgetTest;

namespace {
constexpr const char* Tab = R"({"name": "Tab", "base": "ShopTab", "totalFrames": 2, "bounds": [0, 0, 100, 100]})";
}

struct Tabs : WidgetTest {
    void SetUp() override { load(Tab); }
};

TEST_F(Tabs, TouchShowsSelectionAClickKeepsIt)
{
    struct Case {
        const char* name;
        bool selected;
        bool release; // over the tab (a click) or dragged off
        int frame;
        bool selectedAfter;
    } cases[] = {
        {"unselected, dragged off", false, false, 1, false},
        {"selected, dragged off", true, false, 2, true},
        {"unselected, tapped", false, true, 2, true},
        {"selected, tapped again", true, true, 2, true},
    };
    for (auto& c : cases) {
        auto tab = make<ShopTab>("Tab");
        // Joining the stage is what attaches the tab's pointer listeners, so it must come before
        // the touch.
        stage->addChild(tab);
        if (c.selected)
            tab->select();
        stage->touchBegin(50, 50);
        EXPECT_EQ(tab->currentFrame(), 2) << c.name;
        if (c.release)
            stage->touchEnd(50, 50);
        else {
            // The bounds end at 100, so 300 is outside the tab: it gets a mouse out, and release()
            // returns an unselected one to frame 1.
            stage->touchMove(300, 300);
            stage->touchEnd(300, 300);
        }
        EXPECT_EQ(tab->currentFrame(), c.frame) << c.name;
        EXPECT_EQ(tab->getIsSelected(), c.selectedAfter) << c.name;
        // The next tab covers the same spot, so this one must be gone before the next touch.
        stage->removeChild(tab);
    }

    // Never on the stage: no pointer, yet its owner can select it.
    auto off = make<ShopTab>("Tab");
    off->dispatchEvent(std::make_shared<rt::Event>("mouseDown", true));
    EXPECT_EQ(off->currentFrame(), 1);
    off->select();
    EXPECT_EQ(off->currentFrame(), 2);
    off->deselect();
    EXPECT_FALSE(off->getIsSelected());
    EXPECT_EQ(off->currentFrame(), 1);
}

TEST_F(Tabs, TheFooterTabsKeepOneGlow)
{
    load(nullptr, true);
    auto footer = make<rt::MovieClip>("ShopFooter");
    stage->addChild(footer);
    for (auto name : {"coinsButton", "playlistButton", "powerUpButton"}) {
        auto tab = std::dynamic_pointer_cast<ShopTab>(footer->getChildByName(name));
        ASSERT_TRUE(tab) << name;
        EXPECT_TRUE(tab->getMember("glow").isNull()) << name;
        tab->select();
        rt::Value first = tab->getMember("glow");
        // Leaving frame 2 between the two selections makes the second one enter it anew, so a new
        // glow can be told from a kept one.
        tab->gotoAndStop(1);
        tab->select();
        rt::Value second = tab->getMember("glow");
        EXPECT_EQ(tab->currentFrame(), 2) << name << ": stays without a stop of its own";
        EXPECT_EQ(tab->textfield->textColor(), 0xFFFFFFu) << name;
        // Still one filter after two selections: the new glow replaces the old one and does not
        // pile up.
        ASSERT_EQ(tab->textfield->filters().size(), 1u) << name;
        EXPECT_NE(first.identity(), second.identity()) << name << ": a new glow each time";
        EXPECT_EQ(second.get("color").toString(), "0x00FFFF") << name;
        tab->deselect();
        EXPECT_TRUE(tab->textfield->filters().empty()) << name;
        EXPECT_EQ(tab->textfield->textColor(), 0xA3DEFDu) << name;
    }
}
