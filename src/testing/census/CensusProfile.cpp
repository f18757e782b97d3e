// The census of the profile screens.
#include "testing/census/Census.h"

#include "app/game/Game.h"
#include "core/settings/GameConstants.h"
#include "logic/controller/ProfileController.h"
#include "testing/DevServer.h"
#include "ui/popups/ScreenManager.h"
#include "ui/popups/ScreenRegistry.h"
#include "ui/screens/profile/PlaylistOwnedScreen.h"

namespace brimble::testing {

namespace {

// The songs each seeded player likes: the returning player a full page, Theo a few, the others none.
constexpr const char* OWN_LIKES[] = {"801", "802", "803", "804", "805", "806", "807", "101", "102", "103"};
constexpr const char* THEO_LIKES[] = {"801", "805", "201"};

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
    c.player().waitForText(shownName, 60000);
    c.player().waitForPictures();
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
    server.control("POST", "/game/achievements",
        nlohmann::json {{"userId", seeded.value("gameId", std::string())}, {"progress", {{"quizzer", 12}}}}.dump());
}

} // namespace

CENSUS_AREA(profile)
{
    area.seed = seedProfiles;
    area.base("ProfileNatterlyPopUp", "the frame of the messaging app's two profile popups, shown through each of them");

    area.show("ProfileScreen", "own profile", [](Census& c) { openProfile(c, "", "Robin"); });
    area.show("ProfileScreen", "opponent with likes", [](Census& c) { openProfile(c, opponentId(c, "Theo Brandt"), "Theo"); });
    area.show("ProfileScreen", "new opponent without likes",
        [](Census& c) { openProfile(c, opponentId(c, "Margot Finch"), "Margot"); });

    area.show("AchievementsScreen", "own", [](Census& c) { c.screens().showAchievements(true); });
    area.show("AchievementsScreen", "opponent's", [](Census& c) { c.screens().showAchievements(false); });
    area.show("BigProfilePictureScreen", "opponent", [](Census& c) {
        const std::string id = opponentId(c, "Theo Brandt");
        openProfile(c, id, "Theo");
        profiles().showBigPicture("", "returning-theo_brandt");
    });

    area.show("CurrentOpponentsScreen", "own opponents", [](Census& c) {
        openProfile(c, "", "Robin");
        profiles().showCurrentOpponents(c.game().getUserId());
    });
    area.show("CurrentOpponentsScreen", "an opponent's one opponent", [](Census& c) {
        const std::string id = opponentId(c, "Theo Brandt");
        openProfile(c, id, "Theo");
        profiles().showCurrentOpponents(id);
    });

    area.show("LikedSongScreen", "own, a full page", [](Census& c) {
        openProfile(c, "", "Robin");
        profiles().showLikes(c.game().getUserId());
    });
    area.show("LikedSongScreen", "opponent, a few in common", [](Census& c) {
        const std::string id = opponentId(c, "Theo Brandt");
        openProfile(c, id, "Theo");
        profiles().showLikes(id);
    });
    area.show("LikedSongScreen", "opponent without likes", [](Census& c) {
        const std::string id = opponentId(c, "Margot Finch");
        openProfile(c, id, "Margot");
        profiles().showLikes(id);
    });

    area.show("MusicCompatibilityScreen", "opponent with likes", [](Census& c) {
        const std::string id = opponentId(c, "Theo Brandt");
        openProfile(c, id, "Theo");
        profiles().showMusicCompatibility(id);
    });
    area.show("MusicCompatibilityScreen", "opponent without likes", [](Census& c) {
        const std::string id = opponentId(c, "Margot Finch");
        openProfile(c, id, "Margot");
        profiles().showMusicCompatibility(id);
    });

    area.show("PlaylistOwnedScreen", "own playlists, active first",
        [](Census& c) { c.screens().setCurrentScreen(PlaylistOwnedScreen::create(), true); });

    area.show("EditProfileScreen", "returning player", [](Census& c) {
        GameConstants::isNatterlyOut = true;
        openProfile(c, "", "Robin");
        profiles().editProfile(c.game().getUserId());
    });
    area.show("OldEditProfileScreen", "returning player, before the messaging app", [](Census& c) {
        GameConstants::isNatterlyOut = false;
        openProfile(c, "", "Robin");
        profiles().editProfile(c.game().getUserId());
        c.player().waitForScreen("OldEditProfileScreen", 60000);
        GameConstants::isNatterlyOut = true;
    });
    area.show("EditProfileInNatterlyPopUp", "from the profile editor", [](Census& c) {
        GameConstants::isNatterlyOut = true;
        openProfile(c, "", "Robin");
        profiles().editProfile(c.game().getUserId());
        c.player().waitForScreen("EditProfileScreen", 60000);
        c.player().tap("profileIMG");
    });
    area.show("OpenProfileNatterlyPopUp", "an opponent's", [](Census& c) {
        openProfile(c, opponentId(c, "Theo Brandt"), "Theo");
        c.screens().showPopUpWithFuture(ScreenRegistry::instance().OpenProfileNatterlyPopUp,
            {rt::Value("Theo Brandt"), rt::Value("returning-theo_brandt")});
    });
}

} // namespace brimble::testing
