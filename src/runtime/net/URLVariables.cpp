#include "runtime/net/URLVariables.h"

#include "runtime/values/Error.h"
#include "runtime/values/Text.h"
#include "runtime/values/Utf8Decoder.h"

namespace rt {

namespace {

std::string formDecode(std::string_view s)
{
    std::string bytes;
    bytes.reserve(s.size());
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (c == '+') {
            bytes += ' ';
        } else if (c == '%' && i + 2 < s.size() && hexDigitValue(s[i + 1]) >= 0 && hexDigitValue(s[i + 2]) >= 0) {
            bytes += static_cast<char>(hexDigitValue(s[i + 1]) * 16 + hexDigitValue(s[i + 2]));
            i += 2;
        } else {
            bytes += c;
        }
    }
    // Text is UTF-8 throughout; bytes that are not become U+FFFD.
    Utf8Decoder d;
    std::string out;
    d.decode(bytes, out);
    d.finish(out);
    return out;
}

void appendPair(std::string& out, std::string_view name, const Value& v)
{
    if (!out.empty())
        out += '&';
    out += encodeURIComponent(name);
    out += '=';
    out += encodeURIComponent(v.toString());
}

} // namespace

URLVariables::URLVariables(std::string_view source)
{
    decode(source);
}

void URLVariables::decode(std::string_view source)
{
    std::size_t start = 0;
    while (start <= source.size()) {
        std::size_t end = source.find('&', start);
        if (end == std::string_view::npos)
            end = source.size();
        std::string_view part = source.substr(start, end - start);
        start = end + 1;
        if (part.empty()) {
            if (end == source.size())
                break;
            continue;
        }
        auto eq = part.find('=');
        if (eq == std::string_view::npos)
            throw Error("Error #2101: The String passed to URLVariables.decode() must be a URL-encoded query string "
                        "containing name/value pairs.",
                2101);
        std::string name = formDecode(part.substr(0, eq));
        Value value(formDecode(part.substr(eq + 1)));
        if (_variables->has(name)) {
            Value existing = _variables->get(name);
            if (existing.isArray()) {
                existing.asArray()->push(std::move(value));
            } else {
                Value list = Value::newArray();
                list.asArray()->push(existing);
                list.asArray()->push(std::move(value));
                _variables->set(name, list);
            }
        } else {
            _variables->set(name, std::move(value));
        }
    }
}

std::string URLVariables::toString() const
{
    std::string out;
    for (const auto& [name, value] : _variables->entries()) {
        if (value.isArray()) {
            for (const auto& item : value.asArray()->items)
                appendPair(out, name, item);
        } else {
            appendPair(out, name, value);
        }
    }
    return out;
}

} // namespace rt
