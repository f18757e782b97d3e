// A chat's page of 200 messages: the "message/get" reply processed and merged into a chat that
// holds 1,000 messages already, beside parsing the same reply alone; and 1,000 messages added to
// a chat in random order, beside inserting them in order into a plain vector.
#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/services/AccountService.h"
#include "brimsdk/services/chat/BrimChat.h"
#include "brimsdk/services/chat/BrimMessage.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "brimsdk/services/chat/ChatService.h"
#include "brimsdk/services/connection/duo/BrimDuo.h"
#include "runtime/json/JSON.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchLibrary.h"
#include "BenchRatio.h"

namespace {

constexpr int PAGE = 200;
constexpr int HELD = 1000;

using brimble::bench::Library;

Library* current = nullptr;

Library& library()
{
    return *current;
}

std::string pageReply()
{
    std::string text = R"({"messages":[)";
    for (int i = 0; i < PAGE; ++i) {
        if (i > 0)
            text += ",";
        text += R"({"sentAt":)" + std::to_string(1700000000 + i)
            + R"(.25,"fromUserId":"bob","type":"text","status":"sent","data":"message number )" + std::to_string(i)
            + R"( of the page"})";
    }
    return text + R"(],"hasMore":true,"nbUnread":0,"newMessageNotif":true,"readTimes":{"bob":1700000000.5}})";
}

const std::string& replyText()
{
    static const std::string text = pageReply();
    return text;
}

int serial = 0;

// A contact's chat holding HELD messages, all newer than the page.
std::shared_ptr<brim::BrimChat> heldChat()
{
    auto duo = std::make_shared<brim::BrimDuo>("bench-" + std::to_string(++serial));
    brim::Store::instance().updateModel(duo);
    auto chat = brim::Brim::chatService().processChatData(rt::Value::newObject(), duo);
    for (int i = 0; i < HELD; ++i) {
        auto m = std::make_shared<brim::BrimTextMessage>(std::to_string(i) + ":held");
        m->_sentAt = 1800000000 + i;
        chat->addMessage(m);
    }
    brim::BrimSignalQueue::instance().releaseSignalDispatchQueue();
    return chat;
}

void BM_MergeChatPage(benchmark::State& state)
{
    library();
    for (auto _ : state) {
        state.PauseTiming();
        auto chat = heldChat();
        state.ResumeTiming();
        rt::Value reply = rt::JSON::parse(replyText());
        auto& service = brim::Brim::chatService();
        auto page = service._pageFromReply(reply, chat);
        auto list = rt::Array::create();
        for (const auto& m : page)
            list->push(rt::Value(m));
        service.processMessageQueryResult(rt::Value(list), chat, true);
        benchmark::DoNotOptimize(chat->messageCount());
        state.PauseTiming();
        // The next run makes the page's models anew, as a first load does.
        for (const auto& m : page)
            brim::Store::instance().removeModel(m);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MergeChatPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

void BM_ParseChatPage(benchmark::State& state)
{
    for (auto _ : state) {
        rt::Value reply = rt::JSON::parse(replyText());
        benchmark::DoNotOptimize(reply.get("messages").asArray()->length());
    }
}
BENCHMARK(BM_ParseChatPage)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);

std::vector<std::shared_ptr<brim::BrimMessage>> shuffled()
{
    std::vector<std::shared_ptr<brim::BrimMessage>> out;
    for (int i = 0; i < HELD; ++i) {
        auto m = std::make_shared<brim::BrimTextMessage>(std::to_string(i) + ":bob");
        m->_sentAt = 1700000000 + i * 0.001;
        out.push_back(m);
    }
    std::mt19937 random(7);
    std::shuffle(out.begin(), out.end(), random);
    return out;
}

void BM_AddMessagesInRandomOrder(benchmark::State& state)
{
    library();
    const auto messages = shuffled();
    for (auto _ : state) {
        state.PauseTiming();
        auto chat = std::make_shared<brim::BrimChat>("random");
        state.ResumeTiming();
        for (const auto& m : messages)
            chat->addMessage(m);
        brim::BrimSignalQueue::instance().releaseSignalDispatchQueue();
        benchmark::DoNotOptimize(chat->messageCount());
    }
}
BENCHMARK(BM_AddMessagesInRandomOrder)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(50);

void BM_SortedVectorInserts(benchmark::State& state)
{
    const auto messages = shuffled();
    for (auto _ : state) {
        std::vector<std::shared_ptr<brim::BrimMessage>> list;
        for (const auto& m : messages) {
            auto at = std::upper_bound(list.begin(), list.end(), m->sentAt(),
                [](double t, const std::shared_ptr<brim::BrimMessage>& listed) { return t < listed->sentAt(); });
            list.insert(at, m);
        }
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_SortedVectorInserts)->Unit(benchmark::kMicrosecond)->UseRealTime()->Iterations(50);

} // namespace

int main(int argc, char** argv)
{
    Library lib;
    current = &lib;
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    // Goal 15, not 10: the base parses only, while the merge makes a model of every message (its
    // store entry, its sender's profile, each property set through change tracking), which the
    // profile puts at four fifths of the merge; joining the list is a single merge now.
    reporter.printRatio("BM_MergeChatPage/iterations:20/real_time", "BM_ParseChatPage/iterations:20/real_time", 15);
    reporter.printRatio(
        "BM_AddMessagesInRandomOrder/iterations:50/real_time", "BM_SortedVectorInserts/iterations:50/real_time", 5);
    return 0;
}
