// The three playlist offers between games: their wait, their close button's delay, their pictures
// and where their buttons lead.
#include "core/log/Logger.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "logic/managers/PlaylistPurchaseManager.h"
#include "logic/vo/Genre.h"
#include "runtime/display/TextField.h"
#include "runtime/json/JSON.h"
#include "testing/RecordingShopController.h"
#include "testing/ui/InterstitialTestStage.h"
#include "ui/interstitials/BuyPlaylistInterstitial.h"
#include "ui/interstitials/BuyTriedPlaylistInsterstitial.h"
#include "ui/interstitials/InterstitialScreens.h"
#include "ui/interstitials/NewReleaseInterstitial.h"

namespace brimble {
namespace {

// Stands in for the purchase manager. It notes the price and the "screen|scenario" pair of a
// purchase and keeps the callback without calling it, so a purchase stays pending until the test
// calls last().
class RecordingPurchases : public PlaylistPurchaseManager {
public:
    void makePlaylistPurchase(const std::shared_ptr<Genre>& genre, const std::string& refScreen,
        const std::string& scenario, std::function<void()> callback) override
    {
        prices.push_back(genre->getPrice());
        refs.push_back(refScreen + "|" + scenario);
        last = std::move(callback);
    }
    std::vector<int> prices;
    std::vector<std::string> refs;
    std::function<void()> last;
};

// Registers the screens, collects log lines in memory and puts the recording purchase manager into
// the game. The members are initialised before the constructor body runs, so purchases already
// exists when it is handed over.
class PlaylistOffersTest : public testing::InterstitialTestStage {
protected:
    PlaylistOffersTest()
    {
        InterstitialScreens::registerAll(ScreenRegistry::instance());
        Logger::setConsole([this](const std::string& line) { logLines.push_back(line); });
        game.purchases = purchases;
    }
    // The console callback captures this fixture, so it has to be taken out before logLines is
    // destroyed; otherwise later log lines would be written into a dead object.
    ~PlaylistOffersTest() override { Logger::resetForTesting(); }

    // Builds the offer through the same JSON parsing that a record goes through. A null tracker
    // leaves the key out, whereas "" sets an empty one, and the tests tell these two cases apart.
    static std::optional<AdvertisedPlaylist> record(int albums, bool picture = true, const char* tracker = nullptr)
    {
        rt::Value pics = rt::Value::newArray();
        for (int i = 0; i < albums; ++i)
            pics.asArray()->push(rt::Value("a" + std::to_string(i) + ".jpg"));
        rt::Value r = rt::Value::object({{"id", 42}, {"name", "Eighties"}, {"albumPics", pics}});
        if (picture)
            r.set("picUrl", "p42.jpg");
        if (tracker)
            r.set("tracker", tracker);
        return AdvertisedPlaylist::fromJson(r);
    }
    // Returns the positions in child order, which is the order displayAlbums adds the covers, so
    // the list reads from left to right.
    std::vector<double> coverXs(const std::shared_ptr<rt::MovieClip>& content)
    {
        std::vector<double> xs;
        for (int i = 0; i < content->numChildren(); ++i)
            if (isSymbol(content->getChildAt(i), "AlbumCover"))
                xs.push_back(content->getChildAt(i)->x());
        return xs;
    }
    bool warned(const std::string& text) const
    {
        for (const auto& line : logLines)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }

