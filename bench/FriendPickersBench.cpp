// The social-network friend pickers with 2,000 friends: the switch to the "playing" tab and back,
// beside a plain stable sort of the same names into letter groups; 100 scrolling frames of the list,
// beside a plain loop moving the same visible rows through the same pool; and the invitation
// picker's loadFriends with 1,000 invited ids, beside a plain set look-up over the same records.
#include "art/SymbolLibrary.h"
#include "art/widgets/FBListItem.h"
#include "art/widgets/WidgetBases.h"
#include "async/DynamicPool.h"
#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "logic/User.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/Point.h"
#include "runtime/loop/Event.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/core/FakeGame.h"
#include "ui/UIUtils.h"
#include "ui/screens/friends/FriendsListScreen.h"
#include "ui/screens/friends/SelectMultipleFacebookFriendsScreen.h"
#include "ui/scroll/AlphabetizedScrollList.h"
#include "ui/scroll/ScrollController.h"
#include "ui/scroll/ScrollList.h"

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

constexpr int FRIENDS = 2000;
// Invited ids are the odd ones, so 1,000 of them cover every odd friend among 2,000; a larger
// number would add ids that belong to no friend.
constexpr int INVITED = 1000;
constexpr int FRAMES = 100;
// The distance between frames: 100 frames take the top of the window from 37 to 3,700.
constexpr double STEP = 37;

// Mixes capitals, small letters, accents and a leading digit to exercise the grouping. As 7919
// shares no factor with 2,000, the numbers are a shuffle of 0 to 1999 without repeats: i = 1 gives
// "bob1919", i = 11 gives "bob1109".
std::string firstNameOf(int i)
{
    static const char* const starts[] = {"Anna", "bob", "Chloé", "dan", "Émile", "Fay", "0wen", "Gus", "hal", "Ivy"};
    return std::string(starts[i % 10]) + std::to_string(i * 7919 % FRIENDS);
}

// Ids run from 100000 to 101999, and friends with an even i are playing, so the "playing" tab has
// 1,000 of the 2,000.
rt::Value friends()
{
    rt::Value list = rt::Value::newArray();
    for (int i = 0; i < FRIENDS; ++i) {
        list.asArray()->push(rt::Value::object({{"id", std::to_string(100000 + i)}, {"firstName", firstNameOf(i)},
            {"lastName", "Doe"}, {"pictureUrl", rt::Value::null()}, {"isPlaying", i % 2 == 0},
            {"isPlayingAgainstUser", false}, {"isWaitingForHisTurn", false}, {"isVip", false}}));
    }
    return list;
}

// The surroundings a picker screen needs, built anew by each benchmark. It sets shared UIUtils
// state and its destructor resets it, so two of these must not be alive at once.
struct Pickers {
    rt::testing::ManualLoop loop;
    brimble::testing::FakeGame game;
    std::shared_ptr<rt::Stage> stage;
    rt::Value all {friends()};

    Pickers()
    {
        brimble::Logger::setConsole([](const std::string&) {});
        brimble::UIUtils::stageWidth = 640;
        brimble::UIUtils::stageHeight = 960;
        brimble::UIUtils::scaleRatio = 1;
        brimble::TranslationManager::init();
        // Widgets are created by symbol name, as "FBListItem" is below, so they are registered
        // before any screen is made.
        brimble::WidgetBases::registerAll(brimble::SymbolLibrary::instance());
        stage = rt::Stage::create(640, 960);
        brimble::UIUtils::stage = stage;
        game.user = std::make_shared<brimble::User>();
    }
    // The screens leave the stage first, then the loop finishes what is still pending. This
    // happens in the destructor's body, while the loop, game and stage members still exist.
    ~Pickers()
    {
        stage->removeChildren();
        brimble::UIUtils::resetForTesting();
        loop.runUntilIdle();
    }
    // Each call puts another screen on the stage, where it stays until the destructor clears it.
    std::shared_ptr<brimble::FriendsListScreen> shownList()
    {
        auto screen = brimble::FriendsListScreen::create(all);
        stage->addChild(screen);
        return screen;
    }
};

