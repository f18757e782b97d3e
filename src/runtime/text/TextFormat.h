#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace rt {

// Character and paragraph formatting; an unset attribute (nullopt) means "not given" when applied and
// "mixed" when read back from a range.
struct TextFormat {
    std::optional<std::string> align; // "left", "center", "right", "justify"
    std::optional<double> blockIndent;
    std::optional<bool> bold;
    std::optional<bool> bullet;
    std::optional<std::uint32_t> color;
    std::optional<std::string> font;
    std::optional<double> indent;
    std::optional<bool> italic;
    std::optional<bool> kerning;
    std::optional<double> leading;
    std::optional<double> leftMargin;
    std::optional<double> letterSpacing;
    std::optional<double> rightMargin;
    std::optional<double> size;
    std::optional<std::vector<double>> tabStops;
    std::optional<std::string> target;
    std::optional<bool> underline;
    std::optional<std::string> url;

    TextFormat() = default;
    TextFormat(std::optional<std::string> font, std::optional<double> size = {},
        std::optional<std::uint32_t> color = {}, std::optional<bool> bold = {}, std::optional<bool> italic = {},
        std::optional<bool> underline = {}, std::optional<std::string> url = {}, std::optional<std::string> target = {},
        std::optional<std::string> align = {}, std::optional<double> leftMargin = {},
        std::optional<double> rightMargin = {}, std::optional<double> indent = {}, std::optional<double> leading = {});

    // Every attribute that `other` sets overrides this one's.
    void merge(const TextFormat& other);
    // Keeps only the attributes equal in both (what a range read gives).
    void intersect(const TextFormat& other);
    // The format a field starts with: Times Roman 12, black, left aligned, no margins.
    static TextFormat fieldDefault();
    bool operator==(const TextFormat&) const = default;
};

} // namespace rt
