/*
 * Turns parameter values into form fields and text, and such text back into fields or an object.
 * Encoding runs from a value through fields(), which asks fieldValue() for each member's text, to
 * encode(), which escapes and joins. Decoding splits the text first and unescapes each piece
 * afterwards, so escaped separators stay part of the data; decode() then groups repeated names.
 */
#include "runtime/json/FormEncoding.h"

#include "runtime/json/JSON.h"
#include "runtime/values/Error.h"
#include "runtime/values/ScriptObject.h"
#include "runtime/values/Text.h"

namespace rt {

std::optional<std::string> FormEncoding::fieldValue(const Value& member)
{
    // Tested before the JSON step, which would otherwise send null as the text "null". Strings
    // return early too, so that they travel without JSON quotes.
    if (member.isNullish())
        return std::nullopt;
    if (member.isString())
        return member.asString();
    return JSON::stringify(member);
}

std::vector<FormEncoding::Field> FormEncoding::fields(const Object& parameters)
{
    std::vector<Field> out;
    out.reserve(parameters.size());
    for (const auto& [name, member] : parameters.entries()) {
        // Tests whether there is a value, not whether it has text: an empty string still gives a
        // field.
        if (auto value = fieldValue(member))
            out.emplace_back(name, std::move(*value));
    }
    return out;
}

std::vector<FormEncoding::Field> FormEncoding::fields(const Value& parameters)
{
    switch (parameters.type()) {
    case Value::Type::Undefined:
    case Value::Type::Null:
        return {};
    case Value::Type::Object:
        return fields(*parameters.asObject());
    case Value::Type::Reference:
        // An instance without dynamic members gives no fields rather than an error.
        if (const Object* dynamic = parameters.asReference()->dynamicMembers())
            return fields(*dynamic);
        return {};
    default:
        throw TypeError("Request parameters must be an object, not " + std::string(parameters.typeOf()));
    }
}

std::string FormEncoding::encode(const std::vector<Field>& fields)
{
    std::string body;
    for (const auto& [name, value] : fields) {
        // Once a field has been written the body holds at least its '=', so an empty body means
        // the first field, even when that field's name and value are both empty.
        if (!body.empty())
            body += '&';
        body += encodeURIComponent(name);
        body += '=';
        body += encodeURIComponent(value);
    }
    return body;
}

namespace {

std::string decodePart(std::string_view part)
{
    // '+' is a space in form bodies and queries; decodeURIComponent alone would keep it.
    if (part.find('+') == std::string_view::npos)
        return decodeURIComponent(part);
    // Replacing comes before unescaping, so that an escaped plus (%2B) still comes out as '+'.
    std::string spaced(part);
    for (char& c : spaced) {
        if (c == '+')
            c = ' ';
    }
    return decodeURIComponent(spaced);
}

} // namespace

std::vector<FormEncoding::Field> FormEncoding::decodeFields(std::string_view text)
{
    std::vector<Field> out;
    std::size_t start = 0;
    // With no '&' left, end is text.size() and start becomes one more, which ends the loop. Empty
    // text takes one pass and yields nothing.
    while (start <= text.size()) {
        std::size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view part = text.substr(start, end - start);
        if (!part.empty()) {
            // Only the first '=' separates name from value: "f=g=h" gives "f" and "g=h".
            std::size_t equals = part.find('=');
            if (equals == std::string_view::npos)
                out.emplace_back(decodePart(part), std::string());
            else
                out.emplace_back(decodePart(part.substr(0, equals)), decodePart(part.substr(equals + 1)));
        }
        start = end + 1;
    }
    return out;
}

std::shared_ptr<Object> FormEncoding::decode(std::string_view text)
{
    auto out = Object::create();
    for (auto& [name, value] : decodeFields(text)) {
        Value existing = out->get(name);
        // Values are stored as texts, so an array found here can only come from an earlier repeat
        // of the name. For z=1&z=3&z=4, z is first "1", then ["1","3"], then ["1","3","4"].
        if (existing.isUndefined()) {
            out->set(name, Value(std::move(value)));
        } else if (existing.isArray()) {
            // The array is shared with the one held in out, so pushing is enough and no set() is
            // needed.
            existing.asArray()->push(Value(std::move(value)));
        } else {
            auto values = Array::create();
            values->push(std::move(existing));
            values->push(Value(std::move(value)));
            out->set(name, Value(std::move(values)));
        }
    }
    return out;
}

} // namespace rt
