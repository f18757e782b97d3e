#pragma once

#include "runtime/values/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// Base of the video feed's records: a view over one object of the decoded feed, read only when a
// property is asked for. The conversions of the feed's members live here.
class AbstractData {
public:
    AbstractData() = default;
    explicit AbstractData(rt::Value data)
        : _data(std::move(data))
    {
    }
    virtual ~AbstractData() = default;

    // The text of a member: empty when missing or null, the member when it is text, else the
    // text of its own "$t".
    static std::string fromObj(const rt::Value& data, std::string_view key);
    // The member converted to text; none when it is missing.
    static std::optional<std::string> plainText(const rt::Value& data, std::string_view key);
    // parseInt of the value's text; NaN when no digit can be read (a missing value included).
    static double integer(const rt::Value& value);
    // The member of `data`, undefined when `data` is no object.
    static rt::Value member(const rt::Value& data, std::string_view key);

    const rt::Value& data() const { return _data; }

protected:
    rt::Value _data;
};

} // namespace brimble
