#pragma once

#include "runtime/values/Value.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brimble {

// One kind of link into the game: a path pattern, matched ignoring case and anchored by the
// pattern itself, and the action that opens its place. The plain kind takes no path.
class DeepLink {
public:
    // The origin the shop actions give the shop for its tracking.
    static constexpr std::string_view TRACKING_REF = "Deep link";

    DeepLink();
    virtual ~DeepLink();

    // Whether the pattern is found in the path.
    virtual bool match(std::string_view path) const;
    // Takes the pattern's groups from the path and the query of the full URL, both or neither:
    // throws (changing nothing) when the path does not match, when the query holds a malformed
    // escape (rt::URIError), or when the kind needs a parsed URL and the full URL does not parse.
    virtual void load(std::string_view relativePath, std::string_view fullPath);
    // Whether a platform user is signed in.
    virtual bool canExecuteNow() const;
    virtual void execute() { }
    virtual std::string pattern() const;
    virtual void setQueryObject(rt::Value query) { _queryObject = std::move(query); }

    // The groups of the last load, group 1 first; empty before.
    const std::vector<std::string>& arguments() const { return _arguments; }
    // The query of the last load's full URL; null before.
    const rt::Value& queryObject() const { return _queryObject; }

protected:
    explicit DeepLink(std::string_view pattern);
    // A kind whose action checks the query (the account a challenge was meant for) must not run
    // on a URL whose query could not be read.
    virtual bool needsParsedUrl() const { return false; }

private:
    struct Compiled;
    std::shared_ptr<const Compiled> _regexp;
    std::vector<std::string> _arguments;
    rt::Value _queryObject {rt::Value::null()};
};

} // namespace brimble
