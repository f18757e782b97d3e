// The chat and stats page end to end inside one process: the rows, the list, the composer's
// kinds, the statistics and graph, and the page's routing, on the manual loop.

#include "art/SymbolLibrary.h"
#include "art/widgets/Button.h"
#include "art/widgets/SendButton.h"
#include "art/widgets/WidgetBases.h"
#include "async/TriggerFuture.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimApp.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/chat/BrimAudioMessage.h"
#include "brimsdk/services/chat/BrimEventMessage.h"
#include "brimsdk/services/chat/BrimImageMessage.h"
#include "brimsdk/services/chat/BrimMusicMessage.h"
#include "brimsdk/services/chat/BrimStickerMessage.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "brimsdk/services/chat/BrimVideoMessage.h"
#include "brimsdk/services/chat/BrimYoutubeMessage.h"
#include "core/log/Logger.h"
#include "core/settings/GameConstants.h"
#include "core/translations/TranslationManager.h"
#include "logic/ChatStatus.h"
#include "logic/User.h"
#include "logic/controller/ChatController.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/vo/OpponentOnlineMessage.h"
#include "logic/vo/PendingConfirmationMessage.h"
#include "media/Song.h"
#include "platform/KeyboardManager.h"
#include "platform/MobileAppsUtil.h"
#include "platform/native/MeasureKeyboard.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/TextField.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/testing/ResetList.h"
#include "runtime/values/Text.h"
#include "testing/RecordingScreenManager.h"
#include "testing/core/FakeGame.h"
#include "ui/GraphPoint.h"
#include "ui/MobileUIUtils.h"
#include "ui/MovingNativeText.h"
#include "ui/NativeText.h"
#include "ui/ScreenLayout.h"
#include "ui/SmileyManager.h"
#include "ui/StatsTooltip.h"
#include "ui/UIUtils.h"
#include "ui/chat/ChatElement.h"
#include "ui/chat/ChatScreenCommentBox.h"
#include "ui/chat/ChatSharedSong.h"
#include "ui/chat/ChatSharedSongNatterly.h"
#include "ui/chat/ChatSlot.h"
#include "ui/chat/ChatSlotNatterly.h"
#include "ui/chat/SmileyBoard.h"
#include "ui/chat/SmileyTags.h"
#include "ui/generic/Screen.h"
#include "ui/popups/FeaturePopUp.h"
#include "ui/popups/NatterlyOrUsePowerUpPopUp.h"
#include "ui/popups/SendSmileysPopUp.h"
#include "ui/popups/ShareBrimbleup.h"
#include "ui/screens/chat/ChatAndStatsScreen.h"
#include "ui/screens/chat/ChatScreen.h"
#include "ui/screens/chat/StatsScreen.h"
#include "ui/scroll/ScrollController.h"
#include <set>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <typeinfo>

namespace brimble {
namespace {

// Builds the expected text of a counted phrase from the same translation the code under test
// reads, so the expectations hold in whichever language is loaded. A text without "{nb}" comes
// back unchanged, and the number is then ignored.
std::string replaced(const std::string& key, int n)
{
    std::string text = TranslationManager::getText(key);
    if (auto at = text.find("{nb}"); at != std::string::npos)
        text.replace(at, 4, std::to_string(n));
    return text;
}

// Stands in for the chat controller and writes down the requests it overrides instead of carrying
// them out. Tests read the list to learn what the page asked for and how many times.
class RecordingChat : public ChatController {
public:
    void refreshMessages(const std::optional<std::string>&) override { calls.push_back("refreshMessages"); }
    void fetchOldMessage() override { calls.push_back("fetchOldMessage"); }
    void getStats(const std::shared_ptr<PvPStatus>&) override { calls.push_back("getStats"); }
    void leaveChat(const std::string& id) override { calls.push_back("leaveChat " + id); }
    // Leaves no entry, so tests that count calls are not disturbed by read marks.
    void markMsgAsRead(const std::string&) override { }
    void sendMessage(const std::shared_ptr<PvPStatus>&, const std::string& text, const std::string& state,
        const std::optional<std::string>&, const std::string& screen) override
    {
        // The entry holds the text, the composer's kind and the screen, as in "send one
        // unlimitedMessage quiz". The quiz id is dropped, so a test tells a quiz message from a
        // plain one by the last word.
        calls.push_back("send " + text + " " + state + " " + screen);
    }
    // Compares whole entries: a request recorded with an argument is found only with that
    // argument, as in "leaveChat opp-brim".
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    std::vector<std::string> calls;
};

// The manager whose current popup the test chooses, so that popups close as on the screen.
class PopupScreens : public testing::RecordingScreenManager {
public:
    std::shared_ptr<rt::Sprite> getCurrentPopUp() override { return current; }
    void removePopup() override
    {
        // The popup leaves its parent before the pointer is cleared, since current may be what
        // keeps it alive. With no popup set, the call is still recorded.
        if (current)
            UIUtils::removeFromParent(current);
        current = nullptr;
        RecordingScreenManager::removePopup();
    }
    std::shared_ptr<rt::Sprite> current;
};

// Hands the fixture's controller to code that asks the game for one. The getter returns a
// reference to the member, so chat must be set before a page under test uses it.
class ChatGame : public testing::FakeGame {
public:
    const std::shared_ptr<ChatController>& chatController() const override { return chat; }
    std::shared_ptr<ChatController> chat;
};

// Sets up an offline game with a logged-in player, a 640 by 960 stage and a loop that the tests
// move by hand. Tests build a pairing and messages with the helpers, put a screen or a row on the
// stage, then step the loop and look at the result.
class ChatPageTest : public ::testing::Test {
protected:
    ChatPageTest()
    {
        // Clears what an earlier test left in static state; it has to come first, because the
        // lines below fill that state again.
        rt::testing::resetAll();
        WidgetBases::registerAll(SymbolLibrary::instance());
        UIUtils::stageWidth = 640;
        UIUtils::stageHeight = 960;
        // With a scale of 1 on a 640 by 960 stage, the positions in the assertions are plain
        // design units.
        UIUtils::scaleRatio = 1;
        stage = rt::Stage::create(640, 960);
        UIUtils::stage = stage;
        TranslationManager::init();
        brim::testing::configureOffline(loop.loop());
        brim::Brim::accountService().processMeData(rt::Value::object({{"userId", "me-brim"}, {"authToken", "t"}}));
        // The same id as in the account data above. Messages sent by "me-brim" therefore count as
        // the player's own, and "opp-brim" is the opponent of pairing().
        brim::Brim::setMeID(std::string("me-brim"));
        game.screens = screens;
        FeaturePopUp::setScreenManager(screens);
        game.chat = chat;
        game.user = std::make_shared<User>();
    }
    ~ChatPageTest() override
    {
        // The content leaves the stage while the loop, the game and the screen manager still
        // exist, so that handlers run on removal can reach them. Work they queue is then run
        // before the shared state is reset.
        stage->removeChildren();
        loop.runUntilIdle();
        // The popups hold the manager in static state, which would otherwise carry over into the
        // next test.
        FeaturePopUp::setScreenManager(nullptr);
        brim::testing::settleAndReset(loop.loop());
    }

    // Makes a pairing from JSON text. `chatStatus` is a complete JSON object, and `extra` is
    // pasted after the last field, so it must begin with a comma, as in ,"deleterId":"x". It can
    // also repeat a key given earlier to replace its value.
    static std::shared_ptr<PvPStatus> pairing(const std::string& chatStatus, const std::string& extra = "")
    {
        auto pvp = std::make_shared<PvPStatus>();
        pvp->initWithObject(rt::JSON::parse(R"({"quiz":{},"opponentName":"Ann B.","opponentGrandoId":"opp-brim",
            "aId":"","bId":"opp","aGlobalScore":4,"bGlobalScore":9,"chat":{"chatStatus":)"
            + chatStatus + "}" + extra + "}"));
        return pvp;
    }
    // Makes a text message sent at this moment. The id is derived from the body, so two messages
    // with the same body share an id; tests that need distinct messages use distinct bodies.
    static std::shared_ptr<brim::BrimTextMessage> text(
        const std::string& body, const std::string& sender, const rt::Value& appData = rt::Value::null())
    {
        auto m = std::make_shared<brim::BrimTextMessage>("m-" + body);
        m->setField("_data", rt::Value(body));
        // An empty sender leaves the message without a profile, the case of a message whose author
        // is unknown.
        if (!sender.empty())
            m->_sender = std::make_shared<brim::BrimProfile>(sender);
        m->_appData = appData;
        // The clock runs in milliseconds, while messages keep their send time in seconds.
        m->_sentAt = rt::now() / 1000;
        return m;
    }
    // The player taps the composer's field: the keyboard comes and the composer opens over it.
    std::shared_ptr<MovingNativeText> openComposer()
    {
        loop.stepFrames(1); // frame 1 announces the box: the text input comes
        auto field = MovingNativeText::getById(ChatScreenCommentBox::CHAT_TEXTINPUT);
        // Null tells the caller that no input has been created, which the tests catch with an
        // assertion before using it.
        if (!field)
            return nullptr;
        field->assignFocus();
        loop.stepFrames(8); // the "expand" animation
        return field;
    }
    // A row builds its content when it first arrives on the stage, so its bubble and fields can be
    // inspected only after this call.
    std::shared_ptr<ChatSlot> shown(const std::shared_ptr<ChatSlot>& slot)
    {
        stage->addChild(slot);
        return slot;
    }

