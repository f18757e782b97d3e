#pragma once

// Stand-in of a quiz's sponsored-playlist data, kept to what the quiz stores.

#include "runtime/values/Value.h"

#include <optional>
#include <string>

namespace brimble {

class PlaylistInterstitial {
public:
    PlaylistInterstitial(const rt::Value& data, std::optional<std::string> genreId)
        : data(data)
        , genreId(std::move(genreId))
    {
    }

    rt::Value data;
    std::optional<std::string> genreId;
};

} // namespace brimble
