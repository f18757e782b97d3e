/*
 * Resolves once how a tweened member is to be written, then applies values along that route. The
 * constructor tries plugin, function member, display property and declared field in that order,
 * and falls back to access by name. Its choice in `_kind` decides which cached pointer `setSlow`
 * may use, while `set` handles numeric display properties inline.
 */
#include "tween/core/PropTween.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/display/DisplayProperty.h"
#include "runtime/reflect/Function.h"
#include "runtime/reflect/Reflection.h"
#include "tween/plugins/TweenPlugin.h"

namespace brimble {

PropTween::PropTween(const rt::Value& target, std::string property, double start, double change, std::string name,
    bool isPlugin, const std::shared_ptr<PropTween>& next, int priority)
    : s(start)
    , c(change)
    , _next(next)
    , t(target)
    , p(std::move(property))
    , pr(priority)
    , pg(isPlugin)
    , n(std::move(name))
{
    // Only the back link is made here. `_prev` owns nothing, so the creator must hold this entry,
    // which in turn owns `next`.
    if (next)
        next->_prev = this;
    if (isPlugin) {
        _plugin = target.as<TweenPlugin>().get();
        _kind = Kind::Plugin;
        return;
    }
    f = rt::isFunction(read(target, p));
    if (f) {
        _kind = Kind::Function;
        return;
    }
    if (auto d = target.as<rt::DisplayObject>()) {
        _display = d.get();
        _displayProperty = rt::DisplayProperty::find(*d, p);
        if (_displayProperty && _displayProperty->writeNumber) {
            _writeNumber = _displayProperty->writeNumber;
            _kind = Kind::DisplayNumber;
            return;
        }
        if (_displayProperty && _displayProperty->write) {
            _kind = Kind::DisplayValue;
            return;
        }
        // An unwritable display property is dropped, so the target can still be matched as a
        // script object below.
        _displayProperty = nullptr;
    }
    if (auto o = target.as<rt::ScriptObject>()) {
        _object = o.get();
        const rt::FieldInfo* field = o->classInfo().field(p);
        // A field without a setter keeps the kind Member and is written by name.
        if (field && field->setter) {
            _field = field;
            _kind = Kind::Field;
        }
    }
}

void PropTween::setSlow(double value)
{
    switch (_kind) {
    case Kind::Plugin:
        return _plugin->setRatio(value);
    case Kind::Function:
        // The function is read again on each call, so a replaced one takes effect; if the member
        // no longer holds a function, nothing happens.
        if (auto fn = read(t, p).as<rt::Function>())
            fn->call({value});
        return;
    case Kind::DisplayValue:
        return _displayProperty->write(*_display, value);
    case Kind::Field:
        return _field->setter(*_object, value);
    default:
        return write(t, p, value);
    }
}

rt::Value PropTween::read(const rt::Value& target, std::string_view name)
{
    if (auto d = target.as<rt::DisplayObject>())
        return rt::DisplayProperty::get(*d, name);
    return target.get(name);
}

void PropTween::write(const rt::Value& target, std::string_view name, const rt::Value& value)
{
    if (auto d = target.as<rt::DisplayObject>())
        return rt::DisplayProperty::set(*d, name, value);
    if (auto o = target.as<rt::ScriptObject>())
        return o->setMember(name, value);
    target.set(name, value);
}

} // namespace brimble