    // Declared first, so the loop exists before the other members and is destroyed after them.
    rt::testing::ManualLoop loop;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<PopupScreens> screens {std::make_shared<PopupScreens>()};
    std::shared_ptr<RecordingChat> chat {std::make_shared<RecordingChat>()};
    ChatGame game;
};

// Checks both sides of each limit between two phrases, then the label put before the phrase for
// messages from other apps.
TEST_F(ChatPageTest, TimeLinesFollowTheTable)
{
    struct Row {
        double elapsed;
        const char* key;
        int n;
    };
    // The pairs 29 and 30, 90 and 91, 3539 and 3540 and so on stand on either side of a limit. The
    // last two rows lie in the future: -60 gains a week and reads as 7 days, while -0.5 is cut to
    // 0 before the sign is tested.
    const std::vector<Row> rows = {{29, "A_FEW_MOMENTS_AGO", 0}, {30, "NB_MIN", 1}, {90, "NB_MIN", 1},
        {91, "NB_MINS", 2}, {3539, "NB_MINS", 59}, {3540, "NB_HOUR", 1}, {5400, "NB_HOUR", 1}, {5401, "NB_HOURS", 2},
        {82799, "NB_HOURS", 23}, {82800, "NB_DAY", 1}, {129599, "NB_DAY", 1}, {129600, "NB_DAYS", 2},
        {-60, "NB_DAYS", 7}, {-0.5, "A_FEW_MOMENTS_AGO", 0}};
    // Read once, so that the rows are measured from the same moment.
    const double now = rt::now() / 1000;
    for (const auto& row : rows)
        EXPECT_EQ(ChatElement::getDisplayedTimeFromTimestamp(now - row.elapsed), replaced(row.key, row.n))
            << row.elapsed;

    auto app = [](const char* id) { return std::make_shared<brim::BrimApp>(id); };
    const std::string plain = TranslationManager::getText("A_FEW_MOMENTS_AGO");
    EXPECT_EQ(ChatElement::getDisplayedTimeFromTimestamp(now, app("Brimble")), plain);
    // The sibling app's message reads like the game's own until the flag is set; the same call
    // below then gains the label.
    GameConstants::isNatterlyOut = false;
    EXPECT_EQ(ChatElement::getDisplayedTimeFromTimestamp(now, app("Grandwell")), plain);
    GameConstants::isNatterlyOut = true;
    std::string label = TranslationManager::getText("CHAT_FROM_APP");
    // 5 is the length of "{app}". The sibling app goes by a display name here, unlike the app
    // further down, which is shown by its id.
    label.replace(label.find("{app}"), 5, "Natterly");
    EXPECT_EQ(ChatElement::getDisplayedTimeFromTimestamp(now, app("Grandwell")), label + ", " + plain);
    // Another app of the family goes by its id.
    label = TranslationManager::getText("CHAT_FROM_APP");
    label.replace(label.find("{app}"), 5, "Quizzly");
    EXPECT_EQ(ChatElement::getDisplayedTimeFromTimestamp(now, app("Quizzly")), label + ", " + plain);
}

// Checks which pieces of typed text count as smiley tags, and that text which only resembles a tag
// is kept letter for letter.
TEST_F(ChatPageTest, SmileyTagsAreFoundInOnePass)
{
    // Wraps the name it receives in brackets, so the expected strings show which name was read:
    // "_a b" in quotes arrives as _a.
    auto code = [](const std::string& name) { return "(" + name + ")"; };
    struct Row {
        const char* text;
        const char* expected;
    };
    const std::vector<Row> rows = {
        {R"(hi <s name="_fist"/>)", "hi (_fist)"}, {R"(<s a="_a b"/><s a="_c"/>!)", "(_a)(_c)!"},
        {"a <b/> c", "a <b/> c"}, // no quoted value: stays as typed
        {"a </> <x", "a </> <x"}, // no character before "/>", no closing ">"
        {R"(<< "_x"/>)", "(_x)"}, // the leftmost "<" starts the tag
        {R"(< ">" "_y"/>)", R"(< ">" "_y"/>)"}, // the first ">" ends the tag: "< \">" is no tag
        {"<q \"a\nb\" \"_z\"/>", "()"}, // no value crosses a line: the run between the 2nd and 3rd quote counts
    };
    for (const auto& row : rows)
        EXPECT_EQ(SmileyTags::replace(row.text, code), row.expected) << row.text;

    // Long text of many "<" without ">" is scanned once.
    std::string big(200000, '<');
    // No tag is ever closed, so the text comes back unchanged. Searching to the end again from
    // each "<" would take about 200000 x 200000 / 2 = 20 billion steps, and the test would seem to
    // hang.
    EXPECT_EQ(SmileyTags::replace(big, code), big);
}

// The player's bubbles are fixed by their right edge and the opponent's by their left edge, so a
// longer text grows towards the middle of the row.
TEST_F(ChatPageTest, BubblesStandOnTheirSidesWithTheirTexts)
{
    const std::string me = TranslationManager::getText("ME");
    auto own = shown(ChatSlot::create(true, text("hello", "me-brim"), me, "Ann", false));
    // Position plus width is compared, because x alone changes with the length of the text.
    EXPECT_DOUBLE_EQ(own->chatBubble()->x() + own->chatBubble()->width(), 215);
    EXPECT_DOUBLE_EQ(own->picture()->x(), 235);
    auto theirs = shown(ChatSlot::create(false, text("hi <sm v=\"_fist\"/>", "opp-brim"), "Ann", "Ann", false));
    EXPECT_DOUBLE_EQ(theirs->chatBubble()->x(), -230);
    std::string fist;
    // The expected symbol is looked up in the manager's own table, so a change of that symbol
    // needs no change here.
    for (const auto& [name, code] : SmileyManager::SMILEYS_REPLACEMENTS())
        if (name == "_fist")
            fist = code;
    // The sender's name and a colon come before the text, and the tag is replaced by its symbol.
    EXPECT_EQ(theirs->messageTextfield()->text(), "Ann: hi " + fist);
    EXPECT_LE(theirs->messageTextfield()->width(), ChatSlot::MAX_TEXT_WIDTH);
    // An unknown smiley name is left out.
    auto unknown = shown(ChatSlot::create(false, text("x<sm v=\"nope\"/>", "opp-brim"), "Ann", "Ann", false));
    EXPECT_EQ(unknown->messageTextfield()->text(), "Ann: x");
}

// Follows a shared song from the message through the list to its row, then clicks the block and
// looks at what the screen manager was asked to open.
TEST_F(ChatPageTest, ASharedSongOpensItsPageWithoutPlaying)
{
    auto song = std::make_shared<brim::BrimMusicMessage>("s");
    song->setField("_data", rt::JSON::parse(R"({"song":{"title":"Tune","artist":"Band","brimble_id":"42"}})"));
    auto list = ChatScreen::create(pairing(R"({"state":"OK"})"));
    stage->addChild(list);
    list->updateChatScreen({song}, false);
    ASSERT_EQ(list->chatSlots().size(), 1u);
    // The list picks the row class from the kind of message, so the cast also checks that choice.
    auto row = std::dynamic_pointer_cast<ChatSharedSong>(list->chatSlots()[0]);
    ASSERT_TRUE(row);
    ASSERT_TRUE(row->block());
    EXPECT_EQ(Screen::requirePart<rt::TextField>(row->block(), "songTitle")->text(), "Tune");
    // Without a text the bubble is the block and its margin.
    EXPECT_GE(row->chatBubble()->width(), row->block()->width() + 10);
    row->block()->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    // The same song object has to arrive, not an equal copy, because pointers are compared.
    EXPECT_EQ(screens->lastSong, row->song());
    EXPECT_FALSE(screens->lastSongStartPlaying);
}

// Runs through the sentences a quiz context can produce, by who sent the message, the two scores
// and whether the quiz is over.
TEST_F(ChatPageTest, AGameContextBoxTellsWhoBeatWhom)
{
    // Builds the message's app data. The scores are named from the sender's point of view, so they
    // change sides with the sender and not with the player.
    auto context = [](int sender, int opponent, bool completed) {
        return rt::JSON::parse("{\"quiz\":{\"genreName\":\"Pop\",\"senderScore\":" + std::to_string(sender)
            + ",\"opponentScore\":" + std::to_string(opponent)
            + ",\"state\":" + (completed ? "\"completed\"" : "\"init\"") + "}}");
    };
    // Makes the expected sentence from the translation; 8 and 10 are the lengths of "{player}" and
    // "{playlist}".
    auto sentence = [](const char* key) {
        std::string t = TranslationManager::getText(key);
        if (auto at = t.find("{player}"); at != std::string::npos)
            t.replace(at, 8, "Ann");
        if (auto at = t.find("{playlist}"); at != std::string::npos)
            t.replace(at, 10, "Pop");
        return t;
    };
    struct Row {
        bool isUser;
        int sender, opponent;
        bool completed;
        const char* key;
    };
    // 5 to 3 is a win for whoever sent the message: the player in the first row, the opponent in
    // the second, where the player is the one beaten. A 4 to 4 tie sent by the player also reads
    // as beaten. Unfinished quizzes read as challenges, whatever the scores.
    const std::vector<Row> rows = {{true, 5, 3, true, "CHAT_CTX_YOU_BEAT"},
        {false, 5, 3, true, "CHAT_CTX_YOU_GOT_BEATEN"}, {true, 4, 4, true, "CHAT_CTX_YOU_GOT_BEATEN"},
        {true, 0, 0, false, "CHAT_CTX_YOU_CHALLENGED"}, {false, 0, 0, false, "CHAT_CTX_YOU_GOT_CHALLENGED"}};
    for (const auto& row : rows) {
        auto slot = shown(ChatSlot::create(row.isUser,
            text("gg", row.isUser ? "me-brim" : "opp-brim", context(row.sender, row.opponent, row.completed)), "X",
            "Ann", false));
        ASSERT_TRUE(slot->context()) << row.key;
        // Child 0 is the box and child 1 the text drawn over it.
        auto field = std::dynamic_pointer_cast<rt::TextField>(slot->context()->getChildAt(1));
        ASSERT_TRUE(field);
        EXPECT_EQ(field->text(), sentence(row.key)) << row.key;
        EXPECT_TRUE(slot->statsButton());
    }
}

// Checks on which side a bubble stands when the sender is missing, known or a stranger, and where
// the first rows are placed.
TEST_F(ChatPageTest, TheListPutsEachBubbleOnItsSender)
{
    auto pvp = pairing(R"({"state":"OK"})");
    auto list = ChatScreen::create(pvp);
    stage->addChild(list);
    // A pending row stands for a message of the player's that is still on its way, so it belongs
    // on the player's side.
    auto pending = PendingConfirmationMessage::createForSending("sent");
    // Two of the nine entries make no row: the online notice, as the opponent is offline, and the
    // null entry, which is skipped. Seven rows remain.
    list->updateChatScreen(
        {text("first", ""), text("a", "opp-brim"), text("b", ""), text("c", "me-brim"), text("d", ""),
            text("e", "stranger"), std::make_shared<OpponentOnlineMessage>(), nullptr, pending},
        false);
    std::vector<bool> sides;
    for (const auto& row : list->chatSlots())
        if (auto slot = std::dynamic_pointer_cast<ChatSlot>(row))
            sides.push_back(slot->isUser());
    // A sender-less first bubble, the opponent, the same again, the player, the same again, a third
    // sender (not the player), then the pending row. The offline opponent gets no online row.
    EXPECT_EQ(sides, (std::vector<bool> {false, false, false, true, true, false, true}));
    ASSERT_EQ(list->chatSlots().size(), 7u);
    // The first row starts at 25 and the next follows 15 units below its foot.
    EXPECT_DOUBLE_EQ(list->chatSlots()[0]->y(), 25);
    EXPECT_DOUBLE_EQ(list->chatSlots()[1]->y(), 25 + list->chatSlots()[0]->height() + 15);

    // While the opponent's id is unknown no sender is the player's but the player's own.
    auto anonymous = std::make_shared<PvPStatus>();
    // This pairing has no opponentGrandoId, unlike the one pairing() makes, so the sender's id
    // cannot be compared with the opponent's.
    anonymous->initWithObject(
        rt::JSON::parse(R"({"quiz":{},"opponentName":"Bo","aId":"","bId":"o","chat":{"chatStatus":{"state":"OK"}}})"));
    auto other = ChatScreen::create(anonymous);
    stage->addChild(other);
    // The second argument says that older messages can still be fetched, which brings the loading
    // wheel above the rows.
    other->updateChatScreen({text("x", "someone"), text("y", "me-brim")}, true);
    ASSERT_EQ(other->chatSlots().size(), 2u);
    EXPECT_FALSE(std::dynamic_pointer_cast<ChatSlot>(other->chatSlots()[0])->isUser());
    EXPECT_TRUE(std::dynamic_pointer_cast<ChatSlot>(other->chatSlots()[1])->isUser());
    // With older messages the wheel stands at 45 and the first row below it.
    ASSERT_TRUE(other->loadingWheel());
    EXPECT_DOUBLE_EQ(other->loadingWheel()->y(), 45);
    EXPECT_DOUBLE_EQ(other->chatSlots()[0]->y(), other->loadingWheel()->height() + 50);
}

// A layout keeps the rows whose message and look did not change, in their places; a row whose
// time line would read otherwise now, or that belongs on the other side, is drawn again.
TEST_F(ChatPageTest, ALayoutKeepsOnlyTheRowsThatWouldShowTheSame)
{
    // The same list is laid out several times, and comparing row pointers shows which rows were
    // kept and which were built again.
    auto list = ChatScreen::create(pairing(R"({"state":"OK"})"));
    stage->addChild(list);
    auto older = text("older", "opp-brim");
    // Two days back, far from a limit: the minute added later leaves "2 days" as it is.
    older->_sentAt -= 2 * 86400;
    auto recent = text("recent", "me-brim");
    list->updateChatScreen({older, recent}, false);
    // A copy on purpose: it holds on to the first rows, so a rebuilt row could not reuse an
    // address and pass for the old one.
    const auto first = list->chatSlots();
    ASSERT_EQ(first.size(), 2u);

    list->createFakeMessage("mine", "");
    // A reference on purpose: it shows the list's present rows after each change below, where a
    // copy would still hold three.
    const auto& rows = list->chatSlots();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], first[0]);
    EXPECT_EQ(rows[1], first[1]);
    EXPECT_DOUBLE_EQ(rows[2]->y(), rows[1]->y() + rows[1]->height() + 15);
    EXPECT_EQ(list->chatMessageContainer()->numChildren(), 3 + 2) << "the rows and the two paddings, once each";

