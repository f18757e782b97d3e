// The URI parser on any text: parse, query map, reference resolution and the text rebuilt, never
// a crash; a malformed escape in the query is a URIError.
#include "runtime/values/Error.h"
#include "util/net/URI.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view text(reinterpret_cast<const char*>(data), size);
    brimble::URI uri(text);
    const std::string rebuilt = uri.toString();
    // The text rebuilt reads again. It need not be the same text: the parser keeps the original's
    // readings of odd texts (user info before an empty host, empty authorities under "//"), whose
    // rebuilt form reads as a different URI.
    brimble::URI(rebuilt).toString();
    try {
        uri.getQueryByMap();
    } catch (const rt::URIError&) {
    }
    brimble::URI base("http://a/b/c/d;p?q");
    base.chdir(text);
    base.toString();
    brimble::URI unknown;
    try {
        unknown.unknownToURI(text); // re-escaping reads the query through its getter
    } catch (const rt::URIError&) {
    }
    return 0;
}
