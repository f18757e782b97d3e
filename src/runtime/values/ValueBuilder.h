#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <string_view>
#include <tuple>
#include <utility>

namespace rt {

// For readers that build whole trees at once (a reply of a megabyte holds a hundred thousand
// values): each item and member is made in the place it keeps, without the moves the public
// constructors and setters cost, and a large object's index is built once at the end.
class ValueBuilder {
public:
    // Each fills a slot that holds undefined, without the temporary Value (and its destructor
    // call) that assigning would cost for every item of a reply.
    static void setString(Value& slot, std::string_view s) { slot._v.emplace<std::string>(s); }
    static void setNumber(Value& slot, double n) { slot._v.emplace<double>(n); }
    static void setBoolean(Value& slot, bool b) { slot._v.emplace<bool>(b); }
    static void setNull(Value& slot) { slot._v.emplace<Value::Null>(); }
    static void setArray(Value& slot, std::shared_ptr<Array> a)
    {
        slot._v.emplace<std::shared_ptr<Array>>(std::move(a));
    }
    static void setObject(Value& slot, std::shared_ptr<Object> o)
    {
        slot._v.emplace<std::shared_ptr<Object>>(std::move(o));
    }

    // Appends a member whose name the caller knows to be new, holding undefined, and returns its
    // value for the caller to fill in place. Call finishMembers once all are there; until then
    // the object must not be read.
    static Value& appendMember(Object& object, std::string_view key)
    {
        object._entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
        return object._entries.back().second;
    }
    static void finishMembers(Object& object) { object.indexAll(); }
};

} // namespace rt