    // Sixty seconds later the recent message has crossed the 30-second limit, so its line must now
    // read one minute.
    loop.advance(60 * 1000);
    list->undoLastMessage();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], first[0]) << "two days ago still";
    EXPECT_EQ(rows[1], first[1]) << "its time line followed the clock on the stage";
    EXPECT_EQ(rows[1]->timeTextfield()->text(), replaced("NB_MIN", 1));
    EXPECT_EQ(list->chatMessageContainer()->numChildren(), 2 + 2);

    // With another player logged in, the sender "me-brim" is a stranger. The recent message has to
    // change sides, which a kept row could not show.
    brim::Brim::setMeID(std::string("someone-else"));
    list->updateChatScreen({older, recent}, false);
    ASSERT_EQ(rows.size(), 2u);
    auto moved = std::dynamic_pointer_cast<ChatSlot>(rows[1]);
    ASSERT_TRUE(moved);
    EXPECT_FALSE(moved->isUser()) << "no longer the player's own message";
}

// A message's time line says how long ago it was sent as the minutes pass on the loop's clock,
// without a new layout: each line keeps the edge its bubble placed it by.
TEST_F(ChatPageTest, TimeLinesFollowTheClockWhileTheChatIsOpen)
{
    // Two rows, one for each side, since the sides anchor their time lines by opposite edges.
    auto list = ChatScreen::create(pairing(R"({"state":"OK"})"));
    stage->addChild(list);
    list->updateChatScreen({text("theirs", "opp-brim"), text("mine", "me-brim")}, false);
    const auto rows = list->chatSlots();
    ASSERT_EQ(rows.size(), 2u);
    auto line = [&](std::size_t i) { return rows[i]->timeTextfield(); };
    // The opponent's line is held by its left edge and the player's by its right edge, so the
    // right edge is worked out from the measured text.
    const double theirLeft = line(0)->x();
    const double myRight = line(1)->x() + line(1)->textWidth();
    struct Step {
        double ms;
        std::string shown;
    };
    // The steps add up: 10 s, 45 s, 225 s and 7425 s after sending. 225 / 60 + 0.5 = 4.25 gives 4
    // minutes, and 7425 / 3600 + 0.5 = 2.56 gives 2 hours.
    const Step steps[]
        = {{10 * 1000, TranslationManager::getText("A_FEW_MOMENTS_AGO")}, {35 * 1000, replaced("NB_MIN", 1)},
            {3 * 60 * 1000, replaced("NB_MINS", 4)}, {2 * 3600 * 1000, replaced("NB_HOURS", 2)}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.shown);
        loop.advance(step.ms);
        for (std::size_t i = 0; i < rows.size(); ++i)
            EXPECT_EQ(line(i)->text(), step.shown);
        // The phrases differ in width, so these two checks would fail if a line were rewritten
        // without being placed again.
        EXPECT_DOUBLE_EQ(line(0)->x(), theirLeft);
        EXPECT_DOUBLE_EQ(line(1)->x() + line(1)->textWidth(), myRight);
        EXPECT_EQ(list->chatSlots(), rows) << "no row is built again";
    }
}

// Covers the invitation of an empty chat, a pending row that is added and taken back, and the
// hiding of rows outside the visible range.
TEST_F(ChatPageTest, PendingRowsComeAndGoAndFarRowsHide)
{
    auto pvp = pairing(R"({"state":"OK"})");
    auto list = ChatScreen::create(pvp);
    stage->addChild(list);
    // With no message loaded and the chat open, the list shows a text that names the opponent.
    list->displayMessageList();
    ASSERT_TRUE(list->emptyMessage());
    EXPECT_NE(list->emptyMessage()->text().find("Ann B."), std::string::npos);

    std::vector<std::shared_ptr<brim::BrimMessage>> messages;
    for (int i = 0; i < 10; ++i)
        messages.push_back(text("m" + std::to_string(i), "opp-brim"));
    list->updateChatScreen(messages, false);
    // Kept to show that taking a pending row back leaves the rows before it where they were.
    const double lastY = list->chatSlots().back()->y();
    list->createFakeMessage("mine", "");
    ASSERT_EQ(list->chatSlots().size(), 11u);
    list->undoLastMessage();
    ASSERT_EQ(list->chatSlots().size(), 10u);
    EXPECT_DOUBLE_EQ(list->chatSlots().back()->y(), lastY);
    // An undo after a delivered message changes nothing.
    list->undoLastMessage();
    EXPECT_EQ(list->chatSlots().size(), 10u);

    const int tall = list->maxChatSlotHeight();
    // A range that starts 5000 units below the last row touches none of them, so the whole list is
    // hidden.
    list->updateVisibleCells(static_cast<int>(lastY) + 5000, static_cast<int>(lastY) + 6000);
    for (const auto& row : list->chatSlots())
        EXPECT_FALSE(row->visible());
    list->updateVisibleCells(0, 200);
    // The range is widened by the tallest row's height: a row shows while its foot, less that
    // height, is no lower than 200. No row that reaches into the view can be missed, though one
    // just below it may be shown as well.
    for (const auto& row : list->chatSlots())
        EXPECT_EQ(row->visible(), 200 >= row->y() + row->height() - tall) << row->y();
    EXPECT_TRUE(list->chatSlots()[0]->visible());

    // Another chat state shows no invitation.
    auto blocked = ChatScreen::create(pairing(R"({"state":"UserBlocked"})"));
    stage->addChild(blocked);
    blocked->displayMessageList();
    EXPECT_FALSE(blocked->emptyMessage());
}

// Goes through the chat states and the conditions that override them, then the gauge of the locked
// bar and the chat that is unavailable.
TEST_F(ChatPageTest, TheComposerKindFollowsTheChatStatus)
{
    struct Row {
        const char* name;
        const char* status;
        const char* extra;
        bool vip;
        std::optional<std::string> kind;
    };
    // Needs a name of its own: the table keeps a bare pointer into this string, which must live as
    // long as the rows do.
    const std::string vipEnd = ",\"opponentVipEndDate\":99999999999";
    // "ok opponent vip" shows that one member of the pair is enough for unlimited messages.
    // "deleted vip" shows that a deleted match wins over an open chat and a VIP player, and "odd"
    // that an unknown state is treated as an opponent who cannot be reached.
    const std::vector<Row> rows = {
        {"ok", R"({"state":"OK"})", "", false, "dailyFreeMessage"},
        {"ok vip", R"({"state":"OK"})", "", true, "unlimitedMessage"},
        {"ok opponent vip", R"({"state":"OK"})", vipEnd.c_str(), false, "unlimitedMessage"},
        {"deleted vip", R"({"state":"OK"})", ",\"deleterId\":\"x\"", true, "GameOver"},
        {"unlock vip",
            R"({"state":"ServiceUnavailable","limits":{"UnlockWithChallenges":{"required":20,"remaining":13}}})", "",
            true, "needMoreMatches"},
        {"time", R"({"state":"ServiceUnavailable","limits":{"TimeBetweenMessages":{"interval":60,"remaining":30}}})",
            "", false, "powerupMessage"},
        {"no limit", R"({"state":"ServiceUnavailable"})", "", false, "chatUnavailable"},
        {"banned", R"({"state":"UserBlocked"})", "", false, "userBlocked"},
        {"filtered", R"({"state":"UserFiltered"})", "", false, "unavailableOpponent"},
        {"odd", R"({"state":"Whatever"})", "", false, "unavailableOpponent"},
    };
    for (const auto& row : rows) {
        // The status belongs to the game and not to the box, so it has to be set before the box
        // works out its kind.
        game.vip = row.vip;
        auto box = ChatScreenCommentBox::create(pairing(row.status, row.extra), nullptr, 960);
        EXPECT_EQ(box->getCurrentState(), row.kind) << row.name;
        // These two kinds hide the whole composer; the other refusals keep it visible to tell the
        // player why.
        const bool hidden = row.kind == "GameOver" || row.kind == "unavailableOpponent";
        EXPECT_EQ(box->visible(), !hidden) << row.name;
    }
    game.vip = false;

    // 13 of 20 matches still to play: frame 35 and "13" in the text.
    auto locked = ChatScreenCommentBox::create(
        pairing(R"({"state":"ServiceUnavailable","limits":{"UnlockWithChallenges":{"required":20,"remaining":13}}})"),
        nullptr, 960);
    // The result is dropped here: the kind was checked in the table above, and the bar is what
    // matters now.
    locked->getCurrentState();
    ASSERT_TRUE(locked->disabledChat());
    // 7 of the 20 matches are played, and 7 / 20 of 100 frames is 35.
    EXPECT_EQ(locked->disabledChat()->currentFrame(), 35);
    auto enabled = Screen::requirePart<rt::TextField>(locked->disabledChat(), "enabledText");
    ASSERT_TRUE(enabled);
    EXPECT_NE(enabled->text().find("13"), std::string::npos);
    // None required, or more remaining than required: the gauge stays within its frames.
    struct Gauge {
        const char* limits;
        int frame;
    };
    // With none required there is nothing to divide by, and the gauge is full. 9 left of 5 would
    // fall below the first frame and stops at 1; -3 left would run past the end and stops at 100.
    for (const auto& g : std::vector<Gauge> {{R"({"required":0,"remaining":0})", 100},
             {R"({"required":5,"remaining":9})", 1}, {R"({"required":5,"remaining":-3})", 100}}) {
        auto box = ChatScreenCommentBox::create(
            pairing(
                std::string(R"({"state":"ServiceUnavailable","limits":{"UnlockWithChallenges":)") + g.limits + "}}"),
            nullptr, 960);
        box->getCurrentState();
        EXPECT_EQ(box->disabledChat()->currentFrame(), g.frame) << g.limits;
        auto f = Screen::requirePart<rt::TextField>(box->disabledChat(), "enabledText");
        // A count below zero must not reach the player, so the text is searched for a minus sign.
        EXPECT_EQ(f->text().find("-"), std::string::npos) << g.limits;
    }
    // An unavailable chat writes nothing: the disabled bar without a why button.
    auto unavailable = ChatScreenCommentBox::create(pairing(R"({"state":"ServiceUnavailable"})"), nullptr, 960);
    unavailable->getCurrentState();
    ASSERT_TRUE(unavailable->disabledChat());
    EXPECT_FALSE(Screen::requirePart(unavailable->disabledChat(), "whyButton")->visible());
    EXPECT_FALSE(unavailable->isChatEnabled());
}

