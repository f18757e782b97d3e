#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {

// Form variables: ordered name/value pairs that travel as application/x-www-form-urlencoded.
// A value that is an array sends one pair per element, and decoding a name that appears more
// than once gives such an array.
class URLVariables {
public:
    URLVariables() = default;
    // Decodes `source` (see decode).
    explicit URLVariables(std::string_view source);

    // Adds the pairs of a query text ("a=1&b=two+words"); throws rt::Error #2101 when a part
    // has no "=". Escapes that are not well formed are kept as they are.
    void decode(std::string_view source);

    void set(std::string_view name, Value value) { _variables->set(name, std::move(value)); }
    Value get(std::string_view name) const { return _variables->get(name); }
    bool has(std::string_view name) const { return _variables->has(name); }
    bool remove(std::string_view name) { return _variables->remove(name); }
    const Object& variables() const { return *_variables; }
    bool empty() const { return _variables->empty(); }

    // "name=value&..." in insertion order, names and values percent-encoded as UTF-8.
    std::string toString() const;

private:
    std::shared_ptr<Object> _variables {Object::create()};
};

} // namespace rt
