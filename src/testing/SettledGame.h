#pragma once

// The end of a test that ran the whole game: what is still in flight lands before the
// singletons it touches go, and the model database closes on the loop it was opened on.

#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "brimsdk/server/ServerRequest.h"
#include "runtime/loop/Loop.h"

namespace brimble::testing {

inline void settleGameWork(rt::Loop& loop)
{
    // Platform requests still out (tracking batches) come back first: they touch the store.
    loop.runUntil([] { return brim::BrimServerRequest::currentCalls().empty(); });
    // So do the game's own (the catalogue's refreshes after the session starts).
    loop.runUntil([] { return brim::ServerRequest::currentCalls().empty(); });
    auto drained = brim::LocalDatabase::executeStatementInQueue("SELECT 1");
    loop.runUntil([&] { return drained->isComplete(); });
    auto purged = brim::LocalDatabase::purgeDatabase();
    loop.runUntil([&] { return purged->isComplete(); });
}

} // namespace brimble::testing