// Checks the remaining count beside the input, and that refreshing an unchanged status keeps both
// the symbol and the typed text.
TEST_F(ChatPageTest, TheComposerCountsCharactersAndSends)
{
    auto pvp = pairing(R"({"state":"OK"})");
    int sends = 0;
    auto box = ChatScreenCommentBox::create(pvp, nullptr, 960);
    box->registerSendCallback([&] { ++sends; });
    stage->addChild(box);
    EXPECT_EQ(box->getCurrentState(), "dailyFreeMessage");
    auto symbol = box->chatBox();
    ASSERT_TRUE(symbol);
    auto field = openComposer();
    ASSERT_TRUE(field);
    field->setText("Hello, world!");
    // The text was set by code, so the count is refreshed by hand. 13 characters are typed, and
    // 100 - 13 leaves 87.
    box->updateLimitIndicator();
    EXPECT_EQ(Screen::requirePart<rt::TextField>(symbol, "limitIndicatorTextfield")->text(), "87/100");
    // Calling again with the same status changes nothing.
    box->updateCommentState();
    // The same symbol object must remain: a new one would mean that the composer had been built
    // again under the player's text.
    EXPECT_EQ(box->chatBox(), symbol);
    EXPECT_EQ(box->getMessage(), "Hello, world!");
}

// Where the game counts characters of user or translated text, it counts the text units of the
// runtime's strings (as the fields' caps do), not the bytes of their UTF-8 form.
TEST_F(ChatPageTest, CharacterCountsAreTextUnitsInTheComposerTheShareCounterAndTheButtonRule)
{
    // Repeats a whole piece of text, since a std::string can repeat a single byte but an accented
    // letter takes two in UTF-8.
    auto repeat = [](const std::string& piece, int n) {
        std::string text;
        for (int i = 0; i < n; ++i)
            text += piece;
        return text;
    };
    struct Row {
        const char* name;
        std::string text;
        int units;
    };
    // The clef lies beyond the basic plane and takes two units, so ten of them count 20. The last
    // two rows stand on either side of the caption limit: 19 accented letters are 38 bytes but 19
    // units, while 18 of them and a clef are 19 characters but 20 units.
    const Row rows[] = {
        {"plain", "Hello", 5},
        {"thirteen accented", repeat("\u00e9", 13), 13},
        {"a hundred accented", repeat("\u00e9", 100), 100},
        {"beyond the basic plane", repeat("\U0001D11E", 10), 20},
        {"nineteen accented", repeat("\u00e9", 19), 19},
        {"eighteen accented and a clef", repeat("\u00e9", 18) + "\U0001D11E", 20},
    };
    auto box = ChatScreenCommentBox::create(pairing(R"({"state":"OK"})"), nullptr, 960);
    stage->addChild(box);
    box->getCurrentState();
    auto composer = openComposer();
    ASSERT_TRUE(composer);
    // The share popup counts upwards and the composer downwards: 5 units show as 5/100 in the one
    // and 95/100 in the other.
    auto share = ShareBrimbleup::create(std::make_shared<Song>());
    stage->addChild(share);
    ASSERT_TRUE(share->field());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        composer->setText(row.text);
        box->updateLimitIndicator();
        EXPECT_EQ(Screen::requirePart<rt::TextField>(box->chatBox(), "limitIndicatorTextfield")->text(),
            std::to_string(100 - row.units) + "/100");

        share->field()->setText(row.text);
        // Calls the change handler directly, because the text was set by code and not typed.
        share->field()->onChangeCallback();
        EXPECT_EQ(ScreenLayout::findPart<rt::TextField>(share->panel(), "textLength")->text(),
            std::to_string(row.units) + "/100");

        // A button caption of up to 19 characters is set larger.
        auto label = rt::TextField::create();
        // A fresh label of size 30 for each row, as an enlarged one would keep its 32 and spoil
        // the next comparison.
        label->setDefaultTextFormat(rt::TextFormat("Futura-Bold", 30.0));
        FeaturePopUp::setButtonLabel(label, row.text);
        EXPECT_EQ(label->defaultTextFormat().size.value_or(0), row.units <= 19 ? 32.0 : 30.0);
    }
    NativeText::dispose(ShareSomethingPopup::SHARE_SONG_MESSAGE_TEXTFIELD);
}

// Clicks the same send button three times under different conditions: no power-up left, a choice
// to make first, and a direct payment.
TEST_F(ChatPageTest, APowerUpMessageIsPaidBeforeItLeaves)
{
    auto box = ChatScreenCommentBox::create(
        pairing(R"({"state":"ServiceUnavailable","limits":{"TimeBetweenMessages":{"interval":60,"remaining":30}}})"),
        nullptr, 960);
    int sends = 0;
    box->registerSendCallback([&] { ++sends; });
    stage->addChild(box);
    EXPECT_EQ(box->getCurrentState(), "powerupMessage");
    auto field = openComposer();
    ASSERT_TRUE(field);
    // The send request needs a text, so one is typed before the first click.
    field->setText("pay");
    auto send = Screen::requirePart<rt::DisplayObject>(box->chatBox(), "sendButton");
    ASSERT_TRUE(send);
    // None left: the shop comes, nothing is sent.
    game.user->setPowerups(0);
    send->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showBuyPowerUpsPopUp"), 1);
    EXPECT_EQ(sends, 0);
    // With the messaging app out, the choice popup comes first.
    game.user->setPowerups(3);
    // The composer must still accept this click after the shop was opened by the one before.
    send->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showPopUpWithFuture"), 1);
    EXPECT_EQ(sends, 0);
    // Without it and without the confirmation setting, one power-up is spent and the message leaves.
    GameConstants::isNatterlyOut = false;
    // Both popups have to be out of the way, the choice and the confirmation; either would hold
    // the message back until the player answers.
    game.user->setShowChatConfirmationPowerUp(false);
    send->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_EQ(sends, 1);
    // 3 - 1 = 2: the earlier click, which only opened the choice, has cost nothing.
    EXPECT_EQ(game.user->powerups(), 2);
}

// Checks the pure arithmetic of the statistics page, without building the page.
TEST_F(ChatPageTest, StatsBarsAndScaleStayInRange)
{
    struct Frame {
        int count, max, frame;
    };
    // The results lie between 1 and 100. A small share such as 1 of 150 still gives frame 1, and
    // so does 0 of 0, where there is nothing to divide by.
    for (const auto& f :
        std::vector<Frame> {{3, 12, 25}, {12, 12, 100}, {150, 150, 100}, {1, 150, 1}, {0, 0, 1}, {50, 100, 51}})
        EXPECT_EQ(StatsScreen::barFrame(f.count, f.max), f.frame) << f.count << "/" << f.max;
    struct Scale {
        int max, min, top, step;
    };
    // In these rows the top is five steps and lies above the highest score: 7 gives 10 in steps of
    // 2, 12 gives 15 in steps of 3. A highest score of exactly 5 already moves on to 10.
    for (const auto& s :
        std::vector<Scale> {{7, 0, 10, 2}, {5, 0, 10, 2}, {12, 3, 15, 3}, {0, 0, 5, 1}, {4, 1, 5, 1}}) {
        EXPECT_EQ(StatsScreen::graphScale(s.max, s.min), std::make_pair(s.top, s.step)) << s.max << " " << s.min;
        // The top label and the top band's point agree.
        EXPECT_EQ(StatsScreen::scoreY(s.top, s.step), 0);
    }
    // Positions grow downwards: a score of 0 lies at the foot, 161, and the top of the scale at 0.
    EXPECT_EQ(StatsScreen::scoreY(0, 2), 161);
    EXPECT_EQ(StatsScreen::scoreY(5, 1), 0);
    EXPECT_EQ(StatsScreen::scoreY(4, 1), 35);
}

// A label drawn in two layers of one text (the locked bar's count of games, a playlist row's
// name and count, a score bar's number) reads as one label: the layers stand on one box in one
// size, and the dark one, readable on the white the bar leaves, lies on top.
TEST_F(ChatPageTest, ALabelInTwoLayersShowsOnceAndDark)
{
    struct Layers {
        const char* symbol;
        const char* dark;
        const char* white;
    };
    // The dark layer is named before the white one. Their names do not follow one pattern, since
    // the white layer is "under..." in some symbols and "over..." in another, so the table spells
    // out both.
    for (const auto& l : std::vector<Layers> {{"ChatDisabledBottomBar", "enabledText", "underText"},
             {"MostSentMe", "playlistName", "underPlaylistName"}, {"MostSentMe", "amountSent", "underAmountSent"},
             {"MostSentFriend", "playlistName", "underPlaylistName"},
             {"MostSentFriend", "amountSent", "underAmountSent"},
             {"TemporaryItems_Chat_fla_fla.GraphScoreBar", "score", "overScore"}}) {
        SCOPED_TRACE(std::string(l.symbol) + "." + l.dark);
        auto clip = SymbolLibrary::instance().createAs<rt::MovieClip>(l.symbol);
        ASSERT_TRUE(clip);
        auto dark = Screen::requirePart<rt::TextField>(clip, l.dark);
        auto white = Screen::requirePart<rt::TextField>(clip, l.white);
        // Position, size and font size are compared apart, because a difference in any one of them
        // would make the two layers show as a doubled label.
        EXPECT_EQ(std::make_pair(dark->x(), dark->y()), std::make_pair(white->x(), white->y()));
        EXPECT_EQ(std::make_pair(dark->width(), dark->height()), std::make_pair(white->width(), white->height()));
        EXPECT_EQ(dark->defaultTextFormat().size.value_or(0), white->defaultTextFormat().size.value_or(0));
        EXPECT_GT(clip->getChildIndex(dark), clip->getChildIndex(white)) << "the white layer would cover it";
    }
}

