#pragma once

namespace devserver {

class Service;

// Each party's paths, one source file each. installEcho goes on every service.
void installEcho(Service& service);
void installGame(Service& service);
void installPlatform(Service& service);
void installRealtime(Service& service);
void installMusic(Service& service);
void installStorage(Service& service);
void installSdk(Service& service);
void installWeb(Service& service);
void installWebLegalPages(Service& service);
void installSocial(Service& service);

} // namespace devserver
