// The nearby-player extension: advertising this player to devices around and finding the ones
// that advertise the same service. Its native half (halves/AirMultiPeerConnectivity) speaks over
// the machine's loopback interface.
#pragma once

#include "platform/native/AirMultiPeerConnectivityEvent.h"
#include "runtime/loop/EventDispatcher.h"

#include <memory>
#include <string>
#include <string_view>

namespace rt {
class ExtensionContext;
class StatusEvent;
} // namespace rt

namespace brimble {

class AirMultiPeerConnectivity : public rt::EventDispatcher {
public:
    static constexpr std::string_view EXTENSION_ID = "com.corvane.ane.AirMultiPeerConnectivity";

    static AirMultiPeerConnectivity& getInstance();
    ~AirMultiPeerConnectivity() override;

    // Asked of the native half once, on iOS only; false elsewhere and without a context.
    bool isSupported();
    void startAssistant(const std::string& serviceType, const std::string& peerName);
    void stopAssistant();
    void sendMessage(const std::string& message);
    void startBrowsing(const std::string& serviceType, const std::string& peerName);
    void stopBrowsing();
    void startDiscovery(const std::string& serviceType, const std::string& peerName);
    void stopDiscovery();
    void stopSession();

    static void resetForTesting();

private:
    AirMultiPeerConnectivity();
    void onStatus(rt::StatusEvent& event);
    // False, with the "not supported" line, when the operation cannot run.
    bool ready();
    void call(std::string_view name);
    void call(std::string_view name, const std::string& first);
    void call(std::string_view name, const std::string& first, const std::string& second);

    bool _isInitialized {false};
    bool _isSupported {false};
    std::shared_ptr<rt::ExtensionContext> extCtx;
};

} // namespace brimble