// Feeds the page six weeks with flawed values among them and checks the sums, the lists, the graph
// and the tooltips against totals that can be worked out by hand.
TEST_F(ChatPageTest, StatsPageSumsListsAndDrawsSixWeeksAsFive)
{
    auto pvp = pairing(R"({"state":"OK"})");
    auto stats = StatsScreen::create(pvp, nullptr);
    stage->addChild(stats);
    // Scores are written as numbers, while the playlists are passed as JSON text, so that a row
    // can hold badly typed values.
    auto week = [](int user, int opp, const std::string& playlists) {
        return "{\"aWeeklyScore\":0,\"userScore\":" + std::to_string(user) + ",\"opponentScore\":" + std::to_string(opp)
            + ",\"playlistsPlayed\":" + playlists + "}";
    };
    // The list ends in a bare 7, which is no week and is dropped. "2" is a number in quotes and
    // counts as 2, and "x" adds nothing to the opponent's count.
    const std::string weeks = "[" + week(9, 9, "{}") + ","
        + week(1, 2, R"({"p1":{"name":"Pop","user":"2","opponent":1}})") + ","
        + week(3, 3, R"({"p1":{"name":"Pop","user":1500,"opponent":"x"},"p2":{"name":"Rock","user":0,"opponent":3}})")
        + "," + week(0, 4, "{}") + "," + week(2, 1, "{}") + "," + week(5, 4, "{}") + ",7]";
    stats->update(WeeklyStats::listFromValue(rt::JSON::parse(weeks), "Stats"));
    ASSERT_EQ(stats->weeks().size(), 6u);
    ASSERT_EQ(stats->allTimeUserPlaylists().size(), 1u);
    // 2 from one week and 1500 from another, joined under the key p1.
    EXPECT_EQ(stats->allTimeUserPlaylists()[0].count, 1502);
    ASSERT_EQ(stats->allTimeOpponentPlaylists().size(), 2u);
    // Rock has 3 plays by the opponent and Pop 1, so the larger count comes first. The player
    // never played Rock, which is why the player's list holds a single entry.
    EXPECT_EQ(stats->allTimeOpponentPlaylists()[0].name, "Rock");
    // The page shows four rows even for one playlist; the spare ones stay on frame 1 with their
    // amount hidden.
    EXPECT_EQ(stats->userRows().size(), 4u);
    // 1502 is more than the label can show, so it is cut to "+999".
    EXPECT_EQ(Screen::requirePart<rt::TextField>(stats->userRows()[0], "amountSent")->text(), "+999");
    EXPECT_FALSE(Screen::requirePart<rt::TextField>(stats->userRows()[1], "amountSent")->visible());
    EXPECT_EQ(stats->userRows()[1]->currentFrame(), 1);
    // The oldest week counts for the scale only.
    EXPECT_EQ(stats->points().size(), 10u);
    // 1 + 3 + 0 + 2 + 5 = 11 for the player and 2 + 3 + 4 + 1 + 4 = 14 for the opponent; the first
    // week's 9 is in neither sum.
    EXPECT_EQ(stats->userScore(), 11);
    EXPECT_EQ(stats->opponentScore(), 14);
    EXPECT_EQ(stats->dateLabels().size(), 5u);
    // The weeks' dates stand side by side under their columns, none over the next one.
    for (std::size_t i = 1; i < stats->dateLabels().size(); ++i) {
        const auto& left = stats->dateLabels()[i - 1];
        EXPECT_LE(left->x() + left->width(), stats->dateLabels()[i]->x()) << left->text();
    }
    // The first week's score of 9 sets the scale here: the later weeks reach only 5, but the top
    // label fits the 9 as well.
    EXPECT_EQ(stats->bandLabels()[0]->text(), "10");
    EXPECT_FALSE(stats->points().back()->getIsFull());

    // Going to the week's result and back must reuse the totals, so the count of computations
    // stays at 1.
    stats->goToCurrentWeekResult();
    stats->goToAllTimeResult();
    EXPECT_EQ(stats->allTimeComputations(), 1);

    // Equal scores collide and both tooltips carry both numbers.
    auto& points = stats->points();
    stats->points()[0]->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    ASSERT_TRUE(stats->lastTooltip());
    EXPECT_EQ(stats->lastTooltip()->secondPlayerAmount(), points[1]->getScore());
    // The tooltip hangs on the stage and not on the page, so it would not leave together with the
    // page; cleanupTooltip() is what takes it away.
    EXPECT_EQ(stats->lastTooltip()->parent().get(), stage.get());
    stats->cleanupTooltip();
    EXPECT_FALSE(stats->lastTooltip());
}

// Checks that a point reports its centre in stage coordinates, and how many parts a tooltip has
// with one amount and with two.
TEST_F(ChatPageTest, TheGraphPointsAndTooltipsDrawAtTheirPlaces)
{
    auto holder = rt::Sprite::create();
    holder->setX(100);
    holder->setY(50);
    holder->setScaleX(2);
    holder->setScaleY(2);
    stage->addChild(holder);
    auto ring = GraphPoint::create(3, rt::Point(10, 20), true, false);
    holder->addChild(ring);
    // The holder's scale and offset both apply: 100 + 2 x 10 = 120 across and 50 + 2 x 20 = 90
    // down.
    EXPECT_DOUBLE_EQ(ring->getCenter().x, 120);
    EXPECT_DOUBLE_EQ(ring->getCenter().y, 90);
    EXPECT_EQ(ring->numChildren(), 1);

    auto one = StatsTooltip::create(4, true);
    stage->addChild(one);
    EXPECT_EQ(one->numChildren(), 3);
    // A second amount of 0 is still an amount: it gets a field of its own reading "0", unlike the
    // tooltip above, which was given none.
    auto two = StatsTooltip::create(4, false, 0);
    stage->addChild(two);
    EXPECT_EQ(two->numChildren(), 4);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::TextField>(two->getChildAt(3))->text(), "0");
}

// Follows the page from the statistics to the chat and then to its removal, counting the requests
// the controller receives on the way.
TEST_F(ChatPageTest, ThePageOpensOnStatsAndRoutesTheChat)
{
    auto pvp = pairing(R"({"state":"OK"})");
    auto page = ChatAndStatsScreen::create(pvp, nullptr, "", "StatState");
    stage->addChild(page);
    EXPECT_EQ(chat->count("getStats"), 1);
    // Opening on the statistics must not load the messages; that waits for the switch to the chat.
    EXPECT_EQ(chat->count("refreshMessages"), 0);
    ASSERT_TRUE(page->statsTab());
    EXPECT_EQ(page->statsTab()->currentFrame(), 2);
    // Even an empty answer ends the loading state and gives the page its scroller.
    page->updateStatsScreen({});
    EXPECT_FALSE(page->loadingOverlay());
    EXPECT_TRUE(page->scroll());

    page->onTabClicked();
    EXPECT_EQ(page->currentState(), "ChatState");
    EXPECT_EQ(chat->count("refreshMessages"), 1);
    std::vector<std::shared_ptr<brim::BrimMessage>> messages;
    // Thirty messages give the list some length, so that the scroller has a range to move through.
    for (int i = 0; i < 30; ++i)
        messages.push_back(text("m" + std::to_string(i), "opp-brim"));
    page->updateChatScreen(messages, true);
    ASSERT_TRUE(page->scroll());
    page->scroll()->scrollToTop(false);
    page->scroll()->dispatchEvent(ScrollController::SCROLL_POSITION_CHANGE);
    // The event is sent twice at the same position: the second must not ask again while the first
    // request for older messages is unanswered.
    page->scroll()->dispatchEvent(ScrollController::SCROLL_POSITION_CHANGE);
    EXPECT_EQ(chat->count("fetchOldMessage"), 1);

    // The notice names the opponent as plain text.
    auto blocked = ChatAndStatsScreen::create(
        pairing(R"({"state":"OpponentBlocked"})", ",\"opponentName\":\"<b>Ann</b>\""), nullptr, "", "");
    stage->addChild(blocked);
    ASSERT_TRUE(blocked->notice());
    auto description = Screen::requirePart<rt::TextField>(blocked->notice(), "descriptionTextfield");
    EXPECT_NE(description->text().find("<b>Ann</b>"), std::string::npos);
    EXPECT_FALSE(blocked->shouldDisplayMessages());

    // Dropping the page leaves the chat, once.
    page->destroy();
    // The second call must do nothing, or the controller would be told twice that the chat was
    // left.
    page->destroy();
    EXPECT_EQ(chat->count("leaveChat opp-brim"), 1);
}

// Sends two messages from a page opened with a quiz id, then takes the last one back as a failed
// send would.
TEST_F(ChatPageTest, SendingCarriesTheQuizContextOnce)
{
    auto pvp = pairing(R"({"state":"OK"})", ",\"opponentVipEndDate\":99999999999");
    auto page = ChatAndStatsScreen::create(pvp, nullptr, "quiz-1", "");
    stage->addChild(page);
    page->updateChatScreen({}, false);
    // The text input is not there at once; it comes with the frames after the page arrives on the
    // stage.
    loop.stepFrames(2);
    auto field = MovingNativeText::getById(ChatScreenCommentBox::CHAT_TEXTINPUT);
    ASSERT_TRUE(field);
    field->setText("one");
    page->onSendMessage();
    field->setText("two");
    page->onSendMessage();
    // The first message goes out from "quiz" and the second from "chat", so the quiz id was used
    // up by the first. The kind is unlimitedMessage because the opponent's VIP date lies far
    // ahead.
    EXPECT_EQ(chat->count("send one unlimitedMessage quiz"), 1);
    EXPECT_EQ(chat->count("send two unlimitedMessage chat"), 1);
    EXPECT_EQ(page->chatScreen()->chatSlots().size(), 2u);
    // A failed send takes the pending row away and gives its text back to the empty composer.
    page->undoLastMessage();
    EXPECT_EQ(page->chatScreen()->chatSlots().size(), 1u);
    // The text returns only because the field was empty after the second send; the pending row of
    // "one" stays.
    EXPECT_EQ(page->chatBox()->getMessage(), "two");
}

TEST_F(ChatPageTest, ASendTheServerDidNotTakeGivesThePowerUpBack)
{
    // The real controller and not the recording one, since its handling of failures is what is
    // tested.
    ChatController controller;
    // The screen manager reports the chat as the current screen, so a failure is shown there, by
    // taking the row back and a toast.
    screens->chatScreen = true;
    game.user->setPowerups(1); // one was spent for the message on its way
    // No game server to take it: the message fails before the server.
    controller.sendMessage(pairing(R"({"state":"OK"})"), "hi", "powerupMessage", std::nullopt, "chat");
    // The failure arrives through the loop and not during the call, so nothing can be checked
    // before the loop has run.
    loop.runUntilIdle();
    EXPECT_EQ(game.user->powerups(), 2);
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "undoLastMessage"), 1);
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "toast"), 1);
    // Taken by the server, then failed on the platform: the power-up stays spent.
    controller.onSendFailed(true, "powerupMessage");
    EXPECT_EQ(game.user->powerups(), 2);
    // A free message gives nothing back.
    controller.onSendFailed(false, "dailyFreeMessage");
    EXPECT_EQ(game.user->powerups(), 2);
    // Away from the chat screen the manager's own error shows.
    screens->chatScreen = false;
    controller.onSendFailed(false, "dailyFreeMessage");
    EXPECT_EQ(std::count(screens->calls.begin(), screens->calls.end(), "showSendMessageError"), 1);
}

