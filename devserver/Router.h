#pragma once

#include "Reply.h"

#include <functional>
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

private:
    struct Route {
        std::string method;
        std::string path;
        bool prefix {false};
        Handler handler;
        Holds holds {Holds::Transaction};
    };
    std::vector<Route> _routes;
};

} // namespace devserver
