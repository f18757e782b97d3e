#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rt {

// The form encoding of request parameters: every request sends its parameter object as form
// fields, one per member, in the object's member order. Text members travel as they are;
// null and undefined members are left out; anything else (numbers, booleans, arrays, objects)
// travels as its JSON text. The body is "application/x-www-form-urlencoded", with names and
// values percent-encoded as encodeURIComponent does (UTF-8, a space as %20).
class FormEncoding {
public:
    using Field = std::pair<std::string, std::string>;

    static constexpr std::string_view contentType = "application/x-www-form-urlencoded";

    // The field value of one member; none for null and undefined. Throws what JSON::stringify
    // throws (rt::TypeError on a cycle).
    static std::optional<std::string> fieldValue(const Value& member);
    // The fields of a parameter object (a dynamic object, or the members of a class instance);
    // none for null and undefined. Throws rt::TypeError for any other kind of value.
    static std::vector<Field> fields(const Value& parameters);
    static std::vector<Field> fields(const Object& parameters);

    // "name=value&name=value", each part percent-encoded.
    static std::string encode(const std::vector<Field>& fields);
    static std::string encode(const Value& parameters) { return encode(fields(parameters)); }

    // A query or body text back to its fields, in order: '+' and %20 are spaces, a part
    // without '=' has an empty value, empty parts are skipped. Throws rt::URIError on a
    // malformed escape or one that is not UTF-8.
    static std::vector<Field> decodeFields(std::string_view text);
    // The same as an object of texts; a repeated name keeps its first place and its values
    // become an array of texts in order.
    static std::shared_ptr<Object> decode(std::string_view text);
};

} // namespace rt
