#pragma once

#include "runtime/text/TextFormat.h"
#include "runtime/values/Value.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Style rules for html text: element rules ("a", "p", "span") and class rules (".name"), each a set
// of CSS-like properties (color, fontFamily, fontSize, fontWeight, fontStyle, textDecoration,
// textAlign, leading, letterSpacing, marginLeft, marginRight, textIndent, kerning).
class StyleSheet {
public:
    using Style = std::map<std::string, std::string, std::less<>>;

    static std::shared_ptr<StyleSheet> create() { return std::make_shared<StyleSheet>(); }

    // Names are case-insensitive, as in CSS; property names accept both "font-size" and "fontSize".
    void setStyle(std::string_view name, Style style);
    // A dynamic object of properties; null or undefined removes the rule.
    void setStyle(std::string_view name, const Value& style);
    // An empty style when there is no such rule.
    Style getStyle(std::string_view name) const;
    std::vector<std::string> styleNames() const;
    void clear() { _styles.clear(); }
    // Reads "selector { prop: value; ... }" rules; malformed parts are skipped.
    void parseCSS(std::string_view css);
    // The text format a rule stands for.
    static TextFormat transform(const Style& style);

private:
    std::map<std::string, Style, std::less<>> _styles;
};

} // namespace rt
