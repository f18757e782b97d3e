/*
 * Tests the symbol library with the widget bases registered, from two sides. Three tests load
 * manifests that are spoiled on purpose and look for a given problem among those the validator
 * returns. The other three build shipped symbols and check their classes, counts, frames, colours
 * and events. Each test starts from the fixture's loaded library, but two of the spoiled ones fill
 * fresh libraries of their own, so that their faults meet no other manifests.
 */
#include "WidgetTestFixture.h"

#include "BaseGenreButton.h"
#include "BasePlayMusicButton.h"
#include "FBListItem.h"
#include "KivTextField.h"
#include "MasteryMeter.h"
#include "MusicCompatibilityButton.h"
#include "PowerUpCount.h"
#include "ReportButton.h"
#include "ScrollingButton.h"
#include "SendButton.h"
#include "ShopTab.h"
#include "ToggleButton.h"

#include "art/ManifestValidator.h"
#include "art/SymbolManifest.h"

#include "runtime/display/TextField.h"

using namespace brimble;
using brimble::testing::WidgetTest;

namespace {

struct Library : WidgetTest {
    // No JSON of its own: the tests here use the shipped symbols and add to them where they need
    // to.
    void SetUp() override { load(nullptr, true); }
};

} // namespace

TEST_F(Library, BrokenManifestsAreNamedBySymbolAndLabel)
{
    struct Case {
        const char* name;
        // Null stands for the same manifests as the case before, so that one text can serve two
        // expected problems.
        const char* json;
        const char* problem;
    } cases[] = {
        {"a button without its pressed look",
            R"({"name": "B1", "base": "Button", "totalFrames": 2, "labels": [{"name": "normal", "frame": 1}]})",
            "symbol B1: label \"clicked\" required by Button is missing"},
        {"an input box whose text comes late",
            R"({"name": "K1", "base": "KivTextField", "totalFrames": 3,
                "labels": [{"name": "normal", "frame": 1}, {"name": "clicked", "frame": 2}, {"name": "wrong", "frame": 3}],
                "children": [{"name": "text", "kind": "TextField", "frames": [2, 3]}]})",
            "symbol K1: child \"text\" must be a text field on frame 1"},
        {"a meter whose star is too short",
            R"({"symbols": [{"name": "S1", "totalFrames": 20, "labels": [{"name": "Mastered", "frame": 2}]},
                {"name": "M1", "base": "MasteryMeter", "children": [{"name": "star0", "class": "S1"},
                 {"name": "star1", "class": "S1"}, {"name": "star2", "class": "S1"}, {"name": "star3", "class": "S1"},
                 {"name": "star4", "class": "S1"}]}]})",
            "symbol M1: star S1 has 20 frames, fewer than 148"},
        {"a meter whose star cannot complete", nullptr, "symbol M1: star S1 lacks the label \"Completed\""},
        {"a badge without its background", R"({"name": "P1", "base": "PowerUpCount",
                "children": [{"name": "textfield", "kind": "TextField"}]})",
            "symbol P1: child \"background\" required by PowerUpCount is missing"},
    };
    const char* last = nullptr;
    for (auto& c : cases) {
        // The manifests go into the shared library and stay there, so the fourth case finds S1 and
        // M1 still loaded.
        if (c.json && c.json != last)
            library.loadText(c.json);
        last = c.json ? c.json : last;
        // Everything loaded so far is checked, earlier cases included, so the expected text is
        // searched for and the number of problems is not tested.
        auto problems = ManifestValidator::validateAll(library);
        bool found = false;
        for (auto& p : problems)
            found |= p == c.problem;
        EXPECT_TRUE(found) << c.name << ": got " << (problems.empty() ? "(none)" : problems.back());
    }
}

