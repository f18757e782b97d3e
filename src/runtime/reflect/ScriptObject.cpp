/*
 * Resolves script member access through ClassInfo: a declared field is looked up first, and the
 * object's dynamic members, where it has them, serve reads of names the class does not declare.
 */
#include "runtime/values/ScriptObject.h"

#include "runtime/reflect/Reflection.h"

namespace rt {

const ClassInfo& ScriptObject::staticClassInfo()
{
    static const ClassInfo& info = *ClassInfo::forName("Object");
    return info;
}

std::string ScriptObject::qualifiedClassName() const
{
    if (const auto* cls = dynamic_cast<const ClassObject*>(this))
        return cls->represented().qualifiedName;
    return classInfo().qualifiedName;
}

Value ScriptObject::getMember(std::string_view name) const
{
    // A declared field hides a dynamic one of the same name even when it cannot be read: the
    // result is then an undefined Value, though hasMember() says true.
    if (const FieldInfo* f = classInfo().field(name))
        return f->readable() && f->getter ? f->getter(*this) : Value();
    return _dynamic ? _dynamic->get(name) : Value();
}

void ScriptObject::setMember(std::string_view name, Value v)
{
    classInfo().set(*this, name, v);
}

bool ScriptObject::hasMember(std::string_view name) const
{
    return classInfo().field(name) != nullptr || (_dynamic && _dynamic->has(name));
}

std::string ScriptObject::toString() const
{
    return "[object " + std::string(classInfo().name()) + "]";
}

} // namespace rt
