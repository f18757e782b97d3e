#include "runtime/reflect/Function.h"

#include "runtime/reflect/Reflection.h"

namespace rt {

const ClassInfo& Function::classInfo() const
{
    static const ClassInfo& info = ClassInfo::declare("Function", true);
    return info;
}

std::string Function::toString() const
{
    return "function Function() {}";
}

} // namespace rt
