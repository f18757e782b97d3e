#pragma once

#include "async/Future.h"
#include "runtime/values/Value.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace brimble {

class RequestData;

// The second road to the game server: through the platform request, which decodes the answer and
// fails on an "error" member. A request may be kept under a caller's request id, so that one
// started early is picked up later by the code that needs its answer instead of being asked again.
class BBServerRequest {
public:
    BBServerRequest() = delete;

    // Sends one request, always as POST. With a request id, a stored request is taken (and, when
    // consuming, removed from the store) or a new one stored.
    static FuturePtr<rt::Value> brimbleCall(const std::string& path, rt::Value data, const std::string& method = "POST",
        const std::optional<std::string>& requestId = std::nullopt, bool consumeCachedData = false);
    // After dropping expired and failed entries, the future stored under `requestId`, or null.
    static FuturePtr<rt::Value> getCachedData(const std::string& requestId);
    static bool removeFromCache(const std::string& requestId, bool cancelCallInProgress = true);
    static void clearCachedDataList();

    static void resetForTesting();

private:
    static std::map<std::string, std::shared_ptr<RequestData>>& _cachedDataList();
};

} // namespace brimble
