#pragma once

#include "runtime/display/InteractiveObject.h"
#include "runtime/geom/Rectangle.h"
#include "runtime/text/StyleSheet.h"
#include "runtime/text/TextFormat.h"
#include "runtime/text/TextLineMetrics.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// A text box: text with per-character formats, laid out with the installed text metrics. Indices
// and lengths are UTF-16 code units. The box has a 2-pixel gutter on every side: textWidth and
// textHeight measure the text alone, an auto-sized box is 4 pixels larger.
class TextField : public InteractiveObject {
public:
    static std::shared_ptr<TextField> create();
    const ClassInfo& classInfo() const override;

    std::string text() const;
    // Replaces the whole text; every character takes the default text format.
    void setText(std::string_view text);
    // The text as html: what was set through setHtmlText while the text has not changed since, or
    // the plain text escaped.
    std::string htmlText() const;
    // Understands b, i, u, br, p, font (color, size, face), a (href, target) and span with class;
    // a style sheet adds its "a" rule and class rules. Other tags are ignored.
    void setHtmlText(std::string_view html);
    // Plain text made safe to put inside html: &, <, >, " and ' become entities, so that outside
    // text can neither open a tag nor a link.
    static std::string escapeHtml(std::string_view text);
    void appendText(std::string_view text);
    // Replaces the characters from begin to end (exclusive) with text in the default text format.
    void replaceText(int beginIndex, int endIndex, std::string_view text);
    void replaceSelectedText(std::string_view text);
    int length() const { return static_cast<int>(_text.size()); }

    TextFormat defaultTextFormat() const { return _defaultFormat; }
    // Attributes left unset keep their current default.
    void setDefaultTextFormat(const TextFormat& format);
    // The attributes shared by the whole range; -1 as begin means the whole text, -1 as end one
    // character. rt::RangeError for indices beyond the text.
    TextFormat getTextFormat(int beginIndex = -1, int endIndex = -1) const;
    void setTextFormat(const TextFormat& format, int beginIndex = -1, int endIndex = -1);
    // The colour of the text; setting it colours all of it and the default format.
    std::uint32_t textColor() const;
    void setTextColor(std::uint32_t rgb);

    const std::string& autoSize() const { return _autoSize; }
    // "none", "left", "center" or "right"; anything else raises rt::ArgumentError.
    void setAutoSize(std::string_view mode);
    bool multiline() const { return _multiline; }
    void setMultiline(bool v) { _multiline = v; }
    bool wordWrap() const { return _wordWrap; }
    void setWordWrap(bool v);
    bool selectable() const { return _selectable; }
    void setSelectable(bool v) { _selectable = v; }
    bool embedFonts() const { return _embedFonts; }
    void setEmbedFonts(bool v) { _embedFonts = v; }
    // "dynamic" or "input".
    const std::string& type() const { return _type; }
    void setType(std::string_view t);
    // 0: no limit. Applies to typing only, as in the original.
    int maxChars() const { return _maxChars; }
    void setMaxChars(int n) { _maxChars = n < 0 ? 0 : n; }
    // The characters typing may enter ("a-z0-9", "^ \r\n," ...); nullopt: any.
    const std::optional<std::string>& restrict() const { return _restrict; }
    void setRestrict(std::optional<std::string> r) { _restrict = std::move(r); }
    bool displayAsPassword() const { return _displayAsPassword; }
    void setDisplayAsPassword(bool v) { _displayAsPassword = v; }
    bool border() const { return _border; }
    void setBorder(bool v) { _border = v; }
    std::uint32_t borderColor() const { return _borderColor; }
    void setBorderColor(std::uint32_t c) { _borderColor = c; }
    bool background() const { return _background; }
    void setBackground(bool v) { _background = v; }
    std::uint32_t backgroundColor() const { return _backgroundColor; }
    void setBackgroundColor(std::uint32_t c) { _backgroundColor = c; }
    const std::string& antiAliasType() const { return _antiAliasType; }
    void setAntiAliasType(std::string v) { _antiAliasType = std::move(v); }
    std::shared_ptr<StyleSheet> styleSheet() const { return _styleSheet; }
    void setStyleSheet(std::shared_ptr<StyleSheet> s) { _styleSheet = std::move(s); }

