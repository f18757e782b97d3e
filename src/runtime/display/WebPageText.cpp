/*
 * Turns a page's HTML into plain text in one forward pass, without building a tree. At each
 * position the scanner consumes a comment, a tag, a character reference, a whitespace byte or one
 * plain byte, and hands the result to a writer. The writer holds whitespace back until more text
 * follows, which is how runs of it collapse. A stray '<' or '&' is copied as text, while a
 * comment, tag or skipped element that never closes ends the scan with the text gathered so far.
 */
#include "runtime/display/WebPageText.h"

#include <array>
#include <cstdint>

namespace rt {

namespace {

// These tests compare ASCII only and ignore the locale. Bytes of a multi-byte UTF-8 character
// match none of them, so such text passes through unchanged.
bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}
bool isAlpha(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isAlnum(char c)
{
    return isAlpha(c) || (c >= '0' && c <= '9');
}
char lower(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

// Only the text is lowered, so the prefix must already be lower case. The subtraction is unsigned
// and needs `at` to be no greater than the text's size.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix)
{
    if (text.size() - at < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (lower(text[at + i]) != prefix[i])
            return false;
    }
    return true;
}

// Where the first case-blind `needle` (lower case) starts at or after `from`; npos when none.
std::size_t findNoCase(std::string_view text, std::size_t from, std::string_view needle)
{
    while (from < text.size()) {
        // Candidates are found by their '<', so the needle has to begin with one.
        std::size_t at = text.find('<', from);
        if (at == std::string_view::npos)
            return at;
        if (startsWithNoCase(text, at, needle))
            return at;
        from = at + 1;
    }
    return std::string_view::npos;
}

void appendUtf8(std::string& out, std::uint32_t cp)
{
    // Zero, surrogates and values past the Unicode range have no place in the output and become
    // U+FFFD. Other values take one to four bytes: 0x20AC gives E2 82 AC.
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        cp = 0xFFFD;
    if (cp < 0x80) {
        out.push_back(char(cp));
    } else if (cp < 0x800) {
        out.push_back(char(0xC0 | (cp >> 6)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(char(0xE0 | (cp >> 12)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
    }
}

struct Named {
    std::string_view name;
    std::uint32_t cp;
};
constexpr std::array<Named, 20> NAMED {{{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''},
    {"nbsp", 0xA0}, {"copy", 0xA9}, {"reg", 0xAE}, {"trade", 0x2122}, {"mdash", 0x2014}, {"ndash", 0x2013},
    {"hellip", 0x2026}, {"lsquo", 0x2018}, {"rsquo", 0x2019}, {"ldquo", 0x201C}, {"rdquo", 0x201D}, {"laquo", 0xAB},
    {"raquo", 0xBB}, {"euro", 0x20AC}, {"middot", 0xB7}}};

// A reference at `at` (the '&'): its code point and length, or length 0 when it is none.
std::size_t reference(std::string_view text, std::size_t at, std::uint32_t& cp)
{
    std::size_t end = text.find(';', at + 1);
    // The semicolon must come within 12 bytes of the '&', so an ampersand in ordinary prose is not
    // paired with a distant one. "&#x1F600;" has it at 8 and returns length 9.
    if (end == std::string_view::npos || end - at > 12 || end == at + 1)
        return 0;
    std::string_view body = text.substr(at + 1, end - at - 1);
    if (body[0] == '#') {
        bool hex = body.size() > 1 && (body[1] == 'x' || body[1] == 'X');
        std::size_t i = hex ? 2 : 1;
        if (i >= body.size())
            return 0;
        std::uint32_t value = 0;
        for (; i < body.size(); ++i) {
            char c = lower(body[i]);
            std::uint32_t digit;
            if (c >= '0' && c <= '9')
                digit = std::uint32_t(c - '0');
            else if (hex && c >= 'a' && c <= 'f')
                digit = std::uint32_t(c - 'a' + 10);
            else
                return 0;
            value = value * (hex ? 16 : 10) + digit;
            // Clamping at each digit keeps the next step within 32 bits: 0x110000 * 16 + 15 still
            // fits. The clamped value is later written as U+FFFD.
            if (value > 0x10FFFF)
                value = 0x110000; // kept out of range without overflowing
        }
        cp = value;
        return end - at + 1;
    }
    // Names match case-sensitively, so "&AMP;" is no reference and stays as typed.
    for (const Named& named : NAMED) {
        if (body == named.name) {
            cp = named.cp;
            return end - at + 1;
        }
    }
    return 0;
}

bool isBlock(std::string_view name)
{
    static constexpr std::array<std::string_view, 26> blocks {"p", "div", "h1", "h2", "h3", "h4", "h5", "h6", "li",
        "ul", "ol", "tr", "table", "section", "article", "header", "footer", "blockquote", "pre", "hr", "dl", "dt",
        "dd", "nav", "main", "body"};
    for (std::string_view block : blocks) {
        if (name == block)
            return true;
    }
    return false;
}

// Collects the output with at most one collapsed space pending. The space is written just before
// the next character, and a break discards it, so "a \n <br> b" becomes "a", a newline and "b".
class Writer {
public:
    explicit Writer(std::size_t reserve) { _out.reserve(reserve); }
    void space() { _space = !_out.empty() && _out.back() != '\n'; }
    void lineBreak()
    {
        _out.push_back('\n');
        _space = false;
    }
    void blockBreak()
    {
        // Opening and closing block tags both come here, so "</p><p>" yields one newline, and a
        // block at the very start yields none. Repeated br tags do add up.
        if (!_out.empty() && _out.back() != '\n')
            _out.push_back('\n');
        _space = false;
    }
    void text(char c)
    {
        if (_space) {
            _out.push_back(' ');
            _space = false;
        }
        _out.push_back(c);
    }
    void codePoint(std::uint32_t cp)
    {
        if (_space) {
            _out.push_back(' ');
            _space = false;
        }
        appendUtf8(_out, cp);
    }
    std::string finish()
    {
        // A space still pending is dropped simply by not being written. The buffer is moved out,
        // so this is the last call on a writer.
        while (!_out.empty() && _out.back() == '\n')
            _out.pop_back();
        return std::move(_out);
    }

private:
    std::string _out;
    bool _space {false};
};

// The end of the tag opened at `at`: just after its '>' outside quotes, or npos.
std::size_t tagEnd(std::string_view text, std::size_t at)
{
    char quote = 0;
    for (std::size_t i = at + 1; i < text.size(); ++i) {
        char c = text[i];
        // Inside quotes only the same quote character counts, so the '>' in title="a>b" does not
        // end the tag.
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return i + 1;
        }
    }
    return std::string_view::npos;
}

} // namespace

std::string WebPageText::scan(std::string_view html)
{
    // No construct writes more bytes than it occupies in the input, so this reservation is enough
    // for the whole result.
    Writer out(html.size());
    std::size_t i = 0;
    const std::size_t n = html.size();
    while (i < n) {
        char c = html[i];
        if (c == '<') {
            // Comments must be tested before tags: "<!--" would also pass as '!' markup and then
            // end at the first '>' inside the comment.
            if (html.compare(i, 4, "<!--") == 0) {
                std::size_t end = html.find("-->", i + 4);
                if (end == std::string_view::npos)
                    break;
                i = end + 3;
                continue;
            }
            bool closing = i + 1 < n && html[i + 1] == '/';
            std::size_t nameAt = i + (closing ? 2 : 1);
            // A '<' opens markup only before a letter, '!' or '?', or as "</" before a letter. "1
            // < 2" and "<3" therefore keep their '<' as text.
            bool markup
                = nameAt < n && (isAlpha(html[nameAt]) || (!closing && (html[nameAt] == '!' || html[nameAt] == '?')));
            if (!markup) {
                out.text(c);
                ++i;
                continue;
            }
            std::size_t end = tagEnd(html, i);
            if (end == std::string_view::npos)
                break;
            std::string name;
            // The cap of 16 bounds the copy and exceeds the longest name compared below, so a cut
            // name cannot match by accident.
            for (std::size_t k = nameAt; k < end && isAlnum(html[k]) && name.size() < 16; ++k)
                name.push_back(lower(html[k]));
            i = end;
            if (!closing && (name == "script" || name == "style" || name == "title")) {
                // Their content is never text of the page (a title names it in a browser's bar):
                // skipped to the matching close, or to the end.
                std::size_t close = findNoCase(html, i, "</" + name);
                if (close == std::string_view::npos)
                    break;
                std::size_t after = tagEnd(html, close);
                if (after == std::string_view::npos)
                    break;
                i = after;
                continue;
            }
            if (name == "br")
                out.lineBreak();
            else if (isBlock(name))
                out.blockBreak();
            // Other tags write nothing, so "a<b>b</b>" reads "ab".
            continue;
        }
        if (c == '&') {
            std::uint32_t cp = 0;
            if (std::size_t length = reference(html, i, cp)) {
                // A no-break space, named or numeric, becomes a plain space written at once. It is
                // not collapsed, so two in a row give two spaces.
                if (cp == 0xA0)
                    out.text(' ');
                else
                    out.codePoint(cp);
                i += length;
                continue;
            }
            out.text(c);
            ++i;
            continue;
        }
        if (isSpace(c)) {
            out.space();
            ++i;
            continue;
        }
        out.text(c);
        ++i;
    }
    return out.finish();
}

} // namespace rt
