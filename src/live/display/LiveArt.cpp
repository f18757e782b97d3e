/*
 * Wraps part lookup, tinting and symbol creation in stateless helpers; the two part writers go
 * through Screen::requirePart, while the tint pair quietly skips a null object.
 */
#include "live/display/LiveArt.h"

#include "art/SymbolLibrary.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/ColorTransform.h"
#include "ui/generic/Screen.h"

#include <string>

namespace brimble {

void LiveArt::setText(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path, std::string_view text)
{
    Screen::requirePart<rt::TextField>(from, path)->setText(text);
}

void LiveArt::setVisible(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path, bool visible)
{
    Screen::requirePart(from, path)->setVisible(visible);
}

void LiveArt::tint(const std::shared_ptr<rt::DisplayObject>& object, std::uint32_t rgb)
{
    if (!object)
        return;
    rt::ColorTransform transform;
    transform.setColor(rgb);
    // Replaces the object's whole transform, so tints don't add up and untint need not know the
    // earlier colour.
    object->setColorTransform(transform);
}

void LiveArt::untint(const std::shared_ptr<rt::DisplayObject>& object)
{
    if (object)
        object->setColorTransform(rt::ColorTransform());
}

std::shared_ptr<rt::DisplayObject> LiveArt::create(std::string_view className)
{
    // For example, "BadgeIconMix" is looked up as "assets.live::BadgeIconMix".
    return SymbolLibrary::instance().create("assets.live::" + std::string(className));
}

} // namespace brimble
