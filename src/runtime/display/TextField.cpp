/*
 * Implements a text field over UTF-16 text, in which each code unit has an index into a pool of
 * shared formats. Text edits go through setRange, which keeps text and formats the same length and
 * then calls changed() to drop the cached layout, fit an auto-sized box and bound the scrolling.
 * Queries about lines, characters and points call layout(), which rebuilds the cache when it is
 * missing. Typing filters its input before editing and reports the change afterwards, and HTML is
 * parsed into plain text plus one format per unit.
 */
#include "runtime/display/TextField.h"

#include "runtime/display/DisplayEvents.h"
#include "runtime/text/TextMetricsProvider.h"
#include "runtime/text/TextRestrict.h"
#include "runtime/values/Error.h"
#include "runtime/values/Number.h"
#include "runtime/values/Text.h"

#include <algorithm>
#include <cmath>

namespace rt {

namespace {
// Space kept free on each side of the box, so a box 100 wide leaves 96 for its text.
constexpr double Gutter = 2;

bool isBreak(char16_t c)
{
    return c == u'\n' || c == u'\r';
}

// Marked as not returning, so callers can use it as a guard without a return of their own.
[[noreturn]] void outOfBounds()
{
    throw RangeError("Error #2006: The supplied index is out of bounds.", 2006);
}
} // namespace

std::shared_ptr<TextField> TextField::create()
{
    return std::shared_ptr<TextField>(new TextField());
}

TextField::TextField()
{
    // With the default format in the pool from the start, the pool isn't empty when the first
    // character arrives.
    _formatPool.push_back(_defaultFormat);
}

std::string TextField::text() const
{
    return fromUtf16(_text);
}

// Returns the pool index of an equal format, adding the format when there is none. Equal formats
// therefore share one index, and layout() can tell whether two characters belong to the same run
// by comparing numbers instead of whole formats.
std::uint32_t TextField::internFormat(const TextFormat& f)
{
    for (std::size_t i = 0; i < _formatPool.size(); ++i) {
        if (_formatPool[i] == f)
            return static_cast<std::uint32_t>(i);
    }
    // Formats that no character uses any more are dropped once the pool grows large.
    if (_formatPool.size() > 256) {
        std::vector<TextFormat> used;
        // Maps old indices to new ones: when the second of three formats is unused, the third
        // moves from index 2 to index 1.
        std::vector<std::uint32_t> remap(_formatPool.size(), 0);
        std::vector<bool> inUse(_formatPool.size(), false);
        for (auto idx : _charFormats)
            inUse[idx] = true;
        for (std::size_t i = 0; i < _formatPool.size(); ++i) {
            if (inUse[i]) {
                remap[i] = static_cast<std::uint32_t>(used.size());
                used.push_back(_formatPool[i]);
            }
        }
        for (auto& idx : _charFormats)
            idx = remap[idx];
        _formatPool = std::move(used);
    }
    _formatPool.push_back(f);
    return static_cast<std::uint32_t>(_formatPool.size() - 1);
}

// An index outside the text gives the default format. layout() and getTextFormat rely on this for
// an empty field, where they ask for index -1. The reference points into the pool and may dangle
// after internFormat adds a format, so code that goes on to intern must copy it first.
const TextFormat& TextField::formatAt(int index) const
{
    if (index >= 0 && index < length())
        return _formatPool[_charFormats[static_cast<std::size_t>(index)]];
    return _defaultFormat;
}

// Has to run after each change to text, formats or box. The old layout goes first, because
// applyAutoSize and maxScrollV both read the layout and must see the new state.
void TextField::changed()
{
    _layout.reset();
    ++_layoutRevision;
    applyAutoSize();
    // A field on its first line stays in range whatever the text: only a scrolled one pays for a layout now.
    if (_scrollV != 1)
        _scrollV = std::clamp(_scrollV, 1, maxScrollV());
}

// Replaces the units from begin to end with the given text. If formats is given it must hold one
// entry per unit of text; otherwise the new units take the default format. The indices are
// clamped, not rejected. Replacing 1 to 3 of "abcd" by "X" gives "aXd" with the caret at 2.
void TextField::setRange(int begin, int end, std::u16string_view text, const std::vector<TextFormat>* formats)
{
    begin = std::clamp(begin, 0, length());
    end = std::clamp(end, begin, length());
    _text.replace(static_cast<std::size_t>(begin), static_cast<std::size_t>(end - begin), text);
    std::vector<std::uint32_t> idx;
    idx.reserve(text.size());
    std::uint32_t def = internFormat(_defaultFormat);
    for (std::size_t i = 0; i < text.size(); ++i)
        idx.push_back(formats ? internFormat((*formats)[i]) : def);
    // The same range is cut from and filled into the format indices, so that they stay in step
    // with the text.
    _charFormats.erase(_charFormats.begin() + begin, _charFormats.begin() + end);
    _charFormats.insert(_charFormats.begin() + begin, idx.begin(), idx.end());
    int caret = begin + static_cast<int>(text.size());
    _selectionBegin = _selectionEnd = std::min(caret, length());
    // The stored HTML source no longer describes the text, so htmlText() has to build its answer
    // anew.
    _html.reset();
    changed();
}

void TextField::setText(std::string_view text)
{
    setRange(0, length(), toUtf16(text), nullptr);
    // setRange leaves the caret behind the new text; setting the whole text puts it at the start.
    // Neither maxChars nor restrict is applied here, as they belong to typing.
    _selectionBegin = _selectionEnd = 0;
}

void TextField::appendText(std::string_view text)
{
    setRange(length(), length(), toUtf16(text), nullptr);
}

// A start beyond the text is an error, but an end beyond it is accepted and clamped by setRange.
void TextField::replaceText(int beginIndex, int endIndex, std::string_view text)
{
    if (beginIndex < 0 || endIndex < beginIndex || beginIndex > length())
        outOfBounds();
    setRange(beginIndex, endIndex, toUtf16(text), nullptr);
}

void TextField::replaceSelectedText(std::string_view text)
{
    setRange(selectionBeginIndex(), selectionEndIndex(), toUtf16(text), nullptr);
}

// Merges the given format into the default one. Characters already in the field keep their
// formats; text set or typed later takes the new default.
void TextField::setDefaultTextFormat(const TextFormat& format)
{
    TextFormat f = _defaultFormat;
    f.merge(format);
    // A link format is never a default.
    f.url = "";
    f.target = "";
    _defaultFormat = f;
}

// Gives the format that the characters of a range have in common. Two indices of -1 mean the whole
// text, and a start with an end of -1 means that one character.
TextFormat TextField::getTextFormat(int beginIndex, int endIndex) const
{
    if (beginIndex == -1 && endIndex == -1) {
        beginIndex = 0;
        endIndex = length();
    } else if (endIndex == -1) {
        endIndex = beginIndex + 1;
    }
    if (beginIndex < 0 || endIndex < beginIndex || endIndex > length())
        outOfBounds();
    // An empty range takes the character at its position, or the last character when it stands at
    // the end of the text. In an empty field that index is -1, which formatAt answers with the
    // default format.
    if (beginIndex == endIndex)
        return formatAt(beginIndex < length() ? beginIndex : beginIndex - 1);
    // Characters share pooled formats and an intersection of a format already met changes
    // nothing: each distinct format of the range is taken once.
    const std::uint32_t first = _charFormats[static_cast<std::size_t>(beginIndex)];
    TextFormat f = _formatPool[first];
    if (endIndex - beginIndex == 1)
        return f;
    std::vector<bool> met(_formatPool.size(), false);
    met[first] = true;
    std::uint32_t last = first;
    for (int i = beginIndex + 1; i < endIndex; ++i) {
        const std::uint32_t index = _charFormats[static_cast<std::size_t>(i)];
        if (index == last || met[index])
            continue;
        met[index] = true;
        last = index;
        f.intersect(_formatPool[index]);
    }
    return f;
}

// Reads -1 in the same way as getTextFormat and merges the format into each character of the
// range, so characters that differed before can still differ afterwards in what the given format
// leaves open.
void TextField::setTextFormat(const TextFormat& format, int beginIndex, int endIndex)
{
    if (beginIndex == -1 && endIndex == -1) {
        beginIndex = 0;
        endIndex = length();
    } else if (endIndex == -1) {
        endIndex = beginIndex + 1;
    }
    if (beginIndex < 0 || endIndex < beginIndex || endIndex > length())
        outOfBounds();
    for (int i = beginIndex; i < endIndex; ++i) {
        // A copy, because interning the merged format can move the pool's storage.
        TextFormat f = formatAt(i);
        f.merge(format);
        _charFormats[static_cast<std::size_t>(i)] = internFormat(f);
    }
    _html.reset();
    changed();
}

// A field with mixed colours reports that of its first character; an empty one reports the
// default, and an unset colour counts as black.
std::uint32_t TextField::textColor() const
{
    return length() > 0 ? formatAt(0).color.value_or(0) : _defaultFormat.color.value_or(0);
}

// Recolours the existing characters and the default format, so later text matches. Bits above the
// 24 colour bits are dropped.
void TextField::setTextColor(std::uint32_t rgb)
{
    rgb &= 0xFFFFFF;
    _defaultFormat.color = rgb;
    TextFormat f;
    f.color = rgb;
    if (length() > 0)
        setTextFormat(f, 0, length());
}

void TextField::setAutoSize(std::string_view mode)
{
    if (mode != "none" && mode != "left" && mode != "center" && mode != "right")
        throw ArgumentError("Error #2008: Parameter autoSize must be one of the accepted values.", 2008);
    _autoSize = std::string(mode);
    changed();
}

void TextField::setWordWrap(bool v)
{
    _wordWrap = v;
    changed();
}

void TextField::setType(std::string_view t)
{
    if (t != "dynamic" && t != "input")
        throw ArgumentError("Error #2008: Parameter type must be one of the accepted values.", 2008);
    _type = std::string(t);
}

// The box is stored unscaled and its size is reported as a positive number even when the scale is
// negative.
double TextField::width() const
{
    return _boxWidth * std::abs(scaleX());
}
double TextField::height() const
{
    return _boxHeight * std::abs(scaleY());
}

// Undoes the scaling that width() applies: 200 at a scale of 2 or -2 stores a box of 100. A scale
// of 0 counts as 1 to avoid dividing by zero, NaN is ignored and a negative width becomes 0. With
// auto-sizing on and no word wrap, changed() replaces the width at once by the one that fits the
// text.
void TextField::setWidth(double w)
{
    if (std::isnan(w))
        return;
    _boxWidth = std::max(0.0, w / (scaleX() == 0 ? 1 : std::abs(scaleX())));
    changed();
    contentBoundsChanged();
}

void TextField::setHeight(double h)
{
    if (std::isnan(h))
        return;
    _boxHeight = std::max(0.0, h / (scaleY() == 0 ? 1 : std::abs(scaleY())));
    changed();
    contentBoundsChanged();
}

// The field occupies its whole box whether or not text fills it, and hitTestContent uses the same
// rectangle.
std::optional<Rectangle> TextField::contentBounds(bool) const
{
    return Rectangle(0, 0, _boxWidth, _boxHeight);
}

bool TextField::hitTestContent(double x, double y) const
{
    return Rectangle(0, 0, _boxWidth, _boxHeight).contains(x, y);
}

// Fits the box to the measured text plus the gutters. With word wrap the width is left alone,
// since the wrapping depends on it, and just the height follows the text.
void TextField::applyAutoSize()
{
    if (_autoSize == "none")
        return;
    const Layout& l = layout();
    double h = l.textHeight + 2 * Gutter;
    if (!_wordWrap) {
        // The edge or centre named by the mode stays in place: shrinking from 100 to 60 at scale 1
        // moves x by 20 for "center", by 40 for "right" and not at all for "left".
        double w = l.textWidth + 2 * Gutter;
        double oldW = _boxWidth;
        if (_autoSize == "center")
            setX(x() + (oldW - w) / 2 * scaleX());
        else if (_autoSize == "right")
            setX(x() + (oldW - w) * scaleX());
        _boxWidth = w;
    }
    _boxHeight = h;
    // The lines were placed for the old box width, so centred and right-aligned text has to be
    // laid out again in the new one.
    _layout.reset();
    ++_layoutRevision;
    contentBoundsChanged();
}

// Builds the layout in steps: measure the characters run by run, split the text into paragraphs at
// its line breaks, wrap each paragraph into lines, place the lines, then total the size. The
// result is cached until an edit drops it, so repeated queries cost nothing. There is at least one
// line even for an empty text, and the line functions depend on that.
const TextField::Layout& TextField::layout() const
{
    if (_layout)
        return *_layout;
    Layout L;
    auto& metrics = TextMetricsProvider::current();
    int n = length();
    L.charX.assign(static_cast<std::size_t>(n), 0);
    // Each character is measured once: wrapping, line widths and positions all read its advance,
    // and a field is laid out again on every change of its text while it is fitted to its box.
    // Runs of one format are measured whole, as the renderer shapes them: a letter of a joining
    // script (Arabic) takes the room of its joined form, not that of the letter on its own.
    std::vector<double>& advances = L.advances;
    advances.assign(static_cast<std::size_t>(n), 0);
    struct Shaped {
        int begin {0};
        int end {0};
        TextMetricsProvider::RunShape shape;
    };
    std::vector<Shaped> shaped;
    // Tests the second character for a line break, not the first: callers start from a character
    // that isn't one.
    auto sameRun = [&](int a, int b) {
        return _charFormats[static_cast<std::size_t>(a)] == _charFormats[static_cast<std::size_t>(b)]
            && !isBreak(_text[static_cast<std::size_t>(b)]);
    };
    for (int i = 0; i < n;) {
        if (_displayAsPassword || isBreak(_text[static_cast<std::size_t>(i)])) {
            char16_t u = _displayAsPassword ? u'*' : _text[static_cast<std::size_t>(i)];
            // Password characters are measured as the "*" shown in their place, so the line's
            // width gives nothing away about the real letters.
            advances[static_cast<std::size_t>(i)] = metrics.advance(u, formatAt(i));
            ++i;
            continue;
        }
        int j = i + 1;
        while (j < n && sameRun(i, j))
            ++j;
        Shaped run {i, j,
            metrics.shapeRun(
                std::u16string_view(_text).substr(static_cast<std::size_t>(i), static_cast<std::size_t>(j - i)),
                formatAt(i))};
        for (int k = i; k < j; ++k)
            advances[static_cast<std::size_t>(k)] = run.shape.advances[static_cast<std::size_t>(k - i)];
        shaped.push_back(std::move(run));
        i = j;
    }
    auto adv = [&](int i) { return advances[static_cast<std::size_t>(i)]; };
    // Where each character of a line stands: the line's runs in order, each character at its
    // place in its run as shaped, so that a right-to-left run reads from its right.
    std::size_t nextShaped = 0;
    // Lines must be placed in text order, since nextShaped moves forward through the measured runs
    // and doesn't go back.
    auto placeLine = [&](Line& line, int from, int to) {
        double cx = line.x;
        for (int a = from; a < to;) {
            int b = a + 1;
            while (b < to && !_displayAsPassword && sameRun(a, b))
                ++b;
            double width = 0;
            for (int i = a; i < b; ++i)
                width += adv(i);
            while (nextShaped < shaped.size() && shaped[nextShaped].end <= a)
                ++nextShaped;
            // A password shows a dot per character, each a run of its own.
            static const std::vector<double> alone {0.0};
            // With a password b is always a + 1, so the single zero in this list is enough for the
            // lookup below.
            const std::vector<double>* lefts = &alone;
            TextMetricsProvider::RunShape piece;
            // When the run lies whole on this line, the shape from the measuring pass can be used
            // again.
            if (nextShaped < shaped.size() && shaped[nextShaped].begin == a && shaped[nextShaped].end == b) {
                lefts = &shaped[nextShaped].shape.lefts;
            } else if (!_displayAsPassword) {
                // A run that wraps is shaped again line by line: each line reads in its own order.
                piece = metrics.shapeRun(
                    std::u16string_view(_text).substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a)),
                    formatAt(a));
                lefts = &piece.lefts;
            }
            for (int i = a; i < b; ++i)
                L.charX[static_cast<std::size_t>(i)] = cx + (*lefts)[static_cast<std::size_t>(i - a)];
            // The run's x is stored relative to the line, while charX holds positions within the
            // field.
            line.runs.push_back({a, b, cx - line.x, width});
            cx += width;
            a = b;
        }
    };
    // Runs of characters share a pooled format, and with it their font's metrics.
    std::uint32_t metricsFormat = 0;
    TextMetricsProvider::FontMetrics lastMetrics {};
    bool haveMetrics = false;
    auto charMetrics = [&](int i) {
        const std::uint32_t format = _charFormats[static_cast<std::size_t>(i)];
        if (!haveMetrics || format != metricsFormat) {
            lastMetrics = metrics.metrics(_formatPool[format]);
            metricsFormat = format;
            haveMetrics = true;
        }
        return lastMetrics;
    };
    double y = Gutter;
    int p = 0;
    // Each pass handles one paragraph: p is its first character, and q is its line break or the
    // end of the text.
    while (true) {
        int q = p;
        while (q < n && !isBreak(_text[static_cast<std::size_t>(q)]))
            ++q;
        int breakLen = 0;
        // A carriage return followed by a line feed is one break of two units. Counting them apart
        // would show an empty line between the paragraphs.
        if (q < n)
            breakLen = (_text[static_cast<std::size_t>(q)] == u'\r' && q + 1 < n
                           && _text[static_cast<std::size_t>(q) + 1] == u'\n')
                ? 2
                : 1;
        // The paragraph's first character decides its margins, indent, leading and alignment. For
        // an empty text the index is -1, which gives the default format.
        TextFormat para = formatAt(p < n ? p : n - 1);
        double leftM = para.leftMargin.value_or(0) + para.blockIndent.value_or(0);
        double rightM = para.rightMargin.value_or(0);
        // A box 104 wide with a left margin of 10 leaves 104 - 4 - 10 = 90 for the text.
        double avail = _boxWidth - 2 * Gutter - leftM - rightM;
        std::string align = para.align.value_or("left");
        int start = p;
        bool first = true;
        // The loop body runs at least once, so an empty paragraph still gets a line.
        do {
            double indent = first ? para.indent.value_or(0) : 0;
            double limit = avail - indent;
            double xw = 0;
            // Index just after the last space seen on this line, or -1 when there was none.
            int lastBreak = -1;
            int k = start;
            int lineEnd = q;
            for (; k < q; ++k) {
                double w = adv(k);
                // Blanks hang past the line's end, as they do on the device: only a character
                // that shows breaks the line.
                if (_wordWrap && xw + w > limit && k > start && _text[static_cast<std::size_t>(k)] != u' ') {
                    // Breaks after the last space, or inside the word when the line has none. With
                    // letters and spaces 10 wide and a limit of 35, "ab cd" overflows at "c" and
                    // splits into "ab " and "cd". The test for k > start gives each line at least
                    // one character; without it, a box narrower than a letter would loop for ever.
                    lineEnd = lastBreak > start ? lastBreak : k;
                    break;
                }
                xw += w;
                if (_text[static_cast<std::size_t>(k)] == u' ')
                    lastBreak = k + 1;
            }
            if (k == q)
                lineEnd = q;
            Line line;
            line.begin = start;
            line.next = lineEnd;
            // Trailing spaces stay in the line's range but not in its width; otherwise they would
            // push centred and right-aligned text to the left.
            int shown = lineEnd;
            while (shown > start && _text[static_cast<std::size_t>(shown) - 1] == u' ')
                --shown;
            line.end = lineEnd;
            double width = 0;
            for (int i = start; i < shown; ++i)
                width += adv(i);
            line.width = width;
            double asc = 0, desc = 0;
            // A line without characters takes its height from the format of its line break, or
            // from the default format in an empty field.
            if (start == lineEnd) {
                auto m = metrics.metrics(formatAt(start < n ? start : n - 1));
                asc = m.ascent;
                desc = m.descent;
            }
            // The tallest ascent and the deepest descent may come from different characters;
            // together they set the line's height.
            for (int i = start; i < lineEnd; ++i) {
                auto m = charMetrics(i);
                asc = std::max(asc, m.ascent);
                desc = std::max(desc, m.descent);
            }
            line.ascent = asc;
            line.descent = desc;
            line.leading = para.leading.value_or(0);
            double offset = 0;
            if (align == "center")
                offset = std::max(0.0, (limit - width) / 2);
            else if (align == "right")
                offset = std::max(0.0, limit - width);
            line.x = Gutter + leftM + indent + offset;
            placeLine(line, start, lineEnd);
            line.y = y;
            y += asc + desc + line.leading;
            L.lines.push_back(line);
            start = lineEnd;
            first = false;
        } while (start < q);
        // The break belongs to the line before it: in "ab\ncd" the first line has end 2 but next
        // 3, and the second line begins at 3.
        L.lines.back().next = q + breakLen;
        if (q >= n)
            break;
        p = q + breakLen;
        if (p >= n) {
            // A text that ends with a line break shows one more, empty line.
            Line line;
            line.begin = line.end = line.next = n;
            auto m = metrics.metrics(formatAt(n - 1));
            line.ascent = m.ascent;
            line.descent = m.descent;
            line.leading = formatAt(n - 1).leading.value_or(0);
            line.x = Gutter;
            line.y = y;
            L.lines.push_back(line);
            break;
        }
    }
    // An empty field keeps a text size of zero although it has one line. Otherwise the height is
    // the sum of all lines, without the leading after the last one.
    if (n > 0) {
        for (std::size_t i = 0; i < L.lines.size(); ++i) {
            auto& line = L.lines[i];
            L.textWidth = std::max(L.textWidth, line.width);
            L.textHeight += line.ascent + line.descent + (i + 1 < L.lines.size() ? line.leading : 0);
        }
    }
    _layout = std::move(L);
    return *_layout;
}

