// The interstitial art as the screens rely on it: the timeline events and stops they wait for,
// the labels they go to, and the sizes they lay out by.
#include "testing/ui/InterstitialTestStage.h"
#include "ui/ScreenLayout.h"

namespace brimble {
namespace {

// Checks the art against what the screens expect of it. The helpers read the symbol's manifest, so
// timelines can be compared without being played.
class InterstitialSymbolsTest : public testing::InterstitialTestStage {
protected:
    // Gives the manifest behind a clip, which must be a Symbol. Callers hold the clip while they
    // read the returned reference.
    static const SymbolManifest& manifestOf(const std::shared_ptr<rt::MovieClip>& clip)
    {
        auto* symbol = dynamic_cast<const Symbol*>(clip.get());
        EXPECT_TRUE(symbol && symbol->manifest());
        return *symbol->manifest();
    }
    // Keeps the manifest's order, so a comparison checks the order of the events as well as their
    // frames.
    static std::vector<std::pair<std::string, int>> events(const SymbolManifest& m)
    {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& e : m.events)
            out.emplace_back(e.type, e.frame);
        return out;
    }
    // Collects the frames whose script holds a "stop" action. A frame with two such actions would
    // be listed twice.
    static std::vector<int> stops(const SymbolManifest& m)
    {
        std::vector<int> out;
        for (const auto& [frame, actions] : m.scripts)
            for (const auto& a : actions.asArray()->items)
                if (a.get("op").toString() == "stop")
                    out.push_back(frame);
        return out;
    }
    // Returns 0 for a missing label. The frames expected below start at 1, so a missing label
    // fails the comparison.
    static int labelFrame(const SymbolManifest& m, std::string_view name)
    {
        for (const auto& l : m.labels)
            if (l.name == name)
                return l.frame;
        return 0;
    }
};

TEST_F(InterstitialSymbolsTest, TimelinesAnnounceTheirPartsOnTheirFrames)
{
    using E = std::vector<std::pair<std::string, int>>;
    struct Row {
        const char* symbol;
        E events;
        std::vector<int> stops;
    };
    // Stops and events have to fit together. The five-star reward halts at 27, so
    // secondButtonCreated at 44 is reached only after the clip is sent on, to "buttonClicked" at
    // 28 for instance; it then runs to the stop at 51. An empty event list means the symbol must
    // announce nothing.
    const Row rows[] = {
        {"InterstitialFiveStarReward",
            {{"titleCreated", 6}, {"buttonCreated", 22}, {"profilePictureCreated", 31}, {"secondButtonCreated", 44},
                {"closeButtonCreated", 51}},
            {27, 51}},
        {"InterstitialFourStarReward",
            {{"titleCreated", 8}, {"buttonCreated", 22}, {"profilePictureCreated", 31}, {"secondButtonCreated", 44}},
            {27, 51}},
        {"InterstitialSignUpDummyUser", {{"BubbleCreated", 15}}, {20}},
        {"NatterlyPromotionScreenMC", {{"CREATE_BUBBLE1", 59}, {"CREATE_BUBBLE2", 62}, {"ANIMATION_END", 77}}, {77}},
        {"InterstitialRateUsCustom", {}, {1, 7}},
        {"InterstitialSendThankyou2", {}, {43}},
    };
    for (const Row& row : rows) {
        auto clip = FeaturePopUp::createSymbol(row.symbol);
        const SymbolManifest& m = manifestOf(clip);
        EXPECT_EQ(events(m), row.events) << row.symbol;
        EXPECT_EQ(stops(m), row.stops) << row.symbol;
    }
    // Frame 77 stops before it announces the end, so its listener finds the clip at rest.
    auto promo = FeaturePopUp::createSymbol("NatterlyPromotionScreenMC");
    // Looks at the first action of the frame, since the order within one frame is what matters
    // here; at() throws if frame 77 has no script.
    const auto& end = manifestOf(promo).scripts.at(77).asArray()->items;
    EXPECT_EQ(end.front().get("op").toString(), "stop");
}

TEST_F(InterstitialSymbolsTest, LabelsTheScreensGoTo)
{
    struct Row {
        const char* symbol;
        const char* label;
        int frame;
    };
    // The star button and the store button use labels as states: a wrong frame would show an empty
    // star as full, or one store's look for the other.
    for (const Row& row : {Row {"InterstitialFiveStarReward", "buttonClicked", 28},
             Row {"InterstitialFourStarReward", "buttonClicked", 28},
             Row {"TemporaryItems_Interstitials_fla_fla.RateStarButton_181", "empty", 1},
             Row {"TemporaryItems_Interstitials_fla_fla.RateStarButton_181", "full", 2},
             Row {"TemporaryItems_Interstitials_fla_fla.InterstitialRateUsFeedback_179", "thanks", 2},
             Row {"StoreButton", "apple", 1}, Row {"StoreButton", "google", 2}}) {
        auto clip = FeaturePopUp::createSymbol(row.symbol);
        EXPECT_EQ(labelFrame(manifestOf(clip), row.label), row.frame) << row.symbol << " " << row.label;
    }
    auto rate = FeaturePopUp::createSymbol("InterstitialRateUsCustom");
    // The label must lie strictly between the stops at 1 and 7, so that going there leaves the
    // first stop behind and playing on ends at the second.
    EXPECT_GT(labelFrame(manifestOf(rate), "transition"), 1);
    EXPECT_LT(labelFrame(manifestOf(rate), "transition"), 7);
    // A lower bound is enough here: the timeline may be longer than 24 frames, not shorter.
    EXPECT_GE(manifestOf(FeaturePopUp::createSymbol("PopUpNatterlySticker")).totalFrames, 24);
    // An unnumbered star reports position 0.
    EXPECT_EQ(ScreenLayout::findPart(rate, "star1")->getMember("position").toNumber(), 0);
}

TEST_F(InterstitialSymbolsTest, CaptionColoursFollowTheButtonsLook)
{
    auto button = FeaturePopUp::createSymbol("CSTopButton");
    auto caption = ScreenLayout::findPart<rt::TextField>(button, "textfield");
    // The caption is looked up once and read after both jumps, so the same text field has to
    // change colour. Going to frame 2 and then back to 1 shows that the first colour is restored
    // too.
    button->gotoAndStop(2);
    EXPECT_EQ(caption->textColor(), 0xFFFFFFu);
    button->gotoAndStop(1);
    EXPECT_EQ(caption->textColor(), 0x4C626Du);
    auto buy = FeaturePopUp::createSymbol("BuyPlaylistButton");
    buy->gotoAndStop(2);
    EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(buy, "textfield")->textColor(), 0x0CA8D6u);
    auto frame = FeaturePopUp::createSymbol("ProfilePictureClipVipInterstitial");
    // One step of the loop runs before the check, so the glow is judged after a frame has passed
    // and not on the freshly created clip.
    loop->stepFrames(1);
    EXPECT_FALSE(ScreenLayout::findPart(frame, "glow")->visible());
}

