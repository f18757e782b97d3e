/*
 * Finds peers on the same machine by sending small UDP datagrams over loopback. One side announces
 * a token, service type and name to a short list of ports on a timer; the other binds the first of
 * those ports it can get, parses what arrives and keeps a table of peers by token. A second timer
 * drops peers that fall silent, and both changes go out as statuses through the sink or the kept
 * context. Each start method that opens a socket first stops its earlier run, and announcing and
 * discovering can run side by side. No session is made, so messages are never delivered.
 */
#include "platform/native/halves/AirMultiPeerConnectivity.h"

#include "platform/native/common/CVANEUtils.h"
#include "platform/native/common/DeviceLog.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/net/DatagramSocket.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"
#include "runtime/values/Utf8Decoder.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <random>

namespace brimble::native {

namespace {

constexpr std::string_view MAGIC = "brimnearby 1\n";
constexpr std::size_t MAX_PORTS = 64;

std::string newToken()
{
    std::random_device device;
    std::uint64_t value = (std::uint64_t(device()) << 32) ^ device();
    char text[17];
    // Zero padding keeps the token at 16 digits, the exact length parse() demands: a value of 0xab
    // becomes fourteen zeros and "ab". The buffer's 17th byte holds the terminator.
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
    return text;
}

bool isLoopback(const std::string& address)
{
    return address.rfind("127.", 0) == 0;
}

} // namespace

const std::vector<int>& AirMultiPeerConnectivity::defaultPorts()
{
    static const std::vector<int> ports {47310, 47311, 47312, 47313};
    return ports;
}

AirMultiPeerConnectivity& AirMultiPeerConnectivity::shared()
{
    static AirMultiPeerConnectivity instance;
    return instance;
}

AirMultiPeerConnectivity::AirMultiPeerConnectivity(Sink sink)
    : _sink(std::move(sink))
{
}

AirMultiPeerConnectivity::~AirMultiPeerConnectivity()
{
    // The loop may be gone already (this one lives to the program's end): its timers are left to
    // find this half gone, and only the ports are let go.
    _alive.reset();
    if (_advertiser)
        _advertiser->close();
    if (_browser)
        _browser->close();
}

void AirMultiPeerConnectivity::setPorts(std::vector<int> ports)
{
    // Invalid ports go first so that they don't use up places under the MAX_PORTS cut. If nothing
    // remains, ports() falls back to the defaults. A running announcer picks up the new list at
    // its next tick, but a browser already bound stays on its port.
    std::erase_if(ports, [](int p) { return p < 1 || p > 65535; });
    if (ports.size() > MAX_PORTS)
        ports.resize(MAX_PORTS);
    _ports = std::move(ports);
}

const std::vector<int>& AirMultiPeerConnectivity::ports() const
{
    return _ports.empty() ? defaultPorts() : _ports;
}

int AirMultiPeerConnectivity::discoveryPort() const
{
    return _browser ? _browser->localPort() : 0;
}

bool AirMultiPeerConnectivity::validServiceType(std::string_view type)
{
    // The allowed characters exclude the newline that separates the fields of an announcement, so
    // a valid type can't shift the fields after it.
    return !type.empty() && type.size() <= MAX_TYPE_LENGTH && std::all_of(type.begin(), type.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

bool AirMultiPeerConnectivity::validName(std::string_view name)
{
    // The limit counts bytes, not characters, so an accented letter in UTF-8 uses up two or more.
    // Line breaks are refused because the name is the last field of a newline-separated text.
    return !name.empty() && name.size() <= MAX_NAME_BYTES && name.find_first_of("\r\n") == std::string_view::npos
        && rt::Utf8Decoder::isValid(name);
}

std::optional<std::string> AirMultiPeerConnectivity::announcement(
    std::string_view token, std::string_view serviceType, std::string_view name)
{
    if (!validServiceType(serviceType) || !validName(name))
        return std::nullopt;
    // With type "chat" and name "Ann" the result is the magic line, then
    // "0123456789abcdef\nchat\nAnn". The token is not checked here; parse() does that on the
    // receiving side.
    return std::string(MAGIC) + std::string(token) + "\n" + std::string(serviceType) + "\n" + std::string(name);
}

std::optional<AirMultiPeerConnectivity::Heard> AirMultiPeerConnectivity::parse(std::string_view datagram)
{
    // substr() clamps its length, so a datagram shorter than the magic simply compares unequal.
    if (datagram.substr(0, MAGIC.size()) != MAGIC)
        return std::nullopt;
    std::string_view rest = datagram.substr(MAGIC.size());
    std::size_t first = rest.find('\n');
    if (first == std::string_view::npos)
        return std::nullopt;
    std::size_t second = rest.find('\n', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    // For "0123456789abcdef\nchat\nAnn", first is 16 and second is 21, so the type is the 4
    // characters from 17 and the name starts at 22. Any further newline ends up in the name, where
    // validName() rejects it.
    Heard heard {std::string(rest.substr(0, first)), std::string(rest.substr(first + 1, second - first - 1)),
        std::string(rest.substr(second + 1))};
    bool hexToken = heard.token.size() == 16 && std::all_of(heard.token.begin(), heard.token.end(), [](char c) {
        // The cast matters: isxdigit() is undefined for negative values, which a plain char from
        // the network may hold.
        return std::isxdigit(static_cast<unsigned char>(c));
    });
    if (!hexToken || !validServiceType(heard.serviceType) || !validName(heard.name))
        return std::nullopt;
    return heard;
}

void AirMultiPeerConnectivity::send(const std::string& code, const std::string& level)
{
    // A sink takes the place of the context, so the context hears nothing while one is set. With
    // neither, the status is dropped.
    if (_sink) {
        _sink(code, level);
    } else if (auto context = _kept.get()) {
        context->dispatchStatusEventAsync(code, level);
    }
}

void AirMultiPeerConnectivity::log(const std::string& text)
{
    DeviceLog::write(text);
    send("LOGGING", text);
}

void AirMultiPeerConnectivity::startAssistant(
    const std::optional<std::string>& serviceType, const std::optional<std::string>& peerId)
{
    // Missing arguments are noted in the device log only, with no status sent, and an assistant
    // already running carries on.
    if (!serviceType || !peerId || serviceType->empty() || peerId->empty()) {
        DeviceLog::write("no peerId or no service type");
        return;
    }
    // From here on the old assistant is gone, even if the new one then fails. The fresh token
    // makes a restart look like a new peer to browsers, while the old entry times out there.
    stopAssistant();
    _token = newToken();
    auto text = announcement(_token, *serviceType, *peerId);
    if (!text) {
        log("Cant start the assistant");
        return;
    }
    try {
        auto socket = rt::DatagramSocket::create();
        // Port 0 lets the system choose, as this socket only sends. It becomes _advertiser only
        // once bound, so a failed bind leaves none behind.
        socket->bind(0, "127.0.0.1");
        _advertiser = socket;
    } catch (const rt::Error& e) {
        DeviceLog::write(std::string("nearby: ") + e.what());
        log("Cant start the assistant");
        return;
    }
    _announcement = *text;
    // The first announcement goes out at once instead of one interval later.
    announce();
    _announceTimer = rt::setInterval(
        [this, alive = std::weak_ptr<bool>(_alive)] {
            if (alive.lock())
                announce();
        },
        ANNOUNCE_INTERVAL_MS);
}

void AirMultiPeerConnectivity::announce()
{
    if (!_advertiser)
        return;
    // A browser may have bound any port of the list, so each one gets the datagram. One that fails
    // doesn't keep the rest from being tried.
    for (int port : ports()) {
        try {
            _advertiser->send(_announcement, "127.0.0.1", port);
        } catch (const rt::Error&) {
            // A port nobody listens on refuses now and then; the next second tries again.
        }
    }
}

void AirMultiPeerConnectivity::stopAssistant()
{
    // Zero means no timer, which makes repeated calls harmless; startAssistant() and reset() call
    // this without checking.
    if (_announceTimer)
        rt::clearInterval(_announceTimer);
    _announceTimer = 0;
    if (_advertiser)
        _advertiser->close();
    _advertiser.reset();
}

void AirMultiPeerConnectivity::startBrowsing(
    const std::optional<std::string>& serviceType, const std::optional<std::string>& peerId)
{
    if (!serviceType || !peerId || serviceType->empty() || peerId->empty()) {
        DeviceLog::write("no peerId or no service type");
        return;
    }
    // Without sessions there is no browser view to invite peers into.
    log("Cant start the browser");
}

void AirMultiPeerConnectivity::startDiscovery(
    const std::optional<std::string>& serviceType, const std::optional<std::string>& peerId)
{
    if (!serviceType || !peerId || serviceType->empty() || peerId->empty()) {
        DeviceLog::write("no peerId or no service type");
        return;
    }
    // Stopping comes before validation, so a malformed type or name also ends the discovery in
    // progress. It also leaves _browser empty, which the check after the loop relies on.
    stopDiscovery();
    if (!validServiceType(*serviceType) || !validName(*peerId)) {
        log("Cant start the discovery");
        return;
    }
    // The first port that binds wins: with 47310 taken, the default list moves on to 47311. Four
    // browsers can therefore share a machine on the defaults. Each try uses a new socket.
    for (int port : ports()) {
        auto socket = rt::DatagramSocket::create();
        try {
            socket->bind(port, "127.0.0.1");
        } catch (const rt::Error&) {
            continue; // another browser of this machine has it
        }
        socket->addEventListener(
            rt::DatagramSocketDataEvent::DATA, [this](rt::DatagramSocketDataEvent& e) { heard(e); });
        socket->receive();
        _browser = socket;
        break;
    }
    if (!_browser) {
        DeviceLog::write("nearby: every discovery port is taken");
        log("Cant start the discovery");
        return;
    }
    _browsedType = *serviceType;
    // Sweeping four times per announce interval means a silent peer is reported about a quarter
    // interval past its limit at the latest.
    _sweepTimer = rt::setInterval(
        [this, alive = std::weak_ptr<bool>(_alive)] {
            if (alive.lock())
                sweep();
        },
        ANNOUNCE_INTERVAL_MS / 4);
}

void AirMultiPeerConnectivity::heard(rt::DatagramSocketDataEvent& event)
{
    if (!isLoopback(event.srcAddress()))
        return;
    const auto& bytes = event.data()->bytes();
    auto heard = parse(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    // An app that announces and discovers the same type receives its own datagrams; comparing
    // tokens keeps it from finding itself.
    if (!heard || heard->serviceType != _browsedType || (advertising() && heard->token == _token))
        return;
    double now = rt::Loop::current().elapsed();
    // try_emplace() leaves an existing entry alone, so a peer is reported as found once per token
    // and keeps its first name. Two peers with the same name have different tokens and are
    // reported separately.
    auto [it, isNew] = _peers.try_emplace(heard->token, Peer {heard->name, now});
    it->second.lastHeard = now;
    if (isNew)
        send("FOUND_PEER_EVENT", heard->name);
}

void AirMultiPeerConnectivity::sweep()
{
    double now = rt::Loop::current().elapsed();
    for (auto it = _peers.begin(); it != _peers.end();) {
        if (now - it->second.lastHeard >= LOST_AFTER_MS) {
            // The name lives in the entry, so the status has to be sent before the erase.
            send("LOST_PEER_EVENT", it->second.name);
            it = _peers.erase(it);
        } else {
            ++it;
        }
    }
}

void AirMultiPeerConnectivity::stopDiscovery()
{
    if (_sweepTimer)
        rt::clearInterval(_sweepTimer);
    _sweepTimer = 0;
    if (_browser)
        _browser->close();
    _browser.reset();
    // Peers are forgotten without a lost status, and a later discovery reports them as found
    // again.
    _peers.clear();
}

void AirMultiPeerConnectivity::sendMessage(const std::optional<std::string>& message)
{
    if (!message)
        DeviceLog::write("no message");
    // No session is ever made, so there is no one to send it to.
}

void AirMultiPeerConnectivity::reset()
{
    stopAssistant();
    stopDiscovery();
    // An empty list brings the default ports back. The sink stays as it was.
    _ports.clear();
}

void AirMultiPeerConnectivity::registerHalf()
{
    rt::NativeExtension half;
    half.contextInitializer = [](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
        // Every context's table works on the one shared instance, so a call from one context can
        // stop what another started. Being static, the instance outlives the lambdas' references
        // to it.
        AirMultiPeerConnectivity& self = shared();
        self.keptContext().keep(context);
        using Args = std::vector<rt::Value>;
        // An argument left out becomes nullopt rather than an out-of-range read, and the called
        // method then logs it as missing.
        auto text = [](const Args& args, std::size_t i) {
            return i < args.size() ? CVANE_FREObjectToNSString(args[i]) : std::nullopt;
        };
        table.emplace_back("isSupported", [](rt::NativeContext&, const Args&) { return CVANE_BOOLToFREObject(true); });
        table.emplace_back("startAssistant", [&self, text](rt::NativeContext&, const Args& a) {
            self.startAssistant(text(a, 0), text(a, 1));
            return rt::Value();
        });
        table.emplace_back("stopAssistant", [&self](rt::NativeContext&, const Args&) {
            self.stopAssistant();
            return rt::Value();
        });
        table.emplace_back("sendMessage", [&self, text](rt::NativeContext&, const Args& a) {
            self.sendMessage(text(a, 0));
            return rt::Value();
        });
        table.emplace_back("startBrowsing", [&self, text](rt::NativeContext&, const Args& a) {
            self.startBrowsing(text(a, 0), text(a, 1));
            return rt::Value();
        });
        table.emplace_back("stopBrowsing", [&self](rt::NativeContext&, const Args&) {
            self.stopBrowsing();
            return rt::Value();
        });
        table.emplace_back("startDiscovery", [&self, text](rt::NativeContext&, const Args& a) {
            self.startDiscovery(text(a, 0), text(a, 1));
            return rt::Value();
        });
        table.emplace_back("stopDiscovery", [&self](rt::NativeContext&, const Args&) {
            self.stopDiscovery();
            return rt::Value();
        });
        table.emplace_back("stopSession", [&self](rt::NativeContext&, const Args&) {
            self.stopSession();
            return rt::Value();
        });
    };
    rt::NativeExtensionRegistry::registerExtension(EXTENSION_ID, std::move(half));
}

} // namespace brimble::native
