// The census of the profile screens.
#include "testing/census/Census.h"

#include "app/game/Game.h"
#include "core/seams/ScreenRegistry.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/ProfileController.h"
#include "testing/DevServer.h"
#include "ui/popups/ScreenManager.h"
#include "ui/screens/profile/PlaylistOwnedScreen.h"

namespace brimble::testing {

namespace {

// The songs each seeded player likes: the returning player a full page, Theo a few, the others none.
constexpr const char* OWN_LIKES[] = {"801", "802", "803", "804", "805", "806", "807", "101", "102", "103"};
constexpr const char* THEO_LIKES[] = {"801", "805", "201"};
// An opponent on the social network, whom a report can name: the report carries the Facebook id.
constexpr const char* THEO_FACEBOOK_ID = "200000000000201";
// The local game server's playlists: the returning player owns Blue Lounge.
constexpr const char* QUIET_CORNERS = "7";
constexpr const char* BLUE_LOUNGE = "8";

std::string opponentId(const Census& c, std::string_view name)
{
    for (const auto& o : c.seeded()["opponents"])
        if (o.value("name", std::string()) == name)
            return o.value("gameId", std::string());
    throw std::runtime_error("no seeded opponent " + std::string(name));
}

ProfileController& profiles()
{
    if (!ProfileController::instance())
        throw std::runtime_error("the game has no profile controller");
    return *ProfileController::instance();
}

// A profile on screen with its details in, as the player finds it before opening a sub-page.
void openProfile(Census& c, const std::string& id, std::string_view shownName)
{
    if (id.empty())
        profiles().showUserProfile();
    else
        profiles().showProfileFromId(id);
    c.player().waitForScreen("ProfileScreen", 60000);
    // The signed-in player's own page names them by their account's user name until the game
    // server's details come, by their name after.
    c.player().waitUntil(
        "the profile's name",
        [&] { return c.player().shows(shownName) || (id.empty() && c.player().shows("robin_returns")); }, 60000);
    // The messaging app's button comes once the platform has said the player uses it.
    if (GameConstants::isNatterlyOut)
        c.player().waitUntil(
            "the messaging app's button", [&] { return c.player().tappable("natterlyButton"); }, 60000);
    c.player().waitForPictures();
}

// The achievements item, low on the page: scrolled to on a short stage, then tapped.
void openAchievements(Census& c)
{
    for (int i = 0; i < 8 && !c.player().tappable("Achievements"); ++i)
        c.player().scrollDown(200);
    // A tap while the page still settles after its scroll goes to the scroll: a player taps again.
    auto onProfile = [&] { return c.player().screenOnTop().ends_with("::ProfileScreen"); };
    for (int i = 0; i < 3 && onProfile(); ++i) {
        c.player().tap("Achievements");
        for (int waited = 0; waited < 50 && onProfile(); ++waited)
            c.player().idle(100);
    }
    // On a phone signed in to no game centre, the page first asks whether to sign in: this player
    // declines, as the page stands the same under the question.
    for (int waited = 0; waited < 30; ++waited) {
        if (c.player().shows("Sign in to Game Center")) {
            c.player().tap("No");
            break;
        }
        c.player().idle(100);
    }
}

// The music compatibility's sent tab, below the gauge: scrolled to on a short stage and tapped, then
// its rows read down to the tip under them.
void openSentTab(Census& c)
{
    c.player().waitForScreen("MusicCompatibilityScreen", 60000);
    for (int i = 0; i < 8 && !c.player().tappable("sentTab"); ++i)
        c.player().scrollDown(200);
    c.player().tap("sentTab");
    for (int i = 0; i < 8 && !c.player().shows("Get closer"); ++i)
        c.player().scrollDown(200);
}

void seedProfiles(DevServer& server, const nlohmann::json& seeded)
{
    auto like = [&](const std::string& userId, const auto& songs) {
        nlohmann::json list = nlohmann::json::array();
        for (const char* song : songs)
            list.push_back(song);
        server.control("POST", "/game/likes", nlohmann::json {{"userId", userId}, {"songs", list}}.dump());
    };
    like(seeded.value("gameId", std::string()), OWN_LIKES);
    for (const auto& o : seeded["opponents"])
        if (o.value("name", std::string()) == "Theo Brandt")
            like(o.value("gameId", std::string()), THEO_LIKES);
    // Theo plays someone else too, so that his page lists an opponent besides the viewer, whom it leaves out.
    std::string theo, lena;
    for (const auto& o : seeded["opponents"]) {
        if (o.value("name", std::string()) == "Theo Brandt")
            theo = o.value("gameId", std::string());
        if (o.value("name", std::string()) == "Lena Okafor")
            lena = o.value("gameId", std::string());
    }
    try {
        server.control("POST", "/game/challenges",
            nlohmann::json {{"userId", theo}, {"opponentId", lena}, {"genreId", "8"}, {"state", "init"}}.dump());
    } catch (const std::exception&) {
        // Seeded on an earlier start already.
    }
    // Theo is on the social network too, so that his big picture can be reported and the pages that
    // show players by their social-network picture show his.
    server.control("POST", "/social/users",
        nlohmann::json {{"facebookId", THEO_FACEBOOK_ID}, {"firstName", "Theo"}, {"lastName", "Brandt"}}.dump());
    // Theo shares the returning player's Blue Lounge and has a playlist of his own, each mastered a
    // little, and both have sent rounds on theirs: his music compatibility has something to compare
    // and every tab of it a row. A later start finds the rounds there and adds none.
    const auto theoRecord = nlohmann::json::parse(server.control("GET", "/game/players/" + theo));
    if (!theoRecord.contains("fuid") || theoRecord["fuid"] != THEO_FACEBOOK_ID) {
        const std::string own = seeded.value("gameId", std::string());
        server.control("POST", "/game/weeks",
            nlohmann::json {{"userId", own}, {"opponentId", theo},
                {"weeks", {{{"weeksAgo", 1}, {"userWins", 2}, {"opponentWins", 3}, {"genreId", BLUE_LOUNGE}}}}}
                .dump());
        server.control("POST", "/game/weeks",
            nlohmann::json {{"userId", theo}, {"opponentId", lena},
                {"weeks", {{{"weeksAgo", 2}, {"userWins", 1}, {"opponentWins", 0}, {"genreId", QUIET_CORNERS}}}}}
                .dump());
    }
    auto playlist = [](const char* id, const char* name, int xp) {
        return nlohmann::json {{"genreId", id}, {"genreName", name}, {"level", xp}, {"activated", true}};
    };
    server.control("POST", "/game/players/" + theo,
        nlohmann::json {{"fuid", THEO_FACEBOOK_ID},
            {"genres", {playlist(BLUE_LOUNGE, "Blue Lounge", 700), playlist(QUIET_CORNERS, "Quiet Corners", 60)}}}
            .dump());
    server.control("POST", "/game/achievements",
        nlohmann::json {{"userId", seeded.value("gameId", std::string())}, {"progress", {{"quizzer", 12}}}}.dump());
}

constexpr const char* UNSELECTED_TAB = "the tab not chosen is greyed: \"unselected: frame \"unselected\", label colour "
                                       "#82A3B4\"";
constexpr const char* ONE_SIDED_PLAYLIST = "\"A playlist owned by both players is dark (#4C626D) on both sides; one "
                                           "owned by one player only is grey (#ADBAC0).\"";
// The harness names a tap only by a part of its path, so this also lets pass a silent tap on the
// page's own buttons: the back button and the game centre's, which the journeys tap.
constexpr const char* SCROLLED_PAGE
    = "the page itself takes a finger only to scroll its list; a tap on it does nothing";
constexpr const char* OWN_PICTURE
    = "the returning player has no photo: the picture opens the big picture \"When `_fbId` "
      "is not empty or ... getGrandoPictureUrl(_brimId) returns a non-empty address ... "
      "Else nothing happens.\"";
constexpr const char* NO_SOCIAL_PHOTO = "\"A player without a Facebook id keeps the photo clip's own look.\"";

} // namespace

constexpr const char* PALE_TABS = "a tab not chosen draws its description in the paler 0x82A3B4 by design";

// A player with no location yet: the field stands empty under its label, as every empty field does.

CENSUS_AREA(profile)
{
    area.seed = seedProfiles;
    area.base("ProfileSubPage", "MusicCompatibilityScreen",
        "the frame of the profile's pages under its header, shown through each of them");
    area.base("ProfileTabbedPage", "LikedSongScreen",
        "the frame of the profile's pages with two tabs, shown through the liked songs, opponents and playlists");
    area.base("ProfileNatterlyPopUp", "OpenProfileNatterlyPopUp",
        "the frame of the messaging app's two profile popups, shown through each of them");

    area.show("ProfileScreen", "own profile", [](Census& c) { openProfile(c, "", "Robin R."); })
        .quietItself("Sprite.ProfileScreen", SCROLLED_PAGE)
        .quiet("ProfileView.picture", OWN_PICTURE)
        .declare("ProfileView#0.activity.highScore.weeklyTextfield", "low-contrast",
            "the high-score toggle draws the tab not chosen in the lighter 0xB2BCC2 by design")
        .onlyOn({"iPhone5", "Android"});
    area.show("ProfileScreen", "opponent with likes",
            [](Census& c) { openProfile(c, opponentId(c, "Theo Brandt"), "Theo B."); })
        .quietItself("Sprite.ProfileScreen", SCROLLED_PAGE);
    area.show("ProfileScreen", "new opponent without likes",
            [](Census& c) { openProfile(c, opponentId(c, "Margot Finch"), "Margot F."); })
        .quietItself("Sprite.ProfileScreen", SCROLLED_PAGE);

    area.show("AchievementsScreen", "own",
            [](Census& c) {
                openProfile(c, "", "Robin R.");
                openAchievements(c);
            })
        .quiet("Sprite.AchievementsScreen", SCROLLED_PAGE);
    area.show("AchievementsScreen", "opponent's",
            [](Census& c) {
                openProfile(c, opponentId(c, "Theo Brandt"), "Theo B.");
                openAchievements(c);
            })
        .quiet("Sprite.AchievementsScreen", SCROLLED_PAGE);
    area.show("BigProfilePictureScreen", "opponent on the social network", [](Census& c) {
        const std::string id = opponentId(c, "Theo Brandt");
        openProfile(c, id, "Theo B.");
        profiles().showBigPicture(THEO_FACEBOOK_ID, "returning-theo_brandt");
    });

    area.show("CurrentOpponentsScreen", "own opponents",
            [](Census& c) {
                openProfile(c, "", "Robin R.");
                profiles().showCurrentOpponents(c.game().getUserId());
            })
        .quietItself("Sprite.CurrentOpponentsScreen", SCROLLED_PAGE)
        .declareUnder("ProfileTopBar#0", {"middleTab.description", "lastTab.description"}, "low-contrast", PALE_TABS)
        .quiet("ProfileTopBar.firstTab", "the tab already chosen: the list opens ordered by who is online");
    area.show("CurrentOpponentsScreen", "an opponent's one opponent",
            [](Census& c) {
                const std::string id = opponentId(c, "Theo Brandt");
                openProfile(c, id, "Theo B.");
                profiles().showCurrentOpponents(id);
            })
        .quietItself("Sprite.CurrentOpponentsScreen", SCROLLED_PAGE)
        .declareUnder("ProfileTopBar#0", {"middleTab.description", "lastTab.description"}, "low-contrast", PALE_TABS)
        .quiet("ProfileTopBar.firstTab", "the tab already chosen: the list opens ordered by who is online");

    area.show("LikedSongScreen", "own, a full page",
            [](Census& c) {
                openProfile(c, "", "Robin R.");
                profiles().showLikes(c.game().getUserId());
            })
        .declare("sentTab.textfield", "low-contrast", UNSELECTED_TAB)
        .quiet("LikedSongsTop.masteredTab", "the tab already chosen")
        .quietItself("Sprite.LikedSongScreen", SCROLLED_PAGE);
    area.show("LikedSongScreen", "opponent, a few in common",
            [](Census& c) {
                const std::string id = opponentId(c, "Theo Brandt");
                openProfile(c, id, "Theo B.");
                profiles().showLikes(id);
            })
        .declare("sentTab.textfield", "low-contrast", UNSELECTED_TAB)
        .quiet("LikedSongsTop.masteredTab", "the tab already chosen")
        .quietItself("Sprite.LikedSongScreen", SCROLLED_PAGE);
    area.show("LikedSongScreen", "opponent without likes",
            [](Census& c) {
                const std::string id = opponentId(c, "Margot Finch");
                openProfile(c, id, "Margot F.");
                profiles().showLikes(id);
            })
        .declare("sentTab.textfield", "low-contrast", UNSELECTED_TAB)
        .quiet("LikedSongsTop.masteredTab", "the tab already chosen: with no song to order, nothing moves")
        .quietItself("Sprite.LikedSongScreen", SCROLLED_PAGE);

    area.show("MusicCompatibilityScreen", "opponent with likes",
            [](Census& c) {
                const std::string id = opponentId(c, "Theo Brandt");
                openProfile(c, id, "Theo B.");
                profiles().showMusicCompatibility(id);
            })
        .declare("opponentPlaylistName", "low-contrast", ONE_SIDED_PLAYLIST)
        .onlyOn({"iPhone5", "Android"})
        .declare("userPicture.picture", "placeholder-picture", NO_SOCIAL_PHOTO)
        .quiet("MusicCompatibilityDetailListView.masteredTab", "the tab already chosen")
        .quietItself("Sprite.MusicCompatibilityScreen", SCROLLED_PAGE);
    // A tap on the sent tab redraws rows where the mastered ones stood, too little of the page for
    // the census to judge it as a showing of its own: it is shown as one.
    area.show("MusicCompatibilityScreen", "opponent with likes, on the sent tab",
            [](Census& c) {
                const std::string id = opponentId(c, "Theo Brandt");
                openProfile(c, id, "Theo B.");
                profiles().showMusicCompatibility(id);
                openSentTab(c);
            })
        .declare("opponentPlaylist", "low-contrast", ONE_SIDED_PLAYLIST)
        .declare("userPicture.picture", "placeholder-picture", NO_SOCIAL_PHOTO)
        .quiet("MusicCompatibilityDetailListView.sentTab", "the tab already chosen")
        .quietItself("Sprite.MusicCompatibilityScreen", SCROLLED_PAGE);
    area.show("MusicCompatibilityScreen", "opponent without likes",
            [](Census& c) {
                const std::string id = opponentId(c, "Margot Finch");
                openProfile(c, id, "Margot F.");
                profiles().showMusicCompatibility(id);
            })
        .declare("userPlaylistName", "low-contrast", ONE_SIDED_PLAYLIST)
        .onlyOn({"iPhone5", "iPhone4", "Android"})
        .declare("opponentPicture.picture", "placeholder-picture", NO_SOCIAL_PHOTO)
        .declare("userPicture.picture", "placeholder-picture", NO_SOCIAL_PHOTO)
        .quiet("MusicCompatibilityDetailListView.masteredTab", "the tab already chosen")
        .quietItself("Sprite.MusicCompatibilityScreen", SCROLLED_PAGE);

    area.show("PlaylistOwnedScreen", "own playlists, active first",
            [](Census& c) { c.screens().setCurrentScreen(PlaylistOwnedScreen::create(), true); })
        .quiet("PlaylistOwnedTop.activeTab", "the tab already chosen: the list opens in its order")
        .quietItself("Sprite.PlaylistOwnedScreen", SCROLLED_PAGE);

    area.show("EditProfileScreen", "returning player",
            [](Census& c) {
                GameConstants::isNatterlyOut = true;
                openProfile(c, "", "Robin R.");
                profiles().editProfile(c.game().getUserId());
            })
        .quietItself("Sprite.EditProfileScreen", SCROLLED_PAGE);
    area.show("OldEditProfileScreen", "returning player, before the messaging app",
            [](Census& c) {
                GameConstants::isNatterlyOut = false;
                openProfile(c, "", "Robin R.");
                profiles().editProfile(c.game().getUserId());
                c.player().waitForScreen("OldEditProfileScreen", 60000);
                GameConstants::isNatterlyOut = true;
            })
        .declare("profileIMG.picture", "placeholder-picture",
            "the older editor shows a photo from the social network only: \"the picture is loaded only when the "
            "details "
            "carry a Facebook id, with no platform id\"")
        .pendingTap("OldEditProfileView.locationTextfield",
            "a tap on the older editor's location field shows nothing: no keyboard comes up and no text can be "
            "typed")
        .quiet("OldEditProfileView.profileIMG",
            "\"in the older screen those taps do nothing visible\": the photo asks "
            "for the picture editor, \"an empty operation; it shows nothing\"");
    area.show("EditProfileInNatterlyPopUp", "from the profile editor", [](Census& c) {
        GameConstants::isNatterlyOut = true;
        openProfile(c, "", "Robin R.");
        profiles().editProfile(c.game().getUserId());
        c.player().waitForScreen("EditProfileScreen", 60000);
        c.player().tap("profileIMG");
    });
    area.show("OpenProfileNatterlyPopUp", "an opponent's", [](Census& c) {
        openProfile(c, opponentId(c, "Theo Brandt"), "Theo B.");
        c.screens().showPopUpWithFuture(ScreenRegistry::instance().OpenProfileNatterlyPopUp,
            {rt::Value("Theo Brandt"), rt::Value("returning-theo_brandt")});
    });
}

} // namespace brimble::testing
