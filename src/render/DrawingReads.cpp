/*
 * Flattens what drawing reads of objects into 64-bit words, which a caller compares or hashes to
 * learn whether anything drawn has changed. The words carry no labels, so their order, and the
 * counts and flags written ahead of optional parts, are what keep two different states apart.
 * subtree does the walking and calls itself for masks, button states and children. stage,
 * stageLayer and stageObject set _whole around that walk, which makes it write down blends,
 * filters, masks and bitmap fills it otherwise refuses. That mode is a member and not an argument,
 * so it has to be put back once the walk ends.
 */
#include "render/DrawingReads.h"

#include "render/BitmapSurfaces.h"
#include "render/CairoHelpers.h"
#include "render/DisplayKinds.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/DisplayObjectContainer.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/NativeOverlay.h"
#include "runtime/display/Shape.h"
#include "runtime/display/SimpleButton.h"
#include "runtime/display/Sprite.h"
#include "runtime/display/Stage.h"
#include "runtime/display/StageText.h"
#include "runtime/display/StageWebView.h"
#include "runtime/display/TextField.h"

#include <bit>
#include <climits>
#include <functional>
#include <optional>
#include <string_view>

namespace brimble {

using namespace draw;

namespace {

void word(std::vector<std::uint64_t>& out, double v)
{
    // The exact bits count, not the value: 0.0 and -0.0 give different words, and a NaN matches
    // itself where == would not.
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
    // The text is not kept, just its hash; the length beside it still tells apart two texts of
    // different lengths whose hashes meet.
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
    // The flag goes first so that absent and present never read alike: no rectangle is the single
    // word 0, a rectangle is 1 and four more words.
    out.push_back(v.has_value());
    if (v)
        word(out, *v);
}

void word(std::vector<std::uint64_t>& out, const rt::BitmapFilter& filter)
{
    // The kind comes first, as the numbers after it mean different things from one filter to
    // another.
    out.push_back(filter.index());
    std::visit(
        [&](const auto& f) {
            using F = std::decay_t<decltype(f)>;
            if constexpr (std::is_same_v<F, rt::GlowFilter>) {
                for (double v : {double(f.color), f.alpha, f.blurX, f.blurY, f.strength, double(f.quality)})
                    word(out, v);
                // Flags share a word, one bit each: inner alone gives 1, knockout alone 2, both 3.
                out.push_back(f.inner | f.knockout << 1);
            } else if constexpr (std::is_same_v<F, rt::DropShadowFilter>) {
                for (double v :
                    {f.distance, f.angle, double(f.color), f.alpha, f.blurX, f.blurY, f.strength, double(f.quality)})
                    word(out, v);
                // The third flag takes bit 2, so inner with hideObject gives 1 | 4 = 5.
                out.push_back(f.inner | f.knockout << 1 | f.hideObject << 2);
            } else if constexpr (std::is_same_v<F, rt::BlurFilter>) {
                for (double v : {f.blurX, f.blurY, double(f.quality)})
                    word(out, v);
            } else {
                for (double v : f.matrix)
                    word(out, v);
            }
        },
        filter);
}

} // namespace

void DrawingReads::stage(const rt::Stage& stage, const rt::Matrix& toDevice, std::vector<std::uint64_t>& out)
{
    // Starts the list afresh, where stageLayer, stageObject and stageFrame append to what the
    // caller has gathered.
    out.clear();
    _whole = true;
    // With _whole set, running out of budget is the one way subtree can refuse, and INT_MAX keeps
    // that out of reach; hence its result is not looked at.
    int budget = INT_MAX;
    subtree(stage, true, out, budget);
    // Left set, it would make a later direct call of subtree accept blends and filters it must
    // refuse.
    _whole = false;
    stageFrame(stage, toDevice, out);
}

void DrawingReads::stageFrame(const rt::Stage& stage, const rt::Matrix& toDevice, std::vector<std::uint64_t>& out)
{
    word(out, toDevice);
    out.push_back(stage.color());
    word(out, stage.stageWidth());
    word(out, stage.stageHeight());
    stageViews(stage, out);
}

void DrawingReads::place(const rt::Matrix& m, const rt::ColorTransform& colors, std::vector<std::uint64_t>& out)
{
    word(out, m);
    word(out, colors);
}

void DrawingReads::stageViews(const rt::Stage& stage, std::vector<std::uint64_t>& out)
{
    for (const auto& text : stage.stageTexts()) {
        // A hidden text box gives just its 0, so edits made to it while hidden do not change the
        // words.
        out.push_back(text->visible());
        if (!text->visible())
            continue;
        word(out, text->viewPort());
        word(out, text->text());
        out.push_back(text->displayAsPassword());
        word(out, text->fontFamily());
        out.push_back(static_cast<std::uint64_t>(text->fontSize()));
        word(out, text->fontWeight());
        word(out, text->textAlign());
        out.push_back(text->multiline());
        out.push_back(text->hasFocus());
        out.push_back(text->color());
    }
    for (const auto& view : stage.stageWebViews()) {
        word(out, view->viewPort());
        word(out, view->text());
        word(out, view->scrollY());
    }
    for (const auto& overlay : stage.nativeOverlays()) {
        word(out, overlay->frame());
        out.push_back(overlay->color());
        const auto& bitmap = overlay->bitmap();
        // The identity tells one bitmap from another, the count tells new pixels in the same
        // bitmap; an overlay without one gives two zeros.
        out.push_back(bitmap ? _bitmaps.idOf(bitmap) : 0);
        out.push_back(bitmap ? bitmap->changeCount() : 0);
        word(out, overlay->caption());
    }
}

void DrawingReads::stageLayer(const rt::DisplayObject& layer, std::vector<std::uint64_t>& out)
{
    _whole = true;
    int budget = INT_MAX;
    // The layer is not passed as top, so its own visibility, matrix, alpha, colours and blend are
    // written as well.
    subtree(layer, false, out, budget);
    _whole = false;
}

void DrawingReads::stageObject(const rt::DisplayObject& o, bool withChildren, std::vector<std::uint64_t>& out)
{
    _whole = true;
    // Matched by address during the walk, so just this object's children are skipped; those of a
    // mask it wears are still read.
    _childrenLeftOut = withChildren ? nullptr : &o;
    int budget = INT_MAX;
    subtree(o, false, out, budget);
    _childrenLeftOut = nullptr;
    _whole = false;
}

// Writes an object's place, filters, mask, own content and then its children, depth first. When it
// returns false, `out` keeps the words written up to the refusal, so they stand for nothing
// complete.
bool DrawingReads::subtree(
    const rt::DisplayObject& o, bool top, std::vector<std::uint64_t>& out, int& budget, bool ownFilters)
{
    // Masks, button states and hidden objects count as well. A budget of 2 lets two objects
    // through (1, then 0) and refuses at the third (-1).
    if (--budget < 0)
        return false;
    if (!top) {
        if (!o.visible() || o.isMask()) {
            // One word stands for the whole hidden branch, so changes below it go unseen until it
            // shows. A mask is skipped here because it is read with the object wearing it.
            out.push_back(0);
            return true;
        }
        out.push_back(1);
        word(out, o.localMatrix());
        word(out, o.alpha());
        word(out, o.colorTransform());
        if (_whole)
            word(out, o.blendMode());
        else if (o.blendMode() != "normal")
            return false;
        out.push_back(o.cacheAsBitmap());
    }
    if (_whole) {
        const auto filters = o.filters();
        // The number of filters marks where their words end and the next part begins.
        out.push_back(filters.size());
        for (const auto& filter : filters)
            word(out, filter);
    } else if (!(top && ownFilters) && !o.filters().empty()) {
        // ownFilters excuses the top object alone; a filter on anything below it still refuses.
        return false;
    }
    if (const auto& mask = o.mask(); mask && _whole) {
        // Drawn where it stands relative to the object it masks, wherever either stands.
        out.push_back(mask->serial());
        // Both matrices go in as they stand, so object and mask moving together change the words
        // here, unlike in the branch below.
        word(out, o.concatenatedMatrix());
        word(out, mask->concatenatedMatrix());
        // Walked as top to get past the visibility test: there, an object whose isMask() holds
        // gives only a 0, and its shape would be missing.
        if (!subtree(*mask, true, out, budget))
            return false;
    } else if (mask) {
        // A mask is drawn where it stands relative to the object it masks.
        rt::Matrix toObject = o.concatenatedMatrix();
        // The relative matrix needs an inverse, which an object scaled to nothing does not have.
        if (!invertible(toObject) || mask->mask() || !mask->filters().empty())
            return false;
        toObject.invert();
        out.push_back(mask->serial());
        // Unchanged when both move together: an object at x 100 with its mask at 130 gives 30, and
        // so do 150 and 180.
        word(out, rt::Matrix::multiply(mask->concatenatedMatrix(), toObject));
        if (!subtree(*mask, true, out, budget))
            return false;
    }
    // Keeps an object apart from an identical one put in its place.
    out.push_back(o.serial());
    word(out, o.scrollRect());
    out.push_back(o.opaqueBackground().has_value());
    if (o.opaqueBackground())
        out.push_back(*o.opaqueBackground());
    auto graphicsReads = [&](const rt::Graphics& g) {
        // The commands are searched for bitmap fills only; the revision written after the loop
        // stands for the rest of the graphics.
        for (const auto& command : g.commands()) {
            const auto* fill = std::get_if<rt::Graphics::BeginBitmapFill>(&command);
            if (fill && !_whole)
                return false;
            // The fill's pixels may change with no change of the graphics.
            if (fill) {
                out.push_back(fill->bitmap ? _bitmaps.idOf(fill->bitmap) : 0);
                out.push_back(fill->bitmap ? fill->bitmap->changeCount() : 0);
            }
        }
        out.push_back(g.revision());
        return true;
    };
    // The casts below are unchecked and rely on this answer matching the object's class.
    const DisplayKinds::Kind kind = _kinds.of(o);
    switch (kind.content) {
    case DisplayKinds::Shape:
        if (!graphicsReads(static_cast<const rt::Shape&>(o).graphics()))
            return false;
        break;
    case DisplayKinds::Sprite:
        if (!graphicsReads(static_cast<const rt::Sprite&>(o).graphics()))
            return false;
        break;
    case DisplayKinds::Bitmap: {
        const auto& bitmap = static_cast<const rt::Bitmap&>(o);
        auto data = bitmap.bitmapData();
        out.push_back(data ? _bitmaps.idOf(data) : 0);
        out.push_back(data ? data->changeCount() : 0);
        out.push_back(bitmap.smoothing());
        break;
    }
    case DisplayKinds::TextField:
        fieldReads(static_cast<const rt::TextField&>(o), out);
        break;
    case DisplayKinds::SimpleButton: {
        auto state = static_cast<const rt::SimpleButton&>(o).currentState();
        // Just the state now showing is read, so a change in another state counts once that one
        // becomes current. The serial is 0 where there is none.
        out.push_back(state ? state->serial() : 0);
        if (state && !subtree(*state, false, out, budget))
            return false;
        break;
    }
    case DisplayKinds::Other:
        break;
    }
    if (kind.container) {
        const auto& children = static_cast<const rt::DisplayObjectContainer&>(o).children();
        // Written even when the children themselves are skipped, so one added or removed still
        // changes the parent's words.
        out.push_back(children.size());
        if (&o == _childrenLeftOut)
            return true;
        // Children are read in list order, so two that swap places give different words though
        // neither changed.
        for (const auto& child : children)
            if (!subtree(*child, false, out, budget))
                return false;
    }
    return true;
}

void DrawingReads::fieldReads(const rt::TextField& tf, std::vector<std::uint64_t>& out)
{
    // The field's box in its own coordinates; its place in the parent is written by subtree.
    word(out, tf.getRect(&tf));
    const auto& units = tf.textUnits();
    // The UTF-16 units are hashed as raw bytes: five units make a view of ten bytes.
    word(out, std::string_view(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(char16_t)));
    out.push_back(tf.background());
    out.push_back(tf.backgroundColor());
    out.push_back(tf.border());
    out.push_back(tf.borderColor());
    out.push_back(tf.displayAsPassword());
    word(out, tf.type());
    out.push_back(static_cast<std::uint64_t>(tf.scrollV()));
    // The lines by the revision they were laid out at, not their places: a list's rows past its
    // clip are never drawn, and laying their texts out (fonts of other scripts loaded for the
    // first time among them) cost a new screen's first frame milliseconds. The last line shown
    // follows from the lines, the box and the first line shown. The letters' formats (colours
    // too) change only with the lines, so the revision stands for them as well: reading each
    // letter's format copied a format a letter, every text of the stage, every frame.
    out.push_back(tf.layoutRevision());
    auto stage = tf.stage();
    // A field that is on no stage counts as unfocused.
    const bool focused = stage && stage->focus().get() == &tf;
    out.push_back(focused);
    // The caret is read for the focused field alone, so a caret index changing in another field
    // does not alter the words.
    if (focused) {
        out.push_back(static_cast<std::uint64_t>(tf.caretIndex()));
        out.push_back(tf.defaultTextFormat().color.value_or(0));
    }
}

} // namespace brimble
