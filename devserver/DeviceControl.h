#pragma once

#include "Reply.h"

#include <httplib.h>

#include <optional>
#include <string>

namespace devserver {

class App;

// The control calls of the device services' servers: `GET /sdk/analytics` (the analytics records
// posted, `?kind=` filters), `POST /web/referrals` (seeds a referral hop) and `POST /push` (queues
// a push for a device token). None for any other path.
std::optional<Reply> deviceControl(App& app, const httplib::Request& request, const std::string& body);

} // namespace devserver
