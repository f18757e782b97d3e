#pragma once

#include "runtime/loop/Event.h"
#include "runtime/loop/EventDispatcher.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>

namespace rt {

class ByteArray;
class IoChannel;

// One datagram received by a DatagramSocket: who sent it, where it arrived, and its bytes.
class DatagramSocketDataEvent : public Event {
public:
    static constexpr std::string_view DATA = "data";

    DatagramSocketDataEvent(std::string_view type, std::string srcAddress, int srcPort, std::string dstAddress,
        int dstPort, std::shared_ptr<ByteArray> data);

    const std::string& srcAddress() const { return _srcAddress; }
    int srcPort() const { return _srcPort; }
    const std::string& dstAddress() const { return _dstAddress; }
    int dstPort() const { return _dstPort; }
    const std::shared_ptr<ByteArray>& data() const { return _data; }

    std::shared_ptr<Event> clone() const override;
    std::string toString() const override;

private:
    std::string _srcAddress;
    int _srcPort;
    std::string _dstAddress;
    int _dstPort;
    std::shared_ptr<ByteArray> _data;
};

// A UDP socket over IPv4. Sending is immediate; after receive(), every datagram that arrives is
// read on a worker thread and delivered as a "data" event on a later turn of the loop, in the
// order received, never after close(). Errors of the system's socket calls throw rt::IOError.
class DatagramSocket : public EventDispatcher, public std::enable_shared_from_this<DatagramSocket> {
public:
    // The largest payload of one IPv4 datagram.
    static constexpr std::size_t MAX_DATAGRAM = 65507;

    static std::shared_ptr<DatagramSocket> create();
    ~DatagramSocket() override;
    DatagramSocket(const DatagramSocket&) = delete;
    DatagramSocket& operator=(const DatagramSocket&) = delete;

    // Binds to a dotted IPv4 address ("0.0.0.0": every interface) and port (0: one the system
    // picks). Throws rt::RangeError for a port outside 0..65535, rt::ArgumentError for an address
    // that is not dotted IPv4, rt::IllegalOperationError when bound or closed already, and
    // rt::IOError when the system refuses (the port is taken).
    void bind(int localPort = 0, std::string_view localAddress = "0.0.0.0");
    bool bound() const { return _bound; }
    // The bound port and address; 0 and "" before bind.
    int localPort() const { return _localPort; }
    const std::string& localAddress() const { return _localAddress; }

    // Sends `length` bytes from `offset` (0: to the end) to address:port; an unbound socket is
    // bound to any port first. Throws as bind does, rt::RangeError for bytes outside the array
    // or over MAX_DATAGRAM, and rt::IOError when the system refuses the datagram.
    void send(const ByteArray& bytes, std::size_t offset, std::size_t length, std::string_view address, int port);
    void send(std::string_view bytes, std::string_view address, int port);

    // Starts delivering what arrives; the socket must be bound (rt::IllegalOperationError).
    void receive();
    bool receiving() const { return _receiver.joinable(); }
    // Stops receiving and releases the port; what arrived but was not delivered is dropped.
    void close();
    bool closed() const { return _closed; }

private:
    DatagramSocket();
    void open();
    void stopReceiving();
    static void readLoop(int fd, int wake, std::shared_ptr<IoChannel> channel, std::weak_ptr<DatagramSocket> self);

    int _fd {-1};
    int _wake[2] {-1, -1};
    bool _bound {false};
    bool _closed {false};
    int _localPort {0};
    std::string _localAddress;
    std::shared_ptr<IoChannel> _channel;
    std::thread _receiver;
};

} // namespace rt