double TextField::textWidth() const
{
    return layout().textWidth;
}
double TextField::textHeight() const
{
    return layout().textHeight;
}
int TextField::numLines() const
{
    return static_cast<int>(layout().lines.size());
}

// The reported height includes the leading, in contrast to the height from getCharBoundaries.
TextLineMetrics TextField::getLineMetrics(int lineIndex) const
{
    auto& L = layout();
    if (lineIndex < 0 || lineIndex >= static_cast<int>(L.lines.size()))
        outOfBounds();
    auto& l = L.lines[static_cast<std::size_t>(lineIndex)];
    return {l.x, l.width, l.ascent + l.descent + l.leading, l.ascent, l.descent, l.leading};
}

int TextField::getLineIndexOfChar(int charIndex) const
{
    auto& L = layout();
    if (charIndex < 0 || charIndex >= length())
        return -1;
    // Lines are in text order, so the first one whose next lies past the index holds the
    // character. A line break is thus found on the line it ends.
    for (std::size_t i = 0; i < L.lines.size(); ++i) {
        if (charIndex < L.lines[i].next || i + 1 == L.lines.size())
            return static_cast<int>(i);
    }
    return -1;
}

int TextField::getLineOffset(int lineIndex) const
{
    auto& L = layout();
    if (lineIndex < 0 || lineIndex >= static_cast<int>(L.lines.size()))
        outOfBounds();
    return L.lines[static_cast<std::size_t>(lineIndex)].begin;
}

