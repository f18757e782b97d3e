/*
 * Carries one report of the nearby-player extension to its listeners, with a single string as
 * payload. The event type decides what that string means: a peer's name or a message's text.
 */
#pragma once

#include "runtime/loop/Event.h"

#include <memory>
#include <string>
#include <string_view>

namespace brimble {

// What the nearby-player extension reports: a peer found, lost, connected or disconnected (its
// name), or a message received (its text).
class AirMultiPeerConnectivityEvent : public rt::Event {
public:
    // The values are the status codes the native half sends, so they differ from the constant
    // names here: this one is CONNECTED_EVENT, without "PEER".
    static constexpr std::string_view CONNECTED_TO_PEER_EVENT = "CONNECTED_EVENT";
    static constexpr std::string_view DISCONNECTED_FROM_PEER_EVENT = "DISCONNECTED_EVENT";
    static constexpr std::string_view RECEIVED_MSG_EVENT = "RECEIVED_MSG_EVENT";
    static constexpr std::string_view FOUND_PEER_EVENT = "FOUND_PEER_EVENT";
    static constexpr std::string_view LOST_PEER_EVENT = "LOST_PEER_EVENT";

    explicit AirMultiPeerConnectivityEvent(
        std::string_view type, std::string data = {}, bool bubbles = false, bool cancelable = false)
        : rt::Event(type, bubbles, cancelable)
        , _data(std::move(data))
    {
    }

    // Both getters return the same string, so peerName() on a received message gives the message's
    // text.
    const std::string& peerName() const { return _data; }
    const std::string& message() const { return _data; }

    // Rebuilds the event from its type, payload and both flags; a field added to the class has to
    // be passed on here too, or copies lose it.
    std::shared_ptr<rt::Event> clone() const override
    {
        return std::make_shared<AirMultiPeerConnectivityEvent>(type(), _data, bubbles(), cancelable());
    }

private:
    std::string _data;
};

} // namespace brimble
