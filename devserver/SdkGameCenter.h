#pragma once

namespace devserver {

class Service;

// Game Center as the client's simulated extension reaches it on the "sdk" service: the sign-in
// of the device's one Game Center player, its best score per leaderboard and its achievements'
// progress (the highest reported), kept in the state database.
void installSdkGameCenter(Service& service);

} // namespace devserver