int TextField::getLineLength(int lineIndex) const
{
    auto& L = layout();
    if (lineIndex < 0 || lineIndex >= static_cast<int>(L.lines.size()))
        outOfBounds();
    auto& l = L.lines[static_cast<std::size_t>(lineIndex)];
    // Measured to next and not to end, so the line break counts, and getLineText returns it with
    // the text.
    return l.next - l.begin;
}

std::string TextField::getLineText(int lineIndex) const
{
    int off = getLineOffset(lineIndex);
    return fromUtf16(std::u16string_view(_text).substr(
        static_cast<std::size_t>(off), static_cast<std::size_t>(getLineLength(lineIndex))));
}

// Gives a line's top as scrolled, with the first visible line at the gutter. With tops at 2, 16
// and 30 and scrollV at 2, the third line stands at 30 - 16 + 2 = 16. The index isn't checked
// here, so callers must pass an existing line.
double TextField::lineTop(int lineIndex) const
{
    auto& L = layout();
    double scrollTop = L.lines.empty()
        ? Gutter
        : L.lines[static_cast<std::size_t>(std::clamp(_scrollV - 1, 0, static_cast<int>(L.lines.size()) - 1))].y;
    return L.lines[static_cast<std::size_t>(lineIndex)].y - scrollTop + Gutter;
}

