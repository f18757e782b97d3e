#include "brimsdk/server/LogMask.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdint>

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

// Whether `name` holds `part` (lower case) at `at`, whatever the case of its letters.
bool startsLowered(std::string_view name, std::size_t at, std::string_view part)
{
    const auto same = [](char lower, char c) { return lowerAscii(c) == lower; };
    return name.size() - at >= part.size() && std::equal(part.begin(), part.end(), name.begin() + at, same);
}

constexpr std::array<std::string_view, 25> PersonalNames {"data", "text", "topic", "email", "emails", "phoneNumber",
    "phoneNumbers", "firstName", "lastName", "displayName", "fullName", "first_name", "last_name", "pendingIdentifiers",
    "viaUserIdentifier", "viaMeIdentifier", "localURL", "previewLocalURL", "address", "identifier", "identifiers",
    "reason", "IDFA", "IDFV", "ID"};

// For each length, the personal names of that length as bits of PersonalNames: every member of
// every logged line is asked about, and is compared only with the few as long as it.
constexpr std::array<std::uint32_t, 32> PersonalByLength = [] {
    static_assert(PersonalNames.size() <= 32);
    std::array<std::uint32_t, 32> table {};
    for (std::size_t k = 0; k < PersonalNames.size(); ++k)
        table[PersonalNames[k].size()] |= std::uint32_t {1} << k;
    return table;
}();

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

// The letters of isSensitiveName's words that tell whether a name may hold one, either case.
enum : std::uint8_t { LetterK = 1, LetterW = 2, LetterH = 4, LetterC = 8, LetterR = 16 };
constexpr std::array<std::uint8_t, 256> TellingLetters = [] {
    std::array<std::uint8_t, 256> table {};
    for (auto [letter, bit] : {std::pair {'k', LetterK}, std::pair {'w', LetterW}, std::pair {'h', LetterH},
             std::pair {'c', LetterC}, std::pair {'r', LetterR}}) {
        table[static_cast<unsigned char>(letter)] = bit;
        table[static_cast<unsigned char>(letter - 'a' + 'A')] = bit;
    }
    return table;
}();

// What a personal value becomes: the mask and how long the value was.
std::string hidden(std::size_t length)
{
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, length).ptr;
    std::string out;
    out.reserve(LogMask::MASK.size() + 2 + static_cast<std::size_t>(end - digits));
    out += LogMask::MASK;
    out += '(';
    out.append(digits, end);
    out += ')';
    return out;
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

