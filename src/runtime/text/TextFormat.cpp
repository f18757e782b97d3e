/*
 * Combines text formats attribute by attribute. One helper walks the matching attributes of two
 * formats and applies an operation to each pair: merge lets set values win, and intersect clears
 * what differs.
 */
#include "runtime/text/TextFormat.h"

namespace rt {

// The initialisers follow the members' declaration order, not the parameter order. Attributes
// without a parameter, such as kerning and tabStops, stay unset.
TextFormat::TextFormat(std::optional<std::string> font_, std::optional<double> size_,
    std::optional<std::uint32_t> color_, std::optional<bool> bold_, std::optional<bool> italic_,
    std::optional<bool> underline_, std::optional<std::string> url_, std::optional<std::string> target_,
    std::optional<std::string> align_, std::optional<double> leftMargin_, std::optional<double> rightMargin_,
    std::optional<double> indent_, std::optional<double> leading_)
    : align(std::move(align_))
    , bold(bold_)
    , color(color_)
    , font(std::move(font_))
    , indent(indent_)
    , italic(italic_)
    , leading(leading_)
    , leftMargin(leftMargin_)
    , rightMargin(rightMargin_)
    , size(size_)
    , target(std::move(target_))
    , underline(underline_)
    , url(std::move(url_))
{
}

namespace {
template<typename T> void over(std::optional<T>& a, const std::optional<T>& b)
{
    if (b)
        a = b;
}
// Set against unset also counts as different. Over sizes 12, 14, 12 the second clears the value
// and the third cannot bring it back.
template<typename T> void keepEqual(std::optional<T>& a, const std::optional<T>& b)
{
    if (a != b)
        a.reset();
}
// A new attribute must be listed here too, or merge and intersect will pass over it.
template<typename F> void each(TextFormat& a, const TextFormat& b, F f)
{
    f(a.align, b.align);
    f(a.blockIndent, b.blockIndent);
    f(a.bold, b.bold);
    f(a.bullet, b.bullet);
    f(a.color, b.color);
    f(a.font, b.font);
    f(a.indent, b.indent);
    f(a.italic, b.italic);
    f(a.kerning, b.kerning);
    f(a.leading, b.leading);
    f(a.leftMargin, b.leftMargin);
    f(a.letterSpacing, b.letterSpacing);
    f(a.rightMargin, b.rightMargin);
    f(a.size, b.size);
    f(a.tabStops, b.tabStops);
    f(a.target, b.target);
    f(a.underline, b.underline);
    f(a.url, b.url);
}
} // namespace

void TextFormat::merge(const TextFormat& other)
{
    each(*this, other, [](auto& a, const auto& b) { over(a, b); });
}

void TextFormat::intersect(const TextFormat& other)
{
    each(*this, other, [](auto& a, const auto& b) { keepEqual(a, b); });
}

TextFormat TextFormat::fieldDefault()
{
    TextFormat f("Times Roman", 12, 0, false, false, false, "", "", "left", 0, 0, 0, 0);
    // These five have no constructor parameter; setting them here leaves no attribute of the
    // default format unset.
    f.blockIndent = 0;
    f.bullet = false;
    f.kerning = false;
    f.letterSpacing = 0;
    f.tabStops = std::vector<double> {};
    return f;
}

} // namespace rt