// Gives no rectangle for a line break, for an index outside the text, or for a character on a line
// scrolled out of view. scrollV counts lines from 1 and the layout from 0, hence the subtractions.
std::optional<Rectangle> TextField::getCharBoundaries(int charIndex) const
{
    if (charIndex < 0 || charIndex >= length() || isBreak(_text[static_cast<std::size_t>(charIndex)]))
        return std::nullopt;
    int li = getLineIndexOfChar(charIndex);
    if (li < 0 || li < _scrollV - 1 || li > bottomScrollV() - 1)
        return std::nullopt;
    auto& L = layout();
    auto& line = L.lines[static_cast<std::size_t>(li)];
    if (charIndex >= line.end)
        return std::nullopt;
    double w = L.advances[static_cast<std::size_t>(charIndex)];
    return Rectangle(L.charX[static_cast<std::size_t>(charIndex)], lineTop(li), w, line.ascent + line.descent);
}

int TextField::getLineIndexAtPoint(double x, double y) const
{
    (void)x;
    auto& L = layout();
    for (int i = _scrollV - 1; i < bottomScrollV(); ++i) {
        auto& line = L.lines[static_cast<std::size_t>(i)];
        double top = lineTop(i);
        // The leading below a line counts as part of it, so a point between two lines still finds
        // one.
        if (y >= top && y < top + line.ascent + line.descent + line.leading)
            return i;
    }
    return -1;
}

