#pragma once

#include "logic/vo/BandsInTownEventData.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brimble {

// The concerts found for one artist: the game server gives one event per artist, so a set holds
// none or one.
class BandsInTownSearchResults {
public:
    BandsInTownSearchResults() = default;
    explicit BandsInTownSearchResults(const rt::Value& data)
    {
        if (!data.isUndefined())
            _entries.push_back(data);
    }
    virtual ~BandsInTownSearchResults() = default;

    virtual std::shared_ptr<BandsInTownEventData> getResultAt(int pos) const
    {
        if (pos < 0 || pos >= count())
            return nullptr;
        return std::make_shared<BandsInTownEventData>(_entries[static_cast<std::size_t>(pos)]);
    }
    virtual std::int32_t count() const { return static_cast<std::int32_t>(_entries.size()); }

private:
    std::vector<rt::Value> _entries;
};

} // namespace brimble