// The opponent's frame on the conversation starter and the thank-you screen says nothing of the
// player's standing: a star there would call every opponent a VIP.
TEST_F(InterstitialSymbolsTest, TheOpponentsPictureFrameCarriesNoVipStar)
{
    // findPart gives null when there is no such part. A dotted name, as in the two checks below,
    // looks inside a nested clip.
    EXPECT_EQ(
        ScreenLayout::findPart(FeaturePopUp::createSymbol("ProfilePictureClipVipInterstitial"), "vipIcon"), nullptr);
    EXPECT_EQ(ScreenLayout::findPart(FeaturePopUp::createSymbol("CSInterstitial"), "picture.vipIcon"), nullptr);
    EXPECT_EQ(
        ScreenLayout::findPart(FeaturePopUp::createSymbol("InterstitialSendThankyou2"), "oppPicture.vipIcon"), nullptr);
}

TEST_F(InterstitialSymbolsTest, SizesTheScreensLayOutBy)
{
    EXPECT_EQ(FeaturePopUp::createSymbol("AlbumCover")->width(), 93);
    // The invite screen takes the width of "slot1" as the picture size for all slots of a view, so
    // a change here resizes the friends' pictures.
    EXPECT_EQ(ScreenLayout::findPart(FeaturePopUp::createSymbol("FBfriends5"), "slot1")->width(), 90);
    EXPECT_EQ(ScreenLayout::findPart(FeaturePopUp::createSymbol("FBfriends10"), "slot1")->width(), 90);
    // The invite screen places its parts by fractions of this height: a fraction of 0.16 puts the
    // goal view's top at -380 + 121.6 = -258.4 from the centre.
    EXPECT_EQ(FeaturePopUp::createSymbol("InterstitialInviteFriendsFreePlaylist")->height(), 760);
    EXPECT_EQ(FeaturePopUp::createSymbol("InterstitialPlaylistRecommend")->height(), 760);
}

} // namespace
} // namespace brimble
