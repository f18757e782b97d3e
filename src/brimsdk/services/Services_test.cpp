/*
 * Checks, for each listed service, that repeated instance() calls return one object and that
 * building another by hand throws the service's own message. singleton() wraps a type's static
 * calls in plain functions, so one loop can run over unrelated types. Each round starts and ends
 * with a reset.
 */
#include "brimsdk/services/AppService.h"
#include "brimsdk/services/ClientService.h"
#include "brimsdk/services/LoginService.h"
#include "brimsdk/services/TrackingService.h"
#include "brimsdk/services/chat/ChatService.h"
#include "brimsdk/services/connection/duo/DuoService.h"
#include "brimsdk/services/connection/group/GroupService.h"
#include "brimsdk/services/multiplayergame/MultiplayerGameService.h"
#include "brimsdk/services/realtime/RealTimeService.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace brim {

namespace {

struct SingletonCase {
    std::string name;
    // Only the address is compared, so services without a common base can share one signature.
    std::function<const void*()> instance;
    std::function<void()> constructAnother;
    std::function<void()> reset;
    std::string message;
};

template<typename T> SingletonCase singleton(std::string name, std::string message)
{
    return {std::move(name), [] { return static_cast<const void*>(&T::instance()); }, [] { T another; },
        [] { T::resetForTesting(); }, std::move(message)};
}

} // namespace

TEST(ServiceSingletons, AreBuiltOnceAndRefuseASecondConstruction)
{
    const std::vector<SingletonCase> cases {
        singleton<AppService>("AppService", "AppService should only be accessed via Brim.appService"),
        singleton<ChatService>("ChatService", "ChatService should only be accessed via Brim.chatService"),
        singleton<ClientService>("ClientService", "ClientService should only be accessed by the sdk."),
        singleton<DuoService>("DuoService", "ContactService is a singleton, use .instance"),
        singleton<GroupService>("GroupService", "GroupService should only be accessed via Brim.groupService"),
        singleton<LoginService>("LoginService", "LoginService should only be accessed via Brim.loginService"),
        singleton<MultiplayerGameService>(
            "MultiplayerGameService", "MultiplayerGameService should only be accessed via Brim.multiplayerGameService"),
        singleton<RealTimeService>("RealTimeService", "RealTimeService should only be accessed by the sdk"),
        singleton<TrackingService>("TrackingService", "TrackingService is a singleton"),
    };
    for (const SingletonCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Another test in the same process may have built the service already; the reset makes
        // this round start without an instance.
        c.reset();
        const void* first = c.instance();
        EXPECT_EQ(c.instance(), first);
        try {
            // instance() has claimed the type by now, so this constructor must throw.
            // ADD_FAILURE() records the failure without leaving the loop, so the remaining
            // services are still checked.
            c.constructAnother();
            ADD_FAILURE() << "a second instance was built";
        } catch (const rt::Error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
        // The refused construction must leave the first instance in place.
        EXPECT_EQ(c.instance(), first);
        c.reset();
    }
}

} // namespace brim
