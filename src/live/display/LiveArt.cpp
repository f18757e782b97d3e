#include "live/display/LiveArt.h"

#include "art/FrameScript.h"
#include "art/SymbolLibrary.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/TextField.h"
#include "runtime/geom/ColorTransform.h"

#include <string>

namespace brimble {

std::shared_ptr<rt::DisplayObject> LiveArt::part(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
{
    return from ? FrameScript::resolve(*from, path) : nullptr;
}

std::shared_ptr<rt::TextField> LiveArt::field(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
{
    return partAs<rt::TextField>(from, path);
}

std::shared_ptr<rt::MovieClip> LiveArt::clip(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path)
{
    return partAs<rt::MovieClip>(from, path);
}

void LiveArt::setText(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path, std::string_view text)
{
    if (auto f = field(from, path))
        f->setText(text);
}

void LiveArt::setVisible(const std::shared_ptr<rt::DisplayObject>& from, std::string_view path, bool visible)
{
    if (auto p = part(from, path))
        p->setVisible(visible);
}

void LiveArt::tint(const std::shared_ptr<rt::DisplayObject>& object, std::uint32_t rgb)
{
    if (!object)
        return;
    rt::ColorTransform transform;
    transform.setColor(rgb);
    object->setColorTransform(transform);
}

void LiveArt::untint(const std::shared_ptr<rt::DisplayObject>& object)
{
    if (object)
        object->setColorTransform(rt::ColorTransform());
}

std::shared_ptr<rt::DisplayObject> LiveArt::create(std::string_view className)
{
    return SymbolLibrary::instance().create("assets.live::" + std::string(className));
}

} // namespace brimble