    std::vector<std::string> logLines;
    testing::RecordingShopController shop;
    std::shared_ptr<RecordingPurchases> purchases {std::make_shared<RecordingPurchases>()};
};

TEST_F(PlaylistOffersTest, TheAlbumRowCentresUpToFourCovers)
{
    struct Row {
        int albums;
        std::vector<double> xs;
    };
    // Six names are cut to MAX_ALBUMS, giving four covers 108 apart. A single cover gets the
    // centred start, and an empty list adds no cover at all.
    for (const Row& row : {Row {6, {-208, -100, 8, 116}}, Row {1, {-46}}, Row {0, {}}}) {
        stage->removeChildren();
        auto screen = show<BuyPlaylistInterstitial>("buyPlaylist", "BuyPlaylistInterstitial");
        screen->displayPlaylist(record(row.albums));
        EXPECT_EQ(coverXs(screen->content()), row.xs) << row.albums;
        // The row sits between the picture and the name, and leaves the name and the button whole.
        const auto content = screen->content();
        for (int i = 0; i < content->numChildren(); ++i) {
            auto cover = content->getChildAt(i);
            if (!isSymbol(cover, "AlbumCover"))
                continue;
            // Bounds are taken in stage coordinates, so objects nested at different depths can be
            // compared.
            for (const char* other : {"playlistName", "okButton"})
                EXPECT_FALSE(cover->getBounds(stage).intersects(find(content, other)->getBounds(stage)))
                    << row.albums << " " << other;
        }
    }
}

TEST_F(PlaylistOffersTest, TheOfferWaitsThenShowsItsCloseButtonAfterThreeSeconds)
{
    flowWaits();
    auto screen = show<BuyPlaylistInterstitial>("buyPlaylist", "BuyPlaylistInterstitial");
    EXPECT_EQ(closeButtons(screen), 0);
    EXPECT_EQ(screen->loadingWheel()->x(), 320);
    // Still inside the 5000 ms request timeout, so the offer is open when the data arrives.
    loop->advance(4000);
    screen->displayPlaylist(record(2, true, ""));
    EXPECT_EQ(screen->loadingWheel()->x(), 35);
    // An empty tracker is shown on the display event but opens the shop without it.
    EXPECT_EQ(propertiesOf("Display Interstitial buyPlaylist").get("tracker").toString(), "");
    // The clock now stands at 6999 ms, past the request timeout. The offer being still open shows
    // that revealing it replaced the first timer; the next millisecond completes the 3000 ms
    // delay.
    loop->advance(2999);
    EXPECT_EQ(closeButtons(screen), 0);
    loop->advance(1);
    EXPECT_EQ(closeButtons(screen), 1);
    // The last child is drawn on top, so nothing in the offer can cover the close button.
    EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), topCloseButton(screen));
    EXPECT_FALSE(screen->loadingWheel()->visible());
    screen->clickCheckItOut();
    EXPECT_EQ(shop.calls, std::vector<std::string>({"info|42|Buy Playlist Interstitial|1|1"}));
    EXPECT_TRUE(propertiesOf("Interstitial Action buyPlaylist").isNull());
    EXPECT_EQ(closes, 1);
}

TEST_F(PlaylistOffersTest, AnEarlyTapStopsTheDelayAndSilenceClosesAfterFiveSeconds)
{
    flowWaits();
    auto early = show<BuyPlaylistInterstitial>("buyPlaylist", "BuyPlaylistInterstitial");
    // Neither covers nor a picture are given, and the offer can still be tapped. The tracker
    // "fall" is joined to the screen name with a hyphen in the shop call below.
    early->displayPlaylist(record(0, false, "fall"));
    early->clickCheckItOut();
    // Longer than the 3000 ms delay, so a close button count of 0 means the tap cancelled the
    // timer and did not merely come before it fired.
    loop->advance(5000);
    EXPECT_EQ(closeButtons(early), 0);
    EXPECT_EQ(shop.calls, std::vector<std::string>({"info|42|Buy Playlist Interstitial-fall|1|1"}));
    EXPECT_EQ(propertiesOf("Interstitial Action buyPlaylist").get("tracker").toString(), "fall");

    stage->removeChildren();
    // The tap above already closed an offer, so the count starts again for the silent one.
    closes = 0;
    flowWaits();
    auto silent = show<BuyPlaylistInterstitial>("buyPlaylist", "BuyPlaylistInterstitial");
    // One millisecond short of REQUEST_TIME_OUT; the following step reaches the limit exactly.
    loop->advance(4999);
    EXPECT_EQ(closes, 0);
    loop->advance(1);
    EXPECT_EQ(closes, 1);
    // The answer after the screen left is dropped.
    stage->removeChildren();
    silent->displayPlaylist(record(1));
    EXPECT_FALSE(silent->content());
}

TEST_F(PlaylistOffersTest, ARecordWithoutIdOrNameIsNoOffer)
{
    flowWaits();
    auto screen = show<BuyPlaylistInterstitial>("buyPlaylist", "BuyPlaylistInterstitial");
    // The record has a name but no id. The offer closes at once, without the clock moving, and
    // builds no content, yet its display event is still reported.
    screen->displayPlaylist(AdvertisedPlaylist::fromJson(rt::Value::object({{"name", "No id"}})));
    EXPECT_FALSE(screen->content());
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(logged("Display Interstitial buyPlaylist"));
}

