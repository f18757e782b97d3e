// The game in another language, as a player picks it: French from the settings' language page,
// then Japanese, and each time the home, a round and the shop read in it. What each screen should
// say is what the chosen language's table says for the texts that screen shows.
#include "core/translations/TranslationManager.h"
#include "testing/journeys/Journeys.h"
#include "testing/journeys/TapTargets.h"

#include <initializer_list>
#include <string>

namespace brimble::testing {
namespace {

// A text of the interface as the chosen language has it, as it shows on the screen.
std::string said(const char* key)
{
    return collapsed(TranslationManager::getText(key));
}

void waitForEach(ScriptedPlayer& player, std::initializer_list<const char*> keys)
{
    for (const char* key : keys)
        player.waitForText(said(key));
}

// Settings, the language page (named in the language the game speaks now), the language's own name.
void chooseLanguage(ScriptedPlayer& player, const std::string& code)
{
    player.tapForScreen("PlayListSettingsButton", "SettingsScreen");
    player.tapForScreen(said("LANGUAGES_SETTINGS"), "SelectLocaleScreen");
    player.tap(TranslationManager::LOCALE_NAMES().get(code).toString());
    player.waitUntil("the game speaking " + code, [&] { return TranslationManager::getCurrentLocale() == code; });
    player.waitForText(said("LOCALE_HEADER"));
    player.back();
    player.waitForScreen("SettingsScreen");
    waitForEach(player, {"MY_PROFILE_BTN", "LANGUAGES_SETTINGS", "ADVANCED_SETTINGS_BTN"});
    player.back();
    player.waitForScreen("PvpListScreen");
}

void homeReads(ScriptedPlayer& player)
{
    waitForEach(player, {"MY_GAMES_TITLE", "WEEKLY_HIGHSCORE_LABEL", "SHOP_BTN", "START_CHALLENGE_BUTTON", "ME"});
}

void shopReads(ScriptedPlayer& player)
{
    player.tapForScreen(said("SHOP_BTN"), "ShopPlaylistScreen");
    waitForEach(player, {"TRY_IT_FREE", "SEE_ALL_LABEL"});
    player.back();
    player.waitForScreen("PvpListScreen");
}

// A question up: its buttons read in the language; then every question answered.
void roundReads(ScriptedPlayer& player)
{
    player.waitForScreen("QuizScreen", 60000);
    player.waitUntil(
        "the first question", [&] { return player.tappable("answer0"); }, 60000);
    waitForEach(player, {"SONG", "DELETE_SONGS", "ME"});
    answerEveryQuestion(player);
}

// The result's pages, each left by Next, up to the one that shows the text of `key`.
void nextUpTo(ScriptedPlayer& player, const char* key)
{
    for (int page = 0; page < 4 && !player.shows(said(key)); ++page) {
        player.tap(said("NEXT_BTN"), 60000);
        // The next page slides in.
        player.idle(2000);
    }
    player.waitForText(said(key));
}

// The round's result to its end: its pages left by Next, the round sent where the result asks
// for it, then home from the result's offer of a next or a new game.
void sendAndGoHome(ScriptedPlayer& player)
{
    auto ended = [&] { return player.shows(said("NEXT_CHALLENGE_BTN")) || player.shows(said("CREATE_GAME_BTN")); };
    player.waitForScreen("QuizResultScreen", 60000);
    for (int page = 0; page < 5 && !ended(); ++page) {
        player.waitUntil(
            "the result's next step",
            [&] { return player.tappable(said("SEND_CHALLENGE_BTN")) || player.tappable(said("NEXT_BTN")) || ended(); },
            60000);
        if (player.tappable(said("SEND_CHALLENGE_BTN"))) {
            player.tap(said("SEND_CHALLENGE_BTN"));
            break;
        }
        if (player.tappable(said("NEXT_BTN"))) {
            player.tap(said("NEXT_BTN"));
            // The next page slides in.
            player.idle(2000);
        }
    }
    player.waitUntil("the offer of another game", ended, 60000);
    player.tapForScreen("homeButton", "PvpListScreen", 60000);
}

// The playlist page of the player's own round: picked, played, sent.
void pickPlayAndSend(ScriptedPlayer& player)
{
    player.waitForScreen("PickAPlaylistScreen", 60000);
    waitForEach(player, {"PLAYLIST_TITLE", "SHUFFLE_PLAYLIST"});
    player.tap("Blue Lounge");
    roundReads(player);
    sendAndGoHome(player);
}

TEST(Journey, APlayerSwitchesToFrenchThenJapaneseAndFindsHomeARoundAndTheShopInEach)
{
    auto& server = DevServer::shared();
    nlohmann::json seeded;
    ScriptedPlayer player("language", server, returningPlayer(server, seeded));
    player.start();
    player.waitForScreen("PvpListScreen", 90000);
    player.waitForText("Margot F.");

    chooseLanguage(player, "fr");
    homeReads(player);
    shopReads(player);
    // Margot's challenge taken up and played; Game Center's question over the first result.
    player.tapForScreen(said("ACCEPT_BTN"), "NewChallengeDetailsScreen");
    waitForEach(player, {"BEEN_CHALLENGED_ON", "PLAY_WITH_THEM"});
    player.tap(said("ACCEPT_BTN"));
    roundReads(player);
    player.waitForText(said("GAME_CENTER_POPUP_TITLE"), 60000);
    player.tap(said("NO_BTN"));
    player.waitForScreen("QuizResultScreen", 60000);
    // Her score against the player's, the week's score with its countdown, then the reply round.
    player.tap(said("SEND_CHALLENGE_BTN"), 60000);
    player.tap(said("NEXT_BTN"), 60000);
    waitForEach(player, {"TOURNAMENT_ENDS", "DAYS_LABEL", "HOURS_LABEL"});
    player.tap(said("NEXT_BTN"), 60000);
    pickPlayAndSend(player);

    chooseLanguage(player, "ja");
    homeReads(player);
    shopReads(player);
    // Theo's turn is the player's: the last round's result and its songs, then the round.
    player.tapForScreen(said("PLAY_BTN"), "QuizResultScreen");
    player.waitForText(said("PREVIOUS_CHALLENGE_LABEL"));
    player.tap(said("NEXT_BTN"), 60000);
    player.waitUntil("the last round's songs", [&] { return !player.shows(said("PREVIOUS_CHALLENGE_LABEL")); });
    player.tapForScreen(said("NEXT_BTN"), "QuizScreen", 60000);
    roundReads(player);
    // The round's result and the week's score, then the player's own round to Theo.
    player.waitForScreen("QuizResultScreen", 60000);
    nextUpTo(player, "TOURNAMENT_ENDS");
    waitForEach(player, {"DAYS_LABEL", "HOURS_LABEL"});
    player.tap(said("NEXT_BTN"), 60000);
    pickPlayAndSend(player);
    homeReads(player);
}

} // namespace
} // namespace brimble::testing
