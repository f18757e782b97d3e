#include "brimsdk/server/LogMask.h"

#include <algorithm>
#include <array>

namespace brim {

namespace {

// ASCII only, as the C locale has it, without a call into the locale for every character of a
// log line.
constexpr bool isAlnum(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char lowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Looked up, not compared: every character of every logged line is asked about, twice.
constexpr std::array<bool, 256> NameChars = [] {
    std::array<bool, 256> table {};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = isAlnum(static_cast<char>(c)) || c == '_' || c == '-';
    return table;
}();

bool isNameChar(char c)
{
    return NameChars[static_cast<unsigned char>(c)];
}

bool isSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// What a personal value becomes: the mask and how long the value was.
std::string hidden(std::size_t length)
{
    return std::string(LogMask::MASK) + "(" + std::to_string(length) + ")";
}

bool isAddressLocal(char c)
{
    return isAlnum(c) || c == '.' || c == '_' || c == '%' || c == '+' || c == '-';
}

bool isAddressDomain(char c)
{
    return isAlnum(c) || c == '.' || c == '-';
}

// Ends a value written after an identifier prefix.
bool endsValue(char c)
{
    return c == '"' || c == '\\' || c == '&' || c == ',' || c == '}' || c == ']' || c == '\'' || isSpace(c);
}

bool startsPersonalValue(char c)
{
    return c == 'e' || c == 'p' || c == 'f' || c == '@' || c == '%';
}

// Identifier values ("email_...", "phoneNumber_...", "facebookId_...") and e-mail addresses
// (also with the at sign encoded), wherever they stand.
std::string maskPersonalValues(std::string_view text)
{
    static constexpr std::array<std::string_view, 3> prefixes {"email_", "phoneNumber_", "facebookId_"};
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Where the text copied unchanged into `out` begins.
    std::size_t copiedFrom = 0;
    while (i < n) {
        bool done = false;
        const char c = text[i];
        // Only the prefixes' first letters can start one: most characters skip the comparisons.
        if ((c == 'e' || c == 'p' || c == 'f') && (i == 0 || !isAlnum(text[i - 1]))) {
            for (auto prefix : prefixes) {
                if (text.substr(i, prefix.size()) != prefix)
                    continue;
                std::size_t end = i + prefix.size();
                while (end < n && !endsValue(text[end]))
                    ++end;
                out.append(prefix);
                if (end > i + prefix.size())
                    out.append(hidden(end - i - prefix.size()));
                i = end;
                copiedFrom = end;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        const bool at = c == '@';
        const bool encodedAt = c == '%' && text.substr(i, 3) == "%40";
        if (at || encodedAt) {
            std::size_t start = i;
            while (start > copiedFrom && isAddressLocal(text[start - 1]))
                --start;
            std::size_t end = i + (at ? 1 : 3);
            std::size_t domainStart = end;
            while (end < n && isAddressDomain(text[end]))
                ++end;
            std::string_view domain = text.substr(domainStart, end - domainStart);
            const std::size_t local = i - start;
            if (local > 0 && domain.find('.') != std::string_view::npos && domain.front() != '.') {
                out.resize(out.size() - local);
                out.append(hidden(end - start));
                i = end;
                copiedFrom = end;
                continue;
            }
        }
        // Up to the next character that can start an identifier or an address, in one piece.
        std::size_t next = i + 1;
        while (next < n && !startsPersonalValue(text[next]))
            ++next;
        out.append(text.substr(i, next - i));
        i = next;
    }
    return out;
}

} // namespace

bool LogMask::isPersonalName(std::string_view name)
{
    static constexpr std::array<std::string_view, 25> names {"data", "text", "topic", "email", "emails", "phoneNumber",
        "phoneNumbers", "firstName", "lastName", "displayName", "fullName", "first_name", "last_name",
        "pendingIdentifiers", "viaUserIdentifier", "viaMeIdentifier", "localURL", "previewLocalURL", "address",
        "identifier", "identifiers", "reason", "IDFA", "IDFV", "ID"};
    for (auto personal : names) {
        if (name == personal)
            return true;
    }
    return false;
}

bool LogMask::isSensitiveName(std::string_view name)
{
    // Names are short: lowered on the stack, as every member of every logged line passes here.
    char buffer[64];
    std::string heap;
    char* lowered = buffer;
    if (name.size() > sizeof buffer) {
        heap.resize(name.size());
        lowered = heap.data();
    }
    for (std::size_t i = 0; i < name.size(); ++i)
        lowered[i] = lowerAscii(name[i]);
    const std::string_view lower(lowered, name.size());
    // "token", "password", "passwd", "hash", "secret" or "pwd" anywhere in it: one walk, each
    // letter that can begin one tried there.
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const std::string_view rest = lower.substr(i);
        switch (rest[0]) {
        case 't':
            if (rest.starts_with("token"))
                return true;
            break;
        case 'p':
            if (rest.starts_with("password") || rest.starts_with("passwd") || rest.starts_with("pwd"))
                return true;
            break;
        case 'h':
            if (rest.starts_with("hash"))
                return true;
            break;
        case 's':
            if (rest.starts_with("secret"))
                return true;
            break;
        default:
            break;
        }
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
            // Up to the next name's start in one piece.
            std::size_t next = i + 1;
            while (next < n && (!isNameChar(text[next]) || isNameChar(text[next - 1])))
                ++next;
            out.append(text.substr(i, next - i));
            i = next;
            continue;
        }
        std::size_t end = i;
        while (end < n && isNameChar(text[end]))
            ++end;
        std::string_view name = text.substr(i, end - i);
        out.append(name);
        i = end;
        const bool sensitive = isSensitiveName(name);
        const bool personal = !sensitive && isPersonalName(name);
        if (!personal && !sensitive)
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
            const std::size_t start = i;
            while (i < n && text[i] != '&' && !isSpace(text[i]))
                ++i;
            out.append(personal ? hidden(i - start) : std::string(MASK));
            continue;
        }
        if (i + 1 < n && text[i] == '\\' && text[i + 1] == '"') {
            // A string inside a JSON string: ends at the next escaped quote.
            std::size_t close = text.find("\\\"", i + 2);
            out.append("\\\"");
            out.append(personal ? hidden((close == std::string_view::npos ? n : close) - (i + 2)) : std::string(MASK));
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
            out.append(personal ? hidden(std::min(k, n) - (i + 1)) : std::string(MASK));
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
            const std::size_t end = k < n ? k + 1 : n;
            out.append(personal ? hidden(end - i) : std::string(MASK));
            i = end;
            continue;
        }
        std::size_t k = i;
        while (k < n && text[k] != ',' && text[k] != '}' && text[k] != ']' && text[k] != '&' && !isSpace(text[k])
            && text[k] != '"' && text[k] != '\\')
            ++k;
        if (k > i)
            out.append(personal ? hidden(k - i) : std::string(MASK));
        i = k;
    }
    return maskPersonalValues(out);
}

} // namespace brim
