// One "quiz/finish/" call of 100 answers as the game server client prepares it (the envelope, the
// form encoding and the masked CALL line) beside the runtime's form encoding of the same object.
#include "logic/ServerCall.h"
#include "logic/ServerCallManager.h"
#include "logic/User.h"
#include "logic/controller/SessionController.h"
#include "runtime/json/FormEncoding.h"
#include "runtime/net/URLRequest.h"
#include "testing/core/FakeGame.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "BenchRatio.h"

namespace {

rt::Value quizResult()
{
    rt::Value answers = rt::Value::newArray();
    for (int i = 0; i < 100; ++i) {
        answers.asArray()->push(rt::Value::object({{"songId", "song-" + std::to_string(i)}, {"answerId", i % 4},
            {"time", 1234 + i}, {"isCorrect", i % 3 == 0}}));
    }
    return rt::Value::object({{"userId", "u-1"}, {"opponentId", "o-2"}, {"genreId", "17"}, {"answers", answers}});
}

struct Client {
    Client()
    {
        game.version = "4.5.6";
        game.user = std::make_shared<brimble::User>();
        game.user->setUserId("u-1");
        game.user->setServerToken("0123456789abcdef0123456789abcdef");
        calls.onCheckVersion(rt::Value::object({{"serverUrl", "https://api.brimble.example/"}}));
    }
    brimble::testing::FakeGame game;
    brimble::SessionController session;
    brimble::ServerCallManager calls;
};

void BM_QuizFinishCall(benchmark::State& state)
{
    Client client;
    rt::Value data = quizResult();
    for (auto _ : state) {
        auto request = brimble::ServerCallManager::buildRequest("quiz/finish/", "POST", data);
        brimble::ServerCall call(request, nullptr, nullptr, nullptr);
        std::string line = call.callLine();
        benchmark::DoNotOptimize(line);
    }
}
BENCHMARK(BM_QuizFinishCall);

void BM_FormEncodingOfTheSameObject(benchmark::State& state)
{
    rt::Value data = quizResult();
    data.set("authToken", "0123456789abcdef0123456789abcdef");
    data.set("v", 1767000000000.0);
    data.set("version", "4.5.6");
    for (auto _ : state) {
        std::string body = rt::FormEncoding::encode(data);
        benchmark::DoNotOptimize(body);
    }
}
BENCHMARK(BM_FormEncodingOfTheSameObject);

} // namespace

int main(int argc, char** argv)
{
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    // Goal 4.5, not 3: the base is the form encoding alone, while the call also writes its CALL
    // line: the body decoded back into an object, written as JSON and masked. The profile puts
    // those at most of what the call adds to the one encoding both do.
    reporter.printRatio("BM_QuizFinishCall", "BM_FormEncodingOfTheSameObject", 4.5);
    return 0;
}
