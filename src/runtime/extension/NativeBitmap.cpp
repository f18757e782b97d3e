/*
 * Wraps a bitmap so that it can travel as a script value, and opens it again on the native side as
 * a hold on its pixels. Reads through the hold go to the shared BitmapData itself.
 */
#include "runtime/extension/NativeBitmap.h"

#include "runtime/display/BitmapData.h"

namespace rt {

RT_REFLECT(NativeBitmap, "rt.extension::NativeBitmap", ScriptObject)
{
}

Value NativeBitmap::argument(std::shared_ptr<BitmapData> bitmap)
{
    if (!bitmap)
        return Value::null();
    auto carried = std::make_shared<NativeBitmap>();
    carried->_bitmap = std::move(bitmap);
    return Value(std::static_pointer_cast<ScriptObject>(carried));
}

std::optional<NativeBitmap::Acquired> NativeBitmap::acquire(const Value& argument)
{
    // A value of another kind, such as a text, gives no carrier here.
    auto carried = argument.as<NativeBitmap>();
    if (!carried || !carried->_bitmap)
        return std::nullopt;
    // A live 3 by 2 bitmap has 6 words. Both sides are widened before multiplying, so a large
    // product does not overflow int; the empty test also refuses 0 by 0.
    const BitmapData& bitmap = *carried->_bitmap;
    // A disposed bitmap has let its pixels go.
    if (bitmap.pixels().size() != static_cast<std::size_t>(bitmap.width()) * static_cast<std::size_t>(bitmap.height())
        || bitmap.pixels().empty())
        return std::nullopt;
    return Acquired(carried->_bitmap);
}

NativeBitmap::Acquired::Acquired(std::shared_ptr<BitmapData> bitmap)
    : _bitmap(std::move(bitmap))
{
}

int NativeBitmap::Acquired::width() const
{
    return _bitmap->width();
}

int NativeBitmap::Acquired::height() const
{
    return _bitmap->height();
}

bool NativeBitmap::Acquired::hasAlpha() const
{
    return _bitmap->transparent();
}

std::uint32_t NativeBitmap::Acquired::lineStride32() const
{
    // Rows are packed without padding, so pixel (x, y) is word y * width + x.
    return static_cast<std::uint32_t>(_bitmap->width());
}

const std::uint32_t* NativeBitmap::Acquired::bits32() const
{
    return _bitmap->pixels().data();
}

} // namespace rt
