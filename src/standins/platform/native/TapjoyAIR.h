#pragma once

// Stand-in of the offer-wall extension: the connect call is kept for tests and goes nowhere, and
// no connected instance is had on the desktop, where the offer wall is unavailable.

#include <string>

namespace brimble {

class TapjoyAIR {
public:
    static void requestTapjoyConnect(const std::string& appId, const std::string& secretKey, const void* = nullptr)
    {
        ++s_connects;
        s_appId = appId;
        s_secretKey = secretKey;
    }
    // The connected instance; null while the offer wall is unavailable, as on the desktop.
    static TapjoyAIR* getTapjoyConnectInstance()
    {
        ++s_instanceRequests;
        return nullptr;
    }
    void setUserID(const std::string&) { }
    void showOffers() { }

    static int connects() { return s_connects; }
    static int instanceRequests() { return s_instanceRequests; }
    static const std::string& appId() { return s_appId; }
    static const std::string& secretKey() { return s_secretKey; }
    static void resetForTesting()
    {
        s_connects = 0;
        s_instanceRequests = 0;
        s_appId.clear();
        s_secretKey.clear();
    }

private:
    static inline int s_connects {0};
    static inline int s_instanceRequests {0};
    static inline std::string s_appId;
    static inline std::string s_secretKey;
};

} // namespace brimble
