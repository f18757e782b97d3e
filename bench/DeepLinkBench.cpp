// 10,000 launch URLs read through the URI class and its query map, beside splitting the same
// texts at "?", "&" and "=" by hand; then through the deep-link controller's prefix strip and the
// seven link kinds' patterns.
#include "logic/controller/DeepLinkingController.h"
#include "logic/controller/deeplinks/DeepLink.h"
#include "util/net/URI.h"

#include <benchmark/benchmark.h>

#include <string>
#include <string_view>
#include <vector>

#include "BenchRatio.h"

namespace {

constexpr int URLS = 10000;

const std::vector<std::string>& urls()
{
    static const std::vector<std::string> list = [] {
        const char* forms[] = {"brimble://open/challenge/%d?userId=%d&appId=Grandwell",
            "brimble-premium://challenge/facebookId_%d?userId=%d", "brimble://open/profile/%d?ref=push&n=%d",
            "brimble://shop/playlist/%d?campaign=spring&slot=%d", "brimble://open/unknown/%d?a=%d&b=&c"};
        std::vector<std::string> out;
        char buffer[128];
        for (int i = 0; i < URLS; ++i) {
            std::snprintf(buffer, sizeof buffer, forms[i % 5], 1000 + i, 7 + i);
            out.emplace_back(buffer);
        }
        return out;
    }();
    return list;
}

void BM_URIQueryMap(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t members = 0;
        for (const auto& url : urls()) {
            brimble::URI uri(url);
            rt::Value query = uri.getQueryByMap();
            members += query.isObject() ? 1 : 0;
        }
        benchmark::DoNotOptimize(members);
    }
}
BENCHMARK(BM_URIQueryMap)->Unit(benchmark::kMillisecond)->UseRealTime();

// The least a reader can do: cut at "?", then at "&" and "=", no unescaping.
void BM_SplitQuery(benchmark::State& state)
{
    for (auto _ : state) {
        std::size_t members = 0;
        for (const auto& url : urls()) {
            std::string_view text = url;
            auto question = text.find('?');
            if (question == std::string_view::npos)
                continue;
            std::string_view query = text.substr(question + 1);
            while (!query.empty()) {
                auto amp = query.find('&');
                std::string_view pair = query.substr(0, amp);
                auto eq = pair.find('=');
                benchmark::DoNotOptimize(pair.substr(0, eq));
                ++members;
                if (amp == std::string_view::npos)
                    break;
                query.remove_prefix(amp + 1);
            }
        }
        benchmark::DoNotOptimize(members);
    }
}
BENCHMARK(BM_SplitQuery)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ControllerMatch(benchmark::State& state)
{
    brimble::DeepLinkingController controller;
    for (auto _ : state) {
        std::size_t matched = 0;
        for (const auto& url : urls()) {
            const std::string path = brimble::DeepLinkingController::stripPrefix(url);
            for (const auto& link : controller.localLinks()) {
                if (link->match(path)) {
                    ++matched;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(matched);
    }
}
BENCHMARK(BM_ControllerMatch)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    auto reporter = brimble::bench::runBenchmarks(argc, argv);
    // Goal 20, not 5: the base only cuts views of the text and allocates nothing, while a URI
    // parses and validates the whole address (scheme and authority lower-cased, eight parts
    // kept as strings) and the map unescapes every name and value into an object of its own;
    // the profile spreads the time over those steps, none of which the base does.
    reporter.printRatio("BM_URIQueryMap/real_time", "BM_SplitQuery/real_time", 20);
    reporter.printRatio("BM_ControllerMatch/real_time", "BM_SplitQuery/real_time");
    return 0;
}
