#include "async/FuncUtils.h"

#include "runtime/values/ScriptObject.h"

namespace brimble {

bool FuncUtils::isEmptyObject(const rt::Value& myObject)
{
    switch (myObject.type()) {
    case rt::Value::Type::Object:
        return myObject.asObject()->empty();
    case rt::Value::Type::Array: {
        const auto& a = myObject.asArray();
        return a->length() == 0 && (!a->namedOrNull() || a->namedOrNull()->empty());
    }
    case rt::Value::Type::Reference: {
        // Declared fields of a class are not enumerable; only members added at run time are.
        const auto& r = myObject.asReference();
        return !r || !r->dynamicMembers() || r->dynamicMembers()->empty();
    }
    default:
        return true;
    }
}

const std::shared_ptr<rt::Array>& FuncUtils::shuffleArray(const std::shared_ptr<rt::Array>& a)
{
    if (a)
        shuffleArray(a->items);
    return a;
}

} // namespace brimble
