#pragma once

#include "runtime/values/Value.h"

#include <string_view>

namespace rt {

class DisplayObject;

// A display property reached by name ("x", "alpha", "visible", "text", ...), as scripts and
// tweens address them. A property is looked up once and then read and written through its
// accessors, so that code driving it every frame does no name lookup.
struct DisplayProperty {
    std::string_view name;
    // Whether the object is of a kind that has the property (a text field's "text", ...).
    bool (*applies)(const DisplayObject&);
    Value (*read)(const DisplayObject&);
    // Null for a read-only property.
    void (*write)(DisplayObject&, const Value&);
    // The numeric accessors of a number property; null otherwise.
    double (*readNumber)(const DisplayObject&);
    void (*writeNumber)(DisplayObject&, double);

    // The property of that name the object has; null when it has none.
    static const DisplayProperty* find(const DisplayObject& object, std::string_view name);
    // By name; names that are no display property of the object reach its members.
    static Value get(const DisplayObject& object, std::string_view name);
    static void set(DisplayObject& object, std::string_view name, const Value& value);
};

} // namespace rt