TEST_F(PlaylistOffersTest, TheTriedPlaylistIsOfferedAtTheDiscountedPrice)
{
    flowWaits();
    auto screen = show<BuyTriedPlaylistInsterstitial>("buyTriedNewPlaylist", "BuyTriedPlaylistInsterstitial");
    // The reply is JSON text that the screen has to parse. Its genreId is a string, its albumPics
    // is not a list, so no cover is drawn, and its price of 0 ends up shown as the normal price
    // 399.
    screen->displayPlaylist(rt::Value(rt::JSON::stringify(rt::Value::object(
        {{"details", rt::Value::object({{"genreId", "7"}, {"genreName", "Disco"}, {"albumPics", "not a list"}})},
            {"price", 0}}))));
    ASSERT_TRUE(screen->content());
    EXPECT_EQ(text(screen->content(), "keepItText.normalPrice"), "399");
    EXPECT_EQ(text(screen->content(), "keepItText.oneTimeOffer"), "299");
    EXPECT_TRUE(find(screen->content(), "keepItText.redLine")->visible());
    EXPECT_TRUE(coverXs(screen->content()).empty());
    // A playlist without a picture is logged but doesn't stop the offer: the texts and the button
    // are still there.
    EXPECT_TRUE(warned("the playlist has no picture"));
    EXPECT_EQ(propertiesOf("Display Interstitial buyTriedNewPlaylist").get("tracker").toString(), "tried for free");

    // Too few coins: the purchase never completes and the offer stays.
    screen->clickKeepIt();
    // The amount handed to the purchase is the discounted 299 and not the struck-through 399.
    EXPECT_EQ(purchases->prices, std::vector<int>({299}));
    EXPECT_EQ(purchases->refs, std::vector<std::string>({"Try For Free Interstitial|DefaultPurchaseScenario"}));
    EXPECT_EQ(closes, 0);
    // Plays the completion of the purchase. The offer closes from this callback, not from the tap
    // itself.
    purchases->last();
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(logged("Interstitial Action buyTriedNewPlaylist"));
}

// A playlist cheaper than the discount is offered at its own price, with nothing struck through:
// the discount above it would strike the lower price and charge the higher one.
TEST_F(PlaylistOffersTest, APlaylistCheaperThanTheDiscountKeepsItsOwnPrice)
{
    flowWaits();
    auto screen = show<BuyTriedPlaylistInsterstitial>("buyTriedNewPlaylist", "BuyTriedPlaylistInsterstitial");
    screen->displayPlaylist(rt::Value(rt::JSON::stringify(rt::Value::object(
        {{"details", rt::Value::object({{"genreId", "7"}, {"genreName", "Disco"}})}, {"price", 150}}))));
    ASSERT_TRUE(screen->content());
    // The price of 150 lies below the 299 discount, so it appears as the normal price and the
    // strike line and the discount text are hidden. The purchase further down must use the same
    // number as the display.
    EXPECT_EQ(text(screen->content(), "keepItText.normalPrice"), "150");
    EXPECT_FALSE(find(screen->content(), "keepItText.redLine")->visible());
    EXPECT_FALSE(find(screen->content(), "keepItText.oneTimeOffer")->visible());
    screen->clickKeepIt();
    EXPECT_EQ(purchases->prices, std::vector<int>({150}));
}

TEST_F(PlaylistOffersTest, UnreadableDetailsCloseTheOffer)
{
    // The first reply can't be parsed at all. The second is valid JSON, but its details are a
    // string where an object is needed. Both must end with no content and a single close.
    for (const rt::Value& reply : {rt::Value("{not json"), rt::Value(R"({"details":"x","price":10})")}) {
        stage->removeChildren();
        closes = 0;
        flowWaits();
        auto screen = show<BuyTriedPlaylistInsterstitial>("buyTriedNewPlaylist", "BuyTriedPlaylistInsterstitial");
        screen->displayPlaylist(reply);
        EXPECT_FALSE(screen->content());
        EXPECT_EQ(closes, 1);
    }
    // Checked once after both replies, so it proves that a warning was written, not which reply
    // caused it.
    EXPECT_TRUE(warned("Wrong data sent"));
}

