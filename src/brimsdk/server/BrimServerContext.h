#pragma once

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <functional>
#include <memory>
#include <string>

namespace brim {

// What the request classes need of the Brim facade, in one place: the facade fills it when it is
// configured (setFacade), and tests fill it with their own values. Until then requests see an
// unconfigured library: `configured` is a failed future (so nothing waits for ever), no app
// record, no token, no client version, connected.
//
// An app record is a value with the members "host" and "authToken" (the BrimApp model, or a plain
// object); the same record as `app()` is recognised by identity.
class BrimServerContext {
public:
    BrimServerContext() = delete;

    using ErrorHandler = std::function<void(const brimble::Failure&)>;

    struct Facade {
        std::function<brimble::FuturePtr<rt::Value>()> configured;
        std::function<rt::Value()> app;
        std::function<std::string()> authToken;
        std::function<std::string()> clientVersion;
        std::function<ErrorHandler()> genericErrorHandler;
        // Told of every change of the connection flag (the facade announces it).
        std::function<void(bool)> onConnectionStatusChange;
    };

    static void setFacade(Facade facade);

    static brimble::FuturePtr<rt::Value> configured();
    static rt::Value app();
    static std::string authToken();
    static std::string clientVersion();
    static ErrorHandler genericErrorHandler();

    // The library-wide connection flag: set by every successful reply, cleared by an I/O error
    // while the device reports no network. A change is passed to onConnectionStatusChange.
    static bool isConnected();
    static void setIsConnected(bool value);

    // Whether the device reports a network connection (the registry's network information; a
    // library without one counts as connected).
    static bool deviceConnected();

    // An app record's host and token ("" when absent or null).
    static std::string hostOf(const rt::Value& app);
    static std::string authTokenOf(const rt::Value& app);
    static bool isSameApp(const rt::Value& a, const rt::Value& b);

    // No facade, connected.
    static void resetForTesting();
};

} // namespace brim
