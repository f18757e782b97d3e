// Stand-in of the device's JSON codec, kept to the operations the start-up calls.
#pragma once

#include "platform/IJsonUtil.h"
#include "runtime/json/JSON.h"

namespace brimble {

class MobileJSonUtil : public IJsonUtil {
public:
    MobileJSonUtil() = default;

    // The runtime's JSON reader: rt::JSONError on text that is not JSON.
    rt::Value decode(std::string_view value) override { return rt::JSON::parse(value); }
};

} // namespace brimble
