// Ten likes pages of 100 songs merged into one profile beside parsing the same pages and
// appending their songs; one announcement to 1,000 proxy callbacks beside 1,000 direct calls.
#include "logic/proxy/MatchProxy.h"
#include "logic/vo/ProfileDetails.h"
#include "runtime/json/JSON.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <string>
#include <vector>

#include "BenchRatio.h"

namespace {

// Song ids run on across the pages, so none repeats: page 3, i 7 gives n 307, "s307" by "Artist
// 11" (307 % 37), and that page's nextPage is 4. Every page also carries the full list of 1,000
// ids as its total, so both benchmarks parse that list ten times per pass.
std::vector<std::string> likesPages()
{
    std::vector<std::string> pages;
    std::string total;
    for (int i = 0; i < 1000; ++i)
        total += std::string(i ? "," : "") + "\"s" + std::to_string(i) + "\"";
    for (int page = 0; page < 10; ++page) {
        std::string data;
        for (int i = 0; i < 100; ++i) {
            int n = page * 100 + i;
            data += std::string(i ? "," : "") + R"({"id":"s)" + std::to_string(n) + R"(","artist":"Artist )"
                + std::to_string(n % 37) + R"(","title":"Title )" + std::to_string(n) + R"(","songUrl":"https://s/)"
                + std::to_string(n) + R"(.mp3"})";
        }
        pages.push_back(
            R"({"data":[)" + data + R"(],"total":[)" + total + R"(],"nextPage":)" + std::to_string(page + 1) + "}");
    }
    return pages;
}

void BM_LikesPagesMergedIntoAProfile(benchmark::State& state)
{
    // Built before the timed loop, so assembling the text is not counted.
    auto pages = likesPages();
    for (auto _ : state) {
        // A static call, not tied to one profile: made at the start of each pass so that every
        // merge begins from the same state, and once more after the loop for whatever runs next.
        brimble::ProfileDetails::emptySharedSongs();
        brimble::ProfileDetails profile(rt::Value::object({{"id", "p"}}));
        for (const auto& page : pages)
            profile.updateWithSongData(rt::JSON::parse(page));
        benchmark::DoNotOptimize(profile.getLikes().size());
    }
    brimble::ProfileDetails::emptySharedSongs();
}
BENCHMARK(BM_LikesPagesMergedIntoAProfile);

void BM_LikesPagesParsedAndAppended(benchmark::State& state)
{
    auto pages = likesPages();
    for (auto _ : state) {
        // Starts empty and unreserved each pass, so the vector's growth to 1,000 songs is part of
        // the baseline.
        std::vector<rt::Value> songs;
        for (const auto& page : pages) {
            rt::Value parsed = rt::JSON::parse(page);
            for (const auto& song : parsed.get("data").asArray()->items)
                songs.push_back(song);
        }
        benchmark::DoNotOptimize(songs.size());
    }
}
BENCHMARK(BM_LikesPagesParsedAndAppended);

void BM_AnnouncementTo1000Callbacks(benchmark::State& state)
{
    brimble::MatchProxy proxy;
    int calls = 0;
    // Registration stays outside the timing; the callbacks share one counter by reference.
    for (int i = 0; i < 1000; ++i)
        proxy.addListener(brimble::MatchProxy::onUpdateBestMatchesDetails, [&calls] { ++calls; });
    for (auto _ : state) {
        proxy.triggerUpdate(brimble::MatchProxy::onUpdateBestMatchesDetails);
        benchmark::DoNotOptimize(calls);
    }
}
BENCHMARK(BM_AnnouncementTo1000Callbacks);

void BM_1000DirectCalls(benchmark::State& state)
{
    int calls = 0;
    // Copies of one callable, all bound to the same counter, so a pass adds 1,000.
    std::vector<std::function<void()>> callbacks(1000, [&calls] { ++calls; });
    for (auto _ : state) {
        for (auto& callback : callbacks)
            callback();
        benchmark::DoNotOptimize(calls);
    }
}
BENCHMARK(BM_1000DirectCalls);

} // namespace

int main(int argc, char** argv)
{
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    // Names must match the reported ones, bare here because no registration adds arguments,
    // iterations or real time.
    reporter.printRatio("BM_LikesPagesMergedIntoAProfile", "BM_LikesPagesParsedAndAppended", 3);
    reporter.printRatio("BM_AnnouncementTo1000Callbacks", "BM_1000DirectCalls", 3);
    return 0;
}
