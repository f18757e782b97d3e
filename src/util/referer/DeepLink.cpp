#include "util/referer/DeepLink.h"

#include "brimsdk/core/Brim.h"
#include "runtime/values/Error.h"
#include "util/net/URI.h"

// GCC 12 warns inside the standard library's regex compiler (a moved std::function it cannot
// see initialised); the warning is about the library's code, not this file's.
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <regex>

namespace brimble {

struct DeepLink::Compiled {
    std::regex regex;
};

namespace {
constexpr std::string_view NO_PATH = "$a";
}

DeepLink::DeepLink()
    : DeepLink(NO_PATH)
{
}

DeepLink::DeepLink(std::string_view pattern)
    : _regexp(std::make_shared<const Compiled>(
          Compiled {std::regex(pattern.begin(), pattern.end(), std::regex::ECMAScript | std::regex::icase)}))
{
}

DeepLink::~DeepLink() = default;

std::string DeepLink::pattern() const { return std::string(NO_PATH); }

bool DeepLink::match(std::string_view path) const
{
    return std::regex_search(path.begin(), path.end(), _regexp->regex);
}

void DeepLink::load(std::string_view relativePath, std::string_view fullPath)
{
    std::match_results<std::string_view::const_iterator> found;
    if (!std::regex_search(relativePath.begin(), relativePath.end(), found, _regexp->regex))
        throw rt::ArgumentError("the path does not match the link's pattern");
    std::vector<std::string> arguments;
    for (std::size_t i = 1; i < found.size(); ++i)
        arguments.push_back(found[i].str());

    URI uri(fullPath);
    if (!uri.isValid() && needsParsedUrl())
        throw rt::URIError("the link's URL does not parse");
    rt::Value query = uri.getQueryByMap();

    _arguments = std::move(arguments);
    _queryObject = std::move(query);
}

bool DeepLink::canExecuteNow() const
{
    // meID is null while the platform library is unconfigured, where me() would throw.
    return brim::Brim::meID() && brim::Brim::me() != nullptr;
}

} // namespace brimble
