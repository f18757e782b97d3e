#pragma once

// What several journeys do alike, in a player's own moves: answer a round, send it, come home.

#include "testing/DevServer.h"
#include "testing/journeys/ScriptedPlayer.h"
#include "ui/PictureManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brimble::testing {

inline constexpr const char* RETURNING_USER = "returning-player";
inline constexpr const char* RETURNING_TOKEN = "journey-session-token-0123456789abcdef";

// The servers' side of the returning player: a platform account with a session and five opponents
// (one per row state of the home screen). The seed's answer (the opponents' ids and names); seeding
// again changes nothing.
inline nlohmann::json seedReturningPlayerOnServers(DevServer& server)
{
    server.control("POST", "/users",
        nlohmann::json {{"userId", RETURNING_USER}, {"authToken", RETURNING_TOKEN}, {"username", "robin_returns"},
            {"firstName", "Robin"}, {"lastName", "Returns"}}
            .dump());
    return nlohmann::json::parse(
        server.control("POST", "/game/returning-player", nlohmann::json {{"userId", RETURNING_USER}}.dump()));
}

// The returning player that scripts/play --returning-player seeds, signed in on the device the
// settings point at. The seed's answer (the opponents' ids and names).
inline nlohmann::json seedReturningPlayer(DevServer& server, const Settings& settings)
{
    const std::string user = RETURNING_USER;
    const std::string token = RETURNING_TOKEN;
    auto seeded = seedReturningPlayerOnServers(server);
    std::vector<std::string> arguments {
        BRIMBLE_RETURNING_TOOL, settings.storageDir, settings.cacheDir, user, token, "robin_returns"};
    std::vector<char*> argv;
    for (auto& a : arguments)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t child = -1;
    int status = -1;
    if (::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0
        || ::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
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
    options.beforeStart
        = [seed = options.beforeStart, &seeded, andThen = std::move(andThen)](const Settings& settings) {
              seed(settings);
              andThen(seeded);
          };
    return options;
}

// One phone the game is started on more than once: its folders outlive each start, and go with it.
class Phone {
public:
    explicit Phone(const std::string& name)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / ("brimble-phone-" + name + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data()))
            throw std::runtime_error("cannot make the phone's folder " + pattern);
        _folder = pattern;
    }
    ~Phone()
    {
        std::error_code ec;
        std::filesystem::remove_all(_folder, ec);
    }
    Phone(const Phone&) = delete;
    Phone& operator=(const Phone&) = delete;

    const std::filesystem::path& folder() const { return _folder; }

    ScriptedPlayer::Options start() const
    {
        ScriptedPlayer::Options options;
        options.phoneFolder = _folder;
        return options;
    }

private:
    std::filesystem::path _folder;
};

// One start of the game on the phone, played to its end in a process of its own, as the game's
// own process ends when the player closes it (the program's services are built once a process).
// Whether it went through (its failure is reported from its process).
inline bool startOnce(const std::function<void()>& play)
{
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child < 0)
        throw std::runtime_error("cannot start the game in a process of its own");
    if (child == 0) {
        int status = 0;
        try {
            play();
            status = ::testing::Test::HasFailure() ? 1 : 0;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            status = 1;
        }
        std::fflush(nullptr);
        // Nothing of the test's process is torn down twice: the servers stay up for the next start.
        ::_exit(status);
    }
    int status = -1;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Taps an answer of every question of the round on screen, until the round's result shows: the
// button `pick` names for the n-th question, by default "answer" + n % 4, as a player who guesses.
inline void answerEveryQuestion(ScriptedPlayer& player, const std::function<std::string(int question)>& pick = {})
{
    player.waitForScreen("QuizScreen", 60000);
    // The round has ended once its result is up, or once Game Center's question stands over it.
    auto ended = [&] {
        return player.screenOnTop().find("Result") != std::string::npos
            || (player.shows("Game Center") && player.tappable("No"));
    };
    auto button = [&](int question) { return pick ? pick(question) : "answer" + std::to_string(question % 4); };
    for (int question = 0; question < 30; ++question) {
        player.waitUntil(
            "a question to answer, or the round's end",
            [&] {
                const std::string answer = button(question);
                return (!answer.empty() && player.tappable(answer)) || ended();
            },
            60000);
        if (ended())
            return;
        player.tap(button(question));
    }
    player.fail("the round did not end after 30 answers");
}

// The first playlists a new player is given, one picked, and the first round played.
inline void playFirstQuiz(ScriptedPlayer& player)
{
    player.waitForText("first playlists", 60000);
    EXPECT_FALSE(player.shows("Here are your 0")) << "a new player is given starter playlists";
    // A person reads the introduction with its covers in place.
    player.waitUntil("the covers of the first playlists", [] { return PictureManager::loadsInFlight() == 0; });
    player.tap("Awesome!");
    player.waitForText("Pick a playlist");
    player.waitForText("Not your style? Shuffle for other playlists!");
    // A shuffle draws another offer and says so.
    player.tap("Shuffle playlists");
    player.waitForText("Shuffle as often as you like, then pick one.");
    player.tap("genre0");
    answerEveryQuestion(player);
}

// A guest's way in: "Play now, sign up later", the terms accepted, the first quiz to its result.
inline void playAsGuest(ScriptedPlayer& player)
{
    player.waitForScreen("AuthWelcomeScreen", 60000);
    player.tap("Play now, sign up later");
    // The terms are accepted before a guest plays.
    player.waitForText("Before you play");
    player.tap("I agree");
    playFirstQuiz(player);
    player.waitForScreen("QuizResultScreen", 60000);
}

// The challenge on the home row's "Accept" taken and played, to its result; the first result's
// offer of Game Center's sign-in declined.
inline void acceptAndPlayChallenge(ScriptedPlayer& player)
{
    player.tapForScreen("Accept", "NewChallengeDetailsScreen");
    player.waitForText("You've been challenged on");
    player.tap("Accept");
    answerEveryQuestion(player);
    player.waitForText("Game Center", 60000);
    player.tap("No");
    player.waitForScreen("QuizResultScreen", 60000);
}

// From the new-game screen, a best match challenged and the round played on `playlist`, to its
// result. Game Center's question comes over the first result a moment after it shows: whether it
// stands there, unanswered.
inline bool playABestMatch(ScriptedPlayer& player, std::string_view playlist)
{
    player.tapForScreen("See more", "BestMatchesScreen");
    player.tap("Challenge", 60000);
    player.waitForText("Pick a playlist", 60000);
    player.tap(playlist);
    answerEveryQuestion(player);
    player.waitUntil(
        "the round's result", [&] { return player.tappable("Send the challenge") || player.shows("Game Center"); },
        60000);
    player.idle(3000);
    return player.shows("Game Center");
}

// The result screen's "Send the challenge", then home with the game shown.
inline void sendAndComeHome(ScriptedPlayer& player)
{
    player.waitForScreen("QuizResultScreen", 60000);
    player.tap("Send the challenge", 60000);
    player.waitForScreen("PvpListScreen", 60000);
}

} // namespace brimble::testing
