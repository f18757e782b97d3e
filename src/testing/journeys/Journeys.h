#pragma once

// What several journeys do alike, in a player's own moves: answer a round, send it, come home.

#include "testing/DevServer.h"
#include "testing/journeys/ScriptedPlayer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace brimble::testing {

// The returning player that scripts/play --returning-player seeds: a platform account with a
// session, five opponents (one per row state of the home screen), signed in on the device the
// settings point at. The seed's answer (the opponents' ids and names).
inline nlohmann::json seedReturningPlayer(DevServer& server, const Settings& settings)
{
    const std::string user = "returning-player";
    const std::string token = "journey-session-token-0123456789abcdef";
    server.control("POST", "/users",
        nlohmann::json {{"userId", user}, {"authToken", token}, {"username", "robin_returns"}, {"firstName", "Robin"},
            {"lastName", "Returns"}}.dump());
    auto seeded = nlohmann::json::parse(
        server.control("POST", "/game/returning-player", nlohmann::json {{"userId", user}}.dump()));
    std::vector<std::string> arguments {BRIMBLE_RETURNING_TOOL, settings.storageDir, settings.cacheDir, user, token,
        "robin_returns"};
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    int status = -1;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0 || ::waitpid(child, &status, 0) != child
        || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the returning player could not be signed in on the device");
    return seeded;
}

// A player the servers seeded as a returning one, with the game started on its home screen.
inline ScriptedPlayer::Options returningPlayer(DevServer& server, nlohmann::json& seeded)
{
    ScriptedPlayer::Options options;
    options.beforeStart = [&server, &seeded](const Settings& settings) {
        std::filesystem::create_directories(settings.storageDir);
        std::filesystem::create_directories(settings.cacheDir);
        seeded = seedReturningPlayer(server, settings);
    };
    return options;
}

// The same, with `andThen` run on the seeded servers before the game starts (today's spin, coins...).
inline ScriptedPlayer::Options returningPlayer(
    DevServer& server, nlohmann::json& seeded, std::function<void(const nlohmann::json& seeded)> andThen)
{
    auto options = returningPlayer(server, seeded);
    options.beforeStart = [seed = options.beforeStart, &seeded, andThen = std::move(andThen)](const Settings& settings) {
        seed(settings);
        andThen(seeded);
    };
    return options;
}

// Taps an answer of every question of the round on screen, until the round's result shows.
inline void answerEveryQuestion(ScriptedPlayer& player)
{
    player.waitForScreen("QuizScreen", 60000);
    // The round has ended once its result is up, or once Game Center's question stands over it.
    auto ended = [&] {
        return player.screenOnTop().find("Result") != std::string::npos
            || (player.shows("Game Center") && player.tappable("No"));
    };
    for (int question = 0; question < 30; ++question) {
        player.waitUntil("a question to answer, or the round's end", [&] {
            return player.tappable("answer0") || ended();
        }, 60000);
        if (ended())
            return;
        player.tap("answer" + std::to_string(question % 4));
    }
    player.fail("the round did not end after 30 answers");
}

// The first playlists a new player is given, one picked, and the first round played.
inline void playFirstQuiz(ScriptedPlayer& player)
{
    player.waitForText("first playlists", 60000);
    EXPECT_FALSE(player.shows("Here are your 0")) << "a new player is given starter playlists";
    player.tap("Awesome!");
    player.waitForText("Pick a playlist");
    // The shuffle tip stands over the choice until it is closed.
    if (player.tappable("Awesome!"))
        player.tap("Awesome!");
    player.tap("genre0");
    answerEveryQuestion(player);
}

// The result screen's "Send the challenge", then home with the game shown.
inline void sendAndComeHome(ScriptedPlayer& player)
{
    player.waitForScreen("QuizResultScreen", 60000);
    player.tap("Send the challenge", 60000);
    player.waitForScreen("PvpListScreen", 60000);
}

} // namespace brimble::testing