    double width() const override;
    void setWidth(double w) override;
    double height() const override;
    void setHeight(double h) override;

    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    TextLineMetrics getLineMetrics(int lineIndex) const;
    int getLineIndexOfChar(int charIndex) const;
    int getLineOffset(int lineIndex) const;
    int getLineLength(int lineIndex) const;
    std::string getLineText(int lineIndex) const;
    // In the field's coordinates; nullopt for an index outside the text, a line break, or a
    // character on a line scrolled out of view.
    std::optional<Rectangle> getCharBoundaries(int charIndex) const;
    // -1 when no character lies under the point.
    int getCharIndexAtPoint(double x, double y) const;
    int getLineIndexAtPoint(double x, double y) const;

    // The first visible line, 1-based.
    int scrollV() const { return _scrollV; }
    void setScrollV(int line);
    int maxScrollV() const;
    int bottomScrollV() const;
    int scrollH() const { return 0; }
    int maxScrollH() const { return 0; }

    int caretIndex() const { return _selectionEnd; }
    int selectionBeginIndex() const { return std::min(_selectionBegin, _selectionEnd); }
    int selectionEndIndex() const { return std::max(_selectionBegin, _selectionEnd); }
    void setSelection(int beginIndex, int endIndex);

    // Typing into an input field: "textInput" (cancelable), then the edit and "change". Return comes
    // as "\n" and only breaks the line of a multiline field.
    void typeText(std::string_view text);
    // Backspace: removes the selection or the character before the caret, then "change".
    void deleteBackward();
    // A click at a local point: follows an "event:" link with a "link" text event.
    void clickAt(double x, double y);
    bool takesFocusOnPress() const override { return _type == "input" || _selectable; }

    bool hitTestContent(double x, double y) const override;

    // The line layout as the metrics laid it out, for a renderer: each line's characters and
    // position, each character's x from the field's left, and the text in UTF-16 units.
    // Characters of one format next to one another on a line, shaped together.
    struct Run {
        int begin {0};
        int end {0};
        double x {0}; // from the line's x
        double width {0};
    };
    struct Line {
        int begin {0}; // first character
        int end {0}; // past the last shown character
        int next {0}; // first character of the next line (after a break)
        double x {0};
        double y {0};
        double width {0};
        double ascent {0};
        double descent {0};
        double leading {0};
        std::vector<Run> runs; // in logical order, from begin to end
    };
    struct Layout {
        std::vector<Line> lines;
        std::vector<double> charX; // per character, its left edge from the field's left
        std::vector<double> advances; // per character, its share of its run's advance
        double textWidth {0};
        double textHeight {0};
    };
    const Layout& lineLayout() const { return layout(); }
    // Steps on whenever the lines laid out may change, so that a reader can tell a field's lines
    // apart without laying them out: a long list's rows out of view need not be.
    std::uint64_t layoutRevision() const { return _layoutRevision; }
    const std::u16string& textUnits() const { return _text; }

protected:
    TextField();
    std::optional<Rectangle> contentBounds(bool strokes) const override;

private:
    const Layout& layout() const;
    void changed();
    void applyAutoSize();
    // A reference into the format pool: layout asks once per character, and a copy each time was most of its cost.
    const TextFormat& formatAt(int index) const;
    void setRange(int begin, int end, std::u16string_view text, const std::vector<TextFormat>* formats);
    std::uint32_t internFormat(const TextFormat& f);
    bool admits(char16_t unit) const;
    double lineTop(int lineIndex) const;

    std::u16string _text;
    std::vector<std::uint32_t> _charFormats;
    std::vector<TextFormat> _formatPool;
    TextFormat _defaultFormat {TextFormat::fieldDefault()};
    std::optional<std::string> _html;
    double _boxWidth {100};
    double _boxHeight {100};
    std::string _autoSize {"none"};
    bool _multiline {false};
    bool _wordWrap {false};
    bool _selectable {true};
    bool _embedFonts {false};
    std::string _type {"dynamic"};
    int _maxChars {0};
    std::optional<std::string> _restrict;
    bool _displayAsPassword {false};
    bool _border {false};
    std::uint32_t _borderColor {0};
    bool _background {false};
    std::uint32_t _backgroundColor {0xFFFFFF};
    std::string _antiAliasType {"normal"};
    std::shared_ptr<StyleSheet> _styleSheet;
    int _scrollV {1};
    int _selectionBegin {0};
    int _selectionEnd {0};
    mutable std::optional<Layout> _layout;
    std::uint64_t _layoutRevision {0};
};

} // namespace rt
