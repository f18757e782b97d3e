/*
 * Draws small pictures from formulas and returns them as PNG bytes, with no image files involved.
 * Each public drawing function picks a colour by hashing its key and hands paint two yes-or-no
 * tests over a unit square, one for the background shape and one for the white mark. paint samples
 * those tests for each pixel, blends the results into an RGBA buffer and passes it to encode,
 * which wraps it as a PNG using zlib. No state changes between calls, so the output depends only
 * on the arguments.
 */
#include "Pictures.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <functional>
#include <vector>

namespace devserver::Pictures {

namespace {

// The client's stand-in pictures draw in the same colours: a white mark stays readable on each.
constexpr std::array<std::uint32_t, 8> Palette {
    0x116785, 0x2B1B4A, 0x188FCD, 0xE5484D, 0x5E8C00, 0xC4501A, 0x00A1D6, 0x6B4FA0};

// Nine samples a pixel give ten possible alpha levels. The cost grows with the square of this
// number: a 1024 by 1024 picture already calls the background test about 9.4 million times.
constexpr int Samples = 3; // per axis, for smooth edges
constexpr int MaxSide = 1024;

// Block letters, five columns by seven rows, for the initials.
struct Glyph {
    char c;
    // Top row first, '#' for a set pixel. Every row needs its five characters, because letters
    // indexes columns 0 to 4 without checking the length.
    std::array<const char*, 7> rows;
};
constexpr Glyph Font[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'D', {"####.", "#...#", "#...#", "#...#", "#...#", "#...#", "####."}},
    {'E', {"#####", "#....", "#....", "####.", "#....", "#....", "#####"}},
    {'F', {"#####", "#....", "#....", "####.", "#....", "#....", "#...."}},
    {'G', {".###.", "#...#", "#....", "#.###", "#...#", "#...#", ".####"}},
    {'H', {"#...#", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'I', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "#####"}},
    {'J', {"..###", "...#.", "...#.", "...#.", "...#.", "#..#.", ".##.."}},
    {'K', {"#...#", "#..#.", "#.#..", "##...", "#.#..", "#..#.", "#...#"}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'M', {"#...#", "##.##", "#.#.#", "#.#.#", "#...#", "#...#", "#...#"}},
    {'N', {"#...#", "##..#", "#.#.#", "#..##", "#...#", "#...#", "#...#"}},
    {'O', {".###.", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'Q', {".###.", "#...#", "#...#", "#...#", "#.#.#", "#..#.", ".##.#"}},
    {'R', {"####.", "#...#", "#...#", "####.", "#.#..", "#..#.", "#...#"}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'T', {"#####", "..#..", "..#..", "..#..", "..#..", "..#..", "..#.."}},
    {'U', {"#...#", "#...#", "#...#", "#...#", "#...#", "#...#", ".###."}},
    {'V', {"#...#", "#...#", "#...#", "#...#", "#...#", ".#.#.", "..#.."}},
    {'W', {"#...#", "#...#", "#...#", "#.#.#", "#.#.#", "#.#.#", ".#.#."}},
    {'X', {"#...#", "#...#", ".#.#.", "..#..", ".#.#.", "#...#", "#...#"}},
    {'Y', {"#...#", "#...#", ".#.#.", "..#..", "..#..", "..#..", "..#.."}},
    {'Z', {"#####", "....#", "...#.", "..#..", ".#...", "#....", "#####"}},
    {'0', {".###.", "#...#", "#..##", "#.#.#", "##..#", "#...#", ".###."}},
    {'1', {"..#..", ".##..", "..#..", "..#..", "..#..", "..#..", ".###."}},
    {'2', {".###.", "#...#", "....#", "...#.", "..#..", ".#...", "#####"}},
    {'3', {"####.", "....#", "....#", ".###.", "....#", "....#", "####."}},
    {'4', {"...#.", "..##.", ".#.#.", "#..#.", "#####", "...#.", "...#."}},
    {'5', {"#####", "#....", "####.", "....#", "....#", "#...#", ".###."}},
    {'6', {".###.", "#....", "#....", "####.", "#...#", "#...#", ".###."}},
    {'7', {"#####", "....#", "...#.", "..#..", ".#...", ".#...", ".#..."}},
    {'8', {".###.", "#...#", "#...#", ".###.", "#...#", "#...#", ".###."}},
    {'9', {".###.", "#...#", "#...#", ".####", "....#", "....#", ".###."}},
};

// Returns null for a character the font lacks, which includes all lower-case letters, so callers
// convert to upper case first. The pointer leads into the static Font and stays valid after the
// call.
const Glyph* glyphOf(char c)
{
    for (const auto& g : Font)
        if (g.c == c)
            return &g;
    return nullptr;
}

// A point (u, v) in 0..1 of the shape's square: inside the background, inside the white mark.
using Test = std::function<bool(double, double)>;

bool inEllipse(double u, double v, double cx, double cy, double rx, double ry)
{
    double dx = (u - cx) / rx, dy = (v - cy) / ry;
    return dx * dx + dy * dy <= 1;
}

// Even-odd rule: counts the edges crossed by a ray going from the point towards larger u, and an
// odd count means inside. The first half of the condition also keeps horizontal edges out, so yj -
// yi is never zero in the division.
bool inPolygon(double u, double v, const std::vector<std::pair<double, double>>& points)
{
    bool inside = false;
    for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
        auto [xi, yi] = points[i];
        auto [xj, yj] = points[j];
        if ((yi > v) != (yj > v) && u < (xj - xi) * (v - yi) / (yj - yi) + xi)
            inside = !inside;
    }
    return inside;
}

// Most significant byte first, as PNG wants: 70 becomes 00 00 00 46 in hex.
void putU32(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((v >> shift) & 0xFF));
}

