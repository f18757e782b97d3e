#pragma once

#include "runtime/geom/Rectangle.h"
#include "runtime/values/Value.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {
class Graphics;
}

namespace brimble {

// The stand-in artwork a manifest draws for a symbol or a child: a filled rectangle by default,
// or one of the house's simple shapes, given by the object's "shape" key:
//   "rect", "roundRect" (corner "radius", default 16), "ellipse" (a disc when square), and the
//   icons "star", "coin", "bolt", "heart", "bubble", "gear", "trophy", "cross", "check", "note",
//   "plus", "arrow" (pointing left), "lens", "flag" (stripes of "colors", two or three), "play" (a disc
//   with a white triangle, or one in "ink"), "home" (a pill with a white house, or one in "ink"),
//   "person" (a disc with a head and shoulders: someone without a picture), "info" (a disc with an
//   "i"), "refresh" (a disc with two turning arrows), "envelope", "pin" (a map marker), "camera"
//   and "chat" (a pill with a white speech bubble, or one in "ink"); the marks on a disc are white
//   unless an "ink" is given.
// "line" (a colour) draws a 2-unit border in it ("lineWidth" changes the thickness); "ink" is the
// colour of an icon's inner mark (the coin's ring, the trophy's cup) and defaults to the fill;
// "fillAlpha" (0 to 1) lets what lies behind show through the fill (a popup's veil); at 0 with no
// "line" nothing is drawn, and the area is only the symbol's extent (its looks are its children),
// unless "keepExtent" is true: then a clear rectangle over the area keeps it measured (and tapped).
namespace PlaceholderArt {

// Whether `shape` is one of the shapes above (an empty name is the rectangle).
bool knownShape(std::string_view shape);

// Draws into `g` the artwork `properties` describe, over `area`, in `fill`.
void draw(rt::Graphics& g, const rt::Rectangle& area, std::uint32_t fill, const rt::Value& properties);

} // namespace PlaceholderArt

} // namespace brimble
