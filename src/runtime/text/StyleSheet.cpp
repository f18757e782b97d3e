/*
 * Stores named style rules, takes them from CSS text or dynamic objects, and turns a rule into a
 * text format. Each way of adding a rule ends in the setStyle overload that takes a Style, which
 * lower-cases the rule's name and camel-cases its property names, so lookups can rely on one
 * spelling. Values stay text until transform parses them.
 */
#include "runtime/text/StyleSheet.h"

#include "runtime/values/Number.h"
#include "runtime/values/Text.h"

#include <cctype>
#include <cmath>

namespace rt {

namespace {
std::string lower(std::string_view s)
{
    std::string out(s);
    // The cast matters for bytes above 127: tolower is undefined for a negative char.
    for (auto& ch : out)
        ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

// "font-size" -> "fontSize"
std::string camel(std::string_view s)
{
    std::string out;
    // The result holds no hyphen, so a second pass changes nothing; names from parseCSS go through
    // here twice.
    bool up = false;
    for (char ch : s) {
        if (ch == '-') {
            up = true;
            continue;
        }
        out += up ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
        up = false;
    }
    return out;
}

std::string strip(std::string_view s)
{
    std::size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b])))
        ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1])))
        --e;
    return std::string(s.substr(b, e - b));
}

// "#FF8000" is rewritten as "0xFF8000" for the number conversion. Text that gives NaN yields no
// color rather than black, and the mask keeps the low 24 bits, so 0xFF112233 becomes 0x112233.
std::optional<std::uint32_t> parseColor(std::string_view v)
{
    std::string s = strip(v);
    if (!s.empty() && s[0] == '#')
        s = "0x" + s.substr(1);
    double n = stringToNumber(s);
    if (std::isnan(n))
        return std::nullopt;
    return toUint32(n) & 0xFFFFFF;
}
} // namespace

void StyleSheet::setStyle(std::string_view name, Style style)
{
    Style norm;
    // If both spellings are given, "fontSize" wins over "font-size": the hyphen sorts first, so
    // the camel-case entry is written later.
    for (auto& [k, v] : style)
        norm[camel(k)] = v;
    _styles[lower(name)] = std::move(norm);
}

void StyleSheet::setStyle(std::string_view name, const Value& style)
{
    if (style.isNullish()) {
        auto it = _styles.find(lower(name));
        if (it != _styles.end())
            _styles.erase(it);
        return;
    }
    Style s;
    // A value that is neither nullish nor an object leaves the style empty, and the name is still
    // stored with that empty rule.
    if (style.isObject()) {
        for (auto& [k, v] : style.asObject()->entries())
            s[k.str()] = v.toString();
    }
    setStyle(name, std::move(s));
}

StyleSheet::Style StyleSheet::getStyle(std::string_view name) const
{
    auto it = _styles.find(lower(name));
    return it == _styles.end() ? Style {} : it->second;
}

std::vector<std::string> StyleSheet::styleNames() const
{
    // Names come out lower-cased and in sorted order, not in the order they were added.
    std::vector<std::string> out;
    for (auto& [k, v] : _styles)
        out.push_back(k);
    return out;
}

// Works from brace to brace. A missing brace ends the reading, and the rules stored before it
// stay.
void StyleSheet::parseCSS(std::string_view css)
{
    std::size_t pos = 0;
    while (pos < css.size()) {
        std::size_t open = css.find('{', pos);
        if (open == std::string_view::npos)
            return;
        std::size_t close = css.find('}', open);
        if (close == std::string_view::npos)
            return;
        std::string selectors(css.substr(pos, open - pos));
        std::string_view body = css.substr(open + 1, close - open - 1);
        Style style;
        std::size_t p = 0;
        while (p < body.size()) {
            std::size_t semi = body.find(';', p);
            // The last declaration may lack its semicolon.
            if (semi == std::string_view::npos)
                semi = body.size();
            std::string_view decl = body.substr(p, semi - p);
            // The first colon splits, so later colons remain part of the value.
            std::size_t colon = decl.find(':');
            if (colon != std::string_view::npos) {
                std::string k = strip(decl.substr(0, colon));
                std::string v = strip(decl.substr(colon + 1));
                if (!k.empty())
                    style[camel(k)] = v;
            }
            p = semi + 1;
        }
        std::size_t s = 0;
        // For "a, .b", five characters long, the passes start at 0 and 2; the last one sets s to
        // 6, which ends the loop.
        while (s <= selectors.size()) {
            std::size_t comma = selectors.find(',', s);
            if (comma == std::string::npos)
                comma = selectors.size();
            std::string sel = strip(std::string_view(selectors).substr(s, comma - s));
            // Replaces the selector's whole rule: a second "a" block drops the properties of the
            // first instead of adding to them.
            if (!sel.empty())
                setStyle(sel, style);
            s = comma + 1;
        }
        pos = close + 1;
    }
}

TextFormat StyleSheet::transform(const Style& style)
{
    TextFormat f;
    // Null for an absent property, which leaves that attribute unset so that a later merge does
    // not touch it.
    auto get = [&](const char* k) -> const std::string* {
        auto it = style.find(k);
        return it == style.end() ? nullptr : &it->second;
    };
    if (auto v = get("color"))
        f.color = parseColor(*v);
    if (auto v = get("fontFamily"))
        f.font = strip(*v);
    if (auto v = get("fontSize")) {
        double n = parseFloat(*v);
        if (!std::isnan(n))
            f.size = n;
    }
    // Any value other than "bold" gives false, not unset, so "normal" can switch off bold when
    // formats are merged.
    if (auto v = get("fontWeight"))
        f.bold = lower(strip(*v)) == "bold";
    if (auto v = get("fontStyle"))
        f.italic = lower(strip(*v)) == "italic";
    if (auto v = get("textDecoration"))
        f.underline = lower(strip(*v)) == "underline";
    if (auto v = get("textAlign"))
        f.align = lower(strip(*v));
    // Text that does not parse as a number leaves the attribute unset instead of setting it to
    // zero.
    auto num = [&](const char* k, std::optional<double>& out) {
        if (auto v = get(k)) {
            double n = parseFloat(*v);
            if (!std::isnan(n))
                out = n;
        }
    };
    num("leading", f.leading);
    num("letterSpacing", f.letterSpacing);
    num("marginLeft", f.leftMargin);
    num("marginRight", f.rightMargin);
    num("textIndent", f.indent);
    if (auto v = get("kerning"))
        f.kerning = lower(strip(*v)) == "true";
    return f;
}

} // namespace rt
