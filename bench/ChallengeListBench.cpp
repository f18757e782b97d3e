// The challenge list of the user-data reply: 1,000 "pvp" elements parsed, built into challenge
// records and stable-sorted into the list's order, beside the same parse followed by a stable sort
// of plain key tuples read straight from the parsed values.

#include "BenchRatio.h"

#include "core/log/Logger.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/values/Number.h"
#include "testing/core/FakeGame.h"

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

namespace {

constexpr int ELEMENTS = 1000;

// Builds the reply text with fields that vary by the remainder of the index, so the sort has real
// work. Element 1, for example, is in "secondPlayerTurn", offline, created by "me", with a chat
// count of 1 and a last notification of 1401000037. Notifications are 37 apart, so no two elements
// share one.
std::string pvpReply()
{
    const char* states[] = {"init", "secondPlayerTurn", "completed"};
    std::string out = R"({"pvp": [)";
    for (int i = 0; i < ELEMENTS; ++i) {
        std::string id = std::to_string(i);
        if (i)
            out += ',';
        out += R"({"aId": "me", "bId": "o)" + id + R"(", "opponentName": "Player )" + id + R"(", "opponentFuid": "fb)"
            + id + R"(", "aWeeklyScore": )" + std::to_string(i % 7) + R"(, "bWeeklyScore": )" + std::to_string(i % 5)
            + R"(, "aGlobalScore": )" + std::to_string(i % 3) + R"(, "bGlobalScore": )" + std::to_string(i % 4)
            + R"(, "opponentOnline": )" + (i % 3 == 0 ? "true" : "false") + R"(, "hasWonPreviousQuiz": )"
            + (i % 2 ? "true" : "false") + R"(, "chat": {"count": )" + std::to_string(i % 4)
            + R"(, "messagesSentCount": 2}, "quiz": {"createdBy": ")" + (i % 2 ? "me" : "o" + id)
            + R"(", "currentState": ")" + states[i % 3] + R"(", "lastNotification": )"
            + std::to_string(1401000000 + i * 37 % 500000) + R"(, "genreName": "Pop", "genreId": 12, "questions": [)";
        // Five questions of four songs, with ids from s0 to s19 (q * 4 + s), the same in every
        // element. They make the parse heavier on both sides.
        for (int q = 0; q < 5; ++q) {
            if (q)
                out += ',';
            out += R"({"type": "Song", "answerIndex": 1, "songs": [)";
            for (int s = 0; s < 4; ++s) {
                if (s)
                    out += ',';
                out += R"({"id": "s)" + std::to_string(q * 4 + s) + R"(", "title": "Title", "artist": "Artist"})";
            }
            out += "]}";
        }
        out += "]}}";
    }
    return out + "]}";
}

// The loop is declared before the game, so it is built first and destroyed last. The user id set
// here is the one each element carries as its aId.
struct Fixture {
    Fixture()
    {
        brimble::Logger::setConsole([](const std::string&) {});
        game.userId = "me";
    }
    rt::testing::ManualLoop loop;
    brimble::testing::FakeGame game;
    std::string reply {pvpReply()};
};

// Built on the first call and kept until the program exits. Both benchmarks call it before their
// timed loop, so neither setup nor the making of the reply text is timed, however often the
// functions are run again for the rounds.
Fixture& fixture()
{
    static Fixture f;
    return f;
}

void BM_ChallengeListBuiltAndSorted(benchmark::State& state)
{
    Fixture& f = fixture();
    for (auto _ : state) {
        // Parsed anew in each iteration, as in the base, so the ratio compares two whole runs from
        // text to sorted list.
        rt::Value reply = rt::JSON::parse(f.reply);
        auto list = brimble::PvPStatus::createSortedList(reply.get("pvp"));
        benchmark::DoNotOptimize(list);
    }
}
BENCHMARK(BM_ChallengeListBuiltAndSorted);

void BM_ParseAndKeySort(benchmark::State& state)
{
    Fixture& f = fixture();
    using Key = std::tuple<int, int, int, double>;
    for (auto _ : state) {
        rt::Value reply = rt::JSON::parse(f.reply);
        std::vector<Key> keys;
        keys.reserve(ELEMENTS);
        for (const auto& item : reply.get("pvp").asArray()->items) {
            rt::Value quiz = item.get("quiz");
            // Ascending order puts "init" first, then online opponents, then higher chat counts
            // (hence the minus), then older notifications. Element 0 gives (0, 0, 0, 1401000000)
            // and element 3 gives (0, 0, -3, 1401000111), so element 3 goes first.
            keys.emplace_back(quiz.get("currentState").toString() == "init" ? 0 : 1,
                item.get("opponentOnline").toBoolean() ? 0 : 1, -item.get("chat").get("count").toInt32(),
                quiz.get("lastNotification").toNumber());
        }
        std::stable_sort(keys.begin(), keys.end());
        benchmark::DoNotOptimize(keys);
    }
}
BENCHMARK(BM_ParseAndKeySort);

} // namespace

int main(int argc, char** argv)
{
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    // The goal is only printed beside the ratio; missing it does not change the exit code.
    reporter.printRatio("BM_ChallengeListBuiltAndSorted", "BM_ParseAndKeySort", 2.0);
    return 0;
}
