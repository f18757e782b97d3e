#include "DeviceControl.h"

#include "App.h"
#include "FormDecoder.h"
#include "SdkAnalytics.h"
#include "SdkPush.h"
#include "SocialNetwork.h"
#include "WebReferrals.h"

namespace devserver {

std::optional<Reply> deviceControl(App& app, const httplib::Request& request, const std::string& body)
{
    const bool get = request.method == "GET" || request.method == "HEAD";
    if (request.path == "/sdk/analytics" && get) {
        std::string kind;
        size_t mark = request.target.find('?');
        if (mark != std::string::npos) {
            auto fields = decodeForm(std::string_view(request.target).substr(mark + 1), nullptr);
            if (!fields)
                return Reply::error(400, "malformed query");
            kind = formValue(*fields, "kind").value_or("");
        }
        return Reply::json(SdkAnalytics(app.database()).list(kind));
    }
    if (request.path == "/web/referrals" && request.method == "POST") {
        nlohmann::json json = nlohmann::json::parse(body, nullptr, false);
        try {
            if (json.is_discarded())
                throw WebReferralError("the body must be JSON");
            WebReferrals(app.database()).seed(json);
        } catch (const WebReferralError& e) {
            return Reply::error(400, e.what());
        }
        nlohmann::ordered_json answer;
        answer["seeded"] = true;
        return Reply::json(answer);
    }
    if (auto reply = socialControl(app, request, body))
        return reply;
    if (auto reply = pushControl(app, request.method, request.path, body))
        return reply;
    return std::nullopt;
}

} // namespace devserver
