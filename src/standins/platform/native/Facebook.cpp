/*
 * Keeps one process-wide session that logs graph paths and answers requests from a queue of
 * scripted replies, or with an error object once that queue is empty.
 */
#include "platform/native/Facebook.h"

#include "runtime/loop/Loop.h"

namespace brimble {

Facebook& Facebook::getInstance()
{
    static Facebook instance;
    return instance;
}

void Facebook::requestWithGraphPath(
    const std::string& graphPath, const rt::Value&, const std::string&, GraphCallback callback)
{
    graphRequests.push_back(graphPath);
    rt::Value reply = rt::Value::object({{"error", "NO_GRAPH_SERVICE"}});
    // The oldest reply is used up even when no callback was passed, so a script must count those
    // requests too.
    if (!scriptedGraphReplies.empty()) {
        reply = scriptedGraphReplies.front();
        scriptedGraphReplies.erase(scriptedGraphReplies.begin());
    }
    if (callback)
        rt::postTask([callback = std::move(callback), reply] { callback(reply); });
}

void Facebook::resetForTesting()
{
    getInstance()._accessToken.reset();
    getInstance().scriptedGraphReplies.clear();
    getInstance().graphRequests.clear();
}

} // namespace brimble
