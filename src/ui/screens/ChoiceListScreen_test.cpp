/*
 * Checks the choice list through a small subclass placed on a headless stage, with taps and back
 * keys sent by hand. One test follows a choice from the tap to the stored code, the moved mark and
 * the unchanged scroller. The other moves pages on and off the stage to see who holds the back key
 * and the scroller. The fixture sets the shared UI state before each test and clears it
 * afterwards.
 */
#include "ui/screens/ChoiceListScreen.h"

#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "core/translations/TranslationManager.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Shape.h"
#include "runtime/display/Stage.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "ui/MobileUIUtils.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brimble {
namespace {

// A page of three choices that records what it was asked to keep and how often it was sent back.
class Probe : public ChoiceListScreen {
public:
    // Uses new directly because std::make_shared cannot reach the private constructor.
    static std::shared_ptr<Probe> make() { return std::shared_ptr<Probe>(new Probe()); }

    std::vector<std::string> stored;
    int backs {0};

private:
    Probe()
        : ChoiceListScreen({.titleKey = "LOCALE_HEADER", .rowsName = "rows", .top = 30, .bottomRoom = 50})
    {
    }
    // The second of the three rows starts out marked, which gives the frames 1, 2, 1.
    std::string currentChoice() const override { return "b"; }
    std::vector<Choice> choices() const override { return {{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}}; }
    void store(const std::string& code) override { stored.push_back(code); }
    void onBackButtonClick() override { ++backs; }
};

class ChoiceListScreenTest : public ::testing::Test {
protected:
    ChoiceListScreenTest()
    {
        // The reset comes first, so that the registrations and sizes set below start from a clear
        // state.
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
    }
    ~ChoiceListScreenTest() override
    {
        // Taking the pages off the stage ends their stay while the stage and loop still exist; the
        // loop then runs out its pending work before the shared state is reset.
        stage->removeChildren();
        loop->runUntilIdle();
        rt::testing::resetAll();
    }

    // Collects only the movie clips, since the holder also contains the mask, a Shape that is not
    // a row.
    static std::vector<std::shared_ptr<rt::MovieClip>> rows(const Probe& page)
    {
        std::vector<std::shared_ptr<rt::MovieClip>> found;
        auto holder
            = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(page.localeListUI()->getChildByName("rows"));
        EXPECT_TRUE(holder);
        for (int i = 0; holder && i < holder->numChildren(); ++i)
            if (auto row = std::dynamic_pointer_cast<rt::MovieClip>(holder->getChildAt(i)))
                found.push_back(row);
        return found;
    }
    // The frame of each row from top to bottom: 2 for the marked one, 1 for a row open to taps.
    static std::vector<int> frames(const Probe& page)
    {
        std::vector<int> shown;
        for (const auto& row : rows(page))
            shown.push_back(row->currentFrame());
        return shown;
    }
    // The event goes straight to the target without a hit test, so scroll position and mask play
    // no part.
    static void tap(const std::shared_ptr<rt::DisplayObject>& target)
    {
        target->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    }

    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
};

TEST_F(ChoiceListScreenTest, ATapOnAnotherRowStoresItAndMarksItUnderTheSameScroller)
{
    auto page = Probe::make();
    stage->addChild(page);
    auto frame = std::dynamic_pointer_cast<rt::Shape>(page->localeListUI()->getChildByName("frame"));
    ASSERT_TRUE(frame);
    // 3 * 105 + 2 is 317: 315 for the rows and 2 for the outline.
    EXPECT_DOUBLE_EQ(frame->height(), 3 * 105 + 2) << "the frame holds every row; its line adds its width";
    EXPECT_EQ(frames(*page), std::vector<int>({1, 2, 1}));

    tap(rows(*page)[1]);
    EXPECT_TRUE(page->stored.empty()) << "the marked row takes no tap";
    // Holding this copy keeps the first scroller alive, so a new one could not appear at the same
    // address and pass the comparison below.
    const auto scroll = page->scroll();
    ASSERT_TRUE(scroll);
    tap(rows(*page)[2]);
    EXPECT_EQ(page->stored, std::vector<std::string>({"c"}));
    EXPECT_EQ(page->selectedLocale(), "c");
    EXPECT_EQ(frames(*page), std::vector<int>({1, 1, 2}));
    EXPECT_EQ(page->scroll(), scroll) << "the scroll position stays";
    // The rows are fetched again for each tap because every choice replaces them; clips from an
    // earlier call are no longer in the list.
    tap(rows(*page)[1]);
    EXPECT_EQ(page->stored, std::vector<std::string>({"c", "b"})) << "the row marked before takes taps again";
}

TEST_F(ChoiceListScreenTest, EachStayTakesTheBackKeyAndTheScrollerAndGivesThemUp)
{
    auto page = Probe::make();
    stage->addChild(page);
    const auto header = page->header();
    // Building twice would add a second background, header and holder, which this count would
    // reveal.
    const int parts = page->numChildren();
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    EXPECT_EQ(page->backs, 1);

    // Removal from the stage ends the stay; the key sent next must leave the count at 1.
    stage->removeChild(page);
    EXPECT_FALSE(page->scroll());
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    EXPECT_EQ(page->backs, 1) << "a page off the stage hears no back key";

    stage->addChild(page);
    EXPECT_EQ(page->header(), header) << "the page is built once";
    EXPECT_EQ(page->numChildren(), parts);
    EXPECT_TRUE(page->scroll());
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    EXPECT_EQ(page->backs, 2);

    // A page that arrives before this one leaves keeps the key.
    auto next = Probe::make();
    // The order matters here: the new page takes the key while the old one is still on stage, so
    // the old page's leaving must not take it away again.
    stage->addChild(next);
    stage->removeChild(page);
    stage->keyDown(MobileUIUtils::BACK_KEY_CODE);
    EXPECT_EQ(next->backs, 1);
    EXPECT_EQ(page->backs, 2);
}

} // namespace
} // namespace brimble
