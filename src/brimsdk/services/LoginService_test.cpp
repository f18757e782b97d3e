#include "brimsdk/services/LoginService.h"

#include "brimsdk/anes/BrimANEManager.h"
#include "brimsdk/anes/FakeDeviceServices.h"
#include "brimsdk/core/Brim.h"
#include "brimsdk/core/BrimMe.h"
#include "brimsdk/core/BrimSignalQueue.h"
#include "brimsdk/core/Store.h"
#include "brimsdk/datastore/LocalDatabase.h"
#include "brimsdk/datastore/StorageManager.h"
#include "brimsdk/datastore/StorageTestDirectory.h"
#include "runtime/loop/ManualLoop.h"

#include "brimsdk/services/AccountsTestLibrary.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace brim {
namespace {

class LoginServiceTest : public ::testing::Test {
protected:
    LoginServiceTest() { testing::resetLibrary(); }
    ~LoginServiceTest() override { testing::closeLibrary(loop); }
    void configure(bool signedIn)
    {
        if (signedIn) {
            StorageManager::instance().storeObject("brimMyUserData.amf",
                rt::Value::object({{"userId", "u-5"}, {"username", "quizzer"}, {"authToken", "t0k3n"}}));
        }
        anes->setSingleSignOn(sso);
        auto configured = Brim::config("Brimble", "free_prod", "1.0", "prod", anes, {}, false, false);
        ASSERT_TRUE(loop->runUntil([&] { return configured->isComplete(); }));
    }
    static bool succeeded(const brimble::FuturePtr<rt::Value>& f)
    {
        bool ok = false;
        f->onSuccess([&] { ok = true; });
        return f->isComplete() && ok;
    }

    rt::testing::ManualLoop loop;
    testing::StorageTestDirectory directory;
    std::shared_ptr<BrimANEManager> anes {std::make_shared<BrimANEManager>()};
    std::shared_ptr<testing::FakeSingleSignOn> sso {std::make_shared<testing::FakeSingleSignOn>()};
};

TEST_F(LoginServiceTest, SignedInOnlyOnceConfiguredWithAUser)
{
    auto unconfigured = LoginService::instance().isUserLoggedIn();
    EXPECT_TRUE(unconfigured->isComplete());
    EXPECT_FALSE(succeeded(unconfigured));

    configure(false);
    auto nobody = Brim::loginService().isUserLoggedIn();
    EXPECT_TRUE(nobody->isComplete());
    EXPECT_FALSE(succeeded(nobody));
    EXPECT_TRUE(succeeded(Brim::loginService().getPotentialAccounts()));
}

TEST_F(LoginServiceTest, LogOutForgetsTheUserAndTheSharedCredentials)
{
    configure(true);
    sso->credentials = R"({"userId":"u-5"})";
    rt::Value me;
    Brim::loginService().isUserLoggedIn()->onSuccess([&](const rt::Value& v) { me = v; });
    ASSERT_NE(me.as<BrimMe>(), nullptr);
    EXPECT_EQ(me.as<BrimMe>()->id(), "u-5");

    EXPECT_TRUE(succeeded(Brim::loginService().logOut()));
    // The model database, which held the cached user's records, closes and goes.
    ASSERT_TRUE(loop->runUntil([&] { return !std::filesystem::exists(directory.storage() / "data.db"); }));
    EXPECT_EQ(sso->credentials, std::nullopt);
    EXPECT_EQ(Brim::me(), nullptr);
    EXPECT_FALSE(StorageManager::instance().exists("brimMyUserData.amf"));
    EXPECT_FALSE(succeeded(Brim::loginService().isUserLoggedIn()));
}

} // namespace
} // namespace brim
