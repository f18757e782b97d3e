#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {
class BitmapData;
class Stage;
} // namespace rt

namespace brimble {

// One fault of a drawn screen: which screen, which object (its path of instance names from the
// stage down, a symbol's class where the object has no name), which rule, and what was measured.
struct LayoutIssue {
    std::string screen;
    std::string path;
    std::string rule; // one of the LayoutRule names below
    std::string detail;

    // "home: root.PvpListScreen.row3.friendsName: text-clipped: ..."
    std::string toString() const;
};

namespace LayoutRule {
inline constexpr std::string_view TextClipped = "text-clipped";
inline constexpr std::string_view TappableOffStage = "tappable-off-stage";
inline constexpr std::string_view LowContrast = "low-contrast";
inline constexpr std::string_view PlaceholderPicture = "placeholder-picture";
inline constexpr std::string_view TextOverText = "text-over-text";
inline constexpr std::string_view BlankTappable = "blank-tappable";
inline constexpr std::string_view ContentOffStage = "content-off-stage";
inline constexpr std::string_view TextCovered = "text-covered";
inline constexpr std::string_view RowTapFraction = "row-tap-fraction";
inline constexpr std::string_view UnlabelledField = "unlabelled-field";
} // namespace LayoutRule

struct LayoutCheckOptions {
    // Whether every picture the screen asked for has arrived or failed; until then an empty
    // picture holder is only waiting.
    bool picturesSettled {true};
    // The lowest contrast a text may have with what is drawn behind it.
    double minimumContrast {3.0};
    // The rules to run, by their names above; empty runs every rule.
    std::vector<std::string> rules {};
};

// Checks what a player sees on the stage, against `frame`, the stage as it was just drawn (at any
// scale): no shown text is clipped by its field (wider or taller than the field, with neither
// wrapping nor an auto-sized box to take it); no object that takes taps is cut by the stage's left,
// right or top edge; no shown text has less than the minimum contrast with the colour drawn behind
// it; no two shown texts with different words are drawn over each other where both can be seen; and
// no picture holder is left empty, showing the art's placeholder, once the pictures have settled;
// nothing that takes taps is a blank shape with neither a caption nor a mark; no shown text or drawn
// panel stands partly off the stage's left or right edge; no opaque drawing that is not the text's
// own background covers part of a shown text; no list row takes taps only on a small part of itself;
// and no empty input field is without a label beside or above it or a hint inside it.
// Hidden, transparent and fully masked objects are not looked at.
std::vector<LayoutIssue> checkLayout(const rt::Stage& stage, const rt::BitmapData& frame, std::string_view screenName,
    const LayoutCheckOptions& options = {});

// WCAG's contrast ratio of two 0xRRGGBB colours, from 1 (same) to 21 (black on white).
double contrastRatio(unsigned int rgbA, unsigned int rgbB);

} // namespace brimble
