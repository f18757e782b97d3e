#pragma once

#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DisplayObject;
class MovieClip;
} // namespace rt

namespace brimble {

// The small vocabulary of frame scripts in symbol manifests. A script is an array of actions, run in
// order; "target" and "path" name a child by instance name from the symbol ("userImage",
// "panel.caption"; "" or absent is the symbol itself):
//   {"op": "stop"}, {"op": "play"}                                  optional "target"
//   {"op": "goto", "frame": 3 | "label": "imageProfile", "play": false}  optional "target"
//   {"op": "dispatch", "event": "FLASH_END", "bubbles": false}      on the symbol, not cancelable
//   {"op": "set", "target": "textfield", "property": "textColor", "value": "0x116785"}
//       or "from": "other.y" (a child's property) or "variable": "answerTime" in place of "value"
//   {"op": "var", "name": "position", "value": 3}                   a timeline variable
//   {"op": "filters", "target": "tab", "filters": [{"type": "glow", "color": ..., "alpha": ...,
//       "blurX": ..., "blurY": ..., "strength": ..., "quality": ..., "inner": ..., "knockout": ...},
//       {"type": "dropShadow", "distance": ..., "angle": ..., ...}]}     the child's only filters;
//       with "keep": "glow", a new description of the first filter goes into that timeline variable
//   {"op": "cacheAsBitmap", "target": "x"}    cacheAsBitmap on, with its concatenated matrix
//   {"op": "if", "cond": <condition>, "then": [...], "else": [...]}
//       conditions: {"exists": "path"}, {"truthy": <operand>}, {"nonEmpty": <operand>},
//       {"equals": [<operand>, <operand>]}, {"not": <condition>}, {"all": [...]}, {"any": [...]};
//       operands: {"value": v}, {"variable": "name"}, {"path": "child.property"}
//   {"op": "trace", "message": "text"}
//   {"op": "listen", "target": "button", "event": "click", "do": [actions]}
//   {"op": "hook", "name": "AccountSettings.frame1"}   a C++ hook registered with the library
// As in the original, scripts do not test children: a missing child raises rt::TypeError 1009.
class FrameScript {
public:
    struct Environment {
        std::function<void(std::string_view)> trace;
        std::function<std::function<void(rt::MovieClip&)>(std::string_view)> hook;
        // The listeners that the "listen" actions of one symbol instance have added, by action and
        // target: entering the frame again must not add another.
        struct Listening {
            const void* action;
            std::weak_ptr<rt::DisplayObject> target;
        };
        std::shared_ptr<std::vector<Listening>> listening {std::make_shared<std::vector<Listening>>()};
    };

    // Empty when the actions are well formed; otherwise what is wrong.
    static std::string check(const rt::Value& actions);
    static void run(const rt::Value& actions, rt::MovieClip& symbol, const Environment& env);

    // Display properties by name, as scripts and the validator read and write them. Unknown names
    // fall back to the object's dynamic members.
    static rt::Value getProperty(const rt::DisplayObject& object, std::string_view name);
    static void setProperty(rt::DisplayObject& object, std::string_view name, const rt::Value& value);
    // Whether setProperty knows `name` on an object of this kind ("TextField", "MovieClip", "Sprite",
    // "Shape", "SimpleButton", "Bitmap"), without falling back to a dynamic member.
    static bool hasProperty(std::string_view kind, std::string_view name);
    // A child by dotted instance-name path from `from`; null when a step is missing.
    static std::shared_ptr<rt::DisplayObject> resolve(rt::DisplayObject& from, std::string_view path);
};

} // namespace brimble