TEST_F(Library, BrokenSelfSymbolsAreNamed)
{
    // The shipped symbols, each spoiled in one place.
    struct Case {
        const char* name;
        const char* symbol;
        const char* json;
        const char* problem;
    } cases[] = {
        {"a play button without NudgeClicked", "PlayQuizButton",
            R"({"name": "PlayQuizButton", "totalFrames": 22, "labels": [{"name": "PlayNormal", "frame": 1},
                {"name": "PlayClicked", "frame": 2}, {"name": "ChallengeNormal", "frame": 3}, {"name": "ChallengeClicked", "frame": 4},
                {"name": "NudgeNormal", "frame": 5}, {"name": "GameOverNormal", "frame": 7}, {"name": "GameOverClicked", "frame": 8},
                {"name": "FBChallengeNormal", "frame": 9}, {"name": "FBChallengeClicked", "frame": 10},
                {"name": "BestNormal", "frame": 11}, {"name": "BestClicked", "frame": 12}, {"name": "DeletePlay", "frame": 13},
                {"name": "DeleteNormal", "frame": 20}, {"name": "DeleteClicked", "frame": 22}],
                "scripts": {"15": [{"op": "stop"}]}})",
            "symbol PlayQuizButton: label \"NudgeClicked\" for \"NudgeNormal\" is missing"},
        {"a play button stopping inside its delete animation", "PlayQuizButton", nullptr,
            "symbol PlayQuizButton: frame 15 stops inside the delete animation"},
        {"a popup container that exits on frame 25", "PopUpContainer",
            R"({"name": "PopUpContainer", "totalFrames": 30, "labels": [{"name": "exit", "frame": 25}],
                "children": [{"name": "popup", "kind": "MovieClip"}]})",
            "symbol PopUpContainer: label \"exit\" must stand on a frame from 11 to 20"},
    };
    const char* json = nullptr;
    for (auto& c : cases) {
        // The second case carries the first one's text forward: that manifest lacks "NudgeClicked"
        // and also stops on frame 15, between "DeletePlay" on 13 and frame 18.
        json = c.json ? c.json : json;
        // These names belong to shipped symbols, so the spoiled ones go into a new library and do
        // not meet the shipped ones.
        SymbolLibrary spoiled;
        // The expected problems stem from the requirements registered here, so the bare library
        // needs them before it is validated.
        WidgetBases::registerAll(spoiled);
        spoiled.setTrace([](std::string_view) {});
        spoiled.loadText(json);
        auto problems = ManifestValidator::validate(spoiled, c.symbol);
        bool found = false;
        for (auto& p : problems)
            found |= p == c.problem;
        EXPECT_TRUE(found) << c.name << ": got " << (problems.empty() ? "(none)" : problems.front());
    }
}

TEST_F(Library, TheLiveRoundLayoutNeedsItsRowsButtonsAndLabels)
{
    struct Case {
        const char* name;
        const char* json;
        const char* symbol;
        // The name in its quotes, so that a longer name that contains it does not match.
        const char* missing;
    } cases[] = {
        {"a round without its third row",
            R"({"name": "QuizScreen", "package": "assets.live", "children": [{"name": "_scoreEntry_1", "kind": "MovieClip"},
                {"name": "_scoreEntry_2", "kind": "MovieClip"}, {"name": "_scoreEntry_4", "kind": "MovieClip"},
                {"name": "_scoreEntry_5", "kind": "MovieClip"}, {"name": "_answerButton_0", "kind": "MovieClip"},
                {"name": "_answerButton_1", "kind": "MovieClip"}, {"name": "_answerButton_2", "kind": "MovieClip"},
                {"name": "_answerButton_3", "kind": "MovieClip"}]})",
            "assets.live::QuizScreen", "\"_scoreEntry_3\""},
        {"an answer button without its result label",
            R"({"name": "LiveAnswerButton", "package": "assets.live", "totalFrames": 14,
                "labels": [{"name": "opponent", "frame": 2}, {"name": "right", "frame": 13}],
                "children": [{"name": "textfield", "kind": "TextField"}]})",
            "assets.live::LiveAnswerButton", "\"false\""},
    };
    for (auto& c : cases) {
        SymbolLibrary spoiled;
        WidgetBases::registerAll(spoiled);
        spoiled.setTrace([](std::string_view) {});
        spoiled.loadText(c.json);
        auto problems = ManifestValidator::validate(spoiled, c.symbol);
        bool found = false;
        // The wording is left open: a problem counts when it names both the symbol and the part it
        // lacks.
        for (auto& p : problems)
            found |= p.find(c.symbol) != std::string::npos && p.find(c.missing) != std::string::npos;
        EXPECT_TRUE(found) << c.name << ": got " << (problems.empty() ? "(none)" : problems.front());
    }
}