// The length field counts the data alone, while the checksum covers type and data together, hence
// the joined body. The type must have at least four characters.
void chunk(std::string& out, const char* type, const std::string& data)
{
    putU32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    putU32(out,
        static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Expects rgba to hold exactly width * height * 4 bytes, rows from top to bottom. Each row gets a
// leading 0, the PNG filter type for "unfiltered", so a 70 pixel row takes 281 bytes before
// compression.
std::string encode(int width, int height, const std::string& rgba)
{
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (1 + 4 * static_cast<size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0);
        raw.append(rgba, static_cast<size_t>(y) * 4 * static_cast<size_t>(width), 4 * static_cast<size_t>(width));
    }
    // compressBound gives the worst case; compress then writes the real length into size, and
    // packed is cut to it so that no padding ends up in the IDAT chunk.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
        static_cast<uLong>(raw.size()));
    packed.resize(size);
    // The explicit lengths here and in the header matter: a plain literal would end at its first
    // zero byte, and the header needs all five of these bytes to reach its 13.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    putU32(header, static_cast<std::uint32_t>(width));
    putU32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", {});
    return png;
}

// Draws in a box of the area: `square` keeps the shape in the middle square of the shorter
// side (a disc), otherwise the shape spans the whole area and only the mark keeps its aspect.
std::string paint(int width, int height, std::uint32_t colour, bool square, const Test& background, const Test& mark)
{
    // Zero and negative sizes become 1, which keeps side above zero for the divisions below. The
    // sides are limited separately, so 2048 by 512 is drawn as 1024 by 512.
    width = std::clamp(width, 1, MaxSide);
    height = std::clamp(height, 1, MaxSide);
    const double side = std::min(width, height);
    const double ox = (width - side) / 2, oy = (height - side) / 2;
    std::string rgba(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, '\0');
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int inside = 0, marked = 0;
            for (int sy = 0; sy < Samples; ++sy) {
                for (int sx = 0; sx < Samples; ++sx) {
                    double px = x + (sx + 0.5) / Samples, py = y + (sy + 0.5) / Samples;
                    // The mark is always laid out in the middle square.
                    double mu = (px - ox) / side, mv = (py - oy) / side;
                    double bu = square ? mu : px / width, bv = square ? mv : py / height;
                    // The mark is tested only where the background holds, so it can never stick
                    // out of the shape; the shoulders drawn by person rely on this, as their
                    // ellipse reaches below the square.
                    if (!background(bu, bv))
                        continue;
                    ++inside;
                    if (mark(mu, mv))
                        ++marked;
                }
            }
            // Skipping leaves the pixel at its initial zeros, fully clear, and avoids dividing by
            // zero below.
            if (inside == 0)
                continue;
            // The white share is taken over the samples inside the shape, not over all nine, so an
            // edge pixel keeps its full colour and only its alpha drops. With 3 samples inside and
            // 1 marked, red 0x11 becomes 17 * 2/3 + 255 / 3, rounded to 96, and alpha becomes 85.
            double m = double(marked) / inside;
            size_t at = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
            for (int channel = 0; channel < 3; ++channel) {
                double c = ((colour >> (16 - 8 * channel)) & 0xFF) * (1 - m) + 255 * m;
                rgba[at + static_cast<size_t>(channel)] = static_cast<char>(std::lround(c));
            }
            rgba[at + 3] = static_cast<char>(std::lround(255.0 * inside / (Samples * Samples)));
        }
    }
    return encode(width, height, rgba);
}

Test disc()
{
    return [](double u, double v) { return inEllipse(u, v, 0.5, 0.5, 0.5, 0.5); };
}

// Up to two block letters side by side across the middle of the square.
Test letters(const std::string& text)
{
    std::vector<const Glyph*> glyphs;
    for (char c : text)
        if (auto g = glyphOf(c))
            glyphs.push_back(g);
    const double cell = 0.055; // one font pixel, in units of the square
    const double gap = cell;
    // Two letters take 10 cells and one gap, 11 * 0.055 = 0.605 of the square, so they start at
    // 0.1975. A single letter is 0.275 wide and starts at 0.3625.
    const double total = double(glyphs.size()) * 5 * cell + double(glyphs.size() > 1 ? glyphs.size() - 1 : 0) * gap;
    const double left = 0.5 - total / 2, top = 0.5 - 3.5 * cell;
    // Everything is captured by value because the test outlives this call. x is moved back by one
    // letter and its gap for each glyph passed; a point in the gap turns negative for the next
    // glyph and ends as false.
    return [glyphs, cell, gap, left, top](double u, double v) {
        int row = static_cast<int>(std::floor((v - top) / cell));
        if (row < 0 || row >= 7)
            return false;
        double x = u - left;
        for (const Glyph* g : glyphs) {
            if (x >= 0 && x < 5 * cell)
                return g->rows[static_cast<size_t>(row)][static_cast<int>(x / cell)] == '#';
            x -= 5 * cell + gap;
        }
        return false;
    };
}

} // namespace