int TextField::getCharIndexAtPoint(double x, double y) const
{
    int li = getLineIndexAtPoint(x, y);
    if (li < 0)
        return -1;
    auto& L = layout();
    auto& line = L.lines[static_cast<std::size_t>(li)];
    // Compares each character's own place instead of searching by order, because x doesn't grow
    // with the index in right-to-left text.
    for (int i = line.begin; i < line.end; ++i) {
        auto r = getCharBoundaries(i);
        if (r && x >= r->x && x < r->right())
            return i;
    }
    return -1;
}

int TextField::bottomScrollV() const
{
    auto& L = layout();
    int n = static_cast<int>(L.lines.size());
    double room = _boxHeight - 2 * Gutter;
    double used = 0;
    int last = _scrollV - 1;
    for (int i = _scrollV - 1; i < n; ++i) {
        auto& l = L.lines[static_cast<std::size_t>(i)];
        used += l.ascent + l.descent;
        if (used > room && i > _scrollV - 1)
            break;
        last = i;
        used += l.leading;
    }
    return last + 1;
}

// Counts how many lines fit when filling the box upwards from the last line; the first of them is
// the furthest scroll position. If 3 of 10 lines fit, that is 10 - 3 + 1 = 8. At least one line is
// taken as fitting, so the last line can be reached in a very low box.
int TextField::maxScrollV() const
{
    auto& L = layout();
    int n = static_cast<int>(L.lines.size());
    double room = _boxHeight - 2 * Gutter;
    double used = 0;
    int fit = 0;
    for (int i = n - 1; i >= 0; --i) {
        auto& l = L.lines[static_cast<std::size_t>(i)];
        used += l.ascent + l.descent + (i == n - 1 ? 0 : l.leading);
        if (used > room && fit > 0)
            break;
        ++fit;
    }
    return std::max(1, n - fit + 1);
}

