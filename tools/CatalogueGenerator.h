#pragma once

#include <string>
#include <utility>
#include <vector>

namespace brimble {

// The built-in catalogue, made up here from a fixed seed so that every build writes the same
// bytes: the category tree, 695 playlist records, their search forms and the shop home's sections.
// One source feeds the game (its built-in snapshot) and the local game server (its shop fixture),
// so the two always agree on names, ids and the catalogue's hash.
class CatalogueGenerator {
public:
    CatalogueGenerator();

    // The category document: {"categories": [...]} with its 21 nodes.
    const std::string& categoryDocument() const { return _categories; }
    // The compact text of the "playlists" array; the hash is taken over exactly these bytes.
    const std::string& playlistsText() const { return _playlists; }
    // 32 lower-case hexadecimal digits: the start of the SHA-256 of playlistsText().
    const std::string& hash() const { return _hash; }
    // {"hash": ..., "playlists": [...]}.
    std::string catalogueResponse() const;
    // The shop home document: new releases first, playlist rows, then a row of category links.
    const std::string& homeDocument() const { return _home; }
    // Each playlist name with its search form.
    const std::vector<std::pair<std::string, std::string>>& searchSeed() const { return _seed; }

    // The C++ source the game compiles in, and the one the local game server compiles in.
    std::string gameSource() const;
    std::string devServerSource() const;

    // The search form of a name: lower case, the first apostrophe dropped, plain letters.
    static std::string normalize(const std::string& name);
    // SHA-256 of the bytes as 64 lower-case hexadecimal digits.
    static std::string sha256(const std::string& bytes);

private:
    std::string _categories;
    std::string _playlists;
    std::string _hash;
    std::string _home;
    std::vector<std::pair<std::string, std::string>> _seed;
};

} // namespace brimble
