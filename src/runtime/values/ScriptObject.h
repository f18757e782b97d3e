#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {

struct ClassInfo;

// Base of every class instance that script-level code can hold in a Value: models, records,
// display objects. Its declared members are reached by name through the reflection registry
// (RT_CLASS and RT_REFLECT beside each class, see Reflection.h); dynamic classes also carry a bag
// of members added at run time.
class ScriptObject : public std::enable_shared_from_this<ScriptObject> {
public:
    virtual ~ScriptObject() = default;

    // The registered class of this instance (most derived).
    virtual const ClassInfo& classInfo() const = 0;
    // The record every registered class derives from: the original's Object.
    static const ClassInfo& staticClassInfo();

    // "pkg::Class", or "Class" without package.
    std::string qualifiedClassName() const;
    // Reflected field, else dynamic member; undefined when neither exists.
    Value getMember(std::string_view name) const;
    // Throws rt::ReferenceError for an unknown name on a sealed class, or a read-only field.
    void setMember(std::string_view name, Value v);
    bool hasMember(std::string_view name) const;
    // Dynamic members; null for instances of sealed classes that never received one.
    Object* dynamicMembers() const { return _dynamic.get(); }
    // String(x) of an instance: "[object Class]".
    virtual std::string toString() const;

private:
    mutable std::shared_ptr<Object> _dynamic;
    friend struct ClassInfo;
};

} // namespace rt
