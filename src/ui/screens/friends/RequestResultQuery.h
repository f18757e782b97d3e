#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// The social network's request result arrives as a query string ("a=b&to[0]=111&to[1]=222"),
// outside text of any length: it is read by hand, one pass, no regular expression.
class RequestResultQuery {
public:
    RequestResultQuery() = delete;

    // The decoded values of the pairs whose decoded key holds a word followed by a decimal index in
    // square brackets ("to[0]"), in the order of the pairs. A pair that does not decode is skipped
    // with a warning; a piece without "=" carries no value and is skipped too.
    static std::vector<std::string> indexedValues(std::string_view query);
    // Whether the key holds a word character followed by "[", one or more digits and "]".
    static bool hasIndexedWord(std::string_view key);
};

} // namespace brimble
