#pragma once

#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class DisplayObject;
struct DisplayProperty;
struct FieldInfo;
} // namespace rt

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
    void set(double value)
    {
        if (_kind == Kind::DisplayNumber)
            return _writeNumber(*_display, value);
        setSlow(value);
    }
    // Whether applying may run code that changes the list being walked.
    bool runsCode() const { return _kind == Kind::Function || _kind == Kind::Plugin || _kind == Kind::Field; }

    // Members of any target by name: display properties first, then fields and dynamic members.
    static rt::Value read(const rt::Value& target, std::string_view name);
    static void write(const rt::Value& target, std::string_view name, const rt::Value& value);

    // For a plugin entry, the plugin.
    TweenPlugin* plugin() const { return _plugin; }

    // What a render reads comes first, so that one entry's hot fields share a cache line.
    double s;
    double c;
    std::shared_ptr<PropTween> _next;
    PropTween* _prev {nullptr};

private:
    enum class Kind : std::uint8_t { DisplayNumber, DisplayValue, Field, Function, Plugin, Member };
    Kind _kind {Kind::Member};
    rt::DisplayObject* _display {nullptr};
    void (*_writeNumber)(rt::DisplayObject&, double) {nullptr};
    const rt::DisplayProperty* _displayProperty {nullptr};
    const rt::FieldInfo* _field {nullptr};
    rt::ScriptObject* _object {nullptr};
    TweenPlugin* _plugin {nullptr};
    void setSlow(double value);

public:
    rt::Value t;
    std::string p;
    bool f {false};
    int pr {0};
    bool pg {false};
    std::string n;
    bool r {false};
};

} // namespace brimble
