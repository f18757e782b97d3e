#pragma once

// The platform library as the benchmarks of its services use it: a store that writes nowhere
// (the model database is measured elsewhere) and, where a service needs it, the library
// configured once with a signed-in player.

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/IModelDatabase.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/services/AccountService.h"
#include "runtime/loop/ManualLoop.h"
#include "testing/brimsdk/StorageTestDirectory.h"

#include <memory>
#include <string>

namespace brimble::bench {

class NoDatabase : public brim::IModelDatabase {
public:
    void insertModel(const brim::BrimModelPtr&) override { }
    void removeModelRows(const brim::BrimModelPtr&) override { }
};

struct Library {
    rt::testing::ManualLoop loop;
    brim::testing::StorageTestDirectory directory;
    Library()
    {
        brim::Store::instance().setDatabase(std::make_shared<NoDatabase>());
        auto configured = brim::Brim::config(
            "Brimble", "desktop", "2.4.0", "prod", std::make_shared<brim::BrimANEManager>(), {}, false, false);
        loop->runUntil([&] { return configured->isComplete(); });
        brim::Brim::accountService().processMeData(rt::Value::object({{"userId", "me"}, {"authToken", "t"}}));
        brim::Brim::setMeID(std::string("me"));
    }
};

} // namespace brimble::bench
