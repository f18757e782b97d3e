/*
 * Decodes URL-encoded text strictly. decodeForm() cuts the text at "&" and the first "=", then
 * hands names and values to decodeComponent(), which resolves the escapes and has the result
 * checked by isValidUtf8(). One bad part refuses the whole text. Path segments take the same way,
 * but keep "+" as it is.
 */
#include "FormDecoder.h"

namespace devserver {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// base is the offset of this part in the whole text, used for error messages alone. On failure,
// out may hold what was decoded so far, so callers must drop it.
bool decodeComponent(std::string_view text, size_t base, std::string& out, std::string* error, bool plusIsSpace = true)
{
    out.clear();
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+' && plusIsSpace) {
            out.push_back(' ');
        } else if (c == '%') {
            // An escape cut off by the end of the text counts as a bad digit: in "n=%4" the low
            // digit is missing, and the error names offset 2.
            int high = i + 1 < text.size() ? hexDigit(text[i + 1]) : -1;
            int low = i + 2 < text.size() ? hexDigit(text[i + 2]) : -1;
            if (high < 0 || low < 0) {
                if (error)
                    *error = "bad percent escape at offset " + std::to_string(base + i);
                return false;
            }
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    // Checked after decoding, since a character may be spread over several escapes, as in
    // "%C3%A9".
    if (!isValidUtf8(out)) {
        if (error)
            *error = "text at offset " + std::to_string(base) + " does not decode to UTF-8";
        return false;
    }
    return true;
}

} // namespace

bool isValidUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t length;
        unsigned int codePoint;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            length = 2;
            codePoint = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            length = 3;
            codePoint = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            length = 4;
            codePoint = c & 0x07;
        } else {
            return false;
        }
        if (i + length > text.size())
            return false;
        // Each continuation byte adds six bits: E2 82 AC starts with 2, grows to 0x82 and ends as
        // 0x20AC, the euro sign.
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            codePoint = (codePoint << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        static constexpr unsigned int smallest[] = {0, 0, 0x80, 0x800, 0x10000};
        // smallest is indexed by the sequence's length. C0 AF gives 0x2F in two bytes, below 0x80,
        // and is refused as overlong.
        if (codePoint < smallest[length] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

std::optional<FormFields> decodeForm(std::string_view text, std::string* error)
{
    FormFields fields;
    size_t start = 0;
    std::string name;
    std::string value;
    // Start may equal the size, after a trailing "&" or for an empty text; the segment is then
    // empty and skipped, and the next start ends the loop.
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view segment = text.substr(start, end - start);
        if (!segment.empty()) {
            size_t equals = segment.find('=');
            // Without "=", equals is npos and substr takes the whole segment as the name.
            std::string_view rawName = segment.substr(0, equals);
            std::string_view rawValue
                = equals == std::string_view::npos ? std::string_view {} : segment.substr(equals + 1);
            if (!decodeComponent(rawName, start, name, error))
                return std::nullopt;
            if (!decodeComponent(rawValue, start + equals + 1, value, error))
                return std::nullopt;
            fields.emplace_back(name, value);
        }
        start = end + 1;
    }
    return fields;
}

std::optional<std::string> formValue(const FormFields& fields, std::string_view name)
{
    for (const auto& [key, value] : fields) {
        if (key == name)
            return value;
    }
    return std::nullopt;
}

std::optional<std::string> decodePathSegment(std::string_view segment)
{
    std::string out;
    if (!decodeComponent(segment, 0, out, nullptr, false))
        return std::nullopt;
    return out;
}

} // namespace devserver
