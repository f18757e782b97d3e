#pragma once

// Stand-in of one artist's concert results until the music services build the concert lookup:
// the concerts as the lookup gives them, which tests script.

#include "music/BandsInTownEventData.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <memory>

namespace brimble {

class BandsInTownSearchResults {
public:
    BandsInTownSearchResults() = default;
    explicit BandsInTownSearchResults(rt::Value events) : _events(std::move(events)) { }

    // The number of concerts found (0 for none, and for an answer that is no list).
    std::int32_t count() const { return _events.isArray() ? static_cast<std::int32_t>(_events.asArray()->length()) : 0; }
    const rt::Value& events() const { return _events; }
    // The concert at that index, or null past the last.
    std::shared_ptr<BandsInTownEventData> getResultAt(std::int32_t index) const
    {
        if (index < 0 || index >= count())
            return nullptr;
        return std::make_shared<BandsInTownEventData>(_events.asArray()->items[static_cast<std::size_t>(index)]);
    }

private:
    rt::Value _events {rt::Value::newArray()};
};

} // namespace brimble
