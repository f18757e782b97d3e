// A player's own settings, as a person changes them: the profile edited and saved, and a
// language and a catalogue region picked from their lists.
#include "testing/journeys/Journeys.h"

#include "runtime/display/BitmapData.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "shell/Program.h"

#include <set>

namespace brimble::testing {
namespace {

// The row of a list that shows `label`: the chosen one is marked, and its label still reads.
void expectChosenRow(ScriptedPlayer& player, const std::string& label)
{
    std::shared_ptr<rt::TextField> field;
    std::function<void(const std::shared_ptr<rt::DisplayObject>&)> find
        = [&](const std::shared_ptr<rt::DisplayObject>& at) {
              if (auto text = std::dynamic_pointer_cast<rt::TextField>(at); text && text->text() == label)
                  field = text;
              if (auto container = std::dynamic_pointer_cast<rt::DisplayObjectContainer>(at))
                  for (int i = 0; i < container->numChildren(); ++i)
                      find(container->getChildAt(i));
          };
    find(player.stage());
    ASSERT_TRUE(field) << label << " is listed";
    auto row = std::dynamic_pointer_cast<rt::MovieClip>(field->parent());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->currentFrame(), 2) << label << " is the chosen row";
    // Readable: the label's box holds more than one colour in the frame shown.
    auto frame = player.program().currentFrame();
    ASSERT_TRUE(frame);
    auto box = field->getBounds(player.stage().get());
    std::set<std::uint32_t> colours;
    for (int y = int(box.y); y < int(box.y + box.height); y += 2)
        for (int x = int(box.x); x < int(box.x + box.width); x += 2)
            colours.insert(frame->getPixel(x, y));
    EXPECT_GT(colours.size(), 1u) << "the chosen row's label " << label << " cannot be read";
    // Drawn where a tap reaches it: its mark fills the row from its top to its bottom edge.
    auto area = row->getBounds(player.stage().get());
    const int x = int(area.x + area.width) - 20;
    EXPECT_EQ(frame->getPixel(x, int(area.y) + 4), frame->getPixel(x, int(area.y + area.height) - 4))
        << "the chosen row " << label << " is drawn away from where it is tapped";
}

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

TEST(Journey, APlayerPicksALanguageAndARegionFromTheirLists)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("lists", server, returningPlayer(server, seeded));
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Margot F.");
    player.tapForScreen("PlayListSettingsButton", "SettingsScreen");
    player.tapForScreen("Language", "SelectLocaleScreen");
    player.acceptEnglishFallback();
    player.tap("Français");
    player.idle(500);
    expectChosenRow(player, "Français");
    player.tapForScreen("backButton", "SettingsScreen");
    player.tapForScreen("languageBtn", "SelectLocaleScreen");
    player.tap("English");
    player.idle(500);
    expectChosenRow(player, "English");

    // The catalogue's region, from the local playlists' flag.
    player.back();
    player.back();
    player.waitForScreen("PvpListScreen");
    player.tap("Shop");
    player.scrollDown(600);
    player.tapWords("Browse all");
    player.waitForScreen("PlaylistBrowseScreen");
    player.scrollDown(700);
    player.tapForScreen("Local", "CategoryViewScreenOld");
    player.tapForScreen("flags", "SelectPlaylistRegionScreen");
    player.tap("France");
    player.idle(500);
    expectChosenRow(player, "France");
}

} // namespace
} // namespace brimble::testing
