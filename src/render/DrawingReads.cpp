#include "render/DrawingReads.h"

#include "render/BitmapSurfaces.h"
#include "render/CairoHelpers.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/TextField.h"

#include <bit>
#include <functional>
#include <optional>
#include <string_view>

namespace brimble {

using namespace draw;

namespace {

void word(std::vector<std::uint64_t>& out, double v)
{
    out.push_back(std::bit_cast<std::uint64_t>(v));
}
void word(std::vector<std::uint64_t>& out, const rt::Matrix& m)
{
    for (double v : {m.a, m.b, m.c, m.d, m.tx, m.ty})
        word(out, v);
}
void word(std::vector<std::uint64_t>& out, const rt::ColorTransform& c)
{
    for (double v : {c.redMultiplier, c.greenMultiplier, c.blueMultiplier, c.alphaMultiplier, c.redOffset,
             c.greenOffset, c.blueOffset, c.alphaOffset})
        word(out, v);
}
void word(std::vector<std::uint64_t>& out, std::string_view v)
{
    out.push_back(std::hash<std::string_view> {}(v));
    out.push_back(v.size());
}
void word(std::vector<std::uint64_t>& out, const rt::Rectangle& r)
{
    for (double v : {r.x, r.y, r.width, r.height})
        word(out, v);
}
template<typename T> void word(std::vector<std::uint64_t>& out, const std::optional<T>& v)
{
    out.push_back(v.has_value());
    if (v)
        word(out, *v);
}

} // namespace

bool DrawingReads::subtree(
    const rt::DisplayObject& o, bool top, std::vector<std::uint64_t>& out, int& budget, bool ownFilters)
{
    if (--budget < 0)
        return false;
    if (!top) {
        if (!o.visible() || o.isMask()) {
            out.push_back(0);
            return true;
        }
        out.push_back(1);
        word(out, o.localMatrix());
        word(out, o.alpha());
        word(out, o.colorTransform());
        if (o.blendMode() != "normal")
            return false;
        out.push_back(o.cacheAsBitmap());
    }
    if (!(top && ownFilters) && !o.filters().empty())
        return false;
    if (const auto& mask = o.mask()) {
        // A mask is drawn where it stands relative to the object it masks.
        rt::Matrix toObject = o.concatenatedMatrix();
        if (!invertible(toObject) || mask->mask() || !mask->filters().empty())
            return false;
        toObject.invert();
        out.push_back(mask->serial());
        word(out, rt::Matrix::multiply(mask->concatenatedMatrix(), toObject));
        if (!subtree(*mask, true, out, budget))
            return false;
    }
    out.push_back(o.serial());
    word(out, o.scrollRect());
    out.push_back(o.opaqueBackground().has_value());
    if (o.opaqueBackground())
        out.push_back(*o.opaqueBackground());
    auto graphicsReads = [&](const rt::Graphics& g) {
        for (const auto& command : g.commands())
            if (std::holds_alternative<rt::Graphics::BeginBitmapFill>(command))
                return false;
        out.push_back(g.revision());
        return true;
    };
    if (auto* shape = dynamic_cast<const rt::Shape*>(&o)) {
        if (!graphicsReads(shape->graphics()))
            return false;
    } else if (auto* sprite = dynamic_cast<const rt::Sprite*>(&o)) {
        if (!graphicsReads(sprite->graphics()))
            return false;
    } else if (auto* bitmap = dynamic_cast<const rt::Bitmap*>(&o)) {
        auto data = bitmap->bitmapData();
        out.push_back(data ? _bitmaps.idOf(data) : 0);
        out.push_back(data ? data->changeCount() : 0);
        out.push_back(bitmap->smoothing());
    } else if (auto* text = dynamic_cast<const rt::TextField*>(&o)) {
        fieldReads(*text, out);
    } else if (auto* button = dynamic_cast<const rt::SimpleButton*>(&o)) {
        auto state = button->currentState();
        out.push_back(state ? state->serial() : 0);
        if (state && !subtree(*state, false, out, budget))
            return false;
    }
    if (auto* container = dynamic_cast<const rt::DisplayObjectContainer*>(&o)) {
        out.push_back(container->children().size());
        for (const auto& child : container->children())
            if (!subtree(*child, false, out, budget))
                return false;
    }
    return true;
}

void DrawingReads::fieldReads(const rt::TextField& tf, std::vector<std::uint64_t>& out)
{
    word(out, tf.getRect(&tf));
    const auto& units = tf.textUnits();
    word(out, std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t)));
    out.push_back(tf.background());
    out.push_back(tf.backgroundColor());
    out.push_back(tf.border());
    out.push_back(tf.borderColor());
    out.push_back(tf.displayAsPassword());
    word(out, tf.type());
    out.push_back(static_cast<std::uint64_t>(tf.scrollV()));
    out.push_back(static_cast<std::uint64_t>(tf.bottomScrollV()));
    auto stage = tf.stage();
    const bool focused = stage && stage->focus().get() == &tf;
    out.push_back(focused);
    if (focused) {
        out.push_back(static_cast<std::uint64_t>(tf.caretIndex()));
        out.push_back(tf.defaultTextFormat().color.value_or(0));
    }
    const auto& layout = tf.lineLayout();
    for (const auto& line : layout.lines) {
        out.push_back(static_cast<std::uint64_t>(line.begin));
        out.push_back(static_cast<std::uint64_t>(line.end));
        for (double v : {line.x, line.y, line.width, line.ascent, line.descent})
            word(out, v);
    }
    for (double v : layout.charX)
        word(out, v);
    for (int i = 0; i < int(units.size()); ++i) {
        rt::TextFormat f = tf.getTextFormat(i, i + 1);
        out.push_back(f.color.value_or(0));
        word(out, f.font);
        word(out, f.size);
        out.push_back(f.bold.value_or(false) | (f.bold.has_value() << 1));
        out.push_back(f.italic.value_or(false) | (f.italic.has_value() << 1));
        word(out, f.letterSpacing);
        out.push_back(f.underline.value_or(false));
    }
}

} // namespace brimble
