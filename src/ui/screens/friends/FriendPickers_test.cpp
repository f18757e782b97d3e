/*
 * Plays the friends list, invitation, contacts and share pickers on a test stage: a test builds a
 * screen from small records, taps rows, tabs and buttons, then reads back ticks, popups, click
 * sounds and handed-on selections. The fixtures share the testing::PickerStage base, and two of
 * them hold a share controller that keeps requests for the test to answer or serves prepared
 * lists. Those lists have to be filled before the share picker goes on the stage. Late pictures
 * are acted out by taking a completion from FriendPictures, releasing its row and calling the
 * completion afterwards. Rows are looked up in the current scroll list, because a picker that
 * returns to the stage builds a new one.
 */
#include "art/widgets/FBListItem.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "logic/controller/ShareController.h"
#include "logic/pvp/PvPModel.h"
#include "logic/pvp/PvPStatus.h"
#include "logic/pvp/PvpMachine.h"
#include "logic/vo/ContactListElement.h"
#include "platform/MobileAppsUtil.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/json/JSON.h"
#include "testing/RecordingSocialControllers.h"
#include "testing/ui/FriendPickersTesting.h"
#include "ui/ScreenLayout.h"
#include "ui/popups/BrimFriendsExplanationToolTip.h"
#include "ui/screens/friends/FriendPictures.h"
#include "ui/screens/friends/FriendsListScreen.h"
#include "ui/screens/friends/NatterlyFriendsListScreen.h"
#include "ui/screens/friends/RequestResultQuery.h"
#include "ui/screens/friends/SelectMultipleChatFriendsScreen.h"
#include "ui/screens/friends/SelectMultipleFacebookFriendsScreen.h"
#include "ui/screens/friends/SocialFeaturesFriendSelectorScreen.h"
#include "ui/scroll/AlphabetizedScrollList.h"
#include "ui/scroll/ChatScrollList.h"
#include "ui/scroll/ScrollController.h"

#include <gtest/gtest.h>

