// The census of a pairing's chat and statistics, and of the friend pickers.
#include "testing/census/Census.h"
#include "testing/census/CensusFacebook.h"

#include "testing/journeys/Journeys.h"

#include "logic/controller/ChatController.h"
#include "logic/controller/SessionController.h"
#include "platform/native/halves/AirFacebook.h"
#include "runtime/loop/Loop.h"
#include "ui/popups/ScreenManager.h"

namespace brimble::testing {

namespace {

// The game id of the seeded opponent whose row is in that state.
std::string opponentIn(Census& c, const std::string& row)
{
    for (const auto& o : c.seeded()["opponents"])
        if (o.value("row", "") == row)
            return o.value("gameId", "");
    throw std::runtime_error("no seeded opponent in the row state " + row);
}

// A talk with the opponent of the nudge row (both sides, a long message among them) and weeks of
// rounds against him, so that the chat and the statistics tabs show what a pairing holds.
void seedTalkAndWeeks(DevServer& server, const nlohmann::json& seeded)
{
    std::string opponent;
    for (const auto& o : seeded["opponents"])
        if (o.value("row", "") == "nudge")
            opponent = o.value("gameId", "");
    const std::string me = seeded.value("gameId", "");
    const std::string opponentPlatformId = "returning-lena_okafor";
    nlohmann::json contact;
    try {
        contact = nlohmann::json::parse(server.control("POST", "/contacts",
            nlohmann::json {{"users", {RETURNING_USER, opponentPlatformId}}, {"contactId", "census-talk-lena"}}
                .dump()));
    } catch (const std::exception&) {
        // Seeded by an earlier run of the servers: the talk is there already.
        return;
    }
    // The servers run on the game loop's clock, which starts years back.
    const auto nowMs = static_cast<int64_t>(rt::Loop::DEFAULT_MANUAL_WALL_START);
    const std::pair<const char*, const char*> talk[] = {
        {"returning-lena_okafor", "Good game yesterday!"},
        {RETURNING_USER, "Thanks! That last jazz round was hard."},
        {"returning-lena_okafor",
            "It was. I only knew the saxophone one because my father played that record every Sunday morning when "
            "I was small, so I had a head start."},
        {RETURNING_USER, "Rematch tonight?"},
    };
    int64_t at = nowMs - 3 * 3600 * 1000;
    for (const auto& [from, text] : talk) {
        server.control("POST", "/chat/messages",
            nlohmann::json {{"contactId", "census-talk-lena"}, {"fromUserId", from}, {"sentAtMs", at}, {"data", text}}
                .dump());
        at += 20 * 60 * 1000;
    }
    server.control("POST", "/game/weeks",
        nlohmann::json {{"userId", me}, {"opponentId", opponent},
            {"weeks",
                {{{"weeksAgo", 0}, {"userWins", 2}, {"opponentWins", 1}},
                    {{"weeksAgo", 1}, {"userWins", 1}, {"opponentWins", 3}},
                    {{"weeksAgo", 2}, {"userWins", 4}, {"opponentWins", 2}},
                    {{"weeksAgo", 4}, {"userWins", 0}, {"opponentWins", 2}}}}}
            .dump());
}

// The phone's social-network account, with friends of the returning player's: most have never
// opened the game, so the invitation picker lists them under their letters (two under one letter,
// one whose name starts with no Latin letter), and one plays already, whom it leaves out. Seeded
// before the player signs in with the network, as the sign-in takes the account the phone holds.
void seedFacebookFriends(Census& c)
{
    if (c.game().isFacebookLoggedIn())
        return;
    const auto device = native::AirFacebook::deviceName();
    if (!device)
        throw std::runtime_error("the phone has no name for the social network");
    struct Friend {
        const char* id;
        const char* first;
        const char* last;
        bool installed;
    };
    constexpr Friend FRIENDS[] = {
        {"200000000000101", "Amelia", "Hart", false},
        {"200000000000102", "Arjun", "Patel", false},
        {"200000000000103", "Bruno", "Costa", false},
        {"200000000000104", "Chloe", "Martin", false},
        {"200000000000105", "Dmitri", "Volkov", false},
        {"200000000000106", "Elif", "Yilmaz", false},
        {"200000000000107", "Hana", "Sato", false},
        {"200000000000108", "Mateo", "Rossi", false},
        {"200000000000109", "\u00c9milie", "Roy", false},
        {"200000000000110", "Lena", "Okafor", true},
    };
    nlohmann::json ids = nlohmann::json::array();
    for (const Friend& f : FRIENDS) {
        const nlohmann::json account {
            {"facebookId", f.id}, {"firstName", f.first}, {"lastName", f.last}, {"installed", f.installed}};
        c.server().control("POST", "/social/users", account.dump());
        ids.push_back(f.id);
    }
    c.server().control("POST", "/social/users",
        nlohmann::json {{"device", *device}, {"firstName", "Robin"}, {"lastName", "Returns"}, {"friends", ids}}.dump());
}

// The screen stands before its data come: the census looks at it, and taps it, once they have.
void waitForLoaded(Census& c, const std::string& text)
{
    c.player().waitUntil(
        "the screen's data", [&] { return !c.player().shows("Loading...") && c.player().shows(text); }, 20000);
}

void openChat(Census& c, const std::string& row)
{
    if (auto* chat = ChatController::instance())
        chat->showChat(opponentIn(c, row));
}

void openStats(Census& c, const std::string& row)
{
    if (auto* chat = ChatController::instance())
        chat->showStats(opponentIn(c, row));
    waitForLoaded(c, "Games won");
}

// The chat and statistics pages side by side: the screen's own listener is the swipe from one to
// the other, and a tap on a blank part of a page asks for nothing.
constexpr const char* PAGES_SURFACE = "the pages' own listener is the swipe between the chat and the statistics; a tap "
                                      "on a blank part asks for nothing";

constexpr const char* CHOSEN_FILTER = "the filter already chosen: a tap on it chooses it again, and the list stands";
constexpr const char* NO_FRIEND_FILTERS
    = "with no friend the filters do nothing: \"`playingClicked`: when `allFriendsArray` is not empty (the test is "
      "on all friends, not on the playing ones)\"";
constexpr const char* LETTER_HEADING
    = "a letter heading takes no choice: \"List items of type \"anchor\" (letter headers) are ignored\"";
constexpr const char* EMPTY_LETTERS
    = "the alphabetised list heads every letter, its contacts or none: \"For each group of `_groupBy` followed by "
      "`SYMBOLS`: group key as above (create the entry if missing, so every group has a header even when empty)\"";
// The letter headings of the contacts list, one for each letter A to Z and the sign for the rest.
std::vector<std::string> letterTabs()
{
    std::vector<std::string> tabs;
    for (int i = 0; i < 27; ++i)
        tabs.push_back("natterlyFriends::LetterTab#" + std::to_string(i));
    return tabs;
}
constexpr const char* LIST_SURFACE
    = "the list's own surface: its only listener is the scrolling, which a tap at rest leaves as it stands";

constexpr const char* TIME_STAMPS = "the time stamps are drawn grey beside the message: \"text colour 0x9DA4AE\"";

void declareTimeStamps(CensusShowing& row)
{
    row.declare("timeTextfield", "low-contrast", TIME_STAMPS);
}

constexpr const char* MULTI_HEADER
    = "a header whose next button waits for a choice: \"`backButton` \"click\" → `goBack`, `nextButton` \"click\" → "
      "`onNext`\", and with none chosen \"`nextButton` disabled\"";

CensusShowing& declareGraph(CensusShowing& showing)
{
    return showing
        .declare("bandLabel", "low-contrast", "the graph's values are faint: \"text colour 0x7C828D, alpha 0.69\"")
        .onlyOn({"iPhone5", "iPhone4", "Android"})
        .declare("weekLabel", "low-contrast", "the weeks' dates are fainter still: \"colour 0x7C828D, alpha 0.5\"")
        .onlyOn({"iPhone5", "Android"});
}

// A week's score is a dot of the graph: one per week the weeks of rounds have.
CensusShowing& declareGraphPoints(CensusShowing& showing)
{
    return showing
        .declareUnder("graphPoints", {"#0", "#1", "#2", "#3", "#4", "#5", "#6", "#7"}, "blank-tappable",
            "a week's score is a dot of the graph that shows its tooltip: \"A `GraphPoint(score, Point(x, y), false, "
            "full)` "
            "listening for \"click\" (plain tooltip)\"")
        .onlyOn({"iPhone5", "Android"});
}

CensusShowing& declareFriendsFrame(CensusShowing& showing)
{
    return showing
        .declare("FBHeader#1", "row-tap-fraction",
            "a header, whose one control is its back button: \"Listen for \"click\" (weak references) on "
            "`header.backButton` (`goBack`)\"")
        .declare("allButton.textfield", "low-contrast",
            "the chosen filter's caption is greyed: \"Frame 2: `textfield` 0x85A9C1 (no stop)\"");
}

} // namespace

CENSUS_AREA(chat)
{
    area.seed = seedTalkAndWeeks;
    area.show("ChatAndStatsScreen", "chat, no messages yet", [](Census& c) { openChat(c, "play"); })
        .declare("timeTextfield", "low-contrast", TIME_STAMPS)
        .quietItself("Sprite.ChatAndStatsScreen", PAGES_SURFACE)
        .afterTap("MoreHeader.TabStatistics", [](CensusShowing& row) { declareGraph(row); });
    declareGraph(area.show("ChatAndStatsScreen", "statistics tab, one week", [](Census& c) { openStats(c, "play"); }))
        .quietItself("Sprite.ChatAndStatsScreen", PAGES_SURFACE)
        .afterTap("MoreHeader.TabMessages", declareTimeStamps);
    area.show("ChatScreen", "a talk both ways, a long message among it",
            [](Census& c) {
                openChat(c, "nudge");
                waitForLoaded(c, "Rematch tonight?");
            })
        .standsAs("ChatAndStatsScreen")
        .declare("timeTextfield", "low-contrast", TIME_STAMPS)
        .quietItself("Sprite.ChatAndStatsScreen", PAGES_SURFACE)
        .afterTap("MoreHeader.TabStatistics", [](CensusShowing& row) { declareGraphPoints(declareGraph(row)); });
    declareGraphPoints(
        declareGraph(area.show("StatsScreen", "weeks of rounds", [](Census& c) { openStats(c, "nudge"); })
                         .standsAs("ChatAndStatsScreen")))
        .quietItself("Sprite.ChatAndStatsScreen", PAGES_SURFACE)
        .afterTap("MoreHeader.TabMessages", declareTimeStamps);
    declareFriendsFrame(area.show("FriendsListScreen", "a player off the social network",
                            [](Census& c) {
                                c.screens().showFriendListScreen();
                                c.player().idle(1000);
                            }))
        .quiet("FBFooter.allButton", CHOSEN_FILTER)
        .quiet("FBFooter.inviteButton", NO_FRIEND_FILTERS);
    area.show("NatterlyFriendsListScreen", "contacts",
            [](Census& c) {
                c.screens().showNatterlyFriendsList();
                waitForLoaded(c, "Lena O.");
            })
        .declareUnder("root.#0.#0.#0.#0.#0.#1", letterTabs(), "empty-group", EMPTY_LETTERS)
        .quiet("NTContactsFooter.allButton", CHOSEN_FILTER)
        .quiet("LetterTab", LETTER_HEADING);
    area.show("SelectMultipleChatFriendsScreen", "contacts to share with",
            [](Census& c) {
                c.screens().showSelectMultipleChatFriends();
                waitForLoaded(c, "Lena Okafor");
            })
        .declare("natterlyFriends::NTMultiContactsHeader#3", "row-tap-fraction", MULTI_HEADER)
        .declareUnder("root.#0.#0.#0.#0.#0.#1", letterTabs(), "empty-group", EMPTY_LETTERS)
        .quiet("LetterTab", LETTER_HEADING)
        .quiet("NTMultiContactsFooter.contactsButton", CHOSEN_FILTER)
        .quietItself("Sprite.SelectMultipleChatFriendsScreen.Sprite.Sprite", LIST_SURFACE);
    declareFriendsFrame(area.show("SocialFeaturesFriendSelectorScreen", "a player off the social network",
                            [](Census& c) {
                                c.screens().showSocialFeaturesFriendListScreen();
                                c.player().idle(1000);
                            }))
        .quiet("FBFooter.allButton", CHOSEN_FILTER)
        .quiet("inviteButton", NO_FRIEND_FILTERS);
    // Last: the picker is for a player signed in with the social network, which the sign-in makes
    // of the returning player for every showing after it.
    area.show("SelectMultipleFacebookFriendsScreen", "friends to invite",
            [](Census& c) {
                seedFacebookFriends(c);
                signedInWithFacebook(c);
                c.screens().showSelectMultipleFacebookFriends();
                waitForLoaded(c, "Amelia Hart");
                c.player().waitForPictures();
            })
        .quiet("LetterTab", LETTER_HEADING)
        .quietItself("Sprite.SelectMultipleFacebookFriendsScreen.Sprite.Sprite", LIST_SURFACE)
        .pendingTap("SelectFBFriendsFooter.button",
            "the invite button, with no friend chosen yet, shows nothing: no word that a friend must be chosen first")
        .declare("SelectFBFriendsHeader#2", "row-tap-fraction",
            "a header whose one button is its back button: \"`backButton`: simple button; `background`: clip; "
            "`headerText`: text\"");
    area.base("PickerScreen", "FriendsListScreen", "the frame the friend pickers share, shown through each of them");
}

} // namespace brimble::testing
