#pragma once

#include "runtime/display/Timeline.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/text/TextFormat.h"
#include "runtime/values/Value.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// One art symbol as its manifest describes it (assets/symbols/*.json). A manifest file holds one
// symbol object, or {"symbols": [...]} for a family. A symbol object:
//   "name"        class name as drawn ("Intro640x1136", "logOutBTN_16")
//   "package"     optional ("TemporaryItems_AccountSettingsScreen_fla_fla", "ui.assets")
//   "base"        "MovieClip", "SimpleButton" or a registered widget base ("Button", ...)
//   "totalFrames" frame count (default 1)
//   "bounds"      optional [x, y, width, height]: the placeholder artwork of the symbol itself
//   "fill"        optional placeholder colour (number or "0xRRGGBB")
//   "shape", "radius", "line", "ink", "colors": the placeholder's shape (PlaceholderArt), for the
//                 symbol's bounds and for any child drawn as a placeholder
//   "labels"      [{"name": "normal", "frame": 1}, ...]
//   "children"    [{"name", "kind" ("TextField", "MovieClip", "Sprite", "Shape", "SimpleButton",
//                   "Bitmap") or "class" (another symbol), "declared" (default true; false: reached
//                   by name only), "frames": [first, last] (default the whole timeline), "rect":
//                   [x, y, w, h], "format" (font, size, color, bold, italic, underline, align,
//                   leading), "text", "multiline", "wordWrap", "type", "autoSize", "mask" (the
//                   instance name of a sibling that masks this child while both stand), "scale"
//                   (a nested symbol drawn enlarged or reduced)}]
//   "variables"   [{"name", "type" ("String", "int", "Number", "Boolean", "*"), "default"}]
//   "scripts"     {"1": [action, ...], "11": [...]}: frame scripts in the vocabulary of FrameScript
//   "events"      [{"type": "FLASH_END", "frame": 11, "bubbles": false}]: timeline events the
//                 validator checks
//   "alternates"  [["friendsName", "upperTextfield"], ...]: groups of text fields that share one
//                 place by design (only one of them is filled in a given state, or one is the
//                 other's shadow); the validator lets the texts of a group intersect
class SymbolManifest {
public:
    struct Child {
        std::string name;
        std::string kind; // empty when `className` is set
        std::string className;
        bool declared {true};
        int firstFrame {1};
        int lastFrame {1};
        std::optional<rt::Rectangle> rect;
        std::optional<rt::TextFormat> format;
        rt::Value properties; // the child's object in the manifest, for the less common settings
    };
    struct Variable {
        std::string name;
        std::string type;
        rt::Value defaultValue;
    };
    struct Event {
        std::string type;
        int frame {1};
        bool bubbles {false};
    };

    // Throws rt::ArgumentError naming the symbol (and the frame, for scripts) when the object is
    // not a valid manifest.
    static SymbolManifest fromValue(const rt::Value& symbol, std::string_view source = {});
    // All symbols of one manifest file's parsed text.
    static std::vector<SymbolManifest> fromFile(const rt::Value& file, std::string_view source = {});

    // A value as a timeline variable of the declared type holds it once written ("int" truncates,
    // "String" takes the text, ...); "*" keeps it as given.
    static rt::Value typedValue(const std::string& type, const rt::Value& value);
    // The declared variable of that name; null when there is none.
    const Variable* variable(std::string_view name) const;

    // "pkg::Name", or "Name" without a package.
    std::string qualifiedName() const { return package.empty() ? name : package + "::" + name; }

    std::string name;
    std::string package;
    std::string base {"MovieClip"};
    int totalFrames {1};
    std::optional<rt::Rectangle> bounds;
    std::uint32_t fill {0xCCCCCC};
    std::vector<rt::FrameLabel> labels;
    std::vector<Child> children;
    std::vector<Variable> variables;
    std::map<int, rt::Value> scripts; // frame -> array of actions
    std::vector<Event> events;
    std::vector<std::vector<std::string>> alternates;
    rt::Value properties; // the symbol's object in the manifest: its artwork's "shape", "line", ...
    std::string source; // the file it came from, for messages
};

} // namespace brimble
