#pragma once

// Stand-in of the offer-wall extension: the connect call is kept for tests and goes nowhere.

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
    static int connects() { return s_connects; }
    static const std::string& appId() { return s_appId; }
    static const std::string& secretKey() { return s_secretKey; }
    static void resetForTesting()
    {
        s_connects = 0;
        s_appId.clear();
        s_secretKey.clear();
    }

private:
    static inline int s_connects {0};
    static inline std::string s_appId;
    static inline std::string s_secretKey;
};

} // namespace brimble
