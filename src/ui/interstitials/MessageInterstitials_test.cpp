// The rating, thank-you and conversation-starter screens: what each tap sends and where it leaves
// the player.
#include "core/seams/ScreenRegistry.h"
#include "logic/controller/ChatController.h"
#include "logic/controller/PvPController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/PresetMessage.h"
#include "testing/ui/InterstitialTestStage.h"
#include "ui/NativeText.h"
#include "ui/ScreenLayout.h"
#include "ui/interstitials/ConversationStarterInterstitial.h"
#include "ui/interstitials/InterstitialScreens.h"
#include "ui/interstitials/RateAppCustomInterstitial.h"
#include "ui/interstitials/ThankYou2Interstitial.h"

namespace brimble {
namespace {

// Stands in for the chat so that a test can read what a screen sends. Starter messages go out in
// groups of up to three, read from counter onwards and wrapping round the list; a sent message is
// kept as one line of text that can be compared whole.
class SendingChat : public ChatController {
public:
    std::vector<std::shared_ptr<PresetMessage>> getConversationStarterMessages() const override
    {
        std::vector<std::shared_ptr<PresetMessage>> out;
        // With 7 messages and counter at 6 the loop reads indices 6, 0 and 1. The min keeps a
        // short list from repeating itself, so one message gives one entry, and with an empty list
        // the loop body, and so the modulo by zero, is not reached.
        const std::size_t n = list.size();
        for (std::size_t i = 0; i < std::min<std::size_t>(3, n); ++i)
            out.push_back(list[(counter + i) % n]);
        return out;
    }
    void updateConversationStarterMessages() override
    {
        // An empty list would make this a modulo by zero. The step is three whatever was handed
        // out: with 7 messages the counter goes 0, 3, 6, then 9 % 7 = 2.
        if (!list.empty())
            counter = (counter + 3) % list.size();
    }
    void sendMessage(const std::shared_ptr<PvPStatus>& pvp, const std::string& text, const std::string& state,
        const std::optional<std::string>&, const std::string& screen) override
    {
        // The first part tells only whether a challenge was passed, not which one. The unnamed
        // optional argument is left out of the record, so no test here checks it.
        sent.push_back((pvp ? "pvp|" : "none|") + text + "|" + state + "|" + screen);
    }
    void fill(int n)
    {
        // Ids and texts count from 0 in step: fill(2) on an empty list gives m0 with "hello 0" and
        // m1 with "hello 1".
        for (int i = 0; i < n; ++i)
            list.push_back(std::make_shared<PresetMessage>(
                rt::Value::object({{"id", "m" + std::to_string(i)}, {"text", "hello " + std::to_string(i)}})));
    }
    std::vector<std::shared_ptr<PresetMessage>> list;
    std::size_t counter {0};
    std::vector<std::string> sent;
};

// Brings the chat and the challenge controller to life for the length of one test; the screens
// reach them without being handed them.
class MessageInterstitialsTest : public testing::InterstitialTestStage {
protected:
    MessageInterstitialsTest()
    {
        // The screens must be registered before a test shows one by name. Native inputs are looked
        // up by id in state that outlives a test, so it is cleared here and again in the
        // destructor; an input left over from another test would otherwise satisfy or break the
        // getById checks.
        InterstitialScreens::registerAll(ScreenRegistry::instance());
        NativeText::resetForTesting();
    }
    ~MessageInterstitialsTest() override { NativeText::resetForTesting(); }
    std::shared_ptr<PvPStatus> challenge()
    {
        // The object returned is the one that stays active, so a test can fill it in after this
        // call, as the thank-you test does with the opponent's name.
        auto status = std::make_shared<PvPStatus>();
        pvp.setActivePvpStatus(status);
        return status;
    }
    SendingChat chat;
    PvPController pvp;
};

TEST_F(MessageInterstitialsTest, StarsFollowTheLastTapAndTheRatingButtonGoesByTheRate)
{
    auto screen = show<RateAppCustomInterstitial>("rateAppCustom", "RateAppCustomInterstitial");
    ASSERT_TRUE(screen);
    EXPECT_TRUE(find(screen->content(), "buttonDisabled")->visible());
    // A lower star after a higher one shows that the last tap wins, not the highest: stars 1 and 2
    // end on frame 2, and stars 3 to 5 fall back to frame 1. The description's key begins with the
    // same rate.
    screen->clickStar(4);
    screen->clickStar(2);
    EXPECT_EQ(screen->rate(), 2);
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(ScreenLayout::findPart<rt::MovieClip>(screen->content(), "star" + std::to_string(i))->currentFrame(),
            i <= 2 ? 2 : 1)
            << i;
    EXPECT_EQ(text(screen->content(), "description"), TranslationManager::getText("2_START_COMMENT"));
    EXPECT_FALSE(find(screen->content(), "buttonDisabled")->visible());

    struct Row {
        int rate;
        bool closes;
        bool rates;
    };
    // The rate picks the path: 5 and 4 close the screen and ask for a store rating, 3 just closes,
    // and 2 opens the feedback form and stays. Rate 0 stands for no star tapped and goes the way
    // of 2.
    for (const Row row : {Row {5, true, true}, Row {4, true, true}, Row {3, true, false}, Row {2, false, false},
             Row {0, false, false}}) {
        // Every row starts afresh: no earlier screen on the stage, no closes counted, a flow
        // waiting again and a new recorder, so the expected counts are per row and not running
        // totals.
        stage->removeChildren();
        closes = 0;
        flowWaits();
        auto asked = native::installRecorder(AirCapabilities::instance().askedSeam());
        auto rating = show<RateAppCustomInterstitial>("rateAppCustom", "RateAppCustomInterstitial");
        if (row.rate > 0)
            rating->clickStar(row.rate);
        rating->clickRateApp();
        EXPECT_EQ(closes, row.closes ? 1 : 0) << row.rate;
        EXPECT_EQ(AirCapabilities::valuesOf(*asked, "rating").size(), row.rates ? 1u : 0u) << row.rate;
        // The action is tracked on all the paths, with rate 0 when no star was tapped.
        EXPECT_EQ(propertiesOf("Interstitial Action rateAppCustom").get("rate").toNumber(), row.rate);
        // The feedback input exists exactly when the screen stayed open, so it serves as the sign
        // that the form was shown.
        EXPECT_EQ(static_cast<bool>(NativeText::getById(RateAppCustomInterstitial::FEEBACK_INPUT_ID)), !row.closes)
            << row.rate;
    }
}

TEST_F(MessageInterstitialsTest, FeedbackIsSentWhenTypedAndNoInputOutlivesTheScreen)
{
    flowWaits();
    auto screen = show<RateAppCustomInterstitial>("rateAppCustom", "RateAppCustomInterstitial");
    screen->clickStar(1);
    screen->clickRateApp();
    auto input = NativeText::getById(RateAppCustomInterstitial::FEEBACK_INPUT_ID);
    ASSERT_TRUE(input);
    // One typed character is enough for the feedback to count as written: the panel turns to its
    // thanks, the native input goes at once, and the screen stays open.
    input->setText("x");
    screen->clickSendFeedback();
    EXPECT_EQ(ScreenLayout::findPart<rt::MovieClip>(screen->content(), "feedbackPanel")->currentLabel(), "thanks");
    EXPECT_FALSE(NativeText::getById(RateAppCustomInterstitial::FEEBACK_INPUT_ID));
    EXPECT_EQ(closes, 0);

    // The untouched prompt closes like the close button.
    stage->removeChildren();
    auto untouched = show<RateAppCustomInterstitial>("rateAppCustom", "RateAppCustomInterstitial");
    untouched->clickRateApp();
    untouched->clickSendFeedback();
    EXPECT_EQ(closes, 1);

    // Closed with the form open: its input goes with the screen.
    stage->removeChildren();
    auto left = show<RateAppCustomInterstitial>("rateAppCustom", "RateAppCustomInterstitial");
    left->clickRateApp();
    ASSERT_TRUE(NativeText::getById(RateAppCustomInterstitial::FEEBACK_INPUT_ID));
    // The check for the input comes after the screen has left the stage, so it holds for the close
    // and the removal together, not for the tap alone.
    left->clickClose();
    stage->removeChildren();
    EXPECT_FALSE(NativeText::getById(RateAppCustomInterstitial::FEEBACK_INPUT_ID));
}

TEST_F(MessageInterstitialsTest, TheThankYouCountsDownSendsOnceAndClosesAfterTheOutcomeOrSilence)
{
    auto status = challenge();
    // The name is set before the screen is built, and the description must then contain it.
    status->initWithOpponentData(rt::Value::object({{"opponentName", "Ann"}}), false);
    flowWaits();
    auto screen = show<ThankYou2Interstitial>("thankyou2", "ThankYou2Interstitial");
    ASSERT_TRUE(screen);
    EXPECT_NE(text(screen->content(), "textfields.description").find("Ann"), std::string::npos);
    EXPECT_EQ(text(screen->content(), "limitIndicatorTextfield"), "");
    auto input = ScreenLayout::findPart<rt::TextField>(screen->content(), "textInput.text");
    input->setText(std::string(27, 'a'));
    // The limit is recounted through textChanged, which the test calls itself once the text is in
    // the field: 27 characters of 100 leave "73/100".
    screen->textChanged();
    EXPECT_EQ(text(screen->content(), "limitIndicatorTextfield"), "73/100");
    screen->clickSend();
    // The second tap must add nothing: the comparison below is with the whole list of sent
    // messages, so a repeat would fail it. The screen also stops taking taps while it waits for
    // the outcome.
    screen->clickSend();
    EXPECT_EQ(chat.sent,
        std::vector<std::string>({"pvp|" + std::string(27, 'a') + "|unlimitedMessage|interstitial thankyou2"}));
    EXPECT_FALSE(screen->mouseChildren());
    screen->showSendMessageSuccess();
    // The close comes 1000 ms after the success: not yet at 999, done with one more.
    loop->advance(999);
    EXPECT_EQ(closes, 0);
    loop->advance(1);
    EXPECT_EQ(closes, 1);
    // An outcome reported after the close must not close the screen a second time.
    screen->showSendMessageError();
    loop->advance(2000);
    EXPECT_EQ(closes, 1);

    // No report at all: an error after the time-out, then the close.
    stage->removeChildren();
    closes = 0;
    flowWaits();
    auto silent = show<ThankYou2Interstitial>("thankyou2", "ThankYou2Interstitial");
    silent->clickSend();
    // The two waits run one after the other: the time-out brings the error, and the error's
    // tooltip delay then brings the close. A success that arrives later changes nothing.
    loop->advance(ThankYouInterstitialScreen::SEND_TIME_OUT);
    loop->advance(ThankYouInterstitialScreen::TOOLTIP_MESSAGE_DELAY);
    EXPECT_EQ(closes, 1);
    silent->showSendMessageSuccess();
    loop->advance(2000);
    EXPECT_EQ(closes, 1);
}

TEST_F(MessageInterstitialsTest, StarterMessagesRotateAndATapSendsItsSlot)
{
    chat.fill(7);
    challenge();
    // The three screens are built but not yet shown, so the rotation is seen to move on with the
    // building. Seven messages in threes give 0-2, 3-5, then 6 wrapping to 0 and 1.
    auto first = build<ConversationStarterInterstitial>("conversationStarter", "ConversationStarterInterstitial");
    auto second = build<ConversationStarterInterstitial>("conversationStarter", "ConversationStarterInterstitial");
    auto third = build<ConversationStarterInterstitial>("conversationStarter", "ConversationStarterInterstitial");
    auto ids = [](const std::shared_ptr<ConversationStarterInterstitial>& s) {
        std::string out;
        for (const auto& m : s->starterMessages())
            out += m->getId().value_or("?");
        return out;
    };
    EXPECT_EQ(ids(first), "m0m1m2");
    EXPECT_EQ(ids(second), "m3m4m5");
    EXPECT_EQ(ids(third), "m6m0m1");

    flowWaits();
    stage->addChild(first);
    EXPECT_EQ(count("Conversation Starter View"), 3);
    EXPECT_EQ(closeButtons(first), 2);
    // Slots count from 0, so slot 1 is m1. The first screen still sends its own message although
    // two later ones have moved the chat's counter on.
    first->clickSlot(1);
    EXPECT_EQ(chat.sent, std::vector<std::string>({"pvp|hello 1|unlimitedMessage|conversation starter interstitial"}));
    EXPECT_EQ(propertiesOf("Interstitial Action conversationStarter").get("slot").toNumber(), 1);
    EXPECT_EQ(propertiesOf("Interstitial Action conversationStarter").get("message").toString(), "m1");
    EXPECT_EQ(closes, 1);
}

TEST_F(MessageInterstitialsTest, MissingStarterMessagesHideTheirSlots)
{
    // One message fills slot 0 and leaves the other two without any; no challenge is set, which
    // the tap at the end relies on.
    chat.fill(1);
    auto screen = show<ConversationStarterInterstitial>("conversationStarter", "ConversationStarterInterstitial");
    EXPECT_TRUE(find(screen->content(), "slot0")->visible());
    EXPECT_FALSE(find(screen->content(), "slot1")->visible());
    EXPECT_FALSE(find(screen->content(), "slot2")->visible());
    // Without a challenge the tap sends nothing but still closes and tracks.
    screen->clickSlot(0);
    EXPECT_TRUE(chat.sent.empty());
    EXPECT_TRUE(logged("Interstitial Action conversationStarter"));
}

} // namespace
} // namespace brimble