// Builds the board on a narrow and on a wide stage and compares its grid with the size of a smiley
// picture.
TEST_F(ChatPageTest, TheSmileyBoardFitsItsColumnsAndShowsEachSmileyOnce)
{
    struct Row {
        int width;
        int columns;
    };
    // A 0 in the table means that the expected number is worked out from the picture's size
    // instead of being given.
    for (const auto& row : std::vector<Row> {{640, 0}, {1600, 13}}) {
        // Set before the board is created, because the board fits its columns to the stage width
        // it finds.
        UIUtils::stageWidth = row.width;
        auto board = SmileyBoard::create();
        const double h = SmileyManager::getSmiley("_cool")->height();
        // One margin of 15 at the edge, then each column takes a picture and its own margin of 15.
        // As many whole columns as fit are used.
        const int expected = row.columns ? row.columns : static_cast<int>(std::floor((640 - 15) / (h + 15)));
        EXPECT_EQ(board->columns(), expected) << row.width;
        // Three rows, each with a picture in every column.
        EXPECT_EQ(board->container()->numChildren(), 3 * expected);
        // Only the first shown() names are on the board. A set drops repeats, so its size falls
        // short if a smiley is shown twice.
        const std::set<std::string> shown(board->smileysList().begin(), board->smileysList().begin() + board->shown());
        EXPECT_EQ(static_cast<int>(shown.size()), board->shown());
        EXPECT_EQ(board->smileysList().size(), 56u);
    }
    // The width is static state that other code reads, so it goes back to the fixture's value.
    UIUtils::stageWidth = 640;
}

// The order is random, so it is drawn twenty times. In a single cycle no element keeps its place,
// and that is what is checked, together with the absence of repeats.
TEST_F(ChatPageTest, TheStickerOrderIsOneCycle)
{
    for (int run = 0; run < 20; ++run) {
        const auto order = SendSmileysPopUp::shuffledArray(24);
        std::set<int> seen(order.begin(), order.end());
        EXPECT_EQ(seen.size(), 24u);
        // The values count from 1 and the positions from 0, hence the i + 1.
        for (int i = 0; i < 24; ++i)
            EXPECT_NE(order[static_cast<std::size_t>(i)], i + 1);
    }
}

// Leaves the popup through the app button, and checks that this exit also lets the message go and
// that the conversation's address is well formed.
TEST_F(ChatPageTest, TheStickerPopupSendsOnBothExitsAndOpensTheAppOnOneSegment)
{
    auto future = TriggerFuture<rt::Value>::create();
    // The id holds a slash and a space on purpose; unescaped, the slash would split the address
    // into two segments.
    auto popup = SendSmileysPopUp::create(future, rt::JSON::parse(R"(["a/b c"])"));
    stage->addChild(popup);
    ASSERT_EQ(popup->stickers().size(), 24u);
    std::set<int> frames;
    for (const auto& sticker : popup->stickers())
        frames.insert(sticker->currentFrame());
    // A set of 24 different frames proves that no sticker is shown twice.
    EXPECT_EQ(frames.size(), 24u);
    EXPECT_DOUBLE_EQ(popup->stickers()[1]->y(), 130);
    ASSERT_FALSE(popup->pagingDots().empty());
    EXPECT_EQ(popup->pagingDots()[0]->currentFrame(), 1);
    // The recorder takes the place of the real launch, so nothing opens and the address can be
    // read.
    auto natterlyLaunches = native::installRecorder(MobileAppsUtil::natterlyLaunchSeam());
    int sends = 0;
    future->onSuccess([&] { ++sends; });
    // The manager has to know the popup as the current one, or removePopup() would have nothing to
    // detach.
    screens->current = popup;
    popup->goToNatterly();
    // Enough frames for the popup's closing to finish; the results are read afterwards.
    loop.stepFrames(30);
    EXPECT_EQ(sends, 1);
    EXPECT_FALSE(popup->parent());
    ASSERT_EQ(natterlyLaunches->entries().size(), 1u);
    // "/" becomes %2F and the space %20, so the id stays a single segment.
    EXPECT_EQ(natterlyLaunches->entries()[0], "/chat/contact/a%2Fb%20c");
}

// Closes the popup in three ways and checks how its future settles: success for paying, failure
// with true for getting the app, failure with false for closing.
TEST_F(ChatPageTest, TheMessagingAppPopupSettlesByTheChoice)
{
    struct Row {
        const char* choice;
        bool succeeds;
        bool flag;
    };
    for (const auto& row : std::vector<Row> {{"yes", true, false}, {"app", false, true}, {"close", false, false}}) {
        auto future = TriggerFuture<rt::Value>::create();
        auto popup = NatterlyOrUsePowerUpPopUp::create(future, rt::JSON::parse(R"(["<i>Ann</i>"])"));
        screens->current = popup;
        stage->addChild(popup);
        // The name keeps its markup characters, since it is taken as plain text.
        EXPECT_EQ(popup->name(), "<i>Ann</i>");
        const std::string choice = row.choice;
        if (choice == "yes")
            popup->onClickYes();
        else if (choice == "app")
            popup->onClickGetNatterly();
        else
            popup->onClickClose();
        // Nothing settles before the popup is gone.
        EXPECT_FALSE(future->isComplete()) << row.choice;
        loop.stepFrames(30);
        ASSERT_TRUE(future->isComplete()) << row.choice;
        EXPECT_FALSE(popup->parent()) << row.choice;
        bool succeeded = false;
        rt::Value flag;
        // The handlers are attached after the future has settled, so they must still be called
        // then, or succeeded and flag would keep their starting values.
        future->onSuccess([&] { succeeded = true; });
        future->onError([&](const Failure& f) { flag = f.value(); });
        EXPECT_EQ(succeeded, row.succeeds) << row.choice;
        // The flag comes with the failure only; after a success it was never set.
        if (!row.succeeds) {
            EXPECT_EQ(flag.toBoolean(), row.flag) << row.choice;
        }
    }
}

} // namespace
} // namespace brimble

