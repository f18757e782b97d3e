#pragma once

// Reads a game server reply's text with the game's JSON decoder, or with the runtime's own reader
// while no game runs; throws on text that is not JSON.

#include "core/seams/IGame.h"
#include "core/seams/IJsonUtil.h"
#include "runtime/json/JSON.h"
#include "runtime/values/Value.h"

#include <string>

namespace brimble {

class ReplyDecoder {
public:
    static rt::Value decode(const rt::Value& body)
    {
        const std::string text = body.isString() ? body.asString() : body.toString();
        IGame* game = IGame::instance();
        return game && game->jsonUtil() ? game->jsonUtil()->decode(text) : rt::JSON::parse(text);
    }
};

} // namespace brimble
