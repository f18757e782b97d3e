#pragma once

#include "Reply.h"

#include <httplib.h>

#include <string>

namespace devserver {

class App;
class Service;

// The platform's live tournaments: "/live-events/*" on the platform service, and the control
// calls under "/live/" that seed events, bots and tickets and read the server's scores.
void installLive(Service& service);
// A control call under "/live/"; a 404 reply for an unknown one.
Reply liveControl(App& app, const httplib::Request& request, const std::string& body);

} // namespace devserver
