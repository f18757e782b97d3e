#include "ScriptObject.h"

// Placeholder until the class registry lands: instances only carry dynamic members.
namespace rt {

std::string ScriptObject::qualifiedClassName() const { return "Object"; }

Value ScriptObject::getMember(std::string_view name) const
{
    return _dynamic ? _dynamic->get(name) : Value();
}

void ScriptObject::setMember(std::string_view name, Value v)
{
    if (!_dynamic)
        _dynamic = Object::create();
    _dynamic->set(name, std::move(v));
}

bool ScriptObject::hasMember(std::string_view name) const { return _dynamic && _dynamic->has(name); }

std::string ScriptObject::toString() const { return "[object " + qualifiedClassName() + "]"; }

} // namespace rt
