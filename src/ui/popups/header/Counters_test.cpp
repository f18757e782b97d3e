/*
 * Checks the header counters through their static interfaces: when fields are rewritten, what
 * happens to duplicate and null entries, how numbers are formatted and what arrives from the feed.
 * The counters' state is static and outlives a test, so the fixture resets the registered state
 * before and after each one. The tests rely on that, expecting a value of 0 and no fields at the
 * start.
 */
#include "ui/popups/header/BestWeeklyScoreUIManager.h"
#include "ui/popups/header/CashAmountUIManager.h"
#include "ui/popups/header/GenreCountUIManager.h"
#include "ui/popups/header/HeaderFeedListeners.h"
#include "ui/popups/header/NotTriedPlaylistUIManager.h"
#include "ui/popups/header/PowerUpUIManager.h"

#include "logic/HeaderFeed.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "ui/UIUtils.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brimble {
namespace {

struct CountersTest : ::testing::Test {
    rt::testing::ManualLoop loop;

    CountersTest() { rt::testing::resetAll(); }
    ~CountersTest() override { rt::testing::resetAll(); }
    // The defaults suit tests that look only at the text. The y matters for coin fields, which
    // remember it on registration, and a small width forces the text to shrink.
    static std::shared_ptr<rt::TextField> field(double y = 0, double width = 200, double height = 40)
    {
        auto f = rt::TextField::create();
        f->setWidth(width);
        f->setHeight(height);
        f->setY(y);
        return f;
    }
};

TEST_F(CountersTest, AnEqualValueLeavesEveryFieldUntouched)
{
    auto coins = field();
    CashAmountUIManager::addInstance(coins);
    EXPECT_EQ(coins->text(), "0");
    // Text written from outside shows whether an update ran. The stored amount is already 0, so
    // setting 0 must return early and leave this text alone, while 5 overwrites it.
    coins->setText("changed elsewhere");
    CashAmountUIManager::setCashAmount(0);
    EXPECT_EQ(coins->text(), "changed elsewhere");
    CashAmountUIManager::setCashAmount(5);
    EXPECT_EQ(coins->text(), "5");
}

TEST_F(CountersTest, RegisteringASecondCoinFieldRewritesTheFirst)
{
    auto first = field();
    auto second = field();
    CashAmountUIManager::addInstance(first);
    first->setText("stale");
    // Adding a field redraws the whole list and not just the newcomer, so the first field loses
    // its stale text.
    CashAmountUIManager::addInstance(second);
    EXPECT_EQ(first->text(), "0");
    EXPECT_EQ(second->text(), "0");
    EXPECT_EQ(CashAmountUIManager::getCount(), 2);
}

TEST_F(CountersTest, EachUpdateStartsFromTheRegisteredY)
{
    // A field too narrow for its number is shrunk and centred again on every update.
    auto coins = field(100, 30, 40);
    CashAmountUIManager::addInstance(coins);
    CashAmountUIManager::setCashAmount(1234567);
    EXPECT_NE(coins->y(), 100);
    // Moves the field far from home. An update that started from the current y would end near 500,
    // while one that starts from the stored 100 ends within 20 of it.
    coins->setY(500);
    CashAmountUIManager::setCashAmount(7654321);
    EXPECT_LT(std::abs(coins->y() - 100), 20);
}

TEST_F(CountersTest, DoubleRegistrationAndOneRemoval)
{
    // Coin fields: every entry of the field goes. Power-up fields: only the first entry.
    auto coins = field();
    CashAmountUIManager::addInstance(coins);
    CashAmountUIManager::addInstance(coins);
    // Both entries go in one call, so the 3 set next reaches no field and the text stays at 0.
    CashAmountUIManager::removeInstance(coins);
    CashAmountUIManager::setCashAmount(3);
    EXPECT_EQ(coins->text(), "0");
    EXPECT_EQ(CashAmountUIManager::getCount(), 0);

    auto powerups = field();
    PowerUpUIManager::addTextfieldInstance(powerups);
    PowerUpUIManager::addTextfieldInstance(powerups);
    // One of the two entries is left, so the 4 still arrives.
    PowerUpUIManager::removeTextfieldInstance(powerups);
    PowerUpUIManager::setPowerupAmount(4);
    EXPECT_EQ(powerups->text(), "4");
}

TEST_F(CountersTest, PowerUpCallbacksHearEveryChange)
{
    std::vector<std::string> heard;
    // Callbacks are handed over as shared pointers, so the same pointer can name the one to
    // remove; two std::function objects cannot be compared with each other.
    auto a
        = std::make_shared<PowerUpUIManager::SetCount>([&](unsigned n) { heard.push_back("a" + std::to_string(n)); });
    auto b
        = std::make_shared<PowerUpUIManager::SetCount>([&](unsigned n) { heard.push_back("b" + std::to_string(n)); });
    EXPECT_EQ(PowerUpUIManager::getCount(), 0);
    PowerUpUIManager::addSetCountInstance(a);
    PowerUpUIManager::addSetCountInstance(b);
    // Adding a callback calls every stored one with the current amount: first a alone, then a and
    // b.
    EXPECT_EQ(heard, (std::vector<std::string> {"a0", "a0", "b0"}));
    PowerUpUIManager::addTextfieldInstance(field());
    // The count covers callbacks and text fields together, here two and one.
    EXPECT_EQ(PowerUpUIManager::getCount(), 3);
    heard.clear();
    PowerUpUIManager::setPowerupAmount(2);
    // Removed between two changes, a hears the 2 but not the 7.
    PowerUpUIManager::removeSetCountInstance(a);
    PowerUpUIManager::setPowerupAmount(7);
    EXPECT_EQ(heard, (std::vector<std::string> {"a2", "b2", "b7"}));
    // A missing display or callback is not stored.
    PowerUpUIManager::addSetCountInstance(nullptr);
    PowerUpUIManager::addTextfieldInstance(nullptr);
    // What remains is b and one text field; the two null arguments added nothing.
    EXPECT_EQ(PowerUpUIManager::getCount(), 2);
}

TEST_F(CountersTest, TheBadgeHidesAtZeroAndKeepsItsLastNumber)
{
    auto badge = rt::MovieClip::create();
    auto text = rt::TextField::create();
    text->setName("textfield");
    badge->addChild(text);
    NotTriedPlaylistUIManager::addInstance(badge);
    EXPECT_FALSE(badge->visible());
    NotTriedPlaylistUIManager::setNotTriedCount(3);
    EXPECT_TRUE(badge->visible());
    EXPECT_EQ(text->text(), "3");
    NotTriedPlaylistUIManager::setNotTriedCount(0);
    EXPECT_FALSE(badge->visible());
    // At zero only the visibility changes, so the hidden field still holds the 3.
    EXPECT_EQ(text->text(), "3");
    // Only a count of exactly 0 hides the badge; a negative one is shown as it is.
    NotTriedPlaylistUIManager::setNotTriedCount(-2);
    EXPECT_TRUE(badge->visible());
    EXPECT_EQ(text->text(), "-2");
}

TEST_F(CountersTest, PlainAndGroupedNumbers)
{
    auto best = field();
    auto genres = field();
    auto coins = field();
    BestWeeklyScoreUIManager::addInstance(best);
    GenreCountUIManager::addInstance(genres);
    CashAmountUIManager::addInstance(coins);
    // The same number goes to all three counters, so the results differ only in formatting: plain
    // decimal for score and genres, grouped digits for coins.
    BestWeeklyScoreUIManager::setBestWeeklyScore(1234);
    GenreCountUIManager::setGenreCount(1234);
    CashAmountUIManager::setCashAmount(1234);
    EXPECT_EQ(best->text(), "1234");
    EXPECT_EQ(genres->text(), "1234");
    EXPECT_EQ(coins->text(), "1,234");
    EXPECT_EQ(BestWeeklyScoreUIManager::bestWeeklyScore(), 1234);
}

TEST_F(CountersTest, EachCounterShowsWhatTheFeedAnnouncesOnce)
{
    auto coins = field();
    CashAmountUIManager::addInstance(coins);
    HeaderFeedListeners::listen();
    HeaderFeedListeners::listen();
    // None of the values is 0, so none is dropped as unchanged. They also differ from one another,
    // so a signal tied to the wrong counter would be noticed.
    HeaderFeed::cashAmount().dispatch(2500);
    HeaderFeed::powerupAmount().dispatch(3);
    HeaderFeed::bestWeeklyScore().dispatch(410);
    HeaderFeed::genreCount().dispatch(7);
    HeaderFeed::notTriedCount().dispatch(2);
    EXPECT_EQ(coins->text(), "2,500");
    EXPECT_EQ(CashAmountUIManager::cashAmount(), 2500);
    EXPECT_EQ(PowerUpUIManager::powerupAmount(), 3);
    EXPECT_EQ(BestWeeklyScoreUIManager::bestWeeklyScore(), 410);
    EXPECT_EQ(GenreCountUIManager::genreCount(), 7);
    EXPECT_EQ(NotTriedPlaylistUIManager::notTriedCount(), 2);
    // Listening twice does not make the display hear a value twice.
    EXPECT_EQ(GenreCountUIManager::pushes(), 1);
}

TEST_F(CountersTest, CountsOfRegistriesNeverCreated)
{
    // No field has been added yet, so these calls must cope with lists that do not exist.
    EXPECT_EQ(CashAmountUIManager::getCount(), 0);
    EXPECT_EQ(GenreCountUIManager::getCount(), 0);
    EXPECT_EQ(NotTriedPlaylistUIManager::getCount(), 0);
    EXPECT_EQ(BestWeeklyScoreUIManager::getCount(), 0);
    // Removing what was never registered changes nothing.
    GenreCountUIManager::removeInstance(field());
    NotTriedPlaylistUIManager::removeInstance(rt::MovieClip::create());
    EXPECT_EQ(GenreCountUIManager::getCount(), 0);
}

} // namespace
} // namespace brimble
