#include "logic/controller/deeplinks/DeepLink.h"

#include "brimsdk/core/Brim.h"
#include "runtime/values/Error.h"
#include "util/net/URI.h"

// GCC 12 warns inside the standard library's regex compiler (a moved std::function it cannot
// see initialised); the warning is about the library's code, not this file's.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
#include <regex>

namespace brimble {

namespace {

constexpr std::string_view NO_PATH = "$a";

// The text an anchored pattern's every match starts with, in lower case: its leading plain ASCII
// letters, digits and "/", "_", "-", less a last one that a quantifier may drop. Empty when the
// pattern is not anchored at the start, so that nothing is ruled out.
std::string literalPrefixOf(std::string_view pattern)
{
    if (pattern.empty() || pattern.front() != '^')
        return {};
    std::string prefix;
    std::size_t i = 1;
    for (; i < pattern.size(); ++i) {
        const char c = pattern[i];
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '/'
            || c == '_' || c == '-';
        if (!plain)
            break;
        prefix.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c);
    }
    // A "|" outside every group ends the anchored alternative: nothing can be ruled out then.
    int depth = 0;
    bool inClass = false;
    for (std::size_t k = 1; k < pattern.size(); ++k) {
        const char c = pattern[k];
        if (c == '\\')
            ++k;
        else if (inClass)
            inClass = c != ']';
        else if (c == '[')
            inClass = true;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == '|' && depth <= 0)
            return {};
    }
    if (i < pattern.size() && !prefix.empty()) {
        const char next = pattern[i];
        if (next == '?' || next == '*' || next == '{' || next == '+')
            prefix.pop_back();
    }
    return prefix;
}

bool startsWithIgnoringCase(std::string_view text, std::string_view lowerPrefix)
{
    if (text.size() < lowerPrefix.size())
        return false;
    for (std::size_t i = 0; i < lowerPrefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c + 32);
        if (c != lowerPrefix[i])
            return false;
    }
    return true;
}

} // namespace

// The literal prefix rules most paths out before the regular expression engine, slow on every
// text it is given, runs at all.
struct DeepLink::Compiled {
    std::regex regex;
    std::string literalPrefix;
};

DeepLink::DeepLink()
    : DeepLink(NO_PATH)
{
}

DeepLink::DeepLink(std::string_view pattern)
    : _regexp(std::make_shared<const Compiled>(
        Compiled {std::regex(pattern.begin(), pattern.end(), std::regex::ECMAScript | std::regex::icase),
            literalPrefixOf(pattern)}))
{
}

DeepLink::~DeepLink() = default;

std::string DeepLink::pattern() const
{
    return std::string(NO_PATH);
}

bool DeepLink::match(std::string_view path) const
{
    return startsWithIgnoringCase(path, _regexp->literalPrefix)
        && std::regex_search(path.begin(), path.end(), _regexp->regex);
}

void DeepLink::load(std::string_view relativePath, std::string_view fullPath)
{
    std::match_results<std::string_view::const_iterator> found;
    if (!startsWithIgnoringCase(relativePath, _regexp->literalPrefix)
        || !std::regex_search(relativePath.begin(), relativePath.end(), found, _regexp->regex))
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
