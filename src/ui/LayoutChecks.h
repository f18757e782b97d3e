#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace rt {
class BitmapData;
class DisplayObject;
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
inline constexpr std::string_view UnfilledText = "unfilled-text";
inline constexpr std::string_view TextCut = "text-cut";
inline constexpr std::string_view UntitledBar = "untitled-bar";
inline constexpr std::string_view EmptyGroup = "empty-group";
// Every rule, in the order above.
inline constexpr std::string_view All[]
    = {TextClipped, TappableOffStage, LowContrast, PlaceholderPicture, TextOverText, BlankTappable, ContentOffStage,
        TextCovered, RowTapFraction, UnlabelledField, UnfilledText, TextCut, UntitledBar, EmptyGroup};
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
// no empty input field is without a label beside or above it or a hint inside it; no shown text
// reads what a value never filled in leaves ("undefined", "null", "NaN", "[object ...", a key of the
// English translation table, a "{placeholder}"); no text's letters run past the side of the mask
// or scroll window that shows it, or out of the panel it stands on; no header or tab bar shows
// without a title; and no heading of a list stands over a group with nothing in it.
// Hidden, transparent and fully masked objects are not looked at.
std::vector<LayoutIssue> checkLayout(const rt::Stage& stage, const rt::BitmapData& frame, std::string_view screenName,
    const LayoutCheckOptions& options = {});

// Whether the object answers a tap: a button, a sprite in button mode, or a listener for clicks,
// presses or releases.
bool takesTaps(const rt::DisplayObject& object);

// Whether the text is a key of the English translation table (the game's "LOADING_DATA") that
// stands for another text, which a player should read instead ("SMS" stands for itself).
bool isTranslationKey(std::string_view text);

// WCAG's contrast ratio of two 0xRRGGBB colours, from 1 (same) to 21 (black on white).
double contrastRatio(unsigned int rgbA, unsigned int rgbB);

} // namespace brimble