TEST_F(Library, PopupsCloseByTheirHandshake)
{
    struct Case {
        const char* symbol;
        const char* exitLabel;
        // The frame the popup waits on once its entry has played; the exit label stands right
        // after it or later.
        int rest;
        int end;
        bool stoppedWhenHeard; // dispatched after the stop
    } cases[] = {
        {"PopUpContainer", "exit", 10, 20, false},
        {"PopUpAnimation", "Exit", 11, 19, true},
    };
    for (auto& c : cases) {
        auto clip = make<rt::MovieClip>(c.symbol);
        // Thirty steps are more than either entry needs, so this catches a popup that runs on past
        // its resting frame.
        loop.stepFrames(30);
        EXPECT_EQ(clip->currentFrame(), c.rest) << c.symbol << " rests after its entry";
        int heard = 0;
        std::vector<bool> playing;
        // The listener notes whether the clip still plays at the moment of the event, which cannot
        // be learned once the steps are over.
        auto id = clip->addEventListener("ExitAnimationCompleted", [&] {
            ++heard;
            playing.push_back(clip->isPlaying());
            EXPECT_EQ(clip->currentFrame(), c.end) << c.symbol;
        });
        clip->gotoAndPlay(c.exitLabel);
        loop.stepFrames(30);
        EXPECT_EQ(heard, 1) << c.symbol;
        EXPECT_EQ(clip->currentFrame(), c.end) << c.symbol;
        EXPECT_FALSE(clip->isPlaying()) << c.symbol;
        // The braces make a list of one value, not a length, so this also demands exactly one
        // event: {true} for PopUpContainer, which is still playing when heard, and {false} for
        // PopUpAnimation.
        EXPECT_EQ(playing, std::vector<bool> {!c.stoppedWhenHeard}) << c.symbol;
        // A second close played through announces itself again.
        clip->gotoAndPlay(c.exitLabel);
        loop.stepFrames(30);
        EXPECT_EQ(heard, 2) << c.symbol;
        // The listener refers to locals of this round by reference, so it goes before they do.
        clip->removeEventListener(id);
    }

    auto frame = make<rt::MovieClip>("PopUpNormal");
    for (auto look : {"twoButton", "error"}) {
        frame->gotoAndPlay(look);
        // Two frames later the clip must still be under the same label, so a look may not run on
        // into the next.
        loop.stepFrames(2);
        EXPECT_EQ(label(*frame), look);
    }
    auto button = make<Button>("MediumBlueButton2PopUps");
    EXPECT_TRUE(button->getChildByName("buttonText"));
    auto slot = make<Button>("PopUpNudgeSlot");
    auto caption = std::dynamic_pointer_cast<rt::TextField>(slot->textfield);
    ASSERT_TRUE(caption);
    // The same caption object is read on both frames, so its colour has to be set again on the way
    // back to "normal".
    slot->gotoAndStop("clicked");
    EXPECT_EQ(caption->textColor(), 0xFFFFFFu);
    slot->gotoAndStop("normal");
    EXPECT_EQ(caption->textColor(), 0x4C626Du);
}

