#pragma once

#include "platform/native/common/TestSeams.h"
#include "runtime/loop/EventDispatcher.h"
#include "runtime/values/Value.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rt {
class Event;
class ExtensionContext;
class StatusEvent;
} // namespace rt

namespace brimble {

// The social-network extension: the session with its read and publish permissions, its token and
// expiry, graph requests, dialogs (feed and app requests on the web, links through the social
// network's own app), launch URLs of the social network, app activation and the deferred app link.
// The native half answers later with statuses, which this class turns into calls of the callbacks
// its callers handed in, and into FacebookPermissionEvent when a request lacks a permission.
// Off a device nothing reaches the native half.
//
// Tests may give the session a token and script graph replies: a scripted reply answers an
// off-device graph request on a later turn.
class Facebook : public rt::EventDispatcher {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.AirFacebook";

    // (success, userCancelled, error)
    using SessionCallback
        = std::function<void(bool success, bool userCancelled, const std::optional<std::string>& error)>;
    // The answer parsed from JSON, or null.
    using AnswerCallback = std::function<void(const rt::Value& data)>;
    using GraphCallback = AnswerCallback;

    static Facebook& getInstance();
    ~Facebook() override;

    static bool isSupported();
    void logEnabled(bool enabled) { _logEnabled = enabled; }

    void init(const std::string& appID, const std::optional<std::string>& urlSchemeSuffix = std::nullopt);
    void activateApp();
    void openDeferredAppLink();
    bool isSessionOpen();
    std::optional<std::string> accessToken();
    // Seconds since 1970; 0 when there is none.
    double expirationTimestamp();

    void openSessionWithReadPermissions(
        const std::vector<std::string>& permissions, SessionCallback callback = nullptr, bool systemFlow = true);
    void reauthorizeSessionWithPublishPermissions(
        const std::vector<std::string>& permissions, SessionCallback callback = nullptr);
    void closeSessionAndClearTokenInformation();

    void requestWithGraphPath(const std::string& graphPath, const rt::Value& parameters = rt::Value::null(),
        const std::string& httpMethod = "GET", AnswerCallback callback = nullptr);
    void dialog(const std::string& method, const rt::Value& parameters = rt::Value::null(),
        AnswerCallback callback = nullptr, bool allowNativeUI = true);
    bool canPresentShareDialog();
    void shareLinkDialog(const std::optional<std::string>& link = std::nullopt,
        const std::optional<std::string>& name = std::nullopt, const std::optional<std::string>& caption = std::nullopt,
        const std::optional<std::string>& description = std::nullopt,
        const std::optional<std::string>& pictureUrl = std::nullopt, const rt::Value& clientState = rt::Value::null(),
        AnswerCallback callback = nullptr);
    void webDialog(
        const std::string& method, const rt::Value& parameters = rt::Value::null(), AnswerCallback callback = nullptr);

    // The parameters as the native half takes them: the names and values of the non-empty texts.
    static std::pair<std::vector<std::string>, std::vector<std::string>> flatten(const rt::Value& parameters);

    // --- tests ---
    // The session's token a test gives in place of the native half's; none in it: no session.
    native::ScriptSeam<std::optional<std::string>>& sessionTokenSeam() { return _sessionToken; }
    // Off a device, the graph's answers a test scripted, taken one per request, first first.
    native::ScriptSeam<std::deque<rt::Value>>& graphReplySeam() { return _graphReplies; }
    // Where a test's recorder of every graph path asked for goes.
    native::RecorderSeam<std::string>& graphRequestSeam() { return _graphRequests; }
    // The clock a test gives callback names to be taken from (ms since 1970).
    native::ScriptSeam<std::function<double()>>& clockSeam() { return _clock; }
    std::size_t pendingAnswersForTesting() const { return _requestCallbacks.size(); }
    static void resetForTesting();

private:
    Facebook();
    std::string getNewCallbackName(AnswerCallback callback);
    void onInvoke(rt::Event& event);
    void onStatus(rt::StatusEvent& event);
    void log(const std::string& message);
    rt::Value call(const char* name, const std::vector<rt::Value>& arguments = {});

    std::shared_ptr<rt::ExtensionContext> _context;
    native::ScriptSeam<std::deque<rt::Value>> _graphReplies;
    native::RecorderSeam<std::string> _graphRequests;
    bool _logEnabled {false};
    SessionCallback _openSessionCallback;
    SessionCallback _reauthorizeSessionCallback;
    std::map<std::string, AnswerCallback> _requestCallbacks;
    native::ScriptSeam<std::optional<std::string>> _sessionToken;
    native::ScriptSeam<std::function<double()>> _clock;
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
};

} // namespace brimble
