#pragma once

#include "runtime/reflect/Reflection.h"
#include "runtime/values/Value.h"

#include <string>
#include <vector>

namespace brimble::util {

// Key lists of objects. A dictionary here is an rt::Object: its keys are texts.
class ObjectUtil {
public:
    // Dynamic values (objects, arrays, dynamic class instances, class objects): their enumerable
    // keys in order. Instances of sealed classes: the read-write accessors, then the variables,
    // of their type description. Nothing for an absent value.
    static std::vector<std::string> getKeys(const rt::Value& source);
    static std::vector<std::string> getKeys(const rt::ClassInfo* cls);
    // The number of enumerable keys; 0 for an absent value.
    static int countKeys(const rt::Value& myDictionary);
};

} // namespace brimble::util
