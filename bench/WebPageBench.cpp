// The web view's page scanner on a 1 MB page, beside a naive tag stripper over the same bytes:
// the scanner also decodes references, drops scripts and styles and collapses blanks, and should
// cost at most three times the stripper.
#include "BenchRatio.h"

#include "runtime/display/WebPageText.h"

#include <string>

namespace {

std::string page()
{
    std::string html = "<!DOCTYPE html><html><head><title>Terms</title><style>p { margin: 0 }</style></head><body>";
    int n = 0;
    while (html.size() < 1000000) {
        ++n;
        html += "<h2>Section " + std::to_string(n)
            + "</h2><p>Brimble is a music quiz &amp; a game of "
              "<a href=\"https://example.com/page\">friendly</a> challenges.<br>Play fair &#8212; be kind.</p>\n"
              "<script>var tracked = "
            + std::to_string(n) + ";</script><!-- note -->\n";
    }
    return html + "</body></html>";
}

// Drops what stands between '<' and '>' and keeps every other byte: the least any scanner does.
std::string stripTags(const std::string& html)
{
    std::string out;
    out.reserve(html.size());
    bool inTag = false;
    for (char c : html) {
        if (c == '<')
            inTag = true;
        else if (c == '>')
            inTag = false;
        else if (!inTag)
            out.push_back(c);
    }
    return out;
}

const std::string& thePage()
{
    static const std::string html = page();
    return html;
}

void BM_WebPageScan(benchmark::State& state)
{
    const std::string& html = thePage();
    for (auto _ : state)
        benchmark::DoNotOptimize(rt::WebPageText::scan(html));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}
BENCHMARK(BM_WebPageScan);

void BM_NaiveTagStrip(benchmark::State& state)
{
    const std::string& html = thePage();
    for (auto _ : state)
        benchmark::DoNotOptimize(stripTags(html));
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(html.size()));
}
BENCHMARK(BM_NaiveTagStrip);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_WebPageScan", "BM_NaiveTagStrip", 3);
    return 0;
}
