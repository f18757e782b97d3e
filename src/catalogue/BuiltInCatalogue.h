#pragma once

#include <span>
#include <string_view>

// The catalogue the game carries, so that the shop has categories and playlists before any
// download: the documents as the game server sends them, and the search form of every name in
// them. brimble_catalogue writes the data at build time.
namespace brimble::catalogue {

struct SeedEntry {
    std::string_view name;
    std::string_view normalized;
};

// The category document ({"categories": [...]}), JSON text.
std::string_view categoryDocument();
// The catalogue response ({"hash": ..., "playlists": [...]}), JSON text.
std::string_view catalogueResponse();
std::string_view catalogueHash();
// Every playlist name of the response, once, with its search form.
std::span<const SeedEntry> searchSeed();

} // namespace brimble::catalogue
