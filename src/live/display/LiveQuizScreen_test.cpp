/*
 * Runs the round screen on a test stage and loop through the cases that go wrong or are easy to
 * break. A small helper builds rounds whose clips fail to load, which must lead back to the event
 * list. A spoiled copy of the live art must make construction throw, and the shuffle of answer
 * choices must keep each one. The art test changes process-wide state, an environment variable and
 * the symbol library, so it clears the variable and reloads the library before it ends.
 */
#include "live/display/LiveQuizScreen.h"

#include "live/display/LiveArt.h"
#include "live/logic/model/LiveEventQuestion.h"
#include "live/logic/model/LiveEventQuiz.h"
#include "live/logic/model/LivePlayerQuizAnswers.h"
#include "runtime/values/Error.h"
#include "testing/live/LiveScreenTest.h"
#include "ui/generic/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace brimble {
namespace {

class LiveQuizScreenTest : public testing::LiveScreenTest {
protected:
    // The songs carry an empty data object, and the popup test relies on their clips failing to
    // load.
    std::shared_ptr<LiveEventQuiz> quiz(int questions)
    {
        std::vector<std::shared_ptr<LiveEventQuestion>> qs;
        for (int i = 0; i < questions; ++i)
            qs.push_back(
                std::make_shared<LiveEventQuestion>(std::make_shared<LiveEventSong>("L", "s", rt::Value::newObject()),
                    std::vector<std::shared_ptr<LiveEventChoice>> {std::make_shared<LiveEventChoice>("W")}));
        return std::make_shared<LiveEventQuiz>("q", storedEvent("ev", -10, 100, 400), "p",
            std::vector<std::shared_ptr<LivePlayerQuizAnswers>> {}, qs, std::vector<std::string> {});
    }
};

TEST_F(LiveQuizScreenTest, AClipThatCannotLoadLeadsThroughItsPopupToTheList)
{
    auto screen = LiveQuizScreen::create();
    stage->addChild(screen);
    auto round = quiz(2);
    screen->setData(round->event(), round);
    ASSERT_EQ(screens().popups.size(), 1u); // one popup, however many clips fail
    EXPECT_EQ(screens().popups[0].title, "Server error");
    // Time passes with the popup still open: the countdown must not start behind it.
    loop.advance(5000);
    EXPECT_FALSE(Screen::requirePart(screen->sprite(), "_countdownText")->visible());
    EXPECT_TRUE(Screen::requirePart(screen->sprite(), "_loadingText")->visible());
    screens().popups[0].yes();
    EXPECT_EQ(screens().setups, std::vector<std::string> {"eventList"});
    stage->removeChild(screen);
    loop.advance(1000); // nothing ticks once the screen has left the stage
    screen->destroy();
}

TEST_F(LiveQuizScreenTest, ALayoutShortOfARowOrAButtonIsRefused)
{
    // The live art with one child of the round's layout renamed, as the game would read it.
    const std::filesystem::path source = std::filesystem::path(BRIMBLE_SYMBOLS_DIR) / "live.json";
    std::ifstream in(source);
    const std::string art((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The process id in the name keeps test processes that run side by side out of each other's
    // directory.
    const auto dir = std::filesystem::temp_directory_path() / ("live-layout-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "symbols");
    struct Case {
        const char* missing;
        const char* error;
    };
    for (const Case& c : {Case {"_scoreEntry_3", "Score entries not labeled properly in FLA"},
             Case {"_answerButton_2", "Answer buttons not labeled properly in FLA"}}) {
        // Each case starts from the intact art, so exactly one name is missing at a time.
        std::string spoiled = art;
        const std::string name = std::string("\"") + c.missing + "\"";
        // The quotes are part of the search, so _scoreEntry_3 cannot match inside a longer name
        // such as _scoreEntry_30. Only the first occurrence is renamed.
        spoiled.replace(spoiled.find(name), name.size(), "\"_renamed\"");
        // The temporary stream closes at the end of this statement, so the whole file is written
        // before the library reads it.
        std::ofstream(dir / "symbols" / "live.json") << spoiled;
        ::setenv("BRIMBLE_ASSETS", dir.c_str(), 1);
        SymbolLibrary::resetForTesting();
        WidgetBases::registerAll(SymbolLibrary::instance());
        try {
            LiveQuizScreen::create();
            ADD_FAILURE() << c.missing << ": built";
        } catch (const rt::Error& e) {
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    ::unsetenv("BRIMBLE_ASSETS");
    SymbolLibrary::resetForTesting();
    WidgetBases::registerAll(SymbolLibrary::instance());
    std::filesystem::remove_all(dir);
}

TEST_F(LiveQuizScreenTest, ChoicesAreShuffledWithoutLosingAny)
{
    for (int n : {0, 1, 4}) {
        std::vector<std::shared_ptr<LiveEventChoice>> choices;
        for (int i = 0; i < n; ++i)
            choices.push_back(std::make_shared<LiveEventChoice>(std::to_string(i)));
        auto before = choices;
        LiveQuizScreen::randomizeChoices(choices);
        // Shared pointers sort by address, so equal vectors mean the very same objects, with none
        // dropped, doubled or copied.
        std::sort(before.begin(), before.end());
        std::sort(choices.begin(), choices.end());
        EXPECT_EQ(choices, before) << n;
    }
}

} // namespace
} // namespace brimble