TEST_F(PlaylistOffersTest, NewReleasesPickTheirLayoutAndLabel)
{
    auto playlists = [](int n) {
        std::vector<NewReleasePlaylist> list;
        for (int i = 0; i < n; ++i)
            list.push_back(NewReleasePlaylist::fromJson(
                rt::Value::object({{"genreName", "P" + std::to_string(i)}, {"picUrl", "n.jpg"}}), "test"));
        return list;
    };
    struct Row {
        int n;
        const char* layout;
        const char* label;
    };
    // One playlist has a layout and a singular label of its own, and two have theirs. Four use the
    // three-artist layout, so a longer list falls back to the largest one.
    for (const Row& row :
        {Row {1, "NewReleaseOneArtist", "CHECK_IT_OUT_BTN"}, Row {2, "NewReleaseTwoArtists", "CHECK_THEM_OUT_BTN"},
            Row {4, "NewReleaseThreeArtists", "CHECK_THEM_OUT_BTN"}}) {
        stage->removeChildren();
        auto screen = show<NewReleaseInterstitial>("buyNewPlaylist", "NewReleaseInterstitial");
        screen->displayPlaylist(playlists(row.n));
        // The layout is looked up as the last child of the background, so adding anything above it
        // would break this test.
        auto layout = screen->background()->getChildAt(screen->background()->numChildren() - 1);
        EXPECT_TRUE(isSymbol(layout, row.layout)) << row.n;
        EXPECT_EQ(text(screen->background(), "button.textfield"), TranslationManager::getText(row.label)) << row.n;
    }
    flowWaits();
    auto screen = show<NewReleaseInterstitial>("buyNewPlaylist", "NewReleaseInterstitial");
    // No playlists were given to this screen: its button opens the shop's playlist page and closes
    // the offer even before an answer arrives.
    screen->clickCheckThemOut();
    EXPECT_EQ(shop.calls, std::vector<std::string>({"playlists|NewReleaseInterstitial-newPlaylistInterstitial|1"}));
    EXPECT_EQ(closes, 1);
}

TEST_F(PlaylistOffersTest, NewReleasesShowTheirWholeArtistsLineAboveTheCover)
{
    auto playlists = [](int n) {
        std::vector<NewReleasePlaylist> list;
        for (int i = 0; i < n; ++i)
            list.push_back(NewReleasePlaylist::fromJson(
                rt::Value::object({{"genreName", "P" + std::to_string(i)}, {"picUrl", "n.jpg"},
                    {"artists", rt::Value::array({"The Paper Signals", "The Midnight Comets", "The Lucky Echos"})}}),
                "test"));
        return list;
    };
    // Two and three playlists use different layouts, so the text has to fit in both.
    for (int n : {2, 3}) {
        SCOPED_TRACE(n);
        stage->removeChildren();
        auto screen = show<NewReleaseInterstitial>("buyNewPlaylist", "NewReleaseInterstitial");
        screen->displayPlaylist(playlists(n));
        auto layout = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(
            screen->background()->getChildAt(screen->background()->numChildren() - 1));
        ASSERT_TRUE(layout);
        for (int k = 1; k <= n; ++k) {
            auto description
                = std::dynamic_pointer_cast<rt::TextField>(layout->getChildByName("description" + std::to_string(k)));
            auto image = layout->getChildByName("image" + std::to_string(k));
            ASSERT_TRUE(description && image);
            // Finding the last artist shows that the text wasn't shortened. A field can hold more
            // text than it shows, so the height is compared as well.
            EXPECT_NE(description->text().find("The Lucky Echos"), std::string::npos);
            EXPECT_LE(description->textHeight() + 4, description->height()) << "every line of the artists shows";
            // Both objects are children of the same layout, so their y values share one coordinate
            // system: the bottom of the text may touch the top of the cover but not pass it.
            EXPECT_LE(description->y() + description->height(), image->y()) << "and none under the cover";
        }
    }
}

TEST_F(PlaylistOffersTest, TheArtistsLineTakesTheNamesThatFitItsBudget)
{
    auto names = [](std::initializer_list<std::string> list) { return std::vector<std::string>(list); };
    const std::string pattern = TranslationManager::getText("ARTIST_SIMILARITIES_LABEL");
    // The expected text comes from the translated pattern itself, so the test checks which names
    // are chosen and where they go, not the wording around them.
    auto fill = [&](const std::string& artists, const std::string& last) {
        return FeaturePopUp::replaceFirst(FeaturePopUp::replaceFirst(pattern, "{artist2}", last), "{artists}", artists);
    };
    EXPECT_EQ(NewReleaseInterstitial::artistsLine(names({"A", "B", "C"})), fill("A, B", "C"));
    EXPECT_EQ(NewReleaseInterstitial::artistsLine(names({"A", "B"})), fill("A", "B"));
    // A 70-character name is passed over, and the shorter names after it are still used, so one
    // long name doesn't empty the line.
    EXPECT_EQ(NewReleaseInterstitial::artistsLine(names({std::string(70, 'x'), "B", "C"})), fill("B", "C"));
    // The pattern needs a last name and at least one before it, so a single artist gives an empty
    // line, just as an empty list does.
    EXPECT_EQ(NewReleaseInterstitial::artistsLine(names({"A"})), "");
    EXPECT_EQ(NewReleaseInterstitial::artistsLine({}), "");
}

} // namespace
} // namespace brimble
