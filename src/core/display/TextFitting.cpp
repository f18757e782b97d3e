/*
 * Measures a field's text against a box taken from the field's size, lowers the font size until it
 * fits, and can then centre the field on its text.
 */
#include "core/display/TextFitting.h"

#include "runtime/display/TextField.h"
#include "runtime/values/Number.h"

#include <algorithm>
#include <cmath>

namespace brimble {

namespace {

bool fits(const rt::TextField& field, const TextFitting::Box& box)
{
    return field.textWidth() <= box.maxWidth && field.textHeight() <= box.maxHeight;
}

} // namespace

TextFitting::Box TextFitting::box(const rt::TextField& field, bool fullHeight)
{
    Box box;
    rt::TextFormat defaults = field.defaultTextFormat();
    // For a width of 200, Futura-Bold at 70 points gets 160 and other cases get 190; fractions are
    // dropped.
    double width = field.width();
    if (defaults.font == "Futura-Bold" && defaults.size.value_or(12) > 65)
        box.maxWidth = rt::toInt32(width - width * 0.2);
    else
        box.maxWidth = rt::toInt32(width * 0.95);
    box.maxHeight = fullHeight ? rt::toInt32(field.height()) : rt::toInt32(field.height() * 0.95);
    return box;
}

TextFitting::Shrunk TextFitting::shrink(rt::TextField& field, bool fullHeight)
{
    // Taken once before the loop, so the limits stay put while the font shrinks.
    Box limits = box(field, fullHeight);
    rt::TextFormat format = field.getTextFormat();
    Shrunk result;
    result.size = format.size.value_or(field.defaultTextFormat().size.value_or(12));
    while (!fits(field, limits) && result.size > MIN_FONT_SIZE) {
        // A fractional size drops to a whole one: 20.5 becomes 19. The lower bound stops 1.5 from
        // becoming 0.
        result.size = std::max(MIN_FONT_SIZE, std::trunc(result.size) - 1);
        format.size = result.size;
        field.setTextFormat(format);
        result.reduced = true;
    }
    return result;
}

void TextFitting::verticalCenter(rt::TextField& field)
{
    // The move must come first, as it needs the old height: y 100, height 40 and text height 20
    // give y 110, then height 26.
    field.setY(field.y() + (field.height() - field.textHeight()) * 0.5);
    field.setHeight(field.textHeight() + 6);
}

} // namespace brimble
