#pragma once

namespace devserver {

class Router;

// What the game client reads of the game server's replies, set on the routes' rows once they are
// all added: the member lists devserver/README.md points at.
void describeGameReplies(Router& routes);

} // namespace devserver
