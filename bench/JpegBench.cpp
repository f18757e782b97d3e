// One 640 x 960 screenshot encoded by the upload's JPEG encoder (quality 90, 4:4:4, a new encoder
// per picture as the uploader makes one), beside libjpeg-turbo encoding the same pixels with the
// same choices (4:4:4, quality 90, float DCT, standard tables).
#include "platform/images/JpegFastEncoder.h"
#include "platform/images/LibjpegReference.h"
#include "runtime/display/BitmapData.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "BenchRatio.h"

namespace {

// What a result screen looks like to an encoder: gradients, flat panels, text-like stripes.
std::shared_ptr<rt::BitmapData> screenshot()
{
    static std::shared_ptr<rt::BitmapData> shot = [] {
        auto image = rt::BitmapData::create(640, 960, false, 0xFF000000);
        std::uint32_t seed = 7;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 640; ++x) {
                seed = seed * 1103515245u + 12345u;
                int r = 40 + x * 160 / 640, g = 60 + y * 120 / 960, b = 180;
                if (y % 120 > 80 && x > 40 && x < 600) {
                    r = g = b = 235;
                    if ((y % 120) % 14 < 9 && (x / 7) % 5 != 0)
                        r = g = b = 30;
                }
                r = std::min(255, r + static_cast<int>((seed >> 28) & 3));
                image->setPixel32(
                    x, y, 0xFF000000u | (std::uint32_t(r) << 16) | (std::uint32_t(g) << 8) | std::uint32_t(b));
            }
        }
        return image;
    }();
    return shot;
}

void BM_JpegFastEncoder(benchmark::State& state)
{
    auto image = screenshot();
    std::size_t bytes = 0;
    for (auto _ : state) {
        brimble::JpegFastEncoder encoder(90);
        auto file = encoder.encodeToBytes(*image);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

void BM_LibjpegTurbo(benchmark::State& state)
{
    auto image = screenshot();
    std::size_t bytes = 0;
    for (auto _ : state) {
        auto file = brimble::testing::libjpegFile(*image, 90);
        bytes = file.size();
        benchmark::DoNotOptimize(file.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

BENCHMARK(BM_JpegFastEncoder)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LibjpegTurbo)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    auto times = brimble::bench::runBenchmarks(argc, argv);
    times.printRatio("BM_JpegFastEncoder", "BM_LibjpegTurbo", 5);
    return 0;
}