void TextField::setScrollV(int line)
{
    _scrollV = std::clamp(line, 1, maxScrollV());
}

// Each end is clamped by itself and their order is left as given.
void TextField::setSelection(int beginIndex, int endIndex)
{
    _selectionBegin = std::clamp(beginIndex, 0, length());
    _selectionEnd = std::clamp(endIndex, 0, length());
}

bool TextField::admits(char16_t u) const
{
    return !_restrict || restrictAdmits(toUtf16(*_restrict), u);
}

// The textInput event goes out first, whatever the field's type, and a listener can cancel the
// input there. Then breaks, restrict and maxChars filter the text, and what is left replaces the
// selection. The change event follows the edit, so its listeners read the new text.
void TextField::typeText(std::string_view text)
{
    // Holding a shared reference keeps the field alive if a listener lets go of the last other
    // one.
    auto self = sharedDisplayObject();
    if (dispatchTextEvent(*this, "textInput", text, true, true))
        return;
    if (_type != "input")
        return;
    std::u16string in = toUtf16(text);
    std::u16string accepted;
    for (char16_t u : in) {
        // Line breaks are decided by multiline alone and don't pass through restrict; a carriage
        // return is stored as a line feed.
        if (u == u'\n' || u == u'\r') {
            if (_multiline)
                accepted += u'\n';
            continue;
        }
        if (admits(u))
            accepted += u;
    }
    if (_maxChars > 0) {
        // The selected characters are about to be replaced, so they free their room: a limit of 10
        // with 8 characters, 3 of them selected, leaves 10 - (8 - 3) = 5. A maxChars of 0 sets no
        // limit.
        int room = _maxChars - (length() - (selectionEndIndex() - selectionBeginIndex()));
        if (room <= 0)
            accepted.clear();
        else if (static_cast<int>(accepted.size()) > room)
            accepted.resize(static_cast<std::size_t>(room));
    }
    // When nothing is accepted the selection stays as it is and no change is sent.
    if (accepted.empty())
        return;
    setRange(selectionBeginIndex(), selectionEndIndex(), accepted, nullptr);
    dispatchPlainEvent(*this, "change", true);
}

// Deletes the selection, or what stands just before the caret when nothing is selected. At the
// very start there is nothing to delete, so no change event is sent.
void TextField::deleteBackward()
{
    if (_type != "input")
        return;
    int b = selectionBeginIndex(), e = selectionEndIndex();
    if (b == e) {
        if (b == 0)
            return;
        b -= 1;
    }
    setRange(b, e, u"", nullptr);
    dispatchPlainEvent(*this, "change", true);
}