// Looked up, as the characters between two that can start a personal value are passed over one by
// one.
constexpr std::array<bool, 256> PersonalStarts = [] {
    std::array<bool, 256> table {};
    for (char c : {'e', 'p', 'f', '@', '%'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

bool startsPersonalValue(char c)
{
    return PersonalStarts[static_cast<unsigned char>(c)];
}

// A line as it was with some of its ranges replaced. Most of a line stays as it is: the text
// before a replaced range is copied only once a range is found, and a line with none is handed
// back as it came.
class Replacements {
public:
    explicit Replacements(std::string_view text)
        : _text(text)
    {
    }

    void replace(std::size_t from, std::size_t to, std::string_view by)
    {
        if (_out.empty())
            _out.reserve(_text.size() + by.size());
        _out.append(_text.substr(_copiedTo, from - _copiedTo));
        _out.append(by);
        _copiedTo = to;
        _replaced = true;
    }

    bool any() const { return _replaced; }

    std::string finish() &&
    {
        _out.append(_text.substr(_copiedTo));
        return std::move(_out);
    }

private:
    std::string_view _text;
    std::string _out;
    std::size_t _copiedTo {0};
    bool _replaced {false};
};

// Identifier values ("email_...", "phoneNumber_...", "facebookId_...") and e-mail addresses
// (also with the at sign encoded), wherever they stand.
std::string maskPersonalValues(std::string text)
{
    static constexpr std::array<std::string_view, 3> prefixes {"email_", "phoneNumber_", "facebookId_"};
    Replacements out(text);
    std::size_t i = 0;
    const std::size_t n = text.size();
    // Where the text that no value was found in begins: an address's name part starts no earlier.
    std::size_t unchangedFrom = 0;
    while (i < n) {
        bool done = false;
        const char c = text[i];
        // Only the prefixes' first letters can start one: most characters skip the comparisons.
        if ((c == 'e' || c == 'p' || c == 'f') && (i == 0 || !isAlnum(text[i - 1]))) {
            for (auto prefix : prefixes) {
                if (std::string_view(text).substr(i, prefix.size()) != prefix)
                    continue;
                std::size_t end = i + prefix.size();
                while (end < n && !endsValue(text[end]))
                    ++end;
                if (end > i + prefix.size())
                    out.replace(i + prefix.size(), end, hidden(end - i - prefix.size()));
                i = end;
                unchangedFrom = end;
                done = true;
                break;
            }
        }
        if (done)
            continue;
        const bool at = c == '@';
        const bool encodedAt = c == '%' && std::string_view(text).substr(i, 3) == "%40";
        if (at || encodedAt) {
            std::size_t start = i;
            while (start > unchangedFrom && isAddressLocal(text[start - 1]))
                --start;
            std::size_t end = i + (at ? 1 : 3);
            std::size_t domainStart = end;
            while (end < n && isAddressDomain(text[end]))
                ++end;
            std::string_view domain = std::string_view(text).substr(domainStart, end - domainStart);
            if (i > start && domain.find('.') != std::string_view::npos && domain.front() != '.') {
                out.replace(start, end, hidden(end - start));
                i = end;
                unchangedFrom = end;
                continue;
            }
        }
        // On to the next character that can start an identifier or an address.
        ++i;
        while (i < n && !startsPersonalValue(text[i]))
            ++i;
    }
    if (!out.any())
        return text;
    return std::move(out).finish();
}

} // namespace

std::string LogMask::hide(std::string_view text)
{
    return hidden(text.size());
}

bool LogMask::isPersonalName(std::string_view name)
{
    if (name.size() >= PersonalByLength.size())
        return false;
    for (std::uint32_t of = PersonalByLength[name.size()]; of != 0; of &= of - 1) {
        std::string_view personal = PersonalNames[static_cast<std::size_t>(std::countr_zero(of))];
        // The first letter tells most apart without a call to compare the rest.
        if (name.front() == personal.front() && name == personal)
            return true;
    }
    return false;
}

bool LogMask::isSensitiveName(std::string_view name)
{
    // "token", "password", "passwd", "hash", "secret" or "pwd" anywhere in it, in any case: one
    // walk, each letter that can begin one tried there. A name with none of the letters that
    // tell those words (the "k" of "token", the "w" of the passwords, the "h" of "hash", the "c"
    // and "r" of "secret") skips the walk: nearly every name.
    std::uint8_t letters = 0;
    for (char c : name)
        letters |= TellingLetters[static_cast<unsigned char>(c)];
    const bool mayHoldWord
        = (letters & (LetterK | LetterW | LetterH)) != 0 || (letters & (LetterC | LetterR)) == (LetterC | LetterR);
    for (std::size_t i = 0; mayHoldWord && i < name.size(); ++i) {
        switch (lowerAscii(name[i])) {
        case 't':
            if (startsLowered(name, i, "token"))
                return true;
            break;
        case 'p':
            if (startsLowered(name, i, "password") || startsLowered(name, i, "passwd") || startsLowered(name, i, "pwd"))
                return true;
            break;
        case 'h':
            if (startsLowered(name, i, "hash"))
                return true;
            break;
        case 's':
            if (startsLowered(name, i, "secret"))
                return true;
            break;
        default:
            break;
        }
    }
    return (name.size() == 2 && startsLowered(name, 0, "pw")) || (name.size() == 4 && startsLowered(name, 0, "pass"));
}

std::string LogMask::mask(std::string_view text)
{
    Replacements out(text);
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        if (!isNameChar(text[i]) || (i > 0 && isNameChar(text[i - 1]))) {
            // On to the next name's start.
            ++i;
            while (i < n && (!isNameChar(text[i]) || isNameChar(text[i - 1])))
                ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && isNameChar(text[end]))
            ++end;
        std::string_view name = text.substr(i, end - i);
        i = end;
        // After a member's name: its closing quote (plain or escaped), blanks, then ':' or '='.
        // Most names are values or words, not members: they are not looked up.
        std::size_t j = i;
        if (j + 1 < n && text[j] == '\\' && text[j + 1] == '"')
            j += 2;
        else if (j < n && text[j] == '"')
            j += 1;
        while (j < n && isSpace(text[j]))
            ++j;
        if (j >= n || (text[j] != ':' && text[j] != '='))
            continue;
        const bool sensitive = isSensitiveName(name);
        const bool personal = !sensitive && isPersonalName(name);
        if (!personal && !sensitive)
            continue;
        const bool form = text[j] == '=';
        ++j;
        while (!form && j < n && isSpace(text[j]))
            ++j;
        i = j;
        if (form) {
            const std::size_t start = i;
            while (i < n && text[i] != '&' && !isSpace(text[i]))
                ++i;
            out.replace(start, i, personal ? hidden(i - start) : std::string(MASK));
            continue;
        }
        if (i + 1 < n && text[i] == '\\' && text[i + 1] == '"') {
            // A string inside a JSON string: ends at the next escaped quote.
            const std::size_t close = text.find("\\\"", i + 2);
            const std::size_t stop = close == std::string_view::npos ? n : close;
            out.replace(i + 2, stop, personal ? hidden(stop - (i + 2)) : std::string(MASK));
            i = close == std::string_view::npos ? n : close + 2;
            continue;
        }
        if (i < n && text[i] == '"') {
            std::size_t k = i + 1;
            while (k < n && text[k] != '"') {
                if (text[k] == '\\')
                    ++k;
                ++k;
            }
            const std::size_t stop = std::min(k, n);
            out.replace(i + 1, stop, personal ? hidden(stop - (i + 1)) : std::string(MASK));
            i = k < n ? k + 1 : n;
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
            const std::size_t stop = k < n ? k + 1 : n;
            out.replace(i, stop, personal ? hidden(stop - i) : std::string(MASK));
            i = stop;
            continue;
        }
        std::size_t k = i;
        while (k < n && text[k] != ',' && text[k] != '}' && text[k] != ']' && text[k] != '&' && !isSpace(text[k])
            && text[k] != '"' && text[k] != '\\')
            ++k;
        if (k > i)
            out.replace(i, k, personal ? hidden(k - i) : std::string(MASK));
        i = k;
    }
    return maskPersonalValues(out.any() ? std::move(out).finish() : std::string(text));
}

} // namespace brim
