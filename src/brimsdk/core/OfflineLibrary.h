#pragma once

// For tests that need a configured platform library but no platform server: the library's
// tracking batches go to a closed loopback port and fail at once, and the teardown lets them come
// back before the library's singletons are dropped, so nothing arrives after them.

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "runtime/loop/Loop.h"
#include "runtime/testing/ResetList.h"

#include <memory>

namespace brim::testing {

// Configures the library with nobody signed in; true once the configuration completed.
inline bool configureOffline(rt::Loop& loop)
{
    BrimSdkConfig::setServerOverride("https://127.0.0.1:9");
    auto configured
        = Brim::config("Brimble", "desktop", "1.0.0", "prod", std::make_shared<BrimANEManager>(), {}, false, false);
    return loop.runUntil([&] { return configured->isComplete(); });
}

// Settles the requests and statements in flight, purges the model database and resets everything.
inline void settleAndReset(rt::Loop& loop)
{
    loop.runUntil([] { return BrimServerRequest::currentCalls().empty(); });
    auto drained = LocalDatabase::executeStatementInQueue("SELECT 1");
    loop.runUntil([&] { return drained->isComplete(); });
    auto purged = LocalDatabase::purgeDatabase();
    loop.runUntil([&] { return purged->isComplete(); });
    rt::testing::resetAll();
}

} // namespace brim::testing
