#pragma once

// Stand-in of one artist's concert results until the music services build the concert lookup:
// the concerts as the lookup gives them, which tests script.

#include "runtime/values/Value.h"

#include <cstdint>

namespace brimble {

class BandsInTownSearchResults {
public:
    BandsInTownSearchResults() = default;
    explicit BandsInTownSearchResults(rt::Value events) : _events(std::move(events)) { }

    // The number of concerts found (0 for none, and for an answer that is no list).
    std::int32_t count() const { return _events.isArray() ? static_cast<std::int32_t>(_events.asArray()->length()) : 0; }
    const rt::Value& events() const { return _events; }

private:
    rt::Value _events {rt::Value::newArray()};
};

} // namespace brimble
