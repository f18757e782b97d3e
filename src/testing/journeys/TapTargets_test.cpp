#include "testing/journeys/TapTargets.h"

#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace taps = brimble::testing;

namespace {

// One screen of 640 x 960 with what a tap may aim at: a button row, a label inside a button that
// takes the hit itself, a caption in another case, a row under a sheet, a backdrop's text, a field
// past the stage's edge, a hidden one, two of the same text, and an icon button known by its name.
struct TapScreen : ::testing::Test {
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage = rt::Stage::create(640, 960);

    std::shared_ptr<rt::TextField> field(const std::string& text, double x, double y, double width = 200)
    {
        auto f = rt::TextField::create();
        f->setText(text);
        f->setX(x);
        f->setY(y);
        f->setWidth(width);
        f->setHeight(60);
        return f;
    }

    static std::shared_ptr<rt::Sprite> box(const std::string& name, double x, double y, double width, double height)
    {
        auto s = rt::Sprite::create();
        s->setName(name);
        s->graphics().beginFill(0, 0); // invisible, still hit
        s->graphics().drawRect(0, 0, width, height);
        s->setX(x);
        s->setY(y);
        return s;
    }

    static void listen(const std::shared_ptr<rt::Sprite>& s)
    {
        s->addEventListener("click", [] {});
    }

    void SetUp() override
    {
        // A row that takes taps, its text drawn in it.
        auto play = box("playRow", 0, 0, 300, 80);
        listen(play);
        play->addChild(field("Play   now", 10, 10));
        stage->addChild(play);

        // A button whose children do not take the pointer: the hit stops at the button.
        auto send = box("sendButton", 0, 100, 300, 80);
        listen(send);
        send->setMouseChildren(false);
        send->addChild(field("Send", 10, 10));
        stage->addChild(send);

        auto go = rt::SimpleButton::create(field("Go", 0, 0, 100));
        go->setName("goButton");
        go->setY(300);
        stage->addChild(go);

        // A row, and a sheet drawn over it later.
        auto covered = box("coveredRow", 0, 400, 300, 80);
        listen(covered);
        covered->addChild(field("Under the sheet", 10, 10));
        stage->addChild(covered);
        stage->addChild(box("sheet", 0, 380, 320, 120));

        // A backdrop as wide as the stage that holds a text and takes the pointer for it.
        auto backdrop = box("backdrop", 0, 520, 640, 100);
        backdrop->setMouseChildren(false);
        backdrop->addChild(field("Only a backdrop", 10, 10));
        stage->addChild(backdrop);

        stage->addChild(field("Far away", 700, 700));
        auto ghost = field("Ghost", 0, 700);
        ghost->setVisible(false);
        stage->addChild(ghost);

        // The same text twice, the lower one first in drawing order.
        stage->addChild(field("Twice", 300, 860));
        stage->addChild(field("Twice", 300, 780));

        auto close = box("closeButton", 560, 0, 80, 80);
        listen(close);
        stage->addChild(close);
    }
};

TEST_F(TapScreen, CandidatesSayWhetherATapAtTheirCentreReachesThem)
{
    struct Case {
        const char* aim;
        size_t count;
        double firstY; // the centre of the first one, on the stage
        bool insideStage;
        const char* coveredBy; // "" when the tap reaches it; else a part of what covers it
    };
    const std::vector<Case> cases {
        {"Play now", 1, 40, true, ""}, // white space collapsed
        {"play NOW", 1, 40, true, ""}, // another case, when none shows it exactly
        {"Send", 1, 140, true, ""}, // the label of the button that takes the hit
        {"Go", 1, 330, true, ""},
        {"Under the sheet", 1, 440, true, "\"sheet\""},
        {"Only a backdrop", 1, 560, true, "\"backdrop\""}, // a backdrop holds it, it is no button
        {"Far away", 1, 730, false, ""},
        {"Twice", 2, 810, true, ""}, // top to bottom of the screen
        {"closeButton", 1, 40, true, ""}, // by its instance name
        {"Ghost", 0, 0, false, ""}, // hidden
        {"Nowhere", 0, 0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aim);
        auto found = taps::tapCandidates(stage, c.aim);
        ASSERT_EQ(found.size(), c.count);
        if (found.empty())
            continue;
        EXPECT_DOUBLE_EQ(found.front().y, c.firstY);
        EXPECT_EQ(found.front().insideStage, c.insideStage);
        if (*c.coveredBy) {
            EXPECT_NE(found.front().coveredBy.find(c.coveredBy), std::string::npos) << found.front().coveredBy;
        } else if (c.insideStage) {
            EXPECT_EQ(found.front().coveredBy, "");
        }
    }
}

TEST_F(TapScreen, ReachableCandidatesComeBeforeCoveredOnes)
{
    // The covered row's text also shows in the open, lower down: that one is aimed at first.
    stage->addChild(field("Under the sheet", 300, 900));
    auto found = taps::tapCandidates(stage, "Under the sheet");
    ASSERT_EQ(found.size(), 2u);
    EXPECT_DOUBLE_EQ(found[0].y, 930);
    EXPECT_EQ(found[0].coveredBy, "");
    EXPECT_NE(found[1].coveredBy, "");
}

TEST_F(TapScreen, WhyNotTappableNamesTheReason)
{
    EXPECT_EQ(taps::whyNotTappable(stage, "Nowhere"), "nothing shown shows that text or has that name");
    EXPECT_NE(taps::whyNotTappable(stage, "Far away").find("lies outside the stage"), std::string::npos);
    std::string covered = taps::whyNotTappable(stage, "Under the sheet");
    EXPECT_NE(covered.find("showing \"Under the sheet\""), std::string::npos) << covered;
    EXPECT_NE(covered.find("is covered at its centre by"), std::string::npos) << covered;
    EXPECT_NE(covered.find("\"sheet\""), std::string::npos) << covered;
}

TEST_F(TapScreen, TappablesOnTopAreWhatListensAndAHitReaches)
{
    struct Expected {
        std::string path;
        std::string label;
        double y;
    };
    // Not the covered row (the sheet takes the hit), not the backdrop (it does not listen).
    const std::vector<Expected> expected {
        {"playRow", "", 40},
        {"closeButton", "", 40},
        {"sendButton", "", 140},
        {"goButton", "Go", 330},
    };
    auto found = taps::tappablesOnTop(stage);
    ASSERT_EQ(found.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].path);
        EXPECT_EQ(found[i].path, expected[i].path);
        EXPECT_EQ(found[i].label, expected[i].label);
        EXPECT_DOUBLE_EQ(found[i].y, expected[i].y);
    }
}

