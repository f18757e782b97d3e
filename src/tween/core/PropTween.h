#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <string>

namespace rt {
class DisplayObject;
struct DisplayProperty;
struct FieldInfo;
}

namespace brimble {

class TweenPlugin;

// One property being tweened: a node of a tween's (or a plugin's) list. The way to read and
// write the member is worked out once, when the entry is made, so that a render looks up no
// names: a display property, a declared field, a function member, a plugin, or a member by name.
class PropTween final : public std::enable_shared_from_this<PropTween> {
public:
    PropTween(const rt::Value& target, std::string property, double start, double change, std::string name,
        bool isPlugin, const std::shared_ptr<PropTween>& next = nullptr, int priority = 0);

    // Applies `value` to the member (a call when it is a function member).
    void set(double value);
    // Whether applying may run code that changes the list being walked.
    bool runsCode() const { return f || pg || _field; }

    // Members of any target by name: display properties first, then fields and dynamic members.
    static rt::Value read(const rt::Value& target, std::string_view name);
    static void write(const rt::Value& target, std::string_view name, const rt::Value& value);

    rt::Value t;
    std::string p;
    double s;
    double c;
    bool f { false };
    int pr { 0 };
    bool pg { false };
    std::string n;
    bool r { false };
    std::shared_ptr<PropTween> _next;
    PropTween* _prev { nullptr };

    // For a plugin entry, the plugin.
    TweenPlugin* plugin() const { return _plugin; }

private:
    rt::DisplayObject* _display { nullptr };
    const rt::DisplayProperty* _displayProperty { nullptr };
    const rt::FieldInfo* _field { nullptr };
    rt::ScriptObject* _object { nullptr };
    TweenPlugin* _plugin { nullptr };
};

} // namespace brimble
