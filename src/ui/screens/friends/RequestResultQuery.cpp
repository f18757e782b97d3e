/*
 * Walks a query string once, cuts it at "&" and "=", decodes key and value apart, and keeps the
 * value when the decoded key passes the index test.
 */
#include "ui/screens/friends/RequestResultQuery.h"

#include "core/log/Logger.h"
#include "runtime/values/Error.h"
#include "runtime/values/Text.h"

namespace brimble {

namespace {

bool isWordCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

bool RequestResultQuery::hasIndexedWord(std::string_view key)
{
    // Starts at 1 because "[" needs a character before it. In "to[12]" the bracket is at 2 and
    // `end` stops at 5, on "]"; "to[]" fails, as `end` never passes `at + 1`.
    for (std::size_t at = 1; at < key.size(); ++at) {
        if (key[at] != '[' || !isWordCharacter(key[at - 1]))
            continue;
        std::size_t end = at + 1;
        while (end < key.size() && isDigit(key[end]))
            ++end;
        if (end > at + 1 && end < key.size() && key[end] == ']')
            return true;
    }
    return false;
}

std::vector<std::string> RequestResultQuery::indexedValues(std::string_view query)
{
    std::vector<std::string> values;
    std::size_t start = 0;
    // The last piece sets `start` to size + 1, which ends the loop; an empty query yields one
    // empty piece, dropped for want of "=".
    while (start <= query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string_view::npos)
            end = query.size();
        std::string_view piece = query.substr(start, end - start);
        start = end + 1;
        std::size_t equals = piece.find('=');
        if (equals == std::string_view::npos)
            continue;
        // The value stops at a second "=", as a split would leave it.
        std::string_view rawValue = piece.substr(equals + 1);
        rawValue = rawValue.substr(0, rawValue.find('='));
        try {
            // Decoded after the cuts, so an encoded "&" or "=" stays inside its value.
            std::string key = rt::decodeURIComponent(piece.substr(0, equals));
            std::string value = rt::decodeURIComponent(rawValue);
            if (hasIndexedWord(key))
                values.push_back(std::move(value));
        } catch (const rt::Error& error) {
            Logger::warn("Skipped a request result pair that does not decode", error.what());
        }
    }
    return values;
}

} // namespace brimble