TEST_F(TapScreen, HitPathsNameWhatTheHitReaches)
{
    auto found = taps::tappablesOnTop(stage);
    ASSERT_FALSE(found.empty());
    // The row's text takes the hit itself: an unnamed part goes by its class.
    EXPECT_EQ(found[0].path, "playRow");
    EXPECT_EQ(found[0].hitPath.rfind("playRow.", 0), 0u) << found[0].hitPath;
    EXPECT_NE(found[0].hitPath.find("TextField"), std::string::npos) << found[0].hitPath;
    // A button whose children keep out of the pointer is its own hit.
    EXPECT_EQ(found[2].hitPath, "sendButton");
}

TEST(TapTargets, NoStageFindsNothing)
{
    EXPECT_TRUE(taps::tapCandidates(nullptr, "Play").empty());
    EXPECT_TRUE(taps::tappablesOnTop(nullptr).empty());
    EXPECT_EQ(taps::whyNotTappable(nullptr, "Play"), "nothing shown shows that text or has that name");
}

TEST(TapTargets, ReadingTheScreen)
{
    struct Case {
        std::string in;
        std::string collapsed;
    };
    for (const auto& c : std::vector<Case> {{"  a \n\t b  ", "a b"}, {"", ""}, {"one", "one"}, {" \n ", ""}})
        EXPECT_EQ(taps::collapsed(c.in), c.collapsed) << "[" << c.in << "]";
    EXPECT_EQ(taps::shortName("brimble::ui::PlayButton"), "PlayButton");
    EXPECT_EQ(taps::shortName("flash.display.Sprite"), "Sprite");
    EXPECT_EQ(taps::shortName("Plain"), "Plain");
}

} // namespace