// Reports a click on a link whose address starts with "event:" and sends the rest as the text, so
// "event:rules" gives "rules". Other addresses and clicks beside the text do nothing here.
void TextField::clickAt(double x, double y)
{
    int i = getCharIndexAtPoint(x, y);
    if (i < 0)
        return;
    std::string url = formatAt(i).url.value_or("");
    if (url.rfind("event:", 0) == 0) {
        auto self = sharedDisplayObject();
        dispatchTextEvent(*this, "link", url.substr(6), true, false);
    }
}

// ---- html -------------------------------------------------------------------------------------

namespace {

// Changes the letters A to Z alone, so the bytes of other UTF-8 characters pass through untouched
// and the result doesn't depend on the locale.
std::string lowerAscii(std::string_view s)
{
    std::string out(s);
    for (auto& c : out) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return out;
}

// Replaces known entities and leaves unknown ones as written. The text is decoded once: "&amp;lt;"
// becomes "&lt;" and not "<", because the scan goes on behind the semicolon.
std::string decodeEntities(std::string_view s)
{
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '&') {
            out += s[i];
            continue;
        }
        std::size_t semi = s.find(';', i);
        // A semicolon far away belongs to ordinary text and not to an entity. The longest code
        // point in hexadecimal, "&#x10FFFF;", has its semicolon 9 places after the ampersand,
        // within the limit.
        if (semi == std::string_view::npos || semi - i > 10) {
            out += '&';
            continue;
        }
        std::string name(s.substr(i + 1, semi - i - 1));
        std::string rep;
        if (name == "lt")
            rep = "<";
        else if (name == "gt")
            rep = ">";
        else if (name == "amp")
            rep = "&";
        else if (name == "quot")
            rep = "\"";
        else if (name == "apos")
            rep = "'";
        else if (name == "nbsp")
            rep = "\xC2\xA0";
        else if (name.size() > 1 && name[0] == '#') {
            double code
                = (name[1] == 'x' || name[1] == 'X') ? parseInt(name.substr(2), 16) : parseInt(name.substr(1), 10);
            if (!std::isnan(code) && code > 0 && code < 0x110000) {
                std::uint32_t cp = toUint32(code);
                std::u16string u;
                // Code points beyond 16 bits need a surrogate pair: 0x1F600 less 0x10000 is
                // 0xF600, which splits into 0xD83D and 0xDE00.
                if (cp >= 0x10000) {
                    cp -= 0x10000;
                    u += static_cast<char16_t>(0xD800 + (cp >> 10));
                    u += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
                } else {
                    u += static_cast<char16_t>(cp);
                }
                rep = fromUtf16(u);
            }
        }
        if (rep.empty()) {
            out += '&';
            continue;
        }
        out += rep;
        i = semi;
    }
    return out;
}

// Splits the inside of a tag into names and values. Names are lowercased and values have their
// entities decoded; a name without "=" gets an empty value, and a quote that is never closed takes
// the rest of the tag.
std::vector<std::pair<std::string, std::string>> parseAttributes(std::string_view s)
{
    std::vector<std::pair<std::string, std::string>> out;
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r' || s[i] == '/'))
            ++i;
        std::size_t ns = i;
        while (i < s.size() && s[i] != '=' && s[i] != ' ' && s[i] != '\t')
            ++i;
        std::string name = lowerAscii(s.substr(ns, i - ns));
        while (i < s.size() && s[i] == ' ')
            ++i;
        std::string value;
        if (i < s.size() && s[i] == '=') {
            ++i;
            while (i < s.size() && s[i] == ' ')
                ++i;
            if (i < s.size() && (s[i] == '"' || s[i] == '\'')) {
                char q = s[i++];
                std::size_t vs = i;
                while (i < s.size() && s[i] != q)
                    ++i;
                value = decodeEntities(s.substr(vs, i - vs));
                if (i < s.size())
                    ++i;
            } else {
                std::size_t vs = i;
                while (i < s.size() && s[i] != ' ')
                    ++i;
                value = decodeEntities(s.substr(vs, i - vs));
            }
        }
        if (!name.empty())
            out.emplace_back(std::move(name), std::move(value));
        else if (i == ns)
            ++i;
    }
    return out;
}

// Turns "#FF8000" into "0xFF8000" so that the number parser reads it as hexadecimal. Text that
// isn't a number gives no colour, and the caller then keeps the one in force.
std::optional<std::uint32_t> htmlColor(std::string_view v)
{
    std::string s(v);
    if (!s.empty() && s[0] == '#')
        s = "0x" + s.substr(1);
    double n = stringToNumber(s);
    if (std::isnan(n))
        return std::nullopt;
    return toUint32(n) & 0xFFFFFF;
}

} // namespace

