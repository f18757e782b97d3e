#pragma once

#include "runtime/values/Value.h"

namespace brimble::util::objects {

// Deep copies and emptiness of data values.
class ObjectUtil {
public:
    // A copy through AMF 3 that shares nothing with the value copied, while an object occurring
    // twice in it occurs twice in the copy as one object. Null for null and undefined.
    static rt::Value clone(const rt::Value& obj);
    // Null, undefined, NaN, an empty text or array, and anything without enumerable keys
    // (objects without members, booleans, instances of sealed classes).
    static bool isEmpty(const rt::Value& obj);
};

} // namespace brimble::util::objects
