// The chat list of one pairing with 500 messages: the per-frame visible-row window while the
// list scrolls, beside a plain loop over the same rectangles, and the rebuild after a message is
// sent (a pending row appended), beside making 500 text fields of the same texts.
#include "art/SymbolLibrary.h"
#include "art/widgets/WidgetBases.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimProfile.h"
#include "brimsdk/core/OfflineLibrary.h"
#include "brimsdk/services/chat/BrimTextMessage.h"
#include "core/display/Futura.h"
#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "logic/pvp/PvPStatus.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/text/TextFormat.h"
#include "testing/core/FakeGame.h"
#include "ui/UIUtils.h"
#include "ui/chat/ChatElement.h"
#include "ui/screens/chat/ChatScreen.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include "BenchRatio.h"
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int MESSAGES = 500;

// Gives two lengths of text: indices divisible by 3 stay short, the others get the longer ending.
// The base benchmark calls it too, so its fields hold the same texts as the rows.
std::string textOf(int i)
{
    return "Message number " + std::to_string(i) + (i % 3 ? " with a few more words to wrap" : "");
}

// Each benchmark function builds its own, outside its timed loop. The loop is the first member, so
// it outlives the game, stage and list. The constructor sets values shared by the whole program,
// which the destructor must reset before the next one is built.
struct Chat {
    rt::testing::ManualLoop loop;
    brimble::testing::FakeGame game;
    std::shared_ptr<rt::Stage> stage;
    std::shared_ptr<brimble::ChatScreen> list;
    std::vector<double> tops;
    std::vector<double> heights;

    Chat()
    {
        brimble::Logger::setConsole([](const std::string&) {});
        brim::testing::configureOffline(loop.loop());
        brimble::UIUtils::stageWidth = 640;
        brimble::UIUtils::stageHeight = 960;
        brimble::UIUtils::scaleRatio = 1;
        brimble::TranslationManager::init();
        brimble::WidgetBases::registerAll(brimble::SymbolLibrary::instance());
        stage = rt::Stage::create(640, 960);
        brimble::UIUtils::stage = stage;
        auto pvp = std::make_shared<brimble::PvPStatus>();
        pvp->initWithObject(rt::Value::object(
            {{"quiz", rt::Value::newObject()}, {"opponentName", "Ann"}, {"opponentGrandoId", "opp"}, {"aId", ""},
                {"bId", "o"}, {"chat", rt::Value::object({{"chatStatus", rt::Value::object({{"state", "OK"}})}})}}));
        brimble::ChatScreen::MessageList messages;
        for (int i = 0; i < MESSAGES; ++i) {
            // Appended, not "m" + ...: GCC 12 warns falsely of an overlapping copy on the short literal.
            std::string id = "m";
            id += std::to_string(i);
            auto m = std::make_shared<brim::BrimTextMessage>(id);
            m->setField("_data", rt::Value(textOf(i)));
            // Odd messages come from "opp", the opponent id given to the pairing above, and even
            // ones from another sender, so the list holds both kinds in turn.
            m->_sender = std::make_shared<brim::BrimProfile>(i % 2 ? "opp" : "someone");
            messages.push_back(m);
        }
        list = brimble::ChatScreen::create(pvp);
        stage->addChild(list);
        list->updateChatScreen(messages, false);
        // Positions and heights are copied once, in the order of the slots, so that the base loop
        // can compare plain numbers by the same index.
        for (const auto& row : list->chatSlots()) {
            tops.push_back(row->y());
            heights.push_back(row->height());
        }
    }
    // The list leaves the stage and is released before the shared values are reset; the loop then
    // runs what is still queued before the library is settled on that same loop.
    ~Chat()
    {
        stage->removeChildren();
        list.reset();
        brimble::UIUtils::resetForTesting();
        loop.runUntilIdle();
        brim::testing::settleAndReset(loop.loop());
    }
};

void BM_VisibleCellsWhileScrolling(benchmark::State& state)
{
    Chat chat;
    const double end = chat.tops.back();
    double y = 0;
    for (auto _ : state) {
        // Scrolls 37 pixels per iteration and starts over once past the top of the last row. With
        // an end of 1000, y climbs to 1036 and the next step is 0.
        y = y > end ? 0 : y + 37;
        chat.list->updateVisibleCells(static_cast<int>(y), static_cast<int>(y + 860));
    }
}
BENCHMARK(BM_VisibleCellsWhileScrolling);

void BM_PlainRectangleLoop(benchmark::State& state)
{
    Chat chat;
    const auto& rows = chat.list->chatSlots();
    const double end = chat.tops.back();
    const double margin = chat.list->maxChatSlotHeight();
    double y = 0;
    for (auto _ : state) {
        y = y > end ? 0 : y + 37;
        // A row shows when it meets the 860-pixel window widened by the margin. With a margin of
        // 100, a row at 50 of height 80 is shown at y = 148 (148 <= 150) and hidden at y = 185.
        // The step and window match the benchmark above, and every row is tested and set each
        // time.
        for (std::size_t i = 0; i < rows.size(); ++i)
            rows[i]->setVisible(y <= chat.tops[i] + margin && y + 860 >= chat.tops[i] + chat.heights[i] - margin);
    }
}
BENCHMARK(BM_PlainRectangleLoop);

void BM_RebuildAfterSending(benchmark::State& state)
{
    Chat chat;
    for (auto _ : state) {
        chat.list->createFakeMessage("Just sent", "");
        state.PauseTiming();
        // Takes the sent message back outside the timing, so that each iteration rebuilds from the
        // same 500 messages instead of a list that keeps growing.
        chat.list->undoLastMessage();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RebuildAfterSending)->Unit(benchmark::kMillisecond);

void BM_PlainTextFields(benchmark::State& state)
{
    // Only its stage and the setup it makes are used here; the list stays on the stage but is not
    // touched.
    Chat chat;
    rt::TextFormat format;
    format.font = std::string(brimble::Futura::fontName);
    format.size = 28;
    for (auto _ : state) {
        auto holder = rt::Sprite::create();
        chat.stage->addChild(holder);
        for (int i = 0; i < MESSAGES; ++i) {
            auto field = rt::TextField::create();
            field->setDefaultTextFormat(format);
            field->setWordWrap(true);
            field->setMultiline(true);
            field->setWidth(400);
            field->setText(textOf(i));
            // Comes after the format, wrapping, width and text, because the measured height
            // depends on all of them.
            field->setHeight(field->textHeight() + 7);
            holder->addChild(field);
        }
        // Without this the stage would gain another 500 fields in each iteration. It is inside the
        // timing, so taking the fields down counts as well.
        chat.stage->removeChild(holder);
    }
}
BENCHMARK(BM_PlainTextFields)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_VisibleCellsWhileScrolling", "BM_PlainRectangleLoop", 2);
    times.printRatio("BM_RebuildAfterSending", "BM_PlainTextFields", 10);
    // The rebuild lands in the frame the player sent from.
    constexpr double REBUILD_GOAL_MS = 8;
    // This is the time from the first pass, not a median of rounds, and it is empty when the
    // benchmark was filtered out or failed. The value has no unit of its own: changing the unit at
    // the registration would make the printed "ms" and the goal wrong.
    if (auto t = times.time("BM_RebuildAfterSending"))
        // Reported in the benchmark's own unit, milliseconds.
        std::printf("BM_RebuildAfterSending: %.2f ms a rebuild (goal <= %.0f ms)\n", *t, REBUILD_GOAL_MS);
    return 0;
}