namespace brimble {
namespace {

using testing::FriendRecord;
using testing::friendsOf;
using Obj = std::shared_ptr<rt::DisplayObject>;

// The source is 10 by 10 while the FriendPictures test expects 70 by 70 on the clip, so that check
// fails if a picture is added without being scaled.
std::shared_ptr<rt::BitmapData> picture()
{
    return rt::BitmapData::create(10, 10, false, 0x336699);
}

// The index goes into bId alone, so challengeWith(0) and challengeWith(1) are against "o0" and
// "o1" and a loop over indexes gives distinct opponents. The player stays on side a, ahead by 1 to
// 0.
std::shared_ptr<PvPStatus> challengeWith(int index)
{
    auto status = std::make_shared<PvPStatus>();
    status->initWithObject(rt::Value::object({{"quiz", rt::Value::newObject()}, {"opponentName", "Opp"}, {"aId", "me"},
        {"bId", "o" + std::to_string(index)}, {"aGlobalScore", 1}, {"bGlobalScore", 0}}));
    return status;
}

// --- The query scanner and the picture numbers ---

TEST(RequestResultQuery, KeepsTheValuesOfIndexedKeysInOrder)
{
    struct Row {
        const char* name;
        const char* query;
        std::vector<std::string> ids;
    };
    // Decoding comes before the search for an index: "to%5B0%5D" turns into "to[0]" and its 7 is
    // kept. A malformed escape, in the key or the value, costs that one piece and the scan goes
    // on, so "to[0]=%E0%A4%A&to[1]=5" still gives 5. An index counts when a word character stands
    // before the bracket and digits fill it, which is why "-[1]" and "to[x]" give nothing.
    const Row rows[] = {
        {"plain and indexed", "a=b&to[0]=111&to[1]=222", {"111", "222"}},
        {"encoded key and value", "to%5B0%5D=7&to[1]=a%20b", {"7", "a b"}},
        {"bad escape skipped", "to[0]=%E0%A4%A&to[1]=5", {"5"}},
        {"bad escape in key skipped", "to%ZZ[0]=1&x[2]=9", {"9"}},
        {"value ends at a second equals", "to[0]=1=2", {"1"}},
        {"index anywhere in the key", "request_ids[12]x=4", {"4"}},
        {"no word before the bracket", "[0]=1&-[1]=2", {}},
        {"no digits", "to[]=1&to[x]=2&to[1=3", {}},
        {"piece without equals", "to[0]&to[1]=8", {"8"}},
        {"empty", "", {}},
        {"an id named twice stays twice here", "to[0]=5&to[1]=5", {"5", "5"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(RequestResultQuery::indexedValues(row.query), row.ids) << row.name;
}

// A holder has a number that starts at 0 and goes up when the holder is released. A completion
// belongs to the number current when it was made, and a picture it brings after that number has
// moved on is ignored.
TEST(FriendPictures, OnlyTheCurrentLoadLandsAndHoldersAreKeptWeakly)
{
    auto pictures = FriendPictures::create();
    auto holder = rt::MovieClip::create();
    EXPECT_EQ(pictures->reference(holder), 0);
    // Taken before the release, so it belongs to number 0, while the one taken after the release
    // belongs to number 1. Swapping these steps would leave no stale load to test.
    auto stale = pictures->completion(holder);
    pictures->release(holder);
    EXPECT_EQ(pictures->reference(holder), 1);
    auto current = pictures->completion(holder);
    stale(picture(), holder);
    EXPECT_EQ(holder->numChildren(), 0) << "a load from before the release is dropped";
    current(nullptr, holder);
    EXPECT_EQ(holder->numChildren(), 0) << "no picture, nothing shown";
    current(picture(), holder);
    ASSERT_EQ(holder->numChildren(), 1);
    auto bitmap = std::dynamic_pointer_cast<rt::Bitmap>(holder->getChildAt(0));
    ASSERT_TRUE(bitmap);
    EXPECT_DOUBLE_EQ(bitmap->width(), 70);
    EXPECT_DOUBLE_EQ(bitmap->height(), 70);
    EXPECT_TRUE(bitmap->smoothing());
    current(picture(), holder);
    EXPECT_EQ(holder->numChildren(), 1) << "a second arrival replaces the first";
    auto sprite = rt::Sprite::create();
    pictures->completion(sprite)(picture(), sprite);
    EXPECT_EQ(sprite->numChildren(), 0) << "only a clip takes pictures";

    for (int i = 0; i < 40; ++i)
        pictures->reference(rt::MovieClip::create());
    // The two are holder and sprite, which this test still owns. The 40 clips die at the end of
    // their own statements, so a table that owned its holders would report 42.
    EXPECT_EQ(pictures->liveHolders(), 2u);
}

// --- The social-network friends list and selector ---

class FriendsListTest : public testing::PickerStage {
protected:
    // The rows can be read as soon as this returns, without running the loop. An earlier screen is
    // left on the stage, so a test that shows a second one removes the first itself.
    std::shared_ptr<FriendsListScreen> show(const std::vector<FriendRecord>& records)
    {
        auto screen = FriendsListScreen::create(friendsOf(records));
        stage->addChild(screen);
        return screen;
    }
    // Ask for this again after the screen has been off the stage, since it then has a different
    // ScrollList and an old pointer would show the former rows.
    static const std::shared_ptr<ScrollList>& rows(const std::shared_ptr<FriendsListScreen>& screen)
    {
        return screen->alphabetizedList()->scrollList();
    }
    // The list as shown: a header's letter as "[X]", a friend by full name.
    static std::vector<std::string> shown(const std::shared_ptr<FriendsListScreen>& screen)
    {
        std::vector<std::string> out;
        for (const auto& item : screen->alphabetizedList()->scrollListData()) {
            // Headers are skipped, so the sizes and orders compared with this result count friends
            // alone.
            if (item.get("type").toString() == "anchor")
                continue;
            out.push_back(
                item.get("data").get("firstName").toString() + " " + item.get("data").get("lastName").toString());
        }
        return out;
    }
    // The index counts header rows too, so it fits elements() and tapItem directly but is not the
    // friend's position among the friends.
    std::size_t rowOf(const std::shared_ptr<FriendsListScreen>& screen, const std::string& id)
    {
        return itemWhere(rows(screen), [&](const rt::Value& e) { return e.get("id").toString() == id; });
    }
    // The cast gives null when that slot holds no FBListItem, so a test that goes on to read the
    // row's fields should assert the result first.
    std::shared_ptr<FBListItem> rowElement(const std::shared_ptr<FriendsListScreen>& screen, const std::string& id)
    {
        return std::dynamic_pointer_cast<FBListItem>(rows(screen)->elements().at(rowOf(screen, id)));
    }
    // Holds one entry at most: it reads the opponent from the current state machine, not from a
    // history of challenges. No machine means no challenge was started and gives an empty list.
    std::vector<std::string> started()
    {
        std::vector<std::string> out;
        if (const auto& machine = quiz.pvpStateMachine())
            out.push_back(machine->pvpModel()->quizRequestData.get("opponentFuid").toString());
        return out;
    }
    QuizController quiz;
    PvPController pvp;
};

TEST_F(FriendsListTest, GroupsByLetterWithTheOthersLastAndKeepsNamesakesApart)
{
    auto screen = show(
        {{"1", "anna", "Smith"}, {"2", "Émile"}, {"3", "0scar"}, {"4", "!bang"}, {"5", "Anna", "Smith"}, {"6", "Bob"}});
    // "anna" and "Anna" share a group whatever their case and stay in record order, 1 before 5.
    // "!bang", "0scar" and "Émile" do not begin with a plain letter from A to Z, so they follow
    // Bob, and É is not filed under E. "Doe" is the last name of a record that gives none.
    EXPECT_EQ(shown(screen),
        (std::vector<std::string> {"anna Smith", "Anna Smith", "Bob Doe", "!bang Doe", "0scar Doe", "Émile Doe"}));
    std::vector<std::string> anchors;
    for (const auto& item : screen->alphabetizedList()->scrollListData()) {
        if (item.get("type").toString() == "anchor")
            anchors.push_back(item.get("data").toString());
    }
    EXPECT_EQ(anchors.back(), AlphabetizedScrollList::SYMBOLS) << "the last group";
    // Each namesake is a row of its own record.
    EXPECT_EQ(textOf(rowElement(screen, "1"), "friendsName"), "anna Smith");
    EXPECT_EQ(textOf(rowElement(screen, "5"), "friendsName"), "Anna Smith");
}

TEST_F(FriendsListTest, TabsSwitchWithASoundAndDoNothingOnAnEmptyList)
{
    auto empty = show({});
    // With no friends to show, the tap is dropped before both the mode change and the sound.
    tap(ScreenLayout::findPart(empty->getFooter(), "inviteButton"));
    EXPECT_EQ(empty->currentMode(), FriendsListScreen::ALL_FRIENDS);
    EXPECT_EQ(clickCount(), 0u);
    // Takes the empty list off the stage, so what follows concerns the second screen alone.
    stage->removeChildren();

    // The fourth field marks a friend who already plays, so Al belongs on both tabs and Bo only on
    // the full one.
    auto screen = show({{"1", "Al", "X", true}, {"2", "Bo"}});
    // The footer part named "inviteButton" is the tab that switches to the playing friends.
    tap(ScreenLayout::findPart(screen->getFooter(), "inviteButton"));
    EXPECT_EQ(screen->currentMode(), FriendsListScreen::PLAYING_FRIENDS);
    EXPECT_EQ(shown(screen), std::vector<std::string> {"Al X"});
    // Frame 2 draws the chosen tab and frame 1 the other one, so both have to change on a switch.
    EXPECT_EQ(PickerParts::frameOf(ScreenLayout::findPart(screen->getFooter(), "inviteButton")), 2);
    EXPECT_EQ(PickerParts::frameOf(ScreenLayout::findPart(screen->getFooter(), "allButton")), 1);
    tap(ScreenLayout::findPart(screen->getFooter(), "inviteButton"));
    // One click from the switch and one from tapping the same tab again. The share picker differs
    // here: its current tab stays silent.
    EXPECT_EQ(clickCount(), 2u) << "the tab shown again rebuilds with a sound";
    tap(ScreenLayout::findPart(screen->getFooter(), "allButton"));
    EXPECT_EQ(shown(screen).size(), 2u);
}

TEST_F(FriendsListTest, RowsShowTheChallengeStateAndTapsFollowIt)
{
    struct Row {
        FriendRecord record;
        int frame;
        const char* label;
        bool takesTaps;
    };
    // After the playing flag come "has a challenge", "waiting for the opponent" and "vip". Ben has
    // a challenge that is not waiting, so it is the player's turn: frame 3, and the row takes
    // taps. Cat's challenge waits, so her row shows frame 2 and ignores the mouse. Dan has none
    // and looks like Ann apart from the picture's vip frame.
    const Row table[] = {
        {{"1", "Ann", "Doe", true}, 1, "Challenge now", true},
        {{"2", "Ben", "Doe", true, true, false}, 3, "Take your turn", true},
        {{"3", "Cat", "Doe", true, true, true}, 2, "Waiting", false},
        {{"4", "Dan", "Doe", true, false, false, true}, 1, "Challenge now", true},
    };
    std::vector<FriendRecord> records;
    for (const auto& row : table)
        records.push_back(row.record);
    auto screen = show(records);
    for (const auto& row : table) {
        auto element = rowElement(screen, row.record.id);
        ASSERT_TRUE(element) << row.record.firstName;
        EXPECT_EQ(element->currentFrame(), row.frame) << row.record.firstName;
        EXPECT_EQ(element->text->text(), row.label) << row.record.firstName;
        EXPECT_EQ(element->mouseEnabled(), row.takesTaps) << row.record.firstName;
        // A picture without a frame label compares as "" and so fails here instead of passing for
        // "white".
        EXPECT_EQ(element->friendsPicture->currentLabel().value_or(""), row.record.vip ? "vip" : "white");
    }
    // A waiting friend's tap does nothing; the one on the player's turn is challenged by social id.
    tapItem(rows(screen), rowOf(screen, "3"));
    EXPECT_EQ(clickCount(), 0u);
    EXPECT_TRUE(started().empty());
    tapItem(rows(screen), rowOf(screen, "2"));
    EXPECT_EQ(clickCount(), 1u);
    EXPECT_EQ(started(), std::vector<std::string> {"2"});
    // The opponent's name is passed on shortened to the first name and the last name's initial, so
    // "Ben" "Doe" becomes "Ben D.".
    EXPECT_EQ(quiz.pvpStateMachine()->pvpModel()->quizRequestData.get("opponentFbName").toString(), "Ben D.");
}

TEST_F(FriendsListTest, TheChallengeLimitStopsAPlayerSilentlyButNeverAVip)
{
    SessionProxy::PvPStatusList full;
    // Fills the list to exactly the maximum, so the test pins down that reaching the limit already
    // stops a new challenge, not just going over it.
    for (int i = 0; i < PvPStatus::getMaxDisplayedChallenges(); ++i)
        full.push_back(challengeWith(i));
    game.sessionProxy->setPvpStatusArray(full);
    auto screen = show({{"7", "Eve"}});
    tapItem(rows(screen), rowOf(screen, "7"));
    EXPECT_EQ(clickCount(), 0u);
    EXPECT_TRUE(started().empty());
    EXPECT_EQ(callsOf("showTooManyChallengesPopUp"), 1u);
    // The same screen and row are used again, so the vip state has to be read at the moment of the
    // tap. A value remembered when the row was built would still block the challenge.
    game.vip = true;
    tapItem(rows(screen), rowOf(screen, "7"));
    EXPECT_EQ(clickCount(), 1u);
    EXPECT_EQ(started(), std::vector<std::string> {"7"});
}

TEST_F(FriendsListTest, ALatePictureAfterRecyclingStaysOffTheNextFriendsRow)
{
    auto screen = show({{"1", "Ann"}});
    auto element = rowElement(screen, "1");
    Obj holder = ScreenLayout::findPart(element, "friendsPicture.picture");
    // Stands for a load begun while the row was Ann's. It has to be taken before the scroll, or it
    // would belong to the holder's newer number and be let through.
    auto late = screen->pictures()->completion(holder);
    // Scrolling far past the single row and refreshing sends its element back for reuse, and that
    // releases the picture holder.
    rows(screen)->scrollController()->scrollTo(rt::Point(0, 5000));
    screen->alphabetizedList()->refresh();
    late(picture(), holder);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::MovieClip>(holder)->numChildren(), 0);
    // Shows that the holder really was released. The check asks for more than 0, not exactly 1,
    // because the number of releases during a scroll and refresh is not part of the rule.
    EXPECT_GT(screen->pictures()->reference(holder), 0);
}

TEST_F(FriendsListTest, TheSelectorHandsAnyFriendToItsCallbackAndClosesThroughItsOwn)
{
    // The same flags as Cat's in the challenge table, where the row refuses taps. The selector has
    // to take her anyway, because it chooses a friend and starts no challenge.
    auto screen = SocialFeaturesFriendSelectorScreen::create(friendsOf({{"3", "Cat", "Doe", true, true, true}}));
    stage->addChild(screen);
    EXPECT_FALSE(ScreenLayout::findPart(screen->getFooter(), "shareButton")) << "no share button";
    auto& list = screen->alphabetizedList()->scrollList();
    // The list holds one friend, so a condition that accepts everything finds Cat's row.
    std::size_t at = itemWhere(list, [](const rt::Value&) { return true; });
    auto element = std::dynamic_pointer_cast<FBListItem>(list->elements().at(at));
    EXPECT_TRUE(element->mouseEnabled()) << "a waiting friend is selectable";
    EXPECT_FALSE(element->text->visible());
    tapItem(list, at);
    EXPECT_EQ(clickCount(), 1u) << "without a callback only the sound";
    std::vector<std::string> chosen;
    screen->setSelectionCallback([&](const rt::Value& f) { chosen.push_back(f.get("id").toString()); });
    tapItem(list, at);
    EXPECT_EQ(chosen, std::vector<std::string> {"3"});
    EXPECT_TRUE(started().empty());
    int closed = 0;
    screen->setCloseCallback([&] { ++closed; });
    pressBack();
    // Back does two things: it leaves through showPreviousScreen and runs the close callback once.
    EXPECT_EQ(callsOf("showPreviousScreen"), 1u);
    EXPECT_EQ(closed, 1);
}

// --- The invitation picker ---

// The share controller with the social network's request dialogs kept for the test to answer.
class InvitingShareController : public testing::RecordingShareController {
public:
    // Nothing is answered here. The callback is moved into requests, so the selection stays as it
    // was until the test calls it with a result of its choice.
    void sendRequestsToFriends(const rt::Value& ids, Callback callback) override
    {
        requests.push_back({ids, std::move(callback)});
    }
    struct Request {
        rt::Value ids;
        Callback callback;
    };
    // The size also shows when no request was made, as after inviting with nobody ticked.
    std::vector<Request> requests;
};

class InvitationTest : public testing::PickerStage {
protected:
    // The screen is made but not put on the stage, so a test can load friends with or without
    // showing it. The listener is attached before anything can be reported, and it captures this,
    // so the screen must not report after the fixture is gone.
    InvitationTest()
    {
        screen = SelectMultipleFacebookFriendsScreen::create();
        screen->onSelectionDone()->add([this](const rt::Value& v) { reported.push_back(v); });
    }
    // Goes on the stage first and gets its friends second, so the rows are built on a screen that
    // is already showing.
    void open(const rt::Value& friends)
    {
        stage->addChild(screen);
        screen->loadFriends(friends);
    }
    const std::shared_ptr<ScrollList>& rows() { return screen->contactScrollList()->scrollList(); }
    std::size_t rowOf(const std::string& id)
    {
        return itemWhere(rows(), [&](const rt::Value& e) { return e.get("id").toString() == id; });
    }
    Obj rowElement(const std::string& id) { return rows()->elements().at(rowOf(id)); }
    std::vector<std::string> ids(const std::vector<rt::Value>& list)
    {
        std::vector<std::string> out;
        for (const auto& e : list)
            out.push_back(e.get("id").toString());
        return out;
    }
    // A report index that does not exist throws from at(), which ends the test with an error
    // instead of reading past the list.
    std::vector<std::string> reportedIds(std::size_t i) { return ids(PickerParts::entriesOf(reported.at(i))); }

    // Members are built in this order and destroyed in reverse: the controller exists before the
    // constructor body makes the screen, and the fixture lets go of the screen before the
    // controller.
    InvitingShareController share;
    std::shared_ptr<SelectMultipleFacebookFriendsScreen> screen;
    std::vector<rt::Value> reported;
};

TEST_F(InvitationTest, LeavesOutPlayersAndInvitedFriendsComparedAsText)
{
    struct Row {
        const char* name;
        rt::Value flag;
        std::vector<std::string> shown;
    };
    // Ben, id 2, already plays and is missing from each result. The flag [3, "4"] also hides Cat
    // and Dan, because the number 3 and the text "3" count as the same id. A flag holding the bare
    // text "3" is not a list and hides nobody.
    const Row table[] = {
        {"no flag", rt::Value(), {"1", "3", "4"}},
        {"ids as numbers and text", rt::Value::array({3, "4"}), {"1"}},
        {"a flag that is no list", rt::Value("3"), {"1", "3", "4"}},
    };
    for (const auto& row : table) {
        // A new user for each row, so the flag set for one case does not carry over into the next.
        game.user = std::make_shared<User>();
        // An undefined flag means that addFlag is not called at all, which is a different case
        // from a flag with an unusable value.
        if (!row.flag.isUndefined())
            game.user->addFlag(SelectMultipleFacebookFriendsScreen::INVITED_FLAG, row.flag);
        screen->loadFriends(friendsOf({{"1", "Ann"}, {"2", "Ben", "Doe", true}, {"3", "Cat"}, {"4", "Dan"}}));
        EXPECT_EQ(ids(screen->shownFriends()), row.shown) << row.name;
    }
}

TEST_F(InvitationTest, TicksFollowTheRecordUpToFifteen)
{
    // Four named friends and fourteen numbered ones make 18, enough to pass the limit of 15. The
    // two Annas differ by id alone, so a tick kept by name would mark both.
    std::vector<FriendRecord> records {{"a1", "Anna"}, {"a2", "Anna"}, {"n", "1nine"}, {"z", "0zero"}};
    for (int i = 0; i < 14; ++i)
        records.push_back({"f" + std::to_string(i), "Friend" + std::to_string(i)});
    open(friendsOf(records));
    auto anchors = screen->contactScrollList()->scrollListData();
    EXPECT_EQ(anchors.back().get("data").get("id").toString(), "z") << "0 goes to the last group";
    std::size_t one = itemWhere(rows(), [](const rt::Value& e) { return e.get("id").toString() == "n"; });
    // The row just above a group's first friend is its header. "1nine" has a header of its own,
    // "1", while "0zero" falls into the last group.
    EXPECT_EQ(rows()->dataProvider().at(one - 1).get("data").toString(), "1");

    tapItem(rows(), rowOf("a1"));
    EXPECT_EQ(PickerParts::frameOf(ScreenLayout::findPart(rowElement("a1"), "checkbox")), 2);
    EXPECT_EQ(PickerParts::frameOf(ScreenLayout::findPart(rowElement("a2"), "checkbox")), 1)
        << "a namesake stays unticked";
    EXPECT_EQ(textOf(screen->strip()->thumbs(), "friendsNumber"), "1");
    tapItem(rows(), rowOf("a2"));
    // The two Annas and f0 to f12 make 15, which is still allowed, so no popup may have appeared
    // yet.
    for (int i = 0; i < 13; ++i)
        tapItem(rows(), rowOf("f" + std::to_string(i)));
    EXPECT_EQ(screen->selected().size(), 15u);
    EXPECT_EQ(popupsOfKind("oneButton"), 0);
    // The sixteenth tick is refused: the selection stays at 15 and a popup says why.
    tapItem(rows(), rowOf("f13"));
    EXPECT_EQ(screen->selected().size(), 15u);
    ASSERT_EQ(popupsOfKind("oneButton"), 1);
    // The text must contain the number itself, and the placeholder {max} must be gone, so both
    // checks together prove the replacement.
    EXPECT_NE(screens->popups.back().text.find("15"), std::string::npos);
    EXPECT_EQ(screens->popups.back().text.find("{max}"), std::string::npos);
    EXPECT_EQ(clickCount(), 0u) << "ticking makes no sound";

    // Unticked by its row, then by its thumbnail.
    tapItem(rows(), rowOf("a1"));
    // Removing a1 closes the gap and keeps the order of ticking, so a2 moves to the front and
    // becomes thumbnail 0.
    EXPECT_EQ(ids(screen->selected()).front(), "a2");
    auto& thumbs = screen->strip()->thumbsList();
    tapItem(thumbs, 0);
    // 15 less a1 and a2 leaves 13. Row, strip and counter are checked together because a tap on a
    // thumbnail has to reach the row's checkbox as well.
    EXPECT_EQ(screen->selected().size(), 13u);
    EXPECT_EQ(PickerParts::frameOf(ScreenLayout::findPart(rowElement("a2"), "checkbox")), 1);
    EXPECT_EQ(textOf(screen->strip()->thumbs(), "friendsNumber"), "13");
}

TEST_F(InvitationTest, TheRequestResultReportsTheNamedFriendsOnceAndRedrawsTheStrip)
{
    open(friendsOf({{"111", "Ann"}, {"222", "Ben"}, {"333", "Cat"}}));
    // Ticked in an order that differs from the list's, so the request and the report can be seen
    // to follow the ticking and not the alphabet.
    tapItem(rows(), rowOf("222"));
    tapItem(rows(), rowOf("333"));
    tapItem(rows(), rowOf("111"));
    screen->inviteFriendsClicked();
    ASSERT_EQ(share.requests.size(), 1u);
    EXPECT_EQ(rt::JSON::stringify(share.requests[0].ids), R"(["222","333","111"])");
    // The answer names 111 once and 222 twice. The picker goes through its own selection 222, 333,
    // 111 and keeps those named, giving 222, 111 without a repeat, and 333 loses its tick.
    share.requests[0].callback(rt::Value::object({{"params", "a=b&to[0]=111&to[1]=222&to[2]=222"}}));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reportedIds(0), (std::vector<std::string> {"222", "111"}));
    EXPECT_EQ(textOf(screen->strip()->thumbs(), "friendsNumber"), "2");
    EXPECT_EQ(PickerParts::frameOf(ScreenLayout::findPart(rowElement("333"), "checkbox")), 1);

    // Null params name nobody. The picker still reports, with an empty list, and clears the ticks,
    // the number and the strip's frame.
    screen->onInvited(rt::Value::object({{"params", rt::Value::null()}}));
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_TRUE(reportedIds(1).empty());
    EXPECT_EQ(PickerParts::frameOf(screen->strip()->thumbs()), 1);
    EXPECT_EQ(textOf(screen->strip()->thumbs(), "friendsNumber"), "");
    EXPECT_EQ(PickerParts::frameOf(ScreenLayout::findPart(rowElement("111"), "checkbox")), 1);
    // A result that is not even an object is still reported once, so the listener hears of an
    // ending whatever form the answer takes.
    screen->onInvited(rt::Value("not a result"));
    EXPECT_EQ(reported.size(), 3u);

    // The selection is empty by now, so the request count stays at 1.
    screen->inviteFriendsClicked();
    EXPECT_EQ(share.requests.size(), 1u) << "nothing to invite";
    pressBack();
    EXPECT_EQ(callsOf("showPreviousScreen"), 1u);
    EXPECT_EQ(reported.size(), 3u) << "back reports nothing";
}

// --- The messaging-app contacts list and its tooltip ---

class TooltipTest : public testing::PickerStage {
protected:
    static std::string label(const std::shared_ptr<BrimFriendsExplanationToolTip>& tooltip)
    {
        auto button = ScreenLayout::findPart(tooltip->art(), "bottomButton");
        auto field = ScreenLayout::findPart<rt::TextField>(button, "textfield");
        return field ? field->text() : "<none>";
    }
};

TEST_F(TooltipTest, StartsOnTheMessagingAppsInnerPageAndEverySwipeShowsTheOtherApp)
{
    auto tooltip = BrimFriendsExplanationToolTip::create();
    EXPECT_EQ(tooltip->currentApp(), BrimFriendsExplanationToolTip::NATTERLY);
    // The pages run from 0 to 3, and pages 0 and 3 repeat the inner pages 2 and 1 at the far ends.
    // Starting at 2 leaves a neighbour to swipe to on both sides.
    EXPECT_DOUBLE_EQ(tooltip->scroll()->currentPage.x, 2);
    EXPECT_EQ(PickerParts::frameOf(ScreenLayout::findPart(tooltip->art(), "dots")), 1);
    EXPECT_EQ(label(tooltip), "Get it now") << "neither app is installed";
    struct Swipe {
        double page;
        const char* app;
        double landsOn;
    };
    // The swipes follow one another. From 2 to 3 shows the other app and lands on its inner page
    // 1; from 1 to 0 shows the first app again and lands on 2; from 2 to 1 stays at 1, which is
    // already an inner page. Without the jump from an outer page to its inner twin, the next swipe
    // the same way would run out of pages.
    for (const Swipe& swipe :
        {Swipe {3, BrimFriendsExplanationToolTip::FLICKORY, 1}, Swipe {0, BrimFriendsExplanationToolTip::NATTERLY, 2},
            Swipe {1, BrimFriendsExplanationToolTip::FLICKORY, 1}}) {
        tooltip->scroll()->setCurrentPageXY(swipe.page, 0, false, true);
        EXPECT_EQ(tooltip->currentApp(), swipe.app) << swipe.page;
        EXPECT_DOUBLE_EQ(tooltip->scroll()->currentPage.x, swipe.landsOn) << swipe.page;
        EXPECT_EQ(label(tooltip), "Get it now");
    }
    // A find result of 0 means that the description begins with the app's name; a name further on,
    // or missing, fails.
    EXPECT_EQ(textOf(tooltip->art(), "description").find("Flickory"), 0u);
    tooltip->onGetItNowButtonClicked();
    EXPECT_EQ(clickCount(), 1u);
}

TEST_F(TooltipTest, TheInfoButtonTheBackdropAndLeavingAllCloseIt)
{
    // Set up before the screen is created, and paired with settleAndReset at the end of the test.
    brim::testing::configureOffline(loop.loop());
    auto screen = NatterlyFriendsListScreen::create();
    stage->addChild(screen);
    loop->runUntilIdle();
    // Pass 0 taps the info button again, pass 1 taps the backdrop and pass 2 removes the screen.
    // Reopening at the start of a pass also proves that the previous close left things ready for
    // use. Removal has to come last, since the screen is off the stage afterwards.
    for (int way = 0; way < 3; ++way) {
        tap(screen->ntInfoButton());
        ASSERT_TRUE(screen->tooltip());
        // The tooltip is a child of the stage and not of the screen, so removing the screen does
        // not take it along. The screen has to close it when it leaves.
        EXPECT_EQ(screen->tooltip()->parent().get(), stage.get()) << "above every screen";
        // The backdrop is the screen's last child, so it lies over the screen's other parts.
        EXPECT_EQ(screen->getChildAt(screen->numChildren() - 1), screen->bgshape());
        if (way == 0)
            tap(screen->ntInfoButton());
        else if (way == 1)
            tap(screen->bgshape());
        else
            stage->removeChild(screen);
        // The tooltip object can still be reached after closing; what ends is its place on the
        // stage. The backdrop likewise loses its parent.
        EXPECT_FALSE(screen->tooltip()->stage()) << way;
        EXPECT_FALSE(screen->bgshape()->parent()) << way;
    }
    brim::testing::settleAndReset(loop.loop());
}

// A finger on the centre of each picker's back button and footer tabs lands on them, not on the
// header's or footer's backdrop drawn with them.
TEST_F(TooltipTest, ThePickersBackButtonsAndTabsAnswerATouch)
{
    brim::testing::configureOffline(loop.loop());
    auto contacts = NatterlyFriendsListScreen::create();
    auto invitation = SelectMultipleFacebookFriendsScreen::create();
    struct Part {
        const char* name;
        std::shared_ptr<rt::Sprite> screen;
        std::shared_ptr<rt::DisplayObject> target;
    };
    // One screen at a time: the first is removed before the second is added, so neither can cover
    // the other's buttons.
    for (const auto& screen :
        {std::static_pointer_cast<rt::Sprite>(contacts), std::static_pointer_cast<rt::Sprite>(invitation)}) {
        stage->addChild(screen);
        loop->runUntilIdle();
        std::vector<Part> parts;
        if (screen == contacts)
            parts = {{"contacts back", contacts, ScreenLayout::findPart(contacts->header(), "backButton")},
                {"contacts all", contacts, ScreenLayout::findPart(contacts->footer(), "allButton")},
                {"contacts playing", contacts, ScreenLayout::findPart(contacts->footer(), "playingButton")}};
        else
            parts = {{"invitation back", invitation, ScreenLayout::findPart(invitation->header(), "backButton")}};
        for (const auto& part : parts) {
            ASSERT_TRUE(part.target) << part.name;
            // Measured in stage coordinates after the loop has gone idle, so the centre is taken
            // from the layout a finger would meet.
            const rt::Rectangle at = part.target->getBounds(stage.get());
            auto hit = stage->hitTarget(at.x + at.width / 2, at.y + at.height / 2);
            bool reaches = false;
            // The hit may be a shape or text inside the button, so the search climbs through the
            // parents until it meets the target or runs out.
            for (std::shared_ptr<rt::DisplayObject> o = hit; o && !reaches; o = o->parent())
                reaches = o == part.target;
            EXPECT_TRUE(reaches) << part.name << " is covered by " << (hit ? hit->name() : std::string("nothing"));
        }
        // Earlier calls are still in the record, so the check compares with the count from just
        // before this touch.
        const std::size_t backs = callsOf("showPreviousScreen");
        // The back button has to stay first in both lists of parts, because the touch below goes
        // to parts.front().
        const rt::Rectangle back = parts.front().target->getBounds(stage.get());
        // A full touch with two frames between down and up, so the test covers the way from finger
        // to handler and not just which object is hit.
        stage->touchBegin(back.x + back.width / 2, back.y + back.height / 2);
        loop.stepFrames(2);
        stage->touchEnd(back.x + back.width / 2, back.y + back.height / 2);
        loop->runUntilIdle();
        EXPECT_EQ(callsOf("showPreviousScreen"), backs + 1) << parts.front().name;
        stage->removeChild(screen);
    }
    brim::testing::settleAndReset(loop.loop());
}

// --- The share picker ---

// The share controller with the chats and contacts a test gives it.
class ListingShareController : public testing::RecordingShareController {
public:
    FuturePtr<std::shared_ptr<ChatAndContactLists>> getNatterlyChatAndContactList() override
    {
        // The failure flag is looked at first, so lists that were filled in are ignored when it is
        // set.
        if (fail)
            return Future<std::shared_ptr<ChatAndContactLists>>::failed(rt::Value("REQUEST_TIMEOUT"));
        // Copies the lists as they stand at the time of the request. Entries a test adds to lists
        // later do not reach a screen that has already asked.
        return Future<std::shared_ptr<ChatAndContactLists>>::completed(std::make_shared<ChatAndContactLists>(lists));
    }
    ChatAndContactLists lists;
    bool fail {false};
};

// Leaving out the pictures gives one picture, so a person without one needs an explicit {}. A
// group chat gets two, for its front and back holders.
std::shared_ptr<ContactListElement> element(const char* type, const std::string& name, const std::string& id,
    std::vector<std::string> pictures = {"http://127.0.0.1:9/p/a"}, double timestamp = 1)
{
    auto e = std::make_shared<ContactListElement>(type, name, id, std::move(pictures), "hi");
    e->setTimestamp(timestamp);
    return e;
}

class SharePickerTest : public testing::PickerStage {
protected:
    void open()
    {
        // The screen is created here and not in the constructor, which gives a test room to fill
        // share.lists or set share.fail first. The listener goes on before the screen is shown.
        screen = SelectMultipleChatFriendsScreen::create();
        screen->onSelectionDone()->add([this](const rt::Value& v) { reported.push_back(v); });
        stage->addChild(screen);
    }
    const std::shared_ptr<ScrollList>& contactRows() { return screen->contactScrollList()->scrollList(); }
    const std::shared_ptr<ScrollList>& chatRows() { return screen->chatScrollList()->scrollList(); }
    // Finds a row by its displayed name, so names must be unique within one list. Ann is both a
    // chat and a contact, but once in each.
    static std::size_t named(const std::shared_ptr<ScrollList>& list, const std::string& name)
    {
        return itemWhere(list, [&](const rt::Value& e) { return e.get("displayName").toString() == name; });
    }

    ListingShareController share;
    std::shared_ptr<SelectMultipleChatFriendsScreen> screen;
    std::vector<rt::Value> reported;
};

TEST_F(SharePickerTest, ChoosesUpToTenOncePerPersonAndHandsTheOneArrayOnAtNext)
{
    share.lists.chats = {element("GroupChat", "Band", "g1", {"http://127.0.0.1:9/p/a", "http://127.0.0.1:9/p/b"}, 3),
        element("UserChat", "Ann", "u1", {"http://127.0.0.1:9/p/ann"}, 2)};
    // The contact Ann has the same id, u1, as the chat Ann, which makes the two rows one person.
    // With Ben and C0 to C8 there are 11 contacts, enough to go past the limit of 10.
    share.lists.contacts = {element("Contact", "Ann", "u1"), element("Contact", "Ben", "u2", {})};
    for (int i = 0; i < 9; ++i)
        share.lists.contacts.push_back(element("Contact", "C" + std::to_string(i), "c" + std::to_string(i)));
    open();
    EXPECT_EQ(screen->currentMode(), SelectMultipleChatFriendsScreen::CONTACT_MODE);
    EXPECT_EQ(callsOf("removeLoadingScreen"), 1u);
    EXPECT_TRUE(screen->nextButton()->disabled());
    EXPECT_TRUE(screen->chatScrollList()->dataProvider()->empty()) << "the hidden list holds no data";

    tapItem(contactRows(), named(contactRows(), "Ann"));
    EXPECT_FALSE(screen->nextButton()->disabled());
    tap(ScreenLayout::findPart(screen->footer(), "chatsButton"));
    tap(ScreenLayout::findPart(screen->footer(), "chatsButton"));
    EXPECT_EQ(clickCount(), 1u) << "the tab shown again does nothing";
    EXPECT_TRUE(screen->contactScrollList()->dataProvider().empty());
    tapItem(chatRows(), named(chatRows(), "Ann"));
    EXPECT_EQ(screen->selected().size(), 1u) << "the same person as a chat is refused";
    tapItem(chatRows(), named(chatRows(), "Band"));
    screen->onNext();
    ASSERT_EQ(reported.size(), 1u);
    tap(ScreenLayout::findPart(screen->footer(), "contactsButton"));
    // Ann and Band are already chosen, so C0 to C7 bring the selection to 10 and C8 is the one
    // refused.
    for (int i = 0; i < 9; ++i)
        tapItem(contactRows(), named(contactRows(), "C" + std::to_string(i)));
    EXPECT_EQ(screen->selected().size(), 10u);
    EXPECT_EQ(popupsOfKind("oneButton"), 1) << "the eleventh";
    EXPECT_NE(screens->popups.back().text.find("10"), std::string::npos);
    screen->onNext();
    ASSERT_EQ(reported.size(), 2u);
    // Both reports are the same array, so the first one now holds the ten entries too. A listener
    // that wants the choice as it was at that moment has to copy it.
    EXPECT_TRUE(reported[0].strictEquals(reported[1])) << "one array, refilled";
    EXPECT_EQ(PickerParts::entriesOf(reported[1]).size(), 10u);
    const auto elements = ShareController::elementsFromSelection(reported[1]);
    // The order of choosing survives the conversion, across both tabs: Ann first, then Band, which
    // is still a group chat.
    EXPECT_EQ(elements.front()->id(), "u1");
    EXPECT_EQ(elements[1]->type(), "GroupChat");

    // A thumbnail's tap unticks its row.
    tapItem(screen->strip()->thumbsList(), 0);
    // Thumbnail 0 is Ann, the first one chosen, so 10 goes down to 9 and her row in the contacts
    // tab loses its tick.
    EXPECT_EQ(screen->selected().size(), 9u);
    std::size_t ann = named(contactRows(), "Ann");
    EXPECT_EQ(PickerParts::frameOf(ScreenLayout::findPart(contactRows()->elements().at(ann), "checkbox")), 1);
    pressBack();
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(callsOf("showPreviousScreen"), 1u);
}

TEST_F(SharePickerTest, AReleasedRowClearsTheHoldersItsRowsFillSoLatePicturesAreDropped)
{
    share.lists.chats = {element("GroupChat", "Band", "g1", {"http://127.0.0.1:9/p/a", "http://127.0.0.1:9/p/b"}, 3),
        element("UserChat", "Ann", "u1", {"http://127.0.0.1:9/p/ann"}, 2)};
    open();
    auto pictures = screen->pictures();
    // The row is taken from the pool and filled by hand, so its release can be set off with one
    // push instead of scrolling a list.
    auto user = screen->userChatElementPool()->pop();
    screen->setupElement(user, SelectMultipleChatFriendsScreen::entryOf(*share.lists.chats[1]));
    Obj holder = ScreenLayout::findPart(user, "friendsPicture.picture");
    // Taken after the row is filled and before it goes back to the pool, as a load still on its
    // way would be.
    auto late = pictures->completion(holder);
    screen->userChatElementPool()->push(user);
    late(picture(), holder);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::MovieClip>(holder)->numChildren(), 0) << "the one-to-one row's own holder";
    // Exactly 1: filling the row leaves the number at 0 and the single push raises it once.
    EXPECT_EQ(pictures->reference(holder), 1);

    auto group = screen->groupChatElementPool()->pop();
    screen->setupElement(group, SelectMultipleChatFriendsScreen::entryOf(*share.lists.chats[0]));
    // A group row has a nested holder for its back picture, on a different path from a one-to-one
    // row's, so releasing the row has to clear this one as well.
    Obj back = ScreenLayout::findPart(group, "friendsPicture.backPic.picture");
    auto lateBack = pictures->completion(back);
    screen->groupChatElementPool()->push(group);
    lateBack(picture(), back);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::MovieClip>(back)->numChildren(), 0) << "a late back picture";
    // Release bars older loads, not the holder itself: once the row is filled again, a new
    // completion does put its picture in.
    screen->setupElement(group, SelectMultipleChatFriendsScreen::entryOf(*share.lists.chats[0]));
    pictures->completion(back)(picture(), back);
    EXPECT_EQ(std::dynamic_pointer_cast<rt::MovieClip>(back)->numChildren(), 1);
}

TEST_F(SharePickerTest, AFailedRequestLeavesEmptyListsAndAnErrorPopup)
{
    share.fail = true;
    open();
    // The loading screen has to go on failure as well, or the player would be stuck behind it.
    EXPECT_EQ(callsOf("removeLoadingScreen"), 1u);
    // Asserted rather than expected, because the next line reads popups[0]. This error is recorded
    // in game.popups, while the selection limit's message is recorded in screens->popups.
    ASSERT_EQ(game.popups.size(), 1u);
    EXPECT_EQ(game.popups[0].title, "Error");
    EXPECT_TRUE(screen->contactList().empty());
    EXPECT_TRUE(screen->nextButton()->disabled());
    // Called directly, past the disabled button, so onNext itself has to refuse an empty
    // selection.
    screen->onNext();
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(textOf(screen->strip()->thumbs(), "tapOnPerson"), "Tap on the chats and contacts to share with");
    EXPECT_FALSE(screen->contactScrollList()->visible()) << "no letter headers over nobody";
}

// A player with no chats and no contacts sees both tabs empty, not a header for every letter.
TEST_F(SharePickerTest, NoContactsLeaveBothTabsEmpty)
{
    // The request succeeds here with two empty lists, so nobody to show is tested apart from a
    // failure.
    open();
    EXPECT_TRUE(screen->contactList().empty());
    EXPECT_FALSE(screen->contactScrollList()->visible());
    tap(ScreenLayout::findPart(screen->footer(), "chatsButton"));
    EXPECT_EQ(screen->currentMode(), SelectMultipleChatFriendsScreen::CHAT_MODE);
    EXPECT_TRUE(screen->chatScrollList()->dataProvider()->empty());
    tap(ScreenLayout::findPart(screen->footer(), "contactsButton"));
    // Coming back to the contacts tab sets its list up again, so hiding it on opening alone would
    // not be enough.
    EXPECT_FALSE(screen->contactScrollList()->visible());
    EXPECT_TRUE(screen->nextButton()->disabled());
    EXPECT_EQ(textOf(screen->strip()->thumbs(), "tapOnPerson"), "Tap on the chats and contacts to share with");
}

// The strip's hint gives way to the chosen pictures, and the send step stays a button one sees,
// before and after a choice.
TEST_F(SharePickerTest, TheHintMakesRoomForTheChosenAndTheSendStepShows)
{
    share.lists.contacts = {element("Contact", "Ann", "u1")};
    open();
    // Both parts are fetched once and kept, so the checks below also rely on the strip and the
    // button changing in place when the choice changes.
    const auto thumbs = screen->strip()->thumbs();
    const auto next = screen->nextButton();
    // A missing part counts as not shown. The later check for a hidden hint means something
    // because the hint was found and visible first.
    auto shown = [](const std::shared_ptr<rt::DisplayObject>& part) { return part && part->visible(); };
    EXPECT_TRUE(shown(ScreenLayout::findPart(thumbs, "tapOnPerson")));
    EXPECT_TRUE(shown(ScreenLayout::findPart(next, "nextArrow"))) << "disabled, still drawn";
    tapItem(contactRows(), named(contactRows(), "Ann"));
    EXPECT_FALSE(next->disabled());
    EXPECT_FALSE(shown(ScreenLayout::findPart(thumbs, "tapOnPerson"))) << "not over Ann's picture";
    EXPECT_TRUE(shown(ScreenLayout::findPart(next, "nextArrow")));
    // A second tap on the same row takes the tick away, which empties the selection again.
    tapItem(contactRows(), named(contactRows(), "Ann"));
    EXPECT_TRUE(shown(ScreenLayout::findPart(thumbs, "tapOnPerson"))) << "back once nobody is chosen";
}

// --- Back from a screen laid over each picker ---

TEST_F(SharePickerTest, EachPickerBackFromTheHistoryRebuildsItsListsAndTakesTheBackKey)
{
    share.lists.contacts = {element("Contact", "Ann", "u1")};
    brim::testing::configureOffline(loop.loop());
    struct Row {
        const char* name;
        std::shared_ptr<rt::Sprite> screen;
        // A function and not a pointer, because the list asked for before the screen was covered
        // is not the one it has afterwards.
        std::function<std::shared_ptr<ScrollList>()> rows;
    };
    auto friends = FriendsListScreen::create(friendsOf({{"1", "Ann"}}));
    auto invitation = SelectMultipleFacebookFriendsScreen::create();
    auto contacts = NatterlyFriendsListScreen::create();
    // Opening sets the fixture's screen member and puts it on the stage. It is taken off again so
    // that the four pickers start the loop under the same conditions.
    open();
    auto sharing = screen;
    stage->removeChild(sharing);
    const Row rows[] = {
        {"friends", friends, [&] { return friends->alphabetizedList()->scrollList(); }},
        {"invitation", invitation, [&] { return invitation->contactScrollList()->scrollList(); }},
        {"contacts", contacts, [&] { return contacts->alphabetizedList()->scrollList(); }},
        {"share", sharing, [&] { return sharing->contactScrollList()->scrollList(); }},
    };
    for (const auto& row : rows) {
        stage->addChild(row.screen);
        // Friends are loaded once, before the screen is covered, and not again on return. Rows
        // found afterwards must therefore come from what the picker kept.
        if (row.screen == invitation)
            invitation->loadFriends(friendsOf({{"1", "Ann"}}));
        // Holding the old list keeps it alive, so a new one cannot take its address and the
        // comparison below can be relied on.
        auto before = row.rows();
        // A bare sprite plays the part of a screen laid over the picker, which leaves the stage
        // while it is shown and then returns.
        auto over = rt::Sprite::create();
        stage->removeChild(row.screen);
        stage->addChild(over);
        stage->removeChild(over);
        stage->addChild(row.screen);
        auto after = row.rows();
        ASSERT_TRUE(after) << row.name;
        EXPECT_NE(before, after) << row.name;
        // The contacts screen is left out because this test gives it no friends, so only the fresh
        // list and the back key are checked for it.
        if (row.screen != contacts) {
            ASSERT_FALSE(after->dataProvider().empty()) << row.name;
            EXPECT_TRUE(after->elements().back() || after->elements().size() > 1) << row.name;
        }
        const std::size_t backs = callsOf("showPreviousScreen");
        pressBack();
        // Exactly one more call: the picker on the stage answers after its return, and those
        // already removed no longer do.
        EXPECT_EQ(callsOf("showPreviousScreen"), backs + 1) << row.name;
        stage->removeChild(row.screen);
    }
    brim::testing::settleAndReset(loop.loop());
}

} // namespace
} // namespace brimble
