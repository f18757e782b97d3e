#pragma once

#include <span>
#include <string>
#include <string_view>

namespace brimble {

// Reduces decorated Latin letters (accents, strokes, circled and full-width forms, ligatures) to
// their plain letters, for comparing catalogue names with what a player types. Characters outside
// the table pass unchanged.
class DiacriticsRemove {
public:
    // One row: the plain replacement (one or two letters) and the characters it replaces.
    struct Row {
        std::string_view base;
        std::u16string_view letters;
    };

    DiacriticsRemove();

    // The text with every listed character replaced by its row's base, in one pass.
    std::string Parse(std::string_view str) const;

    // The rows in table order; no character stands in two rows.
    static std::span<const Row> defaultDiacriticsRemovalMap();

private:
    // Builds the one code-point map that Parse reads (once per process).
    static void defaultDiacriticsRemovalMapSet();
};

} // namespace brimble
