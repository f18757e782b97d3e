#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace devserver {

// The pictures the storage host serves, drawn here rather than kept on disk: a disc with a
// person's initials, a rounded square with a note for a cover, a disc with a star for a badge.
// The colour comes from the house's palette by a hash of the key, so one key always gives the
// same bytes and neighbouring ids rarely share a colour. Outside its shape a picture is clear.
namespace Pictures {

// A person: a disc over the shorter side, with up to two initials (letters and digits; others
// are dropped) or, with none, a head-and-shoulders mark.
std::string person(std::string_view key, std::string_view initials, int width, int height);
// A cover or any other image: a rounded square over the whole area with a note in its middle.
std::string cover(std::string_view key, int width, int height);
// A backdrop: the whole area in the key's colour, opaque, with no mark.
std::string backdrop(std::string_view key, int width, int height);
// A badge: a disc with a five-pointed star.
std::string badge(std::string_view key, int width, int height);

// The key a playlist's cover file is drawn for: the playlist's id for the game's own covers
// ("cover12.png", "12.png" -> "12"), so that the client, which draws a playlist it has no picture
// for from its id, shows the same cover; any other file name without its folders and extension.
std::string coverKey(std::string_view file);
// The palette colour (0xRRGGBB) a key draws in.
std::uint32_t colourOf(std::string_view key);
// "Margot Fournier" -> "MF", "theo" -> "T", "" -> "".
std::string initialsOf(std::string_view first, std::string_view last = {});

} // namespace Pictures

} // namespace devserver
