/*
 * Carries how many bytes of a transfer have arrived and how many are expected, as an event that
 * listeners can read, copy with clone() and print with toString(). The counts are doubles and are
 * stored as given, without a check that the loaded count stays within the total.
 */
#pragma once

#include "runtime/loop/Event.h"

namespace rt {

class ProgressEvent : public Event {
public:
    static constexpr std::string_view PROGRESS = "progress";
    static constexpr std::string_view SOCKET_DATA = "socketData";

    explicit ProgressEvent(std::string_view type, bool bubbles = false, bool cancelable = false, double bytesLoaded = 0,
        double bytesTotal = 0)
        : Event(type, bubbles, cancelable)
        , _bytesLoaded(bytesLoaded)
        , _bytesTotal(bytesTotal)
    {
    }

    double bytesLoaded() const { return _bytesLoaded; }
    void setBytesLoaded(double v) { _bytesLoaded = v; }
    // 0 when the size is not known.
    double bytesTotal() const { return _bytesTotal; }
    void setBytesTotal(double v) { _bytesTotal = v; }

    std::shared_ptr<Event> clone() const override
    {
        // The copy takes the current counts, including later changes through the setters.
        return std::make_shared<ProgressEvent>(type(), bubbles(), cancelable(), _bytesLoaded, _bytesTotal);
    }
    std::string toString() const override
    {
        return formatToString(
            "ProgressEvent", "bytesLoaded=" + numberText(_bytesLoaded) + " bytesTotal=" + numberText(_bytesTotal));
    }

private:
    double _bytesLoaded {0};
    double _bytesTotal {0};
};

} // namespace rt
