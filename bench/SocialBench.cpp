// The chat list built from 1,000 messages (the meeting row placed by time, the online row after
// its anchor) beside a plain copy of the same list with one row appended.
#include "brimsdk/services/chat/BrimMessage.h"
#include "logic/controller/ChatController.h"
#include "runtime/values/Value.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"

namespace {

std::vector<std::shared_ptr<brim::BrimMessage>> messages()
{
    std::vector<std::shared_ptr<brim::BrimMessage>> out;
    for (int i = 0; i < 1000; ++i) {
        auto m = std::make_shared<brim::BrimMessage>("m" + std::to_string(i));
        m->setSentAtString(std::to_string(1000 + i));
        out.push_back(m);
    }
    return out;
}

void BM_ChatListBuiltFrom1000Messages(benchmark::State& state)
{
    auto list = messages();
    brimble::ChatController chat;
    chat._chatMeetContext = rt::Value::object({{"type", "fb"}, {"date", "1500"}, {"by", "b"}});
    chat.messagesManager->setLatestMessageIdBeforeOnline(std::string("m900"));
    for (auto _ : state)
        chat.ingestMessagesAndUpdateScreen(list, false, true);
}
BENCHMARK(BM_ChatListBuiltFrom1000Messages);

void BM_1000MessagesCopied(benchmark::State& state)
{
    auto list = messages();
    auto extra = std::make_shared<brim::BrimMessage>();
    for (auto _ : state) {
        auto copy = list;
        copy.push_back(extra);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_1000MessagesCopied);

} // namespace

int main(int argc, char** argv)
{
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    reporter.printRatio("BM_ChatListBuiltFrom1000Messages", "BM_1000MessagesCopied", 3);
    return 0;
}
