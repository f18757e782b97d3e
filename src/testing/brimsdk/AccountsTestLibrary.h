#pragma once

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/constants/BrimSdkConfig.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/core/TestModels.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/server/BrimServerRequest.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/net/URLRequestDefaults.h"
#include "runtime/testing/ResetList.h"
#include "testing/DevServer.h"
#include "testing/brimsdk/FakeDeviceServices.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include <gtest/gtest.h>

#include <memory>

namespace brim::testing {

// Closes the model database on the test's loop (its connection closes on the loop it was opened
// on), then resets everything.
inline void closeLibrary(rt::testing::ManualLoop& loop)
{
    // Requests still out (a tracking batch, say) come back first: their replies touch the store
    // and the database.
    loop->runUntil([] { return BrimServerRequest::currentCalls().empty(); });
    auto drained = LocalDatabase::executeStatementInQueue("SELECT 1");
    loop->runUntil([&] { return drained->isComplete(); });
    auto purged = LocalDatabase::purgeDatabase();
    loop->runUntil([&] { return purged->isComplete(); });
    rt::testing::resetAll();
}

// The platform library configured for the account tests: fresh storage, a manual loop, fake
// single sign-on and social network, nobody signed in. With `realDatabase` false the store writes
// to a fake model database; `chatSync` keeps chats and messages in the model database too.
class AccountsTestLibrary : public ::testing::Test {
protected:
    explicit AccountsTestLibrary(bool realDatabase = false, bool chatSync = false)
    {
        rt::testing::resetAll();
        if (!realDatabase)
            Store::instance().setDatabase(database);
        anes->setSingleSignOn(sso);
        anes->setFacebook(facebook);
        // Whatever the library sends (its tracking batches, say) reaches the local platform server.
        rt::URLRequestDefaults::setCAFile(brimble::testing::DevServer::shared().caFile());
        BrimSdkConfig::setServerOverride(brimble::testing::DevServer::shared().url("platform"));
        auto configured = Brim::config("Brimble", "desktop", "2.4.0", "prod", anes, {}, chatSync, false);
        loop->runUntil([&] { return configured->isComplete(); });
    }
    ~AccountsTestLibrary() override
    {
        closeLibrary(loop);
        rt::URLRequestDefaults::setCAFile({});
    }

    rt::testing::ManualLoop loop;
    StorageTestDirectory directory;
    std::shared_ptr<FakeDatabase> database {std::make_shared<FakeDatabase>()};
    std::shared_ptr<BrimANEManager> anes {std::make_shared<BrimANEManager>()};
    std::shared_ptr<FakeSingleSignOn> sso {std::make_shared<FakeSingleSignOn>()};
    std::shared_ptr<FakeFacebook> facebook {std::make_shared<FakeFacebook>()};
};

} // namespace brim::testing
