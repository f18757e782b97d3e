// JSONOld.decode of a video feed of about 1 MB (the music services' reader), beside
// rt::JSON::parse of the same text (the game's own reader over simdjson). Both build the same tree
// of Values and free it again. The last line prints ours / rt::JSON throughput (goal: at least 0.5).
#include "music/json/JSONOld.h"
#include "runtime/json/JSON.h"

#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

// Wraps a text in an object whose one member is "$t", so text("a") gives {"$t":"a"}. The value
// goes in exactly as it stands, so a quote, backslash or line break in it has to be escaped for
// JSON by the caller.
std::string text(const std::string& value)
{
    return R"({"$t":")" + value + R"("})";
}

// Builds one video as JSON text. The output depends on i alone, with no random source, so each run
// parses the same bytes.
std::string entry(int i)
{
    const std::string id = "v" + std::to_string(i);
    std::string out = R"({"id":)" + text("tag:youtube.com,2008:video:" + id);
    out += R"(,"published":)" + text("2013-05-01T12:30:00.000Z") + R"(,"updated":)" + text("2013-06-02T08:15:30.000Z");
    out += R"(,"category":[{"scheme":"http://schemas.google.com/g/2005#kind","term":"http://gdata.youtube.com/schemas/2007#video"},)"
           R"({"scheme":"http://gdata.youtube.com/schemas/2007/categories.cat","term":"Music","label":"Music"}])";
    // With a single backslash the compiler turns this escape into the character itself, so the
    // readers meet raw non-ASCII bytes here, not a JSON escape.
    out += R"(,"title":)" + text("The Night Owls - Stay (Official Video) \u00e9 " + std::to_string(i));
    out += R"(,"content":{"type":"application/x-shockwave-flash","src":"https://v.example/v/)" + id + R"("})";
    out += R"(,"link":[{"rel":"alternate","type":"text/html","href":"https://v.example/watch?v=)" + id + R"("}])";
    out += R"(,"author":[{"name":)" + text("TheNightOwlsVEVO") + R"(,"uri":)"
        + text("https://v.example/users/TheNightOwlsVEVO") + "}]";
    out += R"(,"gd$comments":{"gd$feedLink":{"href":"https://v.example/comments","countHint":12}})";
    out += R"(,"media$group":{"media$title":)" + text("The Night Owls - Stay") + R"(,"media$description":)"
        + text("The official video of Stay by The Night Owls.\\nRecorded live in 2013, \\\"remastered\\\".")
        + R"(,"media$keywords":)" + text("the night owls, stay, music") + R"(,"yt$duration":{"seconds":"215"})"
        + R"(,"media$thumbnail":[{"url":"https://v.example/vi/0.jpg","height":360,"width":480,"time":"00:01:47.500"}]})";
    // The view count is a number written as a string: entry 2 gets "1074".
    out += R"(,"gd$rating":{"average":4.6,"max":5,"min":1,"numRaters":812},"yt$statistics":{"favoriteCount":"0","viewCount":")"
        + std::to_string(1000 + i * 37) + R"("}})";
    return out;
}

const std::string& feedText()
{
    static const std::string feed = [] {
        std::string out = R"({"version":"1.0","encoding":"UTF-8","feed":{"id":)" + text("tag:youtube.com,2008:videos")
            + R"(,"openSearch$totalResults":)" + text("1000000") + R"(,"entry":[)";
        // The size is checked before each entry is added, so the last one is always whole and the
        // feed ends somewhat above 1,000,000 bytes. Entry 0 takes no comma before it.
        for (int i = 0; out.size() < 1000000; ++i)
            out += (i ? "," : "") + entry(i);
        return out + "]}}";
    }();
    return feed;
}

void BM_JsonOldDecode(benchmark::State& state)
{
    const std::string& feed = feedText();
    for (auto _ : state) {
        // The value dies at the end of each pass, so freeing its tree is timed along with the
        // decoding.
        rt::Value value = brimble::JSONOld::decode(feed);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_JsonOldDecode)->Unit(benchmark::kMillisecond);

void BM_RtJsonParse(benchmark::State& state)
{
    const std::string& feed = feedText();
    for (auto _ : state) {
        rt::Value value = rt::JSON::parse(feed);
        benchmark::DoNotOptimize(value);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * feed.size()));
}
BENCHMARK(BM_RtJsonParse)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // This first call also builds the feed, before a benchmark starts its clock.
    std::printf("feed: %zu bytes\n", feedText().size());
    auto times = brimble::bench::runBenchmarks(argc, argv);
    // Both names have to match the functions registered above.
    times.printThroughputRatio(
        "ratio JSONOld.decode / rt::JSON::parse throughput", "BM_JsonOldDecode", "BM_RtJsonParse", 0.5);
    return 0;
}
