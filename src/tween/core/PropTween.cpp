#include "tween/core/PropTween.h"

#include "runtime/display/DisplayObject.h"
#include "runtime/display/DisplayProperty.h"
#include "runtime/reflect/Function.h"
#include "runtime/reflect/Reflection.h"
#include "tween/plugins/TweenPlugin.h"

namespace brimble {

PropTween::PropTween(const rt::Value& target, std::string property, double start, double change, std::string name,
    bool isPlugin, const std::shared_ptr<PropTween>& next, int priority)
    : t(target)
    , p(std::move(property))
    , s(start)
    , c(change)
    , pr(priority)
    , pg(isPlugin)
    , n(std::move(name))
    , _next(next)
{
    if (next)
        next->_prev = this;
    if (isPlugin) {
        _plugin = target.as<TweenPlugin>().get();
        return;
    }
    f = rt::isFunction(read(target, p));
    if (f)
        return;
    if (auto d = target.as<rt::DisplayObject>()) {
        _display = d.get();
        _displayProperty = rt::DisplayProperty::find(*d, p);
        if (_displayProperty && (_displayProperty->write || _displayProperty->writeNumber))
            return;
        _displayProperty = nullptr;
    }
    if (auto o = target.as<rt::ScriptObject>()) {
        _object = o.get();
        const rt::FieldInfo* field = o->classInfo().field(p);
        if (field && field->setter)
            _field = field;
    }
}

void PropTween::set(double value)
{
    if (_plugin)
        return _plugin->setRatio(value);
    if (f) {
        auto fn = read(t, p).as<rt::Function>();
        if (fn)
            fn->call({ value });
        return;
    }
    if (_displayProperty) {
        if (_displayProperty->writeNumber)
            return _displayProperty->writeNumber(*_display, value);
        return _displayProperty->write(*_display, value);
    }
    if (_field)
        return _field->setter(*_object, value);
    write(t, p, value);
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
