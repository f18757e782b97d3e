#include "brimsdk/server/LogMask.h"

#include <array>
#include <cctype>

namespace brim {

namespace {

bool isNameChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

bool LogMask::isSensitiveName(std::string_view name)
{
    std::string lower;
    lower.reserve(name.size());
    for (char c : name)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    static constexpr std::array<std::string_view, 6> parts {"token", "password", "passwd", "hash", "secret", "pwd"};
    for (auto part : parts) {
        if (lower.find(part) != std::string::npos)
            return true;
    }
    return lower == "pw" || lower == "pass";
}

std::string LogMask::mask(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (!isNameChar(text[i]) || (i > 0 && isNameChar(text[i - 1]))) {
            out += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < n && isNameChar(text[end]))
            ++end;
        std::string_view name = text.substr(i, end - i);
        out.append(name);
        i = end;
        if (!isSensitiveName(name))
            continue;
        // After the name: its closing quote (plain or escaped), blanks, then ':' or '='.
        std::size_t j = i;
        if (j + 1 < n && text[j] == '\\' && text[j + 1] == '"')
            j += 2;
        else if (j < n && text[j] == '"')
            j += 1;
        while (j < n && isSpace(text[j]))
            ++j;
        if (j >= n || (text[j] != ':' && text[j] != '='))
            continue;
        const bool form = text[j] == '=';
        ++j;
        while (!form && j < n && isSpace(text[j]))
            ++j;
        out.append(text.substr(i, j - i));
        i = j;
        if (form) {
            while (i < n && text[i] != '&' && !isSpace(text[i]))
                ++i;
            out.append(MASK);
            continue;
        }
        if (i + 1 < n && text[i] == '\\' && text[i + 1] == '"') {
            // A string inside a JSON string: ends at the next escaped quote.
            std::size_t close = text.find("\\\"", i + 2);
            out.append("\\\"");
            out.append(MASK);
            if (close == std::string_view::npos) {
                i = n;
            } else {
                out.append("\\\"");
                i = close + 2;
            }
            continue;
        }
        if (i < n && text[i] == '"') {
            std::size_t k = i + 1;
            while (k < n && text[k] != '"') {
                if (text[k] == '\\')
                    ++k;
                ++k;
            }
            out += '"';
            out.append(MASK);
            if (k < n) {
                out += '"';
                i = k + 1;
            } else {
                i = n;
            }
            continue;
        }
        if (i < n && (text[i] == '{' || text[i] == '[')) {
            // A nested value: hidden whole, brackets balanced.
            int depth = 0;
            std::size_t k = i;
            bool inString = false;
            for (; k < n; ++k) {
                char c = text[k];
                if (inString) {
                    if (c == '\\')
                        ++k;
                    else if (c == '"')
                        inString = false;
                    continue;
                }
                if (c == '"')
                    inString = true;
                else if (c == '{' || c == '[')
                    ++depth;
                else if ((c == '}' || c == ']') && --depth == 0)
                    break;
            }
            out.append(MASK);
            i = k < n ? k + 1 : n;
            continue;
        }
        std::size_t k = i;
        while (k < n && text[k] != ',' && text[k] != '}' && text[k] != ']' && text[k] != '&' && !isSpace(text[k])
            && text[k] != '"' && text[k] != '\\')
            ++k;
        if (k > i)
            out.append(MASK);
        i = k;
    }
    return out;
}

} // namespace brim
