#pragma once

#include "runtime/net/URLVariables.h"
#include "runtime/values/Value.h"

#include <string_view>

namespace brim {

// E-mail and phone checks, object utilities, and the form variables of a parameter object. Every
// instance method forwards to its static twin.
class BrimUtils {
public:
    // The whole text matches ^([0-9a-zA-Z].*?@([0-9a-zA-Z].*\.\w{2,4}))$.
    static bool static_isValidEmailAddress(std::string_view email);
    // The whole text matches ^\+?[0-9 \(\)\-]{3,}$.
    static bool static_isValidPhoneNumber(std::string_view phoneNumber);
    // Whether obj has at least one enumerable member; false for null and for non-containers.
    static bool hasKeys(const rt::Value& obj);
    // A new array of the values iterating `iterable` yields: an array's items, an object's member values.
    static rt::Value static_toArray(const rt::Value& iterable);
    // One variable per member: texts as they are, null and undefined left out, anything else as
    // its JSON text (vectors as the JSON of an array of their elements).
    static rt::URLVariables static_objectToURLVariables(const rt::Value& object);

    bool isValidEmailAddress(std::string_view email) const { return static_isValidEmailAddress(email); }
    bool isValidPhoneNumber(std::string_view phoneNumber) const { return static_isValidPhoneNumber(phoneNumber); }
    rt::Value toArray(const rt::Value& iterable) const { return static_toArray(iterable); }
    rt::URLVariables objectToURLVariables(const rt::Value& object) const { return static_objectToURLVariables(object); }
};

} // namespace brim
