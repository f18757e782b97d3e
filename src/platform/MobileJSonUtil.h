#pragma once

#include "core/seams/IJsonUtil.h"

namespace brimble {

// The device's JSON codec: the runtime's reader, which follows the JSON standard (a member given
// twice keeps its last value).
class MobileJSonUtil : public IJsonUtil {
public:
    MobileJSonUtil() = default;

    // rt::JSONError on text that is not JSON, the empty text included; not caught here.
    rt::Value decode(std::string_view value) override;
};

} // namespace brimble
