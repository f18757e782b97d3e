#pragma once

namespace devserver {

class Service;

// The install-attribution service on the "sdk" service: "/attribution/track" takes one tracking
// (developer key, store application number, platform, maybe the app's user id) and keeps it in
// the state database, the key only as its fingerprint; the request log masks it too.
void installSdkAttribution(Service& service);

} // namespace devserver
