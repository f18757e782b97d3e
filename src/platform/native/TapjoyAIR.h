#pragma once

// The offer-wall extension, in our own small form: the offer-wall service has no desktop version,
// so the connect call only records what it was given (for tests; the secret key never leaves
// memory) and there is never a connected instance, which callers take as the offer wall being
// unavailable.

#include "runtime/testing/ResetList.h"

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
    static inline const rt::testing::ResetOnce _resetRegistration {"brimble::TapjoyAIR", &TapjoyAIR::resetForTesting};
};

} // namespace brimble