void BM_SwitchToPlayingAndBack(benchmark::State& state)
{
    Pickers pickers;
    auto screen = pickers.shownList();
    // The handlers are called directly with this one event, so no dispatch is timed. Each round
    // ends on the full list, where the next one starts.
    rt::Event click("click");
    for (auto _ : state) {
        screen->playingClicked(click);
        screen->allClicked(click);
    }
}
BENCHMARK(BM_SwitchToPlayingAndBack)->Unit(benchmark::kMillisecond);

// The names of one tab filed under "A" to "Z" and one last group, each group sorted by lower-cased
// name, keeping the order of equal names.
void plainGroups(const std::vector<std::string>& names)
{
    // Places 0 to 25 are the letters and 26 takes the rest. "bob1919" goes to group 1 with its
    // capital B; "0wen" goes to 26, and so does "Émile", because its first byte is no letter from
    // A to Z.
    std::array<std::vector<std::pair<std::string, std::size_t>>, 27> groups;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string& name = names[i];
        char c = name.empty() ? '\0' : static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        std::size_t group = c >= 'A' && c <= 'Z' ? static_cast<std::size_t>(c - 'A') : 26;
        std::string key = name;
        // The characters pass as unsigned because tolower is undefined for negative values, which
        // the bytes of accented letters can be.
        std::transform(
            key.begin(), key.end(), key.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        groups[group].emplace_back(std::move(key), i);
    }
    // Only the keys are compared, not the indices beside them, so it is the stable sort that keeps
    // equal names in order.
    for (auto& group : groups)
        std::stable_sort(group.begin(), group.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    benchmark::DoNotOptimize(groups);
}

void BM_PlainStableSortIntoGroups(benchmark::State& state)
{
    Pickers pickers;
    std::vector<std::string> all;
    std::vector<std::string> playing;
    // Both name lists are built outside the timed loop, with the same split as friends(): every
    // second name is playing.
    for (int i = 0; i < FRIENDS; ++i) {
        all.push_back(firstNameOf(i) + " Doe");
        if (i % 2 == 0)
            playing.push_back(all.back());
    }
    // Two sorts a round, 1,000 names and then 2,000, to match the switch to "playing" and back.
    for (auto _ : state) {
        plainGroups(playing);
        plainGroups(all);
    }
}
BENCHMARK(BM_PlainStableSortIntoGroups)->Unit(benchmark::kMillisecond);

void BM_HundredScrollingFrames(benchmark::State& state)
{
    Pickers pickers;
    auto screen = pickers.shownList();
    const auto& list = screen->alphabetizedList()->scrollList();
    const auto& controller = list->scrollController();
    // A frame of a moving finger: the position changes, the list redraws its window.
    auto frameAt = [&](double top) {
        controller->scrollTo(rt::Point(0, top));
        list->redraw();
    };
    for (auto _ : state) {
        for (int frame = 0; frame < FRAMES; ++frame)
            frameAt((frame + 1) * STEP);
        // The way back to the top is not timed; without it the next round's first frame would
        // include a jump back from 3,700.
        state.PauseTiming();
        frameAt(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_HundredScrollingFrames)->Unit(benchmark::kMillisecond);

// The same rectangles and rows: each frame releases the rows that left the window into the pool
// and takes rows for those that came in, named and placed.
void BM_PlainVisibleRowsThroughThePool(benchmark::State& state)
{
    // The real screen is made only to supply the row rectangles, the window height and the names;
    // the loop never scrolls it.
    Pickers pickers;
    auto screen = pickers.shownList();
    const auto& list = screen->alphabetizedList()->scrollList();
    const std::vector<rt::Rectangle> bounds = list->cachedElementsBounds();
    const double height = list->bounds().value_or(rt::Rectangle(0, 0, 640, 740)).height;
    // Names and rectangles are matched by index, so both must list the rows in the same order.
    std::vector<std::string> names;
    for (const auto& item : screen->alphabetizedList()->scrollListData())
        names.push_back(item.get("data").get("firstName").toString());
    brimble::DynamicPool<std::shared_ptr<rt::DisplayObject>> pool(
        [] { return brimble::SymbolLibrary::instance().create("FBListItem"); });
    auto content = rt::Sprite::create();
    // One slot per row, null while the row is outside the window; the slots tell each frame which
    // rows have just left or come in.
    std::vector<std::shared_ptr<rt::DisplayObject>> shown(bounds.size());
    auto frameAt = [&](double top) {
        for (std::size_t i = 0; i < bounds.size(); ++i) {
            // Both edges count as inside: with a height of 740 and top at 37, a row ending at 37
            // and one starting at 777 are both visible.
            const bool visible = bounds[i].y + bounds[i].height >= top && bounds[i].y <= top + height;
            // Scrolling down, with the rows listed from top to bottom, those that leave are pushed
            // before the new ones pop, so a row can be reused in the same frame.
            if (!visible && shown[i]) {
                content->removeChild(shown[i]);
                pool.push(shown[i]);
                shown[i].reset();
            } else if (visible && !shown[i]) {
                shown[i] = pool.pop();
                // The cast is unchecked and relies on the pool's factory making nothing but
                // "FBListItem" symbols.
                auto row = std::static_pointer_cast<brimble::FBListItem>(shown[i]);
                // Text and position are set on every pop, since a reused row still has those of
                // its last place.
                row->friendsName->setText(names[i]);
                row->setY(bounds[i].y);
                content->addChild(row);
            }
        }
        content->setY(-top);
    };
    for (auto _ : state) {
        for (int frame = 0; frame < FRAMES; ++frame)
            frameAt((frame + 1) * STEP);
        state.PauseTiming();
        frameAt(0);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PlainVisibleRowsThroughThePool)->Unit(benchmark::kMillisecond);

rt::Value invitedIds()
{
    rt::Value ids = rt::Value::newArray();
    // Gives 100001, 100003 and so on up to 101999, exactly the friends who are not playing.
    for (int i = 0; i < INVITED; ++i)
        ids.asArray()->push(std::to_string(100000 + 2 * i + 1));
    return ids;
}

void BM_LoadFriendsWithInvitedIds(benchmark::State& state)
{
    Pickers pickers;
    // The flag is set before the screen exists, so the invited ids are in place for each
    // loadFriends call.
    pickers.game.user->addFlag(brimble::SelectMultipleFacebookFriendsScreen::INVITED_FLAG, invitedIds());
    auto screen = brimble::SelectMultipleFacebookFriendsScreen::create();
    for (auto _ : state) {
        screen->loadFriends(pickers.all);
        benchmark::DoNotOptimize(screen->shownFriends().data());
    }
}
BENCHMARK(BM_LoadFriendsWithInvitedIds)->Unit(benchmark::kMicrosecond);

void BM_PlainSetLookUp(benchmark::State& state)
{
    Pickers pickers;
    const rt::Value ids = invitedIds();
    for (auto _ : state) {
        // The set is rebuilt in every round, so its cost is part of the base.
        std::unordered_set<std::string> invited;
        for (const rt::Value& id : ids.asArray()->items)
            invited.insert(id.toString());
        std::vector<rt::Value> shown;
        for (const rt::Value& entry : pickers.all.asArray()->items) {
            // With this data no entry passes: even ids are playing and odd ones are invited, so
            // the base times the look-ups and collects nothing.
            if (!invited.count(entry.get("id").toString()) && !entry.get("isPlaying").toBoolean())
                shown.push_back(entry);
        }
        benchmark::DoNotOptimize(shown.data());
    }
}
BENCHMARK(BM_PlainSetLookUp)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    // The last argument is the goal for each ratio, set separately for the three pairs.
    times.printRatio("BM_SwitchToPlayingAndBack", "BM_PlainStableSortIntoGroups", 3);
    times.printRatio("BM_HundredScrollingFrames", "BM_PlainVisibleRowsThroughThePool", 5);
    times.printRatio("BM_LoadFriendsWithInvitedIds", "BM_PlainSetLookUp", 2);
    return 0;
}
