#pragma once

#include <optional>
#include <string_view>

namespace brimble {

class DateUtil {
public:
    // The instant, in ms since 1970, of the first "yyyy-MM-ddTHH:mm:ss.SSSZ" in the text (the
    // separator one of "-", " ", "/", ".", the same twice); none without one.
    static std::optional<double> fromGoogleFormat(std::string_view date);
};

} // namespace brimble
