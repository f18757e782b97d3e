// A player's own settings, as a person changes them: the profile edited and saved, and a
// language and a catalogue region picked from their lists.
#include "testing/journeys/Journeys.h"

namespace brimble::testing {
namespace {

TEST(Journey, APlayerEditsTheProfileAndSeesItSaved)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("edit-profile", server, returningPlayer(server, seeded));
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Margot F.");
    player.tapForScreen("PlayListSettingsButton", "SettingsScreen");
    player.tapForScreen("My profile", "ProfileScreen");
    player.tapForScreen("Edit", "EditProfileScreen");
    // The name fields show what the account holds, over their boxes.
    player.waitForText("Robin");
    player.waitForText("Returns");

    // The picture and the location lead to the messaging app's popup, which closes again.
    player.tap("profileIMG");
    player.waitForScreen("EditProfileInNatterlyPopUp");
    player.waitForText("Edit your profile in Natterly");
    player.tap("closeButton");
    player.waitForScreen("EditProfileScreen");
    player.tap("locationTextfield");
    player.waitForScreen("EditProfileInNatterlyPopUp");
    player.tap("closeButton");
    player.waitForScreen("EditProfileScreen");

    player.tap("firstnameTextfield");
    player.type("a");
    player.tap("Save");
    player.waitForScreen("ProfileScreen");
    player.waitForText("Robina R.");
}

} // namespace
} // namespace brimble::testing