namespace brimble {
namespace {

// Marks a message as written in the given app and returns the same object. The sender and the send
// time are overwritten, so whatever text() had set there is lost; a null app leaves the message
// without one.
std::shared_ptr<brim::BrimMessage> fromApp(
    std::shared_ptr<brim::BrimMessage> message, const char* app, const std::string& sender = "opp-brim")
{
    if (app)
        message->_app = std::make_shared<brim::BrimApp>(app);
    message->_sender = std::make_shared<brim::BrimProfile>(sender);
    message->_sentAt = rt::now() / 1000;
    return message;
}

// Checks the choice of row class by the message's app, its kind and whether the sibling app is
// out.
TEST_F(ChatPageTest, EachMessageGetsTheRowOfItsAppAndKind)
{
    auto song = [] {
        auto m = std::make_shared<brim::BrimMusicMessage>("song");
        m->setField("_data", rt::JSON::parse(R"({"song":{"title":"Tune","artist":"Band"}})"));
        return m;
    };
    auto textMessage = [] {
        auto m = std::make_shared<brim::BrimTextMessage>("text");
        m->setField("_data", rt::Value("hello"));
        return m;
    };
    auto sticker = [] { return std::make_shared<brim::BrimStickerMessage>("sticker"); };
    struct Row {
        const char* name;
        bool natterlyOut;
        const char* app;
        // A function and not a message, so that each row of the table gets a fresh object and the
        // list cannot keep a row built for an earlier case.
        std::function<std::shared_ptr<brim::BrimMessage>()> make;
        const std::type_info* row; // null: no row
    };
    // While the sibling app is not out, its songs and texts appear as the game's own rows, but its
    // sticker gets no row at all. A sticker without an app does get a plain row.
    const std::vector<Row> rows = {
        {"app song", true, "Grandwell", song, &typeid(ChatSharedSongNatterly)},
        {"app text", true, "Grandwell", textMessage, &typeid(ChatSlotNatterly)},
        {"app sticker", true, "Grandwell", sticker, &typeid(ChatSlotNatterly)},
        {"game song", true, "Brimble", song, &typeid(ChatSharedSong)},
        {"game text", true, "Brimble", textMessage, &typeid(ChatSlot)},
        {"appless sticker", true, nullptr, sticker, &typeid(ChatSlot)},
        {"app song, app not out", false, "Grandwell", song, &typeid(ChatSharedSong)},
        {"app text, app not out", false, "Grandwell", textMessage, &typeid(ChatSlot)},
        {"app sticker, app not out", false, "Grandwell", sticker, nullptr},
    };
    auto list = ChatScreen::create(pairing(R"({"state":"OK"})"));
    stage->addChild(list);
    for (const auto& row : rows) {
        // Set before the update, since the row class is chosen during it.
        GameConstants::isNatterlyOut = row.natterlyOut;
        list->updateChatScreen({fromApp(row.make(), row.app)}, false);
        if (!row.row) {
            EXPECT_TRUE(list->chatSlots().empty()) << row.name;
            continue;
        }
        ASSERT_EQ(list->chatSlots().size(), 1u) << row.name;
        // A reference to the row itself: typeid then gives the object's real class and not that of
        // the pointer.
        const auto& slot = *list->chatSlots()[0];
        // The classes must match exactly, so a derived row would not pass for its base as it would
        // with a cast.
        EXPECT_EQ(typeid(slot), *row.row) << row.name;
    }
}

// Checks the rows that stand for kinds the game cannot draw: their sentence, icon, link and the
// tap that leads to the app.
TEST_F(ChatPageTest, AnAppKindTheGameCannotShowIsAPlaceholderThatOpensTheApp)
{
    auto sentence
        = [](const std::string& key) { return rt::replaceFirst(TranslationManager::getText(key), "{user}", "Ann"); };
    struct Row {
        const char* name;
        std::shared_ptr<brim::BrimMessage> message;
        bool isUser;
        std::string text;
        const char* frame; // null: the icon is hidden
    };
    // The sentence differs by sender, with the "_USER" keys for the player's own messages. A video
    // file and a video link share one sentence and one icon. The last kind has neither, but still
    // gets a bubble with the link.
    const std::vector<Row> rows = {
        {"their sticker", std::make_shared<brim::BrimStickerMessage>("a"), false,
            sentence("CHAT_SENT_STICKER_NATTERLY"), "sticker"},
        {"my sticker", std::make_shared<brim::BrimStickerMessage>("b"), true,
            sentence("CHAT_SENT_STICKER_NATTERLY_USER"), "sticker"},
        {"picture", std::make_shared<brim::BrimImageMessage>("c"), false, sentence("CHAT_SENT_IMAGE_NATTERLY"),
            "image"},
        {"voice", std::make_shared<brim::BrimAudioMessage>("d"), false, sentence("CHAT_SENT_AUDIO_NATTERLY"), "audio"},
        {"video", std::make_shared<brim::BrimVideoMessage>("e"), true, sentence("CHAT_SENT_VIDEO_NATTERLY_USER"),
            "video"},
        {"video link", std::make_shared<brim::BrimYoutubeMessage>("f"), false, sentence("CHAT_SENT_VIDEO_NATTERLY"),
            "video"},
        {"another kind", std::make_shared<brim::BrimEventMessage>("g"), false, "", nullptr},
    };
    for (const auto& row : rows) {
        // A new recorder for each row, so that the single entry expected below belongs to this
        // row's tap.
        auto natterlyLaunches = native::installRecorder(MobileAppsUtil::natterlyLaunchSeam());
        auto slot = ChatSlotNatterly::create(row.isUser, fromApp(row.message, "Grandwell"), "X", "Ann", false,
            std::nullopt, std::string("me-brim"), std::string("opp/brim"));
        stage->addChild(slot);
        EXPECT_EQ(slot->messageTextfield()->text(), row.text) << row.name;
        // The text starts at 123 to leave room for the icon, against 15 in the plain row at the
        // end. It does so even when the icon is hidden.
        EXPECT_DOUBLE_EQ(slot->messageTextfield()->x(), 123) << row.name;
        ASSERT_TRUE(slot->placeholder()) << row.name;
        EXPECT_DOUBLE_EQ(slot->placeholder()->x(), 10);
        EXPECT_DOUBLE_EQ(slot->placeholder()->y(), 10);
        EXPECT_EQ(slot->placeholder()->visible(), row.frame != nullptr) << row.name;
        if (row.frame) {
            EXPECT_EQ(slot->placeholder()->currentFrameLabel(), row.frame) << row.name;
        }
        ASSERT_TRUE(slot->link());
        EXPECT_EQ(slot->link()->text(), TranslationManager::getText("CHAT_GO_TO_NATTERLY_LINK"));
        // The link stands at the bubble's foot, under the separator, and the bubble makes room for the icon.
        EXPECT_GE(slot->chatBubble()->height(), slot->link()->y() + slot->link()->height() - 4);
        EXPECT_GE(slot->chatBubble()->width(), slot->placeholder()->width() + 30);
        // The placeholder rows keep to the same edges as ordinary bubbles: 215 on the right for
        // the player, -230 on the left for the opponent.
        if (row.isUser)
            EXPECT_DOUBLE_EQ(slot->chatBubble()->x() + slot->chatBubble()->width(), 215) << row.name;
        else
            EXPECT_DOUBLE_EQ(slot->chatBubble()->x(), -230) << row.name;
        // A tap anywhere on the row opens the app at the conversation: the id one path segment.
        slot->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
        ASSERT_EQ(natterlyLaunches->entries().size(), 1u) << row.name;
        EXPECT_EQ(natterlyLaunches->entries()[0], "/chat/contact/opp%2Fbrim");
        // The row is taken away so that the next one stands alone on the stage.
        stage->removeChild(slot);
    }

    // A text row of the app takes no tap.
    auto natterlyLaunches = native::installRecorder(MobileAppsUtil::natterlyLaunchSeam());
    auto plain = ChatSlotNatterly::create(false, fromApp(text("hey", "opp-brim"), "Grandwell"), "Ann", "Ann", false);
    stage->addChild(plain);
    EXPECT_FALSE(plain->placeholder());
    EXPECT_FALSE(plain->mouseEnabled());
    // The event is sent straight to the row, past the check for touches, so it would also reveal a
    // listener left on a disabled row.
    plain->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_TRUE(natterlyLaunches->entries().empty());
    EXPECT_DOUBLE_EQ(plain->messageTextfield()->x(), 15);
    EXPECT_EQ(plain->messageTextfield()->text(), "Ann: hey");
}

// Checks that the tags of an app message become hidden placeholders in the text, with a picture
// laid exactly over each of them.
TEST_F(ChatPageTest, AppSmileysArePicturesOverHiddenPlaceholders)
{
    // The smileys have to be ready before the row is built, because the row creates its pictures
    // then.
    SmileyManager::init();
    const std::string fist = R"(<s v="_fist"/>)";
    // Two known tags, one tag without a value and one with an unknown name. The repeated tag shows
    // that each occurrence gets a picture of its own.
    auto slot = ChatSlotNatterly::create(false,
        fromApp(text("hi " + fist + " and again " + fist + " <b/> <s v=\"_nope\"/>", "opp-brim"), "Grandwell"), "Ann",
        "Ann", false);
    stage->addChild(slot);
    EXPECT_TRUE(slot->hasSmileys());
    auto field = slot->messageTextfield();
    const std::string p(ChatSlotNatterly::SMILEY_PLACEHOLDER);
    // Every named tag is a placeholder; the one without a quoted value stays as typed.
    EXPECT_EQ(field->text(), "Ann: hi " + p + " and again " + p + " <b/> " + p);
    EXPECT_EQ(field->defaultTextFormat().leading, 15);
    // Three pictures for three placeholders: the unknown name has one too.
    ASSERT_EQ(slot->smileys().size(), 3u);
    int from = 0;
    for (std::size_t i = 0; i < slot->smileys().size(); ++i) {
        // The search starts one past the last hit, so equal placeholders are found one after
        // another. Positions are counted in UTF-16 units, as the field's own methods count them.
        const int pos = rt::utf16IndexOf(field->text(), p, from + 1);
        from = pos;
        // Hidden in the bubble's own colour, and the picture over it.
        EXPECT_EQ(field->getTextFormat(pos, pos + 5).color, ChatSlotNatterly::OPPONENT_MAIN_COLOR) << i;
        // The expected place is derived from the measured characters and not written down, so it
        // holds for any font or line break.
        const auto bounds = field->getCharBoundaries(pos);
        ASSERT_TRUE(bounds) << i;
        const auto& picture = slot->smileys()[i];
        EXPECT_EQ(picture->parent(), slot->chatBubble());
        // The offset is added before the fraction is cut: a character at 20.3 puts the picture at
        // 34, from 34.8.
        EXPECT_DOUBLE_EQ(picture->x(), std::trunc(bounds->x + 14.5)) << i;
        EXPECT_DOUBLE_EQ(picture->y(), std::trunc(bounds->y + 5)) << i;
        EXPECT_DOUBLE_EQ(picture->width(), 45);
    }
    // The text before the tags keeps its colour; the bubble has 10 more units under the text.
    EXPECT_NE(field->getTextFormat(0, 1).color, ChatSlotNatterly::OPPONENT_MAIN_COLOR);
    EXPECT_GE(slot->chatBubble()->height(), field->y() + field->height() + 10);
    // The second picture stands after the first: further right on its line or on a later line.
    const auto& a = slot->smileys()[0];
    const auto& b = slot->smileys()[1];
    EXPECT_TRUE(b->y() > a->y() || b->x() > a->x());
}

// An app song shows its block without the text sent along, and still opens the song in the game.
TEST_F(ChatPageTest, AnAppSongIsTheBlockAloneOnWhite)
{
    auto song = std::make_shared<brim::BrimMusicMessage>("s");
    // The message "look" is there to be left out: the text field must stay empty.
    song->setField(
        "_data", rt::JSON::parse(R"({"message":"look","song":{"title":"Tune","artist":"Band","brimble_id":"7"}})"));
    auto slot = ChatSharedSongNatterly::create(true, fromApp(song, "Grandwell", "me-brim"), "Me", "Ann", false);
    stage->addChild(slot);
    ASSERT_TRUE(slot->block());
    EXPECT_EQ(slot->messageTextfield()->text(), "");
    // The block and its margins, and the outline's half width on each side.
    EXPECT_DOUBLE_EQ(slot->chatBubble()->width(), slot->block()->width() + 20 + 2);
    EXPECT_DOUBLE_EQ(slot->chatBubble()->height(), slot->block()->height() + 17 + 2);
    auto background = Screen::requirePart(slot->block(), "songBackground");
    ASSERT_TRUE(background);
    EXPECT_EQ(background->transform().colorTransform().color(), 0xFFFFFFu);
    // Rows switch touches off when they are constructed, so this one has to switch them on again
    // for its block.
    EXPECT_TRUE(slot->mouseEnabled());
    slot->block()->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_EQ(screens->lastSong, slot->song());
    EXPECT_FALSE(screens->lastSongStartPlaying);
    EXPECT_EQ(slot->song()->getId(), std::optional<std::string>("7"));
}

} // namespace
} // namespace brimble

namespace brimble {
namespace {

// The composer on a device profile, its keyboard's own measuring half recording what it is asked.
class ComposerOnDevice : public ChatPageTest {
protected:
    // Installs a keyboard extension that notes the requests to change the view and answers the
    // questions about size with fixed numbers.
    ComposerOnDevice()
    {
        // Both resets come first, so that no size measured in an earlier test is taken for this
        // keyboard's.
        KeyboardManager::resetForTesting();
        MeasureKeyboard::resetForTesting();
        rt::NativeExtension half;
        half.contextInitializer
            = [this](const std::shared_ptr<rt::NativeContext>&, rt::NativeFunctionTable& functions) {
                  // The three names share one handler. Each copy of it keeps its own name, so the
                  // list shows the order of the calls.
                  for (const char* name :
                      {"setKeyboardAdjustDefault", "setKeyboardAdjustNothing", "setKeyboardStateUnchanged"})
                      functions.emplace_back(name, [this, name](rt::NativeContext&, const std::vector<rt::Value>&) {
                          keyboardCalls.push_back(name);
                          return rt::Value::null();
                      });
                  // A top of 576 and a height of 384 add up to 960: the keyboard ends at the foot
                  // of the stage.
                  functions.emplace_back(
                      "getKeyboardY", [](rt::NativeContext&, const std::vector<rt::Value>&) { return rt::Value(576); });
                  functions.emplace_back("getKeyboardHeight",
                      [](rt::NativeContext&, const std::vector<rt::Value>&) { return rt::Value(384); });
              };
        rt::NativeExtensionRegistry::registerExtension(MeasureKeyboard::EXTENSION_ID, half);
    }
    ~ComposerOnDevice() override
    {
        // The composers tell this fixture's list of calls as they leave the stage.
        stage->removeChildren();
        loop.runUntilIdle();
        MeasureKeyboard::resetForTesting();
        KeyboardManager::resetForTesting();
        // The extension's functions hold a pointer to this fixture, so they must be gone before it
        // is destroyed.
        rt::NativeExtensionRegistry::unregisterExtension(MeasureKeyboard::EXTENSION_ID);
        rt::Capabilities::useProfile("Desktop");
    }
    // Puts a ready composer on the stage. What it tells the chat list, expanded or not and by how
    // much to move, is kept in told. One frame is stepped so that the text input exists when the
    // caller asks for it.
    std::shared_ptr<ChatScreenCommentBox> composer(const std::shared_ptr<PvPStatus>& pvp)
    {
        auto box = ChatScreenCommentBox::create(
            pvp, [this](bool expanded, int padding) { told.emplace_back(expanded, padding); }, 960);
        stage->addChild(box);
        box->getCurrentState();
        loop.stepFrames(1);
        return box;
    }
    // A press and release high on the stage, away from the composer at its foot.
    void tapNothing()
    {
        stage->touchBegin(320, 100);
        stage->touchEnd(320, 100);
    }
    std::vector<std::string> keyboardCalls;
    std::vector<std::pair<bool, int>> told;
};

// Follows one composer through its whole life: up on the keyboard, over to the smiley board and
// back, down on a tap outside, off the stage and back, and hidden for good.
TEST_F(ComposerOnDevice, OnAnIPhoneTheComposerRisesOnTheKeyboardTradesItForTheSmileysAndFallsOnATapOutside)
{
    // The profile must be chosen before the composer is built, since it decides how the keyboard
    // is handled.
    rt::Capabilities::useProfile("iPhone5");
    auto pvp = pairing(R"({"state":"OK"})");
    auto box = composer(pvp);
    auto field = MovingNativeText::getById(ChatScreenCommentBox::CHAT_TEXTINPUT);
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), TranslationManager::getText("ADD_COMMENT"));
    auto send = Screen::requirePart<SendButton>(box->chatBox(), "sendButton");
    ASSERT_TRUE(send);
    // Drops what the composer told on its arrival, so that the list holds only the effects of the
    // tap.
    told.clear();

