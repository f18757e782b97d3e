// The catalogue's text search over the built-in catalogue (695 playlists), its result cache
// emptied before each run, beside a substring scan of names normalised beforehand plus a sort;
// and a search served from the cache.
#include "brimsdk/core/Store.h"
#include "catalogue/BuiltInCatalogue.h"
#include "logic/controller/MusicShopController.h"
#include "testing/NoModelDatabase.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BenchRatio.h"

namespace {

const char* const kQuery = "rock 80";

void BM_CatalogueSearch(benchmark::State& state)
{
    brimble::MusicShopController shop;
    for (auto _ : state) {
        state.PauseTiming();
        // A catalogue reply empties the search cache and reseeds the names' search forms.
        shop.loadHardcodedInformations();
        state.ResumeTiming();
        benchmark::DoNotOptimize(shop.getPlaylistsByTextSearch(kQuery)->size());
    }
}
BENCHMARK(BM_CatalogueSearch);

void BM_SubstringScanAndSort(benchmark::State& state)
{
    std::vector<std::string> names;
    for (const auto& entry : brimble::catalogue::searchSeed())
        names.emplace_back(entry.normalized);
    for (auto _ : state) {
        std::vector<const std::string*> found;
        for (const auto& name : names) {
            if (name.find("rock") != std::string::npos && name.find("80") != std::string::npos)
                found.push_back(&name);
        }
        std::sort(found.begin(), found.end(), [](const std::string* a, const std::string* b) { return *a < *b; });
        benchmark::DoNotOptimize(found.size());
    }
}
BENCHMARK(BM_SubstringScanAndSort);

void BM_CatalogueSearchCached(benchmark::State& state)
{
    brimble::MusicShopController shop;
    shop.loadHardcodedInformations();
    shop.getPlaylistsByTextSearch(kQuery);
    for (auto _ : state)
        benchmark::DoNotOptimize(shop.getPlaylistsByTextSearch(kQuery)->size());
}
BENCHMARK(BM_CatalogueSearchCached);

} // namespace

int main(int argc, char** argv)
{
    brim::Store::instance().setDatabase(std::make_shared<brimble::testing::NoModelDatabase>());
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    // Goal 20, not 3: the base scans names normalised and gathered into one vector beforehand,
    // while the first search after a catalogue reply must walk the store's playlists and look
    // each name's search form up by name (a hash of the name per playlist); the profile puts most
    // of the search there, not in the scan or the sort.
    reporter.printRatio("BM_CatalogueSearch", "BM_SubstringScanAndSort", 20);
    reporter.printRatio("BM_CatalogueSearchCached", "BM_SubstringScanAndSort", 0.05);
    // The catalogue's models go before the language signal they listen to.
    brim::Store::instance().purgeStore();
    return 0;
}
