#pragma once

#include "platform/native/common/KeptContext.h"
#include "runtime/loop/Loop.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class DatagramSocket;
class DatagramSocketDataEvent;
} // namespace rt

namespace brimble::native {

// The nearby-player discovery's native half, over UDP on the loopback interface in place of the
// phone's radio: an advertiser announces its service type and display name every second to each
// of the discovery ports; a browser binds the first free one of them and reports every advertiser
// it hears ("FOUND_PEER_EVENT") and each one not heard for 3 s ("LOST_PEER_EVENT"). Peers are
// known by the name they announce, which nothing verifies: any program on this machine may claim
// any name. Sessions, messages and the platform's browser view have no equivalent here.
//
// Announcement datagram, UTF-8 text: "brimnearby 1\n" TOKEN "\n" SERVICE-TYPE "\n" NAME, where
// TOKEN (16 hex digits) tells one advertiser from another, the type is 1 to 15 of a-z 0-9 and
// "-", and the name 1 to 63 bytes without line breaks. Anything else is dropped.
class AirMultiPeerConnectivity {
public:
    static constexpr const char* EXTENSION_ID = "com.corvane.ane.AirMultiPeerConnectivity";
    static constexpr double ANNOUNCE_INTERVAL_MS = 1000;
    static constexpr double LOST_AFTER_MS = 3000;
    static constexpr std::size_t MAX_NAME_BYTES = 63;
    static constexpr std::size_t MAX_TYPE_LENGTH = 15;
    // Where browsers listen when no ports are set.
    static const std::vector<int>& defaultPorts();

    // Where statuses go: (code, level).
    using Sink = std::function<void(const std::string& code, const std::string& level)>;

    // The one the extension's contexts talk to; its statuses go to the newest context.
    static AirMultiPeerConnectivity& shared();
    static void registerHalf();

    // A separate device of the same machine (tests make two); with no sink, statuses go to the
    // kept context.
    explicit AirMultiPeerConnectivity(Sink sink = {});
    ~AirMultiPeerConnectivity();
    AirMultiPeerConnectivity(const AirMultiPeerConnectivity&) = delete;
    AirMultiPeerConnectivity& operator=(const AirMultiPeerConnectivity&) = delete;

    // The loopback ports announcements go to (at most 64); empty: the default ones.
    void setPorts(std::vector<int> ports);
    const std::vector<int>& ports() const;

    void startAssistant(const std::optional<std::string>& serviceType, const std::optional<std::string>& peerId);
    void stopAssistant();
    void startBrowsing(const std::optional<std::string>& serviceType, const std::optional<std::string>& peerId);
    void stopBrowsing() { }
    void startDiscovery(const std::optional<std::string>& serviceType, const std::optional<std::string>& peerId);
    void stopDiscovery();
    void sendMessage(const std::optional<std::string>& message);
    void stopSession() { }

    bool advertising() const { return _advertiser != nullptr; }
    bool discovering() const { return _browser != nullptr; }
    // The port the browser listens on; 0 when none.
    int discoveryPort() const;

    // The announcement an advertiser sends; none when the type or the name could not be sent.
    static std::optional<std::string> announcement(
        std::string_view token, std::string_view serviceType, std::string_view name);
    struct Heard {
        std::string token;
        std::string serviceType;
        std::string name;
    };
    // What a datagram announces; none for anything malformed.
    static std::optional<Heard> parse(std::string_view datagram);
    static bool validServiceType(std::string_view type);
    static bool validName(std::string_view name);

    KeptContext& keptContext() { return _kept; }
    void reset();

private:
    struct Peer {
        std::string name;
        double lastHeard {0};
    };
    void send(const std::string& code, const std::string& level);
    void log(const std::string& text);
    void announce();
    void heard(rt::DatagramSocketDataEvent& event);
    void sweep();

    Sink _sink;
    KeptContext _kept;
    std::shared_ptr<bool> _alive {std::make_shared<bool>(true)};
    std::vector<int> _ports;
    // Advertising.
    std::shared_ptr<rt::DatagramSocket> _advertiser;
    std::string _announcement;
    std::string _token;
    rt::TimerId _announceTimer {0};
    // Discovery.
    std::shared_ptr<rt::DatagramSocket> _browser;
    std::string _browsedType;
    std::map<std::string, Peer> _peers; // by token
    rt::TimerId _sweepTimer {0};
};

} // namespace brimble::native
