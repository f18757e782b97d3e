#include "ui/GeneratedPicture.h"

#include "runtime/display/BitmapData.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <tuple>

namespace brimble {

namespace {

// Colours of the house that keep a white mark readable (3:1 or better).
constexpr unsigned int Palette[] = {0x116785, 0x2B1B4A, 0x188FCD, 0xE5484D, 0x5E8C00, 0xC4501A, 0x00A1D6, 0x6B4FA0};

constexpr int Samples = 3; // per axis, for smooth edges

struct Shape {
    // Whether the point (in 0..1 of the picture) lies inside the background and inside the mark.
    std::function<bool(double, double)> background;
    std::function<bool(double, double)> mark;
};

std::shared_ptr<rt::BitmapData> paint(int size, unsigned int colour, const Shape& shape)
{
    size = std::clamp(size, 1, 1024);
    auto bitmap = rt::BitmapData::create(size, size, true, 0x00000000);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            int inside = 0, marked = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    double u = (x + (sx + 0.5) / Samples) / size;
                    double v = (y + (sy + 0.5) / Samples) / size;
                    if (!shape.background(u, v))
                        continue;
                    ++inside;
                    if (shape.mark(u, v))
                        ++marked;
                }
            }
            if (inside == 0)
                continue;
            // The mark is white over the colour; the edge of the background fades out.
            double m = double(marked) / inside;
            auto mixChannel = [&](int shift) {
                double c = ((colour >> shift) & 0xFF) * (1 - m) + 255 * m;
                return std::uint32_t(std::lround(c)) << shift;
            };
            std::uint32_t alpha = std::uint32_t(std::lround(255.0 * inside / (Samples * Samples)));
            bitmap->setPixel32(x, y, alpha << 24 | mixChannel(16) | mixChannel(8) | mixChannel(0));
        }
    }
    return bitmap;
}

bool inEllipse(double u, double v, double cx, double cy, double rx, double ry)
{
    double dx = (u - cx) / rx, dy = (v - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// A picture depends only on its kind, colour and size, and drawing one sample by sample costs far
// more than copying it: a list of a few hundred players would spend whole frames drawing the same
// eight discs. Each caller gets its own copy, free to change or dispose of it.
enum class Kind { Person, Cover };

std::shared_ptr<rt::BitmapData> drawn(Kind kind, unsigned int colour, int size, const Shape& shape)
{
    struct Key {
        Kind kind;
        unsigned int colour;
        int size;
        bool operator<(const Key& o) const { return std::tie(kind, colour, size) < std::tie(o.kind, o.colour, o.size); }
    };
    // A few sizes of a few colours are ever asked for; the bound keeps odd sizes from piling up.
    constexpr std::size_t MaxKept = 64;
    static std::mutex lock;
    static std::map<Key, std::shared_ptr<const rt::BitmapData>> kept;
    size = std::clamp(size, 1, 1024);
    const Key key {kind, colour, size};
    {
        std::lock_guard guard(lock);
        if (auto found = kept.find(key); found != kept.end())
            return found->second->clone();
    }
    std::shared_ptr<const rt::BitmapData> picture = paint(size, colour, shape);
    std::lock_guard guard(lock);
    if (kept.size() >= MaxKept)
        kept.clear();
    kept.emplace(key, picture);
    return picture->clone();
}

} // namespace

unsigned int GeneratedPicture::colourOf(std::string_view id)
{
    // FNV-1a: the same id gives the same colour on every run and every machine.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : id) {
        h ^= c;
        h *= 16777619u;
    }
    return Palette[h % (sizeof Palette / sizeof Palette[0])];
}

std::shared_ptr<rt::BitmapData> GeneratedPicture::person(std::string_view id, int size)
{
    Shape shape;
    shape.background = [](double u, double v) { return inEllipse(u, v, 0.5, 0.5, 0.5, 0.5); };
    shape.mark = [](double u, double v) {
        return inEllipse(u, v, 0.5, 0.38, 0.17, 0.17) || inEllipse(u, v, 0.5, 0.9, 0.3, 0.24);
    };
    return drawn(Kind::Person, colourOf(id), size, shape);
}

std::shared_ptr<rt::BitmapData> GeneratedPicture::cover(std::string_view id, int size)
{
    Shape shape;
    shape.background = [](double u, double v) {
        constexpr double r = 0.12;
        double cx = std::clamp(u, r, 1 - r), cy = std::clamp(v, r, 1 - r);
        return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= r * r;
    };
    shape.mark = [](double u, double v) {
        bool head = inEllipse(u, v, 0.43, 0.68, 0.13, 0.095);
        bool stem = u >= 0.5 && u <= 0.56 && v >= 0.26 && v <= 0.68;
        // The flag: from the top of the stem down to the right.
        bool flag = u >= 0.56 && u <= 0.74 && v >= 0.26 + (u - 0.56) * 0.5 && v <= 0.36 + (u - 0.56) * 0.5;
        return head || stem || flag;
    };
    return drawn(Kind::Cover, colourOf(id), size, shape);
}

} // namespace brimble
