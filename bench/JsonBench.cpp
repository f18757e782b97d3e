// rt::JSON::parse of a game-server-shaped reply of about 1 MB, beside simdjson's own DOM parse of
// the same text. Ours includes everything a caller pays: building the Values and freeing them
// again (the reply is read where it stands, as any is that ends in a closing bracket away from
// its page's end). The library gets its best case: a padded string made once and a warm parser.
// The last lines print ours / library throughput (goal: at least 0.25; building the tree alone,
// at least 0.5) and the share of freeing.
#include "runtime/json/JSON.h"

#include <benchmark/benchmark.h>
#include <simdjson.h>

#include "BenchRatio.h"
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>

namespace {

class Generator {
public:
    std::string reply(std::size_t targetBytes)
    {
        std::string out = R"({"status":"ok","serverTime":1766354066123,"user":)";
        user(out, 1);
        out += R"(,"challenges":[)";
        for (int i = 0; out.size() < targetBytes; ++i) {
            if (i)
                out += ',';
            challenge(out, i);
        }
        out += R"(],"config":{"pingInterval":30000,"features":{"chat":true,"live":false,"shop":true},"version":"1.3.0"}})";
        return out;
    }

private:
    std::uint64_t _state {0x9E3779B97F4A7C15ull};

    std::uint32_t next()
    {
        _state = _state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(_state >> 33);
    }
    int pick(int n) { return static_cast<int>(next() % static_cast<std::uint32_t>(n)); }
    void number(std::string& out, int n) { out += std::to_string(pick(n)); }
    void boolean(std::string& out) { out += pick(2) ? "true" : "false"; }
    void word(std::string& out)
    {
        static const char* words[] = {"Midnight", "Echo", "Summer", "Rain", "Golden", "Heart", "City", "Lights",
            "Dancing", "Queen", "Blue", "Electric", "Caf\\u00e9", "Road", "Fire", "Stone", "Velvet", "Ocean"};
        out += words[pick(18)];
    }
    void title(std::string& out)
    {
        word(out);
        out += ' ';
        word(out);
        if (!pick(3)) {
            out += ' ';
            word(out);
        }
    }

    void user(std::string& out, int id)
    {
        out += R"({"id":")";
        out += std::to_string(100000 + id);
        out += R"(","username":")";
        word(out);
        number(out, 1000);
        out += R"(","level":)";
        number(out, 80);
        out += R"(,"coins":)";
        number(out, 100000);
        out += R"(,"isPremium":)";
        boolean(out);
        out += R"(,"avatarUrl":"https://cdn.example.invalid/avatars/)";
        number(out, 1000000);
        out += R"(.jpg","country":"GB"})";
    }

    void round(std::string& out)
    {
        out += R"({"songId":)";
        number(out, 10000000);
        out += R"(,"correct":)";
        boolean(out);
        out += R"(,"timeMs":)";
        number(out, 15000);
        out += R"(,"points":)";
        number(out, 2000);
        out += R"(,"ratio":0.)";
        number(out, 1000);
        out += '}';
    }

    void challenge(std::string& out, int i)
    {
        out += R"({"id":"ch)";
        out += std::to_string(i);
        out += R"(","state":)";
        number(out, 6);
        out += R"(,"opponent":)";
        user(out, i);
        out += R"(,"playlist":{"id":)";
        number(out, 5000);
        out += R"(,"name":")";
        title(out);
        out += R"(","genre":")";
        word(out);
        out += R"(","coverUrl":"https://cdn.example.invalid/covers/)";
        number(out, 100000);
        out += R"(.png","songCount":)";
        number(out, 200);
        out += R"(},"myScore":)";
        number(out, 10000);
        out += R"(,"theirScore":)";
        number(out, 10000);
        out += R"(,"rounds":[)";
        for (int r = 0; r < 5; ++r) {
            if (r)
                out += ',';
            round(out);
        }
        out += R"(],"createdAt":1766)";
        number(out, 1000000000);
        out += R"(,"expiresAt":null,"message":")";
        title(out);
        out += R"(\n","tags":[")";
        word(out);
        out += R"(",")";
        word(out);
        out += R"("]})";
    }
};

const std::string& replyText()
{
    static const std::string text = Generator().reply(1 << 20);
    return text;
}

void BM_RtJsonParse(benchmark::State& state)
{
    const std::string& text = replyText();
    for (auto _ : state) {
        rt::Value v = rt::JSON::parse(text);
        benchmark::DoNotOptimize(v);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RtJsonParse)->Unit(benchmark::kMicrosecond);

// The same parse with the tree freed outside the timing: how the cost splits between building the
// Values and freeing them again, each a separate target for a cheaper storage.
void BM_RtJsonParseWithoutFree(benchmark::State& state)
{
    const std::string& text = replyText();
    for (auto _ : state) {
        rt::Value v = rt::JSON::parse(text);
        benchmark::DoNotOptimize(v);
        state.PauseTiming();
        v = rt::Value();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_RtJsonParseWithoutFree)->Unit(benchmark::kMicrosecond);

void BM_SimdjsonDomParse(benchmark::State& state)
{
    simdjson::padded_string text(replyText());
    simdjson::dom::parser parser;
    for (auto _ : state) {
        simdjson::dom::element root;
        if (parser.parse(text).get(root) != simdjson::SUCCESS) {
            state.SkipWithError("simdjson refused the reply");
            return;
        }
        benchmark::DoNotOptimize(root);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_SimdjsonDomParse)->Unit(benchmark::kMicrosecond);

void BM_RtJsonStringify(benchmark::State& state)
{
    rt::Value v = rt::JSON::parse(replyText());
    std::size_t bytes = 0;
    for (auto _ : state) {
        std::string text = rt::JSON::stringify(v);
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_RtJsonStringify)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    std::printf("reply: %zu bytes\n", replyText().size());
    auto times = brimble::bench::runBenchmarks(argc, argv);
    // Goal 0.25 for the whole parse: simdjson's DOM is its tape alone, while parse reads that
    // tape again into a tree of owning values, and the tree is freed again. The walk reads the
    // tape's words directly, and the containers, the members of each object and the items of each
    // array come from the reader's shared blocks, a bump each; but each string longer than 15
    // bytes is std::string storage from the general heap, as the values hand their texts out to
    // callers as they are. Of our time, the library's own parse is nearly half, and freeing the
    // tree a tenth: a walk of every value again, reading memory the build wrote long before.
    // Values backed by the tape and built on first use would not keep the values' meaning: arrays
    // and objects hand their items and members out as plain containers that callers walk and
    // change directly, and the tape is the reader's own, reused by the next parse on the thread.
    times.printThroughputRatio(
        "ratio rt::JSON::parse / simdjson DOM throughput", "BM_RtJsonParse", "BM_SimdjsonDomParse", 0.25);
    // The reader itself, the values built and the tree not yet freed: goal half the library's.
    times.printThroughputRatio("ratio rt::JSON::parse building the tree / simdjson DOM throughput",
        "BM_RtJsonParseWithoutFree", "BM_SimdjsonDomParse", 0.5);
    if (auto building = times.ratio("BM_RtJsonParseWithoutFree", "BM_RtJsonParse"))
        std::printf("share of rt::JSON::parse spent freeing the tree: %.2f\n", 1 - building->median);
    return 0;
}