TEST_F(Library, EverySymbolOnABaseIsBuiltAsThatBase)
{
    using Check = bool (*)(const std::shared_ptr<rt::DisplayObject>&);
    // One test for each base name, as plain functions: a cast that gives null means that the
    // library built some other class.
    const std::map<std::string, Check> bases {
        {"Button", [](auto& o) { return std::dynamic_pointer_cast<Button>(o) != nullptr; }},
        {"ToggleButton", [](auto& o) { return std::dynamic_pointer_cast<ToggleButton>(o) != nullptr; }},
        {"KivTextField", [](auto& o) { return std::dynamic_pointer_cast<KivTextField>(o) != nullptr; }},
        {"MasteryMeter", [](auto& o) { return std::dynamic_pointer_cast<MasteryMeter>(o) != nullptr; }},
        {"PowerUpCount", [](auto& o) { return std::dynamic_pointer_cast<PowerUpCount>(o) != nullptr; }},
        {"ShopTab", [](auto& o) { return std::dynamic_pointer_cast<ShopTab>(o) != nullptr; }},
        {"SendButton", [](auto& o) { return std::dynamic_pointer_cast<SendButton>(o) != nullptr; }},
        {"ScrollingButton", [](auto& o) { return std::dynamic_pointer_cast<ScrollingButton>(o) != nullptr; }},
        {"ReportButton", [](auto& o) { return std::dynamic_pointer_cast<ReportButton>(o) != nullptr; }},
        {"BaseGenreButton", [](auto& o) { return std::dynamic_pointer_cast<BaseGenreButton>(o) != nullptr; }},
        {"MusicCompatibilityButton",
            [](auto& o) { return std::dynamic_pointer_cast<MusicCompatibilityButton>(o) != nullptr; }},
        {"BasePlayMusicButton", [](auto& o) { return std::dynamic_pointer_cast<BasePlayMusicButton>(o) != nullptr; }},
    };
    std::map<std::string, int> counts;
    // Goes by what is loaded and not by a fixed list, so a new symbol on a known base is checked
    // without a change here, though a count below may have to follow.
    for (auto& name : library.classNames()) {
        auto base = library.manifest(name)->base;
        auto check = bases.find(base);
        // Symbols on other bases, such as plain movie clips, are passed over.
        if (check == bases.end())
            continue;
        ++counts[base];
        EXPECT_TRUE(check->second(library.create(name))) << name << " on " << base;
    }
    // The symbols each base lists as built on it.
    const std::map<std::string, int> listed {{"ToggleButton", 5}, {"KivTextField", 10}, {"MasteryMeter", 9},
        {"PowerUpCount", 5}, {"ShopTab", 3}, {"SendButton", 6}, {"ScrollingButton", 5}, {"ReportButton", 1},
        {"BaseGenreButton", 4}, {"MusicCompatibilityButton", 1}, {"BasePlayMusicButton", 4}};
    // A base that no symbol uses has no entry yet; the lookup makes one of 0, which then fails
    // against n.
    for (auto& [base, n] : listed)
        EXPECT_EQ(counts[base], n) << base;
    auto genre = library.createAs<BaseGenreButton>("GenreButton");
    EXPECT_TRUE(genre->stars) << "its meter is a mastery meter";
}

