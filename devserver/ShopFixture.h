#pragma once

#include <string_view>

namespace devserver {

// The shop's catalogue as the build made it (tools/brimble_catalogue, the same data the game
// carries built in): JSON texts.
struct ShopFixture {
    // {"categories": [...]}.
    static std::string_view categories();
    // The array of playlist records.
    static std::string_view playlists();
    // The shop home's sections: new releases first.
    static std::string_view home();
};

} // namespace devserver
