/*
 * Maps property names to a constant table of accessor functions and routes reads and writes by
 * name through it. find picks the row by name and then tests at run time that the object is of a
 * kind that has the property. get and set use that row when there is one and otherwise fall back
 * to the object's own getMember and setMember. The table does not change, so a pointer to a row
 * can be kept, but it may be used only with objects that pass the row's applies test.
 */
#include "runtime/display/DisplayProperty.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/InteractiveObject.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"

#include <array>

namespace rt {

namespace {

bool any(const DisplayObject&)
{
    return true;
}
// The pointer form of dynamic_cast gives null on a mismatch, which makes this a plain test;
// classes derived from T pass too.
template<typename T> bool is(const DisplayObject& o)
{
    return dynamic_cast<const T*>(&o) != nullptr;
}
// The reference form of dynamic_cast throws std::bad_cast on a mismatch, so the typed accessors
// below rely on applies having accepted the object first.
template<typename T> const T& as(const DisplayObject& o)
{
    return dynamic_cast<const T&>(o);
}
template<typename T> T& as(DisplayObject& o)
{
    return dynamic_cast<T&>(o);
}

// A number property of DisplayObject itself.
#define RT_NUMBER(prop, setter)                                                                                        \
    DisplayProperty                                                                                                    \
    {                                                                                                                  \
#prop, any, [](const DisplayObject& o) { return Value(o.prop()); },                                            \
            [](DisplayObject & o, const Value& v) { o.setter(v.toNumber()); },                                         \
                [](const DisplayObject& o) { return static_cast<double>(o.prop()); },                                  \
                    [](DisplayObject & o, double v) { o.setter(v); }                                                   \
    }

// Names must be unique, because find stops at the first match. The size has to be raised with each
// added row: too small does not compile, while too large leaves a trailing row with an empty name
// and a null applies, which find would call for an empty name.
const std::array<DisplayProperty, 17> properties {
    RT_NUMBER(x, setX),
    RT_NUMBER(y, setY),
    RT_NUMBER(width, setWidth),
    RT_NUMBER(height, setHeight),
    RT_NUMBER(alpha, setAlpha),
    DisplayProperty {"visible", any, [](const DisplayObject& o) { return Value(o.visible()); },
        [](DisplayObject& o, const Value& v) { o.setVisible(v.toBoolean()); }, nullptr, nullptr},
    RT_NUMBER(scaleX, setScaleX),
    RT_NUMBER(scaleY, setScaleY),
    RT_NUMBER(rotation, setRotation),
    DisplayProperty {"name", any, [](const DisplayObject& o) { return Value(o.name()); }, nullptr, nullptr, nullptr},
    DisplayProperty {"cacheAsBitmap", any, [](const DisplayObject& o) { return Value(o.cacheAsBitmap()); },
        [](DisplayObject& o, const Value& v) { o.setCacheAsBitmap(v.toBoolean()); }, nullptr, nullptr},
    DisplayProperty {"mouseEnabled", is<InteractiveObject>,
        [](const DisplayObject& o) { return Value(as<InteractiveObject>(o).mouseEnabled()); },
        [](DisplayObject& o, const Value& v) { as<InteractiveObject>(o).setMouseEnabled(v.toBoolean()); }, nullptr,
        nullptr},
    DisplayProperty {"mouseChildren", is<DisplayObjectContainer>,
        [](const DisplayObject& o) { return Value(as<DisplayObjectContainer>(o).mouseChildren()); },
        [](DisplayObject& o, const Value& v) { as<DisplayObjectContainer>(o).setMouseChildren(v.toBoolean()); },
        nullptr, nullptr},
    DisplayProperty {"buttonMode", is<Sprite>, [](const DisplayObject& o) { return Value(as<Sprite>(o).buttonMode()); },
        [](DisplayObject& o, const Value& v) { as<Sprite>(o).setButtonMode(v.toBoolean()); }, nullptr, nullptr},
    DisplayProperty {"text", is<TextField>, [](const DisplayObject& o) { return Value(as<TextField>(o).text()); },
        [](DisplayObject& o, const Value& v) { as<TextField>(o).setText(v.toString()); }, nullptr, nullptr},
    DisplayProperty {"textColor", is<TextField>,
        [](const DisplayObject& o) { return Value(as<TextField>(o).textColor()); },
        [](DisplayObject& o, const Value& v) { as<TextField>(o).setTextColor(toUint32(v.toNumber())); }, nullptr,
        nullptr},
    DisplayProperty {"currentFrame", is<MovieClip>,
        [](const DisplayObject& o) { return Value(as<MovieClip>(o).currentFrame()); }, nullptr, nullptr, nullptr},
};

#undef RT_NUMBER

} // namespace

const DisplayProperty* DisplayProperty::find(const DisplayObject& object, std::string_view name)
{
    for (const auto& p : properties) {
        // The name alone settles the search: "text" asked of an object that is no TextField gives
        // null here, without looking at later rows.
        if (p.name == name)
            return p.applies(object) ? &p : nullptr;
    }
    return nullptr;
}

Value DisplayProperty::get(const DisplayObject& object, std::string_view name)
{
    if (const auto* p = find(object, name))
        return p->read(object);
    return object.getMember(name);
}

void DisplayProperty::set(DisplayObject& object, std::string_view name, const Value& value)
{
    const auto* p = find(object, name);
    // A read-only row has no write function, so setting "currentFrame" on a MovieClip goes on to
    // setMember, just as an unknown name does.
    if (p && p->write)
        return p->write(object, value);
    object.setMember(name, value);
}

} // namespace rt