// Walks the markup once, collecting the text in out and one format per unit in formats. Each
// opened tag is put on a stack together with the format in force before it, and its closing tag
// brings that format back. Text outside any tag has the default format.
void TextField::setHtmlText(std::string_view html)
{
    struct Open {
        std::string tag;
        TextFormat format;
    };
    std::vector<Open> stack;
    TextFormat current = _defaultFormat;
    std::u16string out;
    std::vector<TextFormat> formats;
    auto emit = [&](std::string_view text) {
        std::u16string u = toUtf16(decodeEntities(text));
        out += u;
        // Counted in UTF-16 units after decoding, since setRange expects exactly one format for
        // each of them.
        formats.insert(formats.end(), u.size(), current);
    };
    // Later rules refine earlier ones: the tag's rule first, then "a:link" for links, then the
    // class.
    auto styled = [&](TextFormat base, std::string_view tag, std::string_view cls) {
        if (_styleSheet) {
            auto rule = _styleSheet->getStyle(tag);
            if (!rule.empty())
                base.merge(StyleSheet::transform(rule));
            // A link's own look is also written as the pseudo-class of an unvisited link, which
            // style sheets use as often as the bare tag; it refines the tag's rule.
            if (tag == "a") {
                auto link = _styleSheet->getStyle("a:link");
                if (!link.empty())
                    base.merge(StyleSheet::transform(link));
            }
            if (!cls.empty()) {
                auto c = _styleSheet->getStyle("." + std::string(cls));
                if (!c.empty())
                    base.merge(StyleSheet::transform(c));
            }
        }
        return base;
    };
    std::size_t i = 0;
    while (i < html.size()) {
        std::size_t lt = html.find('<', i);
        if (lt == std::string_view::npos) {
            emit(html.substr(i));
            break;
        }
        emit(html.substr(i, lt - i));
        std::size_t gt = html.find('>', lt);
        if (gt == std::string_view::npos) {
            // An unterminated tag is shown as text.
            emit(html.substr(lt));
            break;
        }
        std::string_view inner = html.substr(lt + 1, gt - lt - 1);
        i = gt + 1;
        bool closing = !inner.empty() && inner[0] == '/';
        if (closing)
            inner.remove_prefix(1);
        std::size_t ne = 0;
        while (ne < inner.size() && inner[ne] != ' ' && inner[ne] != '/' && inner[ne] != '\t' && inner[ne] != '\n')
            ++ne;
        std::string tag = lowerAscii(inner.substr(0, ne));
        // Comments, doctypes and processing instructions are skipped up to their first ">".
        if (tag.empty() || tag[0] == '!' || tag[0] == '?')
            continue;
        if (tag == "br") {
            emit("\n");
            continue;
        }
        if (closing) {
            // Searches from the innermost tag outwards and drops what was opened inside the match,
            // so in "<b><i>x</b>y" the "y" is neither bold nor italic. A closing tag without a
            // match leaves the format alone.
            for (std::size_t k = stack.size(); k-- > 0;) {
                if (stack[k].tag == tag) {
                    current = stack[k].format;
                    stack.resize(k);
                    break;
                }
            }
            if (tag == "p" || tag == "li")
                emit("\n");
            continue;
        }
        bool selfClosing = !inner.empty() && inner.back() == '/';
        auto attrs = parseAttributes(inner.substr(ne));
        auto attr = [&](const char* n) -> std::optional<std::string> {
            for (auto& [k, v] : attrs) {
                if (k == n)
                    return v;
            }
            return std::nullopt;
        };
        std::string cls = attr("class").value_or("");
        // Starting from the current format lets nested tags add to what surrounds them.
        TextFormat next = current;
        if (tag == "b")
            next.bold = true;
        else if (tag == "i")
            next.italic = true;
        else if (tag == "u")
            next.underline = true;
        else if (tag == "font") {
            if (auto c = attr("color"))
                if (auto col = htmlColor(*c))
                    next.color = col;
            if (auto s = attr("size")) {
                double n = parseFloat(*s);
                // A signed size is relative to the surrounding text: "+2" inside size 12 gives 14,
                // while "2" gives 2.
                if (!std::isnan(n))
                    next.size = (!s->empty() && ((*s)[0] == '+' || (*s)[0] == '-')) ? current.size.value_or(12) + n : n;
            }
            if (auto f = attr("face"))
                next.font = *f;
        } else if (tag == "a") {
            next.url = attr("href").value_or("");
            next.target = attr("target").value_or("");
        } else if (tag == "p") {
            if (auto a = attr("align"))
                next.align = lowerAscii(*a);
        }
        // The style sheet is merged after the tag's attributes, so its rules win over them.
        next = styled(next, tag, cls);
        if (selfClosing)
            continue;
        stack.push_back({tag, current});
        current = next;
    }
    // A closing paragraph at the very end would leave a line break behind, and layout() would show
    // one more, empty line for it. The format is removed along with it to keep both lengths equal.
    if (!out.empty() && out.back() == u'\n' && html.size() >= 4 && lowerAscii(html.substr(html.size() - 4)) == "</p>") {
        out.pop_back();
        formats.pop_back();
    }
    setRange(0, length(), out, &formats);
    _selectionBegin = _selectionEnd = 0;
    // Must come after setRange, which clears the stored HTML.
    _html = std::string(html);
}

// Escapes both kinds of quote as well, so the result can also stand inside an attribute value.
std::string TextField::escapeHtml(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&#39;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Returns the source given to setHtmlText as long as neither the text nor its formats have been
// edited since. Otherwise it is built from the plain text: special characters are escaped and line
// breaks become "<br>", but no formatting is written out.
std::string TextField::htmlText() const
{
    if (_html)
        return *_html;
    std::string plain = text();
    std::string out;
    for (char c : plain) {
        switch (c) {
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '&':
            out += "&amp;";
            break;
        case '\n':
        case '\r':
            out += "<br>";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace rt
