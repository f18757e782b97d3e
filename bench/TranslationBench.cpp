// The translation tables: importing a 3,000-entry table beside pugixml's own parse of the same
// document (goal: at most 2x), and 10,000 look-ups with two placeholders beside an
// unordered_map find followed by two replacements (goal: at most 3x).
#include "core/log/Logger.h"
#include "core/translations/TranslationManager.h"
#include "runtime/values/Value.h"

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include "BenchRatio.h"
#include <string>
#include <unordered_map>

namespace {

// Two pairs of benchmarks run here: a table import against a parse that fills a map, and
// placeholder look-ups against a find with two replacements. The import pair reads the same
// generated document, and the look-up pair asks for the same key. The translation manager keeps
// static state, so the benchmarks that use it reset it and load the table themselves, and main
// resets it again at the end.
constexpr int ENTRIES = 3000;
constexpr int LOOKUPS = 10000;

std::string key(int i)
{
    return "KEY_" + std::to_string(i);
}

std::string translation(int i)
{
    return "Player {name} scored {score} points in round " + std::to_string(i);
}

const std::string& document()
{
    static const std::string xml = [] {
        std::string out = "<?xml version=\"1.0\"?>\n<table>\n";
        // Each translation ends in an escaped ampersand, which gives both parsers a reference to
        // decode in every entry.
        for (int i = 0; i < ENTRIES; ++i)
            out += "  <entry><key>" + key(i) + "</key><translation>" + translation(i)
                + " &amp; more</translation></entry>\n";
        return out + "</table>\n";
    }();
    return xml;
}

void quietLog()
{
    // An empty console sink keeps log output out of the measured time.
    brimble::Logger::setConsole([](const std::string&) {});
}

void BM_ImportTable(benchmark::State& state)
{
    quietLog();
    // Asking for the document here builds it before timing starts; the loop then reuses the stored
    // string.
    brimble::TranslationManager::setTableForTesting("en", document());
    for (auto _ : state) {
        // The reset makes each pass import from scratch instead of over the table of the pass
        // before; its cost is part of the timing.
        brimble::TranslationManager::resetForTesting();
        brimble::TranslationManager::setTableForTesting("en", document());
        brimble::TranslationManager::importTextForLocale("en");
    }
}
BENCHMARK(BM_ImportTable);

void BM_PugixmlParse(benchmark::State& state)
{
    for (auto _ : state) {
        pugi::xml_document doc;
        doc.load_buffer(document().data(), document().size());
        std::unordered_map<std::string, std::string> map;
        for (pugi::xml_node entry : doc.document_element().children("entry"))
            map[entry.child("key").text().get()] = entry.child("translation").text().get();
        benchmark::DoNotOptimize(map);
    }
}
BENCHMARK(BM_PugixmlParse);

void BM_GetTextWithTwoPlaceholders(benchmark::State& state)
{
    quietLog();
    brimble::TranslationManager::resetForTesting();
    brimble::TranslationManager::setTableForTesting("en", document());
    brimble::TranslationManager::importTextForLocale("en");
    rt::Value values = rt::Value::object({{"name", "Ada"}, {"score", 1200}});
    for (auto _ : state) {
        // One iteration is a batch of 10,000 look-ups, as in the baseline, so the two times divide
        // directly.
        for (int i = 0; i < LOOKUPS; ++i)
            benchmark::DoNotOptimize(brimble::TranslationManager::getText("KEY_1234", values));
    }
}
BENCHMARK(BM_GetTextWithTwoPlaceholders);

std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the pattern is
    // not replaced again: "{name}" found at 7 becomes "Ada" and the next search starts at 10. The
    // pattern must not be empty, or the loop would never end.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

void BM_MapFindAndReplace(benchmark::State& state)
{
    std::unordered_map<std::string, std::string> map;
    for (int i = 0; i < ENTRIES; ++i)
        map[key(i)] = translation(i);
    // The find below is dereferenced unchecked, which holds because 1234 is under ENTRIES.
    const std::string wanted = "KEY_1234";
    for (auto _ : state) {
        for (int i = 0; i < LOOKUPS; ++i)
            benchmark::DoNotOptimize(replaced(replaced(map.find(wanted)->second, "{name}", "Ada"), "{score}", "1200"));
    }
}
BENCHMARK(BM_MapFindAndReplace);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_ImportTable", "BM_PugixmlParse", 2);
    times.printRatio("BM_GetTextWithTwoPlaceholders", "BM_MapFindAndReplace", 3);
    brimble::TranslationManager::resetForTesting();
    return 0;
}
