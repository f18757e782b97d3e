#include "Router.h"

#include <stdexcept>

namespace devserver {

void Router::add(std::string method, std::string path, Handler handler, Holds holds)
{
    if (path.empty() || path.front() != '/')
        throw std::invalid_argument("a route path starts with /: " + path);
    bool prefix = path.back() == '*';
    if (prefix)
        path.pop_back();
    _routes.push_back({std::move(method), std::move(path), prefix, std::move(handler), holds, std::nullopt});
}

void Router::describeReply(const std::string& method, const std::string& path, ReplyShape shape)
{
    for (auto& route : _routes) {
        if (route.method == method && route.path == path && !route.prefix) {
            route.reply = std::move(shape);
            return;
        }
    }
    throw std::invalid_argument("no route " + method + " " + path + " to describe the reply of");
}

std::vector<Router::DescribedReply> Router::describedReplies() const
{
    std::vector<DescribedReply> described;
    for (const auto& route : _routes)
        if (route.reply)
            described.push_back({route.method, route.path, &*route.reply});
    return described;
}

std::vector<std::string> Router::undescribedRoutes() const
{
    std::vector<std::string> undescribed;
    for (const auto& route : _routes)
        if (!route.reply)
            undescribed.push_back(route.method + " " + route.path + (route.prefix ? "*" : ""));
    return undescribed;
}

Router::Match Router::find(const std::string& method, const std::string& path) const
{
    Match match;
    const Route* best = nullptr;
    for (const auto& route : _routes) {
        bool pathMatches = route.prefix ? path.compare(0, route.path.size(), route.path) == 0 : path == route.path;
        if (!pathMatches)
            continue;
        match.pathKnown = true;
        if (route.method != "*" && route.method != method)
            continue;
        bool better = !best || (best->prefix && !route.prefix)
            || (best->prefix && route.prefix && route.path.size() > best->path.size());
        if (better)
            best = &route;
    }
    if (best) {
        match.handler = &best->handler;
        match.holds = best->holds;
    }
    return match;
}

} // namespace devserver
