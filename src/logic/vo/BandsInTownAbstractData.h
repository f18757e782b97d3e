#pragma once

#include "runtime/values/Value.h"

#include <optional>
#include <string>
#include <string_view>

namespace brimble {

// Base of the read-only views of the game server's concert reply: field access on the wrapped
// object and the reading of its dates.
class BandsInTownAbstractData {
public:
    BandsInTownAbstractData() = default;
    explicit BandsInTownAbstractData(rt::Value data)
        : _data(std::move(data))
    {
    }
    virtual ~BandsInTownAbstractData() = default;

    // The member as text: absent or null gives the empty text, a text itself, an object the text
    // of its "$t" member (empty without one), any other value its ECMAScript text.
    static std::string fromObj(const rt::Value& data, std::string_view index);
    // The local date of the first "yyyy-MM-ddTHH:mm:ss" in the text (an hour of 24 read as 23, a
    // second of 60 as 59); none without one.
    static std::optional<double> toDate(const std::string& dateStr);
    // The raw text without a format; else the date in English through the pattern, or the raw
    // text when it holds no date.
    static std::string formatted(const std::string& raw, const std::optional<std::string>& format);

    const rt::Value& data() const { return _data; }

protected:
    std::string field(std::string_view index) const { return fromObj(_data, index); }

    rt::Value _data;
};

} // namespace brimble
