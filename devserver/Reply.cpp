/*
 * Builds replies whose body is compact JSON, written by a fast writer that falls back to the
 * library for rarer values. Both reply builders end in dumpJson, which appends the value piece by
 * piece to a single string. Strings holding invalid UTF-8 go to the library, so bad input is
 * replaced rather than thrown on.
 */
#include "Reply.h"

#include "FormDecoder.h"

#include <charconv>
#include <cstdint>
#include <cstring>

namespace devserver {

Reply Reply::json(const nlohmann::ordered_json& value, int status)
{
    Reply reply;
    reply.status = status;
    reply.body = dumpJson(value);
    return reply;
}

Reply Reply::error(int status, const std::string& message)
{
    nlohmann::ordered_json body;
    // Assigning to a key turns the null value into an object, and the writer escapes whatever the
    // message holds.
    body["error"] = message;
    return json(body, status);
}

namespace {

// The library's own writer, for what the quick one below leaves to it.
void appendByLibrary(std::string& out, const nlohmann::ordered_json& value)
{
    // An indent of -1 means compact, and false leaves non-ASCII characters unescaped. With the
    // default handler, invalid UTF-8 would throw.
    out += value.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void appendString(std::string& out, const std::string& text)
{
    // Gathers the bits of all the bytes, eight at a time, to learn whether any is 0x80 or above.
    // Pure ASCII thus skips the UTF-8 check. The copy through memcpy avoids an unaligned read.
    uint64_t high = 0;
    size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        uint64_t word;
        std::memcpy(&word, text.data() + i, sizeof word);
        high |= word;
    }
    // The last seven bytes at most land in the low byte, which the mask below also tests.
    for (; i < text.size(); ++i)
        high |= static_cast<unsigned char>(text[i]);
    // Bad UTF-8 is replaced by the library's rules, byte for byte.
    if ((high & 0x8080808080808080ULL) != 0 && !isValidUtf8(text)) {
        // The library writes the quotes and escapes as well, so nothing may be added after it.
        appendByLibrary(out, nlohmann::ordered_json(text));
        return;
    }
    static constexpr char hex[] = "0123456789abcdef";
    out.reserve(out.size() + text.size() + 2);
    out += '"';
    // Start of the run not yet copied. For a"b the quote at index 1 flushes "a", moves this to 2
    // and writes the escape; the final append adds "b".
    size_t plain = 0;
    for (i = 0; i < text.size(); ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c != '"' && c != '\\')
            continue;
        out.append(text, plain, i - plain);
        plain = i + 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\r':
            out += "\\r";
            break;
        default: {
            char escape[] = {'\\', 'u', '0', '0', hex[c >> 4], hex[c & 15]};
            out.append(escape, sizeof escape);
        }
        }
    }
    out.append(text, plain, text.size() - plain);
    out += '"';
}

template<typename Number> void appendNumber(std::string& out, Number number)
{
    // The longest 64-bit value, -9223372036854775808, takes 20 characters, so the conversion
    // always has room.
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, number).ptr;
    out.append(digits, static_cast<size_t>(end - digits));
}

// The library's compact form with bad UTF-8 replaced, written without its general-purpose
// serializer, which costs more than the rest of a small request: objects, arrays, strings,
// integers, booleans and null here; floating-point numbers and the rest by the library.
void appendJson(std::string& out, const nlohmann::ordered_json& value)
{
    // Calls itself for each nested level, so stack use grows with the depth of the value; callers
    // taking foreign input need to bound that depth first.
    switch (value.type()) {
    case nlohmann::ordered_json::value_t::object: {
        out += '{';
        bool first = true;
        // Members come out in insertion order, as ordered_json keeps them.
        for (const auto& [key, member] : value.get_ref<const nlohmann::ordered_json::object_t&>()) {
            if (!first)
                out += ',';
            first = false;
            appendString(out, key);
            out += ':';
            appendJson(out, member);
        }
        out += '}';
        return;
    }
    case nlohmann::ordered_json::value_t::array: {
        out += '[';
        bool first = true;
        for (const auto& item : value.get_ref<const nlohmann::ordered_json::array_t&>()) {
            if (!first)
                out += ',';
            first = false;
            appendJson(out, item);
        }
        out += ']';
        return;
    }
    case nlohmann::ordered_json::value_t::string:
        appendString(out, value.get_ref<const std::string&>());
        return;
    case nlohmann::ordered_json::value_t::boolean:
        out += value.get<bool>() ? "true" : "false";
        return;
    case nlohmann::ordered_json::value_t::number_integer:
        appendNumber(out, value.get<int64_t>());
        return;
    // Kept apart from signed integers, since a value above the int64_t maximum would come out
    // negative there.
    case nlohmann::ordered_json::value_t::number_unsigned:
        appendNumber(out, value.get<uint64_t>());
        return;
    case nlohmann::ordered_json::value_t::null:
        out += "null";
        return;
    default:
        appendByLibrary(out, value);
        return;
    }
}

} // namespace

std::string dumpJson(const nlohmann::ordered_json& value)
{
    std::string text;
    // Room for a small reply up front, to spare repeated growth while pieces are appended.
    text.reserve(256);
    appendJson(text, value);
    return text;
}

} // namespace devserver
