#pragma once

#include "Reply.h"
#include "ReplyShape.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace devserver {

struct Call;
using Handler = std::function<Reply(Call&)>;

// The paths a service knows. A path is exact, or a prefix when it ends in "*" ("/samples/*");
// the exact path wins over a prefix and the longer prefix over the shorter. A method of "*"
// takes every method.
class Router {
public:
    // A request's statements form one transaction (see Database::Transaction), which holds the
    // database for the handler's time; a handler that waits (a long poll) is added as `Holds::Waits`
    // and runs without one.
    enum class Holds { Transaction, Waits };
    void add(std::string method, std::string path, Handler handler, Holds holds = Holds::Transaction);

    struct Match {
        const Handler* handler {nullptr};
        bool pathKnown {false}; // some route has this path, maybe for another method
        Holds holds {Holds::Transaction};
    };
    Match find(const std::string& method, const std::string& path) const;

    // What the client reads of a route's reply, kept on the route's row, so that a test can hold
    // every described reply against the row; throws for a route that was never added. An empty
    // shape describes a reply the client reads nothing of.
    void describeReply(const std::string& method, const std::string& path, ReplyShape shape);
    struct DescribedReply {
        std::string method;
        std::string path;
        const ReplyShape* shape {nullptr};
    };
    // In the order the routes were added.
    std::vector<DescribedReply> describedReplies() const;
    // The routes no reply was described for, as "METHOD path", in the order they were added.
    std::vector<std::string> undescribedRoutes() const;

private:
    struct Route {
        std::string method;
        std::string path;
        bool prefix {false};
        Handler handler;
        Holds holds {Holds::Transaction};
        std::optional<ReplyShape> reply;
    };
    std::vector<Route> _routes;
};

} // namespace devserver