    // The tap on the field: the placeholder goes and the composer stands on the keyboard, but
    // the send button, the count and the list wait for the end of the animation.
    field->assignFocus();
    EXPECT_TRUE(box->isExpanded());
    EXPECT_EQ(field->text(), "");
    // The keyboard's top is divided by the box's scale to bring it into the box's units, and the
    // composer's bar stands 82 units above it.
    const double onKeyboard = KeyboardManager::instance().getKeyboardRect().y / box->scaleX() - 82;
    EXPECT_DOUBLE_EQ(box->chatBox()->y(), onKeyboard);
    EXPECT_TRUE(told.empty());
    EXPECT_FALSE(send->hasEventListener(rt::MouseEvent::CLICK));
    // The collapsed field spans the bar: a send button shown there would peek out from under it.
    EXPECT_FALSE(send->visible());
    loop.stepFrames(8);
    // The composer's rise, less 18 units. Positions grow downwards, so the number is negative when
    // the composer goes up.
    const int padding = static_cast<int>(onKeyboard - box->chatBoxCollapsedY() - 18);
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.back(), std::make_pair(true, padding));
    EXPECT_TRUE(send->hasEventListener(rt::MouseEvent::CLICK));
    EXPECT_TRUE(send->visible());
    EXPECT_TRUE(box->listensForClicksOut());

    // The smiley toggle: the board takes the keyboard's place, and the keyboard's hiding, a turn
    // later, does not take the composer down.
    auto smileys = Screen::requirePart(box->chatBox(), "smileys");
    ASSERT_TRUE(smileys);
    EXPECT_TRUE(smileys->visible());
    smileys->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    ASSERT_TRUE(box->smileyBoard());
    EXPECT_TRUE(box->isSmileyBoard());
    // The composer keeps the same 82 units above the board as above the keyboard, and the board
    // reaches down to the foot of the stage.
    EXPECT_DOUBLE_EQ(box->chatBox()->y(), box->smileyBoard()->y() - 82);
    EXPECT_DOUBLE_EQ(box->smileyBoard()->y() + box->smileyBoard()->height(), 960);
    EXPECT_TRUE(field->isFrozen());
    // The keyboard hides in a later turn, so the loop has to run before the effects of that hiding
    // can be seen.
    loop.runUntilIdle();
    EXPECT_FALSE(field->stageText()->hasFocus());
    EXPECT_TRUE(box->isExpanded());
    EXPECT_FALSE(box->skipDeactivate()) << "the one hiding was ignored";
    // And back to the keyboard.
    smileys->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    EXPECT_FALSE(box->smileyBoard());
    EXPECT_FALSE(field->isFrozen());
    EXPECT_TRUE(field->stageText()->hasFocus());
    EXPECT_DOUBLE_EQ(box->chatBox()->y(), onKeyboard);

    // A tap on nothing: the keyboard goes, the composer falls, the list is told once it is down,
    // and the stage no longer listens for taps.
    field->stageText()->typeKeys("see you");
    tapNothing();
    // The position changes at once, while the state and the message to the list follow at the end
    // of the animation, after the frames below.
    EXPECT_DOUBLE_EQ(box->chatBox()->y(), box->chatBoxCollapsedY());
    EXPECT_FALSE(box->listensForClicksOut());
    loop.runUntilIdle();
    loop.stepFrames(8);
    EXPECT_FALSE(box->isExpanded());
    EXPECT_EQ(told.back(), std::make_pair(false, 0));
    EXPECT_FALSE(field->stageText()->hasFocus());
    EXPECT_EQ(box->getMessage(), "see you");
    // Emptied so that a second tap can be shown to do nothing, now that the composer is down.
    told.clear();
    tapNothing();
    EXPECT_TRUE(told.empty());
    // A keyboard hiding while the composer is down only tells the list.
    field->onKeyboardDeactivate(*std::make_shared<rt::Event>("softKeyboardDeactivate"), field);
    EXPECT_EQ(told, (std::vector<std::pair<bool, int>> {{false, 0}}));
    EXPECT_DOUBLE_EQ(box->chatBox()->y(), box->chatBoxCollapsedY());

    // Off the stage and back: the text is kept, in a collapsed composer.
    stage->removeChild(box);
    EXPECT_FALSE(MovingNativeText::getById(ChatScreenCommentBox::CHAT_TEXTINPUT));
    stage->addChild(box);
    // The input is made anew on the return, so the old pointer must not be used from here on; only
    // the text was carried over.
    auto again = MovingNativeText::getById(ChatScreenCommentBox::CHAT_TEXTINPUT);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->text(), "see you");
    EXPECT_FALSE(box->isExpanded());

    // A box hidden for good stops hearing its symbol's animation.
    auto symbol = box->chatBox();
    // A deleted match gives the kind that hides the composer, as in the table of kinds.
    pvp->setDeleterId(std::string("opp"));
    box->updateCommentState();
    EXPECT_FALSE(box->visible());
    EXPECT_FALSE(symbol->hasEventListener(ChatScreenCommentBox::CHAT_COLLAPSED));
    told.clear();
    symbol->dispatchEvent(ChatScreenCommentBox::CHAT_COLLAPSED);
    EXPECT_TRUE(told.empty());
}

// While no keyboard size is known, the composer first lets the view follow the keyboard and
// measures it, and rises only once it has the size.
TEST_F(ComposerOnDevice, OnAndroidTheKeyboardIsMeasuredFirstThenTheComposerRisesOnIt)
{
    rt::Capabilities::useProfile("Android");
    auto box = composer(pairing(R"({"state":"OK"})"));
    EXPECT_EQ(keyboardCalls, (std::vector<std::string> {"setKeyboardAdjustNothing"})) << "on arrival";
    auto field = MovingNativeText::getById(ChatScreenCommentBox::CHAT_TEXTINPUT);
    ASSERT_TRUE(field);
    // The call made on arrival is dropped, so that the next ones can be read from index 0.
    keyboardCalls.clear();

    // Nothing measured yet: the tap brings the keyboard, not the composer.
    field->assignFocus();
    EXPECT_FALSE(box->isExpanded());
    // The measuring waits for 1000 ms: nothing has happened at 999, and the next millisecond
    // starts it.
    loop.advance(999);
    EXPECT_TRUE(keyboardCalls.empty());
    loop.advance(1);
    ASSERT_FALSE(keyboardCalls.empty());
    EXPECT_EQ(keyboardCalls[0], "setKeyboardAdjustDefault") << "the view follows the keyboard while it is measured";
    // A frame later the keyboard is measured and the view stops following it, one more and the
    // keyboard's state is left alone.
    loop.stepFrames(4);
    EXPECT_EQ(keyboardCalls,
        (std::vector<std::string> {
            "setKeyboardAdjustDefault", "setKeyboardAdjustNothing", "setKeyboardStateUnchanged"}));
    EXPECT_TRUE(KeyboardManager::instance().hasSavedKeyboardSize());
    // The keyboard comes back with its size known, and the composer stands on it.
    loop.runUntilIdle();
    EXPECT_TRUE(field->stageText()->hasFocus());
    EXPECT_TRUE(box->isExpanded());
    // The extension reported a top of 576, and 82 units above it the composer stands at 494.
    EXPECT_DOUBLE_EQ(box->chatBox()->y(), 576 - 82);

    // A hiding before a pending measure cancels it.
    loop.stepFrames(8);
    field->stageText()->dismissKeyboard();
    EXPECT_DOUBLE_EQ(box->chatBox()->y(), box->chatBoxCollapsedY());
    keyboardCalls.clear();
    // Twice the waiting time of the measuring, so a timer still running would have left a call by
    // now.
    loop.advance(2000);
    EXPECT_TRUE(keyboardCalls.empty());
}

// Checks the two ways a composer is left: through a smiley picture to the app, and with the
// keyboard's "go" key.
TEST_F(ComposerOnDevice, ASmileyTapOpensTheAppAtTheConversationAndGoKeySendsOnlyWithText)
{
    rt::Capabilities::useProfile("iPhone5");
    int sends = 0;
    // The repeated opponentGrandoId replaces the usual one; its space shows whether the id is
    // escaped in the address.
    auto pvp = pairing(R"({"state":"OK"})", ",\"opponentGrandoId\":\"opp brim\"");
    auto box = composer(pvp);
    box->registerSendCallback([&] { ++sends; });
    // With this flag set, the popup that would come between the tap and the app is skipped.
    game.user->addFlag(SendSmileysPopUp::DONT_SHOW_AGAIN_SEND_SMILEY_POPUP, rt::Value(true));
    auto field = MovingNativeText::getById(ChatScreenCommentBox::CHAT_TEXTINPUT);
    field->assignFocus();
    loop.stepFrames(8);
    Screen::requirePart(box->chatBox(), "smileys")
        ->dispatchEvent(std::make_shared<rt::MouseEvent>(rt::MouseEvent::CLICK));
    ASSERT_TRUE(box->smileyBoard());
    auto natterlyLaunches = native::installRecorder(MobileAppsUtil::natterlyLaunchSeam());
    auto pictures = box->smileyBoard()->container();
    // A point just inside the first picture, turned into stage coordinates, so the tap goes
    // through the stage like a real one.
    const rt::Point at = pictures->localToGlobal({5, 5});
    stage->touchBegin(at.x, at.y);
    stage->touchEnd(at.x, at.y);
    ASSERT_EQ(natterlyLaunches->entries().size(), 1u);
    EXPECT_EQ(natterlyLaunches->entries()[0], "/chat/contact/opp%20brim");
    EXPECT_FALSE(box->smileyBoard()) << "the board goes with the composer";
    EXPECT_DOUBLE_EQ(box->chatBox()->y(), box->chatBoxCollapsedY());

    // "go" with nothing typed sends nothing; with text it sends as the button does.
    loop.runUntilIdle();
    loop.stepFrames(8);
    field->assignFocus();
    loop.stepFrames(8);
    field->stageText()->pressReturn();
    EXPECT_EQ(sends, 0);
    field->stageText()->typeKeys("hello");
    field->stageText()->pressReturn();
    EXPECT_EQ(sends, 1);
    // Sending also closes the composer, which is back at its foot in the same turn.
    EXPECT_DOUBLE_EQ(box->chatBox()->y(), box->chatBoxCollapsedY());
}

} // namespace
} // namespace brimble