std::string coverKey(std::string_view file)
{
    if (auto slash = file.rfind('/'); slash != std::string_view::npos)
        file.remove_prefix(slash + 1);
    if (auto dot = file.rfind('.'); dot != std::string_view::npos && dot > 0)
        file = file.substr(0, dot);
    // The "cover" prefix goes only when nothing but digits follows: "cover12" gives "12", while
    // "cover-disco" and a bare "cover" stay whole.
    std::string_view id = file.substr(file.rfind("cover", 0) == 0 ? 5 : 0);
    const bool digits
        = !id.empty() && std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isdigit(c); });
    return std::string(digits ? id : file);
}

std::uint32_t colourOf(std::string_view key)
{
    // FNV-1a: the same key gives the same colour on every run and every machine.
    std::uint32_t h = 2166136261u;
    for (unsigned char c : key)
        h = (h ^ c) * 16777619u;
    // The palette's order and size are part of the result: changing either recolours existing
    // keys. "7" lands on entry 6 and "8" on entry 7.
    return Palette[h % Palette.size()];
}

std::string initialsOf(std::string_view first, std::string_view last)
{
    auto initial = [](std::string_view word) -> std::string {
        for (unsigned char c : word)
            if (std::isalnum(c))
                return std::string(1, static_cast<char>(std::toupper(c)));
        return {};
    };
    // "Jean Luc Picard" with no last name gives "J", then "P" from the text after the final space.
    // A word without letters or digits adds nothing.
    std::string out = initial(first);
    if (!last.empty()) {
        out += initial(last);
    } else {
        // A full name in one text: the first letter of its last word.
        auto space = first.find_last_of(' ');
        if (space != std::string_view::npos && !out.empty())
            out += initial(first.substr(space + 1));
    }
    return out.substr(0, 2);
}

std::string person(std::string_view key, std::string_view initials, int width, int height)
{
    std::string shown;
    // Filters again because callers may pass raw text: "h-w" is drawn as "HW". Capitals are needed
    // as the font has no others.
    for (unsigned char c : initials)
        if (std::isalnum(c) && shown.size() < 2)
            shown += static_cast<char>(std::toupper(c));
    Test mark = shown.empty() ? Test([](double u, double v) {
        return inEllipse(u, v, 0.5, 0.38, 0.17, 0.17) || inEllipse(u, v, 0.5, 0.9, 0.3, 0.24);
    })
                              : letters(shown);
    return paint(width, height, colourOf(key), true, disc(), mark);
}

std::string cover(std::string_view key, int width, int height)
{
    const double radius = 0.12;
    Test background = [radius](double u, double v) {
        // The nearest point of the inner square, 0.12 in from each side, must lie within the
        // radius. Along the sides that is a straight border; at the corner (0, 0) the squared
        // distance 0.0288 exceeds 0.0144, so it stays clear.
        double cx = std::clamp(u, radius, 1 - radius), cy = std::clamp(v, radius, 1 - radius);
        return (u - cx) * (u - cx) + (v - cy) * (v - cy) <= radius * radius;
    };
    Test note = [](double u, double v) {
        // The stem's right edge at 0.56 meets both the head's right end, 0.43 + 0.13, and the
        // start of the flag, so moving one part means moving the others.
        bool head = inEllipse(u, v, 0.43, 0.68, 0.13, 0.095);
        bool stem = u >= 0.5 && u <= 0.56 && v >= 0.26 && v <= 0.68;
        bool flag = u >= 0.56 && u <= 0.74 && v >= 0.26 + (u - 0.56) * 0.5 && v <= 0.36 + (u - 0.56) * 0.5;
        return head || stem || flag;
    };
    return paint(width, height, colourOf(key), false, background, note);
}

std::string backdrop(std::string_view key, int width, int height)
{
    return paint(
        width, height, colourOf(key), false, [](double, double) { return true; }, [](double, double) { return false; });
}

std::string badge(std::string_view key, int width, int height)
{
    std::vector<std::pair<double, double>> star;
    for (int i = 0; i < 10; ++i) {
        // Outer and inner corners alternate every 36 degrees, starting straight up since v grows
        // downwards. The centre sits at 0.53 because a five-pointed star reaches higher than it
        // hangs: it spans about 0.17 to 0.82.
        double r = i % 2 ? 0.15 : 0.36;
        double a = -M_PI / 2 + M_PI * i / 5;
        star.emplace_back(0.5 + r * std::cos(a), 0.53 + r * std::sin(a));
    }
    return paint(
        width, height, colourOf(key), true, disc(), [star](double u, double v) { return inPolygon(u, v, star); });
}

} // namespace devserver::Pictures
