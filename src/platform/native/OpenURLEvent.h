#pragma once

#include "runtime/loop/Event.h"

#include <string>

namespace brimble {

// Which way the launch of another application went: into the app, or to its store page.
class OpenURLEvent : public rt::Event {
public:
    static constexpr std::string_view OPEN_URL_SUCCESS = "OpenUrlSuccess";
    static constexpr std::string_view TO_APP_STORE = "STORE";
    static constexpr std::string_view TO_APP = "APP";

    OpenURLEvent(std::string_view type, std::string openType, bool bubbles = false, bool cancelable = false)
        : rt::Event(type, bubbles, cancelable)
        , _openType(std::move(openType))
    {
    }

    const std::string& openType() const { return _openType; }

    std::shared_ptr<rt::Event> clone() const override
    {
        return std::make_shared<OpenURLEvent>(type(), _openType, bubbles(), cancelable());
    }

private:
    std::string _openType;
};

} // namespace brimble
