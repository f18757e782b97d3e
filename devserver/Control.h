#pragma once

#include "Listener.h"
#include "Reply.h"

#include <memory>

namespace devserver {

class App;

// The test-facing port: scripts, the request log, a stop (README.md lists the calls).
// Its own requests are not logged.
class Control {
public:
    explicit Control(App& app);
    Listener& listener() { return *_listener; }

private:
    void serve(const httplib::Request& request, httplib::Response& response, const std::string& body);
    Reply route(const httplib::Request& request, const std::string& body);

    App& _app;
    std::unique_ptr<Listener> _listener;
};

} // namespace devserver