TEST_F(Library, TheFamilySymbolsKeepTheirChildrenStopsAndLoops)
{
    // Built at all, on the base their family gives them.
    const std::vector<std::pair<const char*, const char*>> built {
        {"ProfileNextBlueButton", "Button"},
        {"ProfileSmlNextBlueButton", "Button"},
        {"ProfileChatBlueButton", "Button"},
        {"WeeklyNextBlueButton", "Button"},
        {"BlueShareWeeklyScoreButton", "Button"},
        {"ChatContactUsButton", "Button"},
        {"GameCenterButton", "SimpleButton"},
        {"WhiteTint_26", "MovieClip"},
        {"TemporaryItems_AccountSettingsScreen_fla_fla.ResendLinkButton_26", "MovieClip"},
        {"TemporaryItems_WeeklyReward_fla_fla.CircleGraph_46", "MovieClip"},
        {"TemporaryItems_WeeklyReward_fla_fla.DefaultProfilePhoto_14", "MovieClip"},
        {"TemporaryItems_Profile_fla_fla.MasteryStar_64", "MovieClip"},
        {"TemporaryItems_Profile_fla_fla.OnlineOfflineStatus_6", "MovieClip"},
        {"TemporaryItems_Profile_fla_fla.editUsernameText_81", "MovieClip"},
    };
    for (auto [name, base] : built) {
        // An assert, because the next line reads through the pointer; a failure here ends the
        // whole test and not just this name.
        ASSERT_TRUE(library.manifest(name)) << name;
        EXPECT_EQ(library.manifest(name)->base, base) << name;
        EXPECT_TRUE(library.create(name)) << name;
    }

    // The pull-to-refresh arrows play once and rest on frame 6.
    for (auto name : {"RotatingArrowUp", "RotatingArrowDown"}) {
        auto arrow = make<rt::MovieClip>(name);
        // Twenty steps go well past frame 6, so this also shows that the arrow stays there.
        loop.stepFrames(20);
        EXPECT_EQ(arrow->currentFrame(), 6) << name;
        EXPECT_FALSE(arrow->isPlaying()) << name;
    }
    // The weekly wheel turns for ever: frame 60 goes back to frame 1 and plays on.
    auto wheel = make<rt::MovieClip>("TemporaryItems_WeeklyReward_fla_fla.RotatingLoadingWheel_35");
    loop.stepFrames(70);
    EXPECT_TRUE(wheel->isPlaying());
    // From frame 1, 59 steps reach frame 60, which jumps back to 1, and the other 11 lead to frame
    // 12 at most.
    EXPECT_LE(wheel->currentFrame(), 12);

    // The opponent photo shows its answer time on frame 5 without stopping, and only when it has one.
    auto photo = make<rt::MovieClip>("ProfileScreenProfilePhoto");
    auto time = std::dynamic_pointer_cast<rt::TextField>(photo->getChildByName("textfield"));
    ASSERT_TRUE(time);
    // A known text to start from: if frame 5 wrote something without an answer time, this would be
    // overwritten.
    time->setText("before");
    photo->gotoAndStop(5);
    EXPECT_EQ(time->text(), "before");
    // Back to frame 1 first, so that frame 5 is entered again and its script runs with the answer
    // time now set.
    photo->gotoAndStop(1);
    photo->setMember("answerTime", rt::Value("2.4s"));
    photo->gotoAndPlay(5);
    EXPECT_EQ(time->text(), "2.4s");
    // The clip still plays after landing on frame 5, which shows that the frame itself has no
    // stop.
    EXPECT_TRUE(photo->isPlaying());

    // Caption colours by frame.
    struct Look {
        const char* symbol;
        const char* caption;
        unsigned first;
        unsigned second;
    };
    for (const Look& look : {Look {"ChatContactUsButton", "text", 0x116785u, 0x0CA8D6u},
             Look {"ChatReportCheckmark", "textfield", 0x9DA4AEu, 0x4C626Du}}) {
        auto clip = make<rt::MovieClip>(look.symbol);
        auto caption = std::dynamic_pointer_cast<rt::TextField>(clip->getChildByName(look.caption));
        ASSERT_TRUE(caption) << look.symbol;
        // Frame 2 comes first so that the check on frame 1 sees a colour put back, not merely the
        // one the clip was built with.
        clip->gotoAndStop(2);
        EXPECT_EQ(caption->textColor(), look.second) << look.symbol;
        clip->gotoAndStop(1);
        EXPECT_EQ(caption->textColor(), look.first) << look.symbol;
    }
}
