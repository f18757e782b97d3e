#pragma once

#include "runtime/loop/Event.h"

namespace rt {

// Carries an HTTP status and the response's URL to listeners, both fixed at construction.
class HTTPStatusEvent : public Event {
public:
    static constexpr std::string_view HTTP_STATUS = "httpStatus";
    static constexpr std::string_view HTTP_RESPONSE_STATUS = "httpResponseStatus";

    explicit HTTPStatusEvent(std::string_view type, bool bubbles = false, bool cancelable = false, int status = 0,
        std::string responseURL = {})
        : Event(type, bubbles, cancelable)
        , _status(status)
        , _responseURL(std::move(responseURL))
    {
    }

    // 0 when no status came back (the request never reached a server).
    int status() const { return _status; }
    const std::string& responseURL() const { return _responseURL; }

    // Passes on the bubbling and cancelling flags as well as the status and URL, so a copy behaves
    // like its source when dispatched.
    std::shared_ptr<Event> clone() const override
    {
        return std::make_shared<HTTPStatusEvent>(type(), bubbles(), cancelable(), _status, _responseURL);
    }
    // Prints the status but leaves the URL out; read responseURL() for it.
    std::string toString() const override
    {
        return formatToString("HTTPStatusEvent", "status=" + std::to_string(_status));
    }

private:
    int _status {0};
    std::string _responseURL;
};

} // namespace rt
