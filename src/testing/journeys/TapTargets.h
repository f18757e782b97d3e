#pragma once

// Where a tap lands on the stage, as a person aiming at the screen finds it: the objects that show
// a text or bear a name, with whether a tap at their centre reaches them; the objects on top that
// take taps; and the paths of what a hit test reaches. The scripted player aims with it, and the
// screen census walks what it finds.

#include "runtime/geom/Rectangle.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
class Stage;
} // namespace rt

namespace brimble::testing {

// An object showing the text or bearing the name aimed at.
struct TapCandidate {
    std::shared_ptr<rt::DisplayObject> object;
    rt::Rectangle bounds;
    double x {0};
    double y {0};
    bool insideStage {false};
    std::string coveredBy; // empty: a hit test at its centre reaches it
};

// A thing on the screen on top that takes taps, where a finger would land on it.
struct Tappable {
    std::string path; // instance names from the screen down; a symbol's class where unnamed
    std::string label; // its caption or text, "" when none
    std::string hitPath; // the path of what a hit test at that point reaches (it, or a part of it)
    double x {0};
    double y {0};
};

// Every shown object showing that text (white space collapsed; another case only when none shows
// it exactly) or named so (its instance name, or the symbol it is built from), that a player could
// aim at; those a tap reaches first, top to bottom of the screen. Empty without a stage.
std::vector<TapCandidate> tapCandidates(const std::shared_ptr<rt::Stage>& stage, std::string_view textOrName);
// Why the first of those cannot be tapped: none shown, outside the stage, or what covers it.
std::string whyNotTappable(const std::shared_ptr<rt::Stage>& stage, std::string_view textOrName);
// Every shown object that listens for taps (or is a button), lies inside the stage and that a hit
// test at its centre reaches, top to bottom; one per point a finger can land on.
std::vector<Tappable> tappablesOnTop(const std::shared_ptr<rt::Stage>& stage);
// The instance names from the stage down to `object`; a symbol's class, else the object's class,
// where a part has no name of its own ("instance…").
std::string hitPath(const rt::Stage& stage, const rt::DisplayObject& object);

// What the aiming reads off the display list, for the player's other looks at the screen.
// White space runs as one blank, none at the ends.
std::string collapsed(std::string_view text);
// Depth first, in drawing order (so later means on top); hidden or transparent branches skipped.
void eachShown(const std::shared_ptr<rt::DisplayObject>& from,
    const std::function<void(const std::shared_ptr<rt::DisplayObject>&)>& visit);
// The caption a simple button's look shows (the text fields of its current state), "" when none.
std::string captionOf(const rt::DisplayObject& object);
bool isWithin(const rt::DisplayObject* inner, const rt::DisplayObject* outer);
// The object's class, name and text, for a failure's message.
std::string describe(const rt::DisplayObject& object);
// The last part of a qualified class name ("a::B" or "a.B").
std::string shortName(const std::string& qualified);

} // namespace brimble::testing
