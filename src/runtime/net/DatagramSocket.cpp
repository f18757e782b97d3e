/*
 * Sends UDP datagrams on the caller's thread and receives them on a thread of its own, which posts
 * each one through an IoChannel to be dispatched as an event on the loop. A successful bind() must
 * come before receive(), while send() binds by itself when needed. The reading thread gets its
 * descriptors as arguments and refers to the socket only weakly; a byte written to a pipe ends its
 * wait. Closing is final: bind, send and receive throw afterwards.
 */
#include "runtime/net/DatagramSocket.h"

#include "runtime/loop/IoChannel.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>
#include <vector>

namespace rt {

namespace {

std::string systemError(const char* what)
{
    return std::string(what) + ": " + std::strerror(errno);
}

sockaddr_in ipv4(std::string_view address, int port)
{
    // Checked before the cast to 16 bits, which would silently turn 70000 into 4464.
    if (port < 0 || port > 65535)
        throw RangeError("The port " + std::to_string(port) + " is outside 0..65535.");
    sockaddr_in out {};
    out.sin_family = AF_INET;
    out.sin_port = htons(static_cast<std::uint16_t>(port));
    // inet_pton needs a terminated string, which a string_view does not promise.
    std::string text(address);
    if (::inet_pton(AF_INET, text.c_str(), &out.sin_addr) != 1)
        throw ArgumentError("\"" + text + "\" is not an IPv4 address.");
    return out;
}

std::string dotted(const in_addr& address)
{
    char text[INET_ADDRSTRLEN] {};
    ::inet_ntop(AF_INET, &address, text, sizeof text);
    return text;
}

} // namespace

DatagramSocketDataEvent::DatagramSocketDataEvent(std::string_view type, std::string srcAddress, int srcPort,
    std::string dstAddress, int dstPort, std::shared_ptr<ByteArray> data)
    : Event(type)
    , _srcAddress(std::move(srcAddress))
    , _srcPort(srcPort)
    , _dstAddress(std::move(dstAddress))
    , _dstPort(dstPort)
    , _data(std::move(data))
{
}

// The copy shares the ByteArray, so bytes changed through one event are changed in the other.
std::shared_ptr<Event> DatagramSocketDataEvent::clone() const
{
    return std::make_shared<DatagramSocketDataEvent>(type(), _srcAddress, _srcPort, _dstAddress, _dstPort, _data);
}

std::string DatagramSocketDataEvent::toString() const
{
    return formatToString("DatagramSocketDataEvent",
        "srcAddress=\"" + _srcAddress + "\" srcPort=" + std::to_string(_srcPort) + " dstAddress=\"" + _dstAddress
            + "\" dstPort=" + std::to_string(_dstPort));
}

std::shared_ptr<DatagramSocket> DatagramSocket::create()
{
    return std::shared_ptr<DatagramSocket>(new DatagramSocket());
}

DatagramSocket::DatagramSocket()
    : _channel(IoChannel::create())
{
}

DatagramSocket::~DatagramSocket()
{
    close();
}

void DatagramSocket::open()
{
    if (_closed)
        throw IllegalOperationError("The socket is closed.");
    if (_fd >= 0)
        return;
    _fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (_fd < 0)
        throw IOError(systemError("socket"));
}

void DatagramSocket::bind(int localPort, std::string_view localAddress)
{
    if (_bound || _closed)
        throw IllegalOperationError(_closed ? "The socket is closed." : "The socket is bound already.");
    // Parsed before open(), so a bad port or address throws without creating a descriptor.
    sockaddr_in local = ipv4(localAddress, localPort);
    open();
    // On failure the descriptor stays open and _bound stays false, so a later bind() can try
    // another port on it.
    if (::bind(_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0)
        throw IOError(systemError(("bind " + std::string(localAddress) + ":" + std::to_string(localPort)).c_str()));
    // Port 0 lets the system choose, so the real port is read back from the socket.
    socklen_t size = sizeof local;
    ::getsockname(_fd, reinterpret_cast<sockaddr*>(&local), &size);
    _bound = true;
    _localPort = ntohs(local.sin_port);
    _localAddress = dotted(local.sin_addr);
}

void DatagramSocket::send(
    const ByteArray& bytes, std::size_t offset, std::size_t length, std::string_view address, int port)
{
    const auto& all = bytes.bytes();
    // Must come first: the subtractions below are unsigned and would wrap around for an offset
    // past the end.
    if (offset > all.size())
        throw RangeError("The offset is past the end of the bytes.");
    if (length == 0)
        length = all.size() - offset;
    // With 3 bytes and offset 2 one byte is left, so a length of 5 throws. Comparing with the
    // remainder avoids an overflow in offset + length.
    if (length > all.size() - offset)
        throw RangeError("The length runs past the end of the bytes.");
    send(std::string_view(reinterpret_cast<const char*>(all.data()) + offset, length), address, port);
}

void DatagramSocket::send(std::string_view bytes, std::string_view address, int port)
{
    if (bytes.size() > MAX_DATAGRAM)
        throw RangeError("A datagram holds at most " + std::to_string(MAX_DATAGRAM) + " bytes.");
    sockaddr_in to = ipv4(address, port);
    // After close() _bound is false too, so this bind() throws and nothing reaches sendto.
    if (!_bound)
        bind();
    ssize_t sent = ::sendto(_fd, bytes.data(), bytes.size(), 0, reinterpret_cast<const sockaddr*>(&to), sizeof to);
    if (sent < 0)
        throw IOError(systemError("sendto"));
}

void DatagramSocket::receive()
{
    if (!_bound || _closed)
        throw IllegalOperationError("The socket must be bound to receive.");
    // A second call changes nothing while the first thread is still held.
    if (_receiver.joinable())
        return;
    if (::pipe2(_wake, O_CLOEXEC) != 0)
        throw IOError(systemError("pipe"));
    // Attached before the thread starts, so the attachment precedes the first post.
    _channel->attachCurrentLoop();
    _receiver = std::thread(readLoop, _fd, _wake[0], _channel, weak_from_this());
}

void DatagramSocket::readLoop(int fd, int wake, std::shared_ptr<IoChannel> channel, std::weak_ptr<DatagramSocket> self)
{
    // One byte more than the largest payload, so no datagram is cut short.
    std::vector<char> buffer(MAX_DATAGRAM + 1);
    sockaddr_in local {};
    socklen_t localSize = sizeof local;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&local), &localSize);
    const std::string dstAddress = dotted(local.sin_addr);
    const int dstPort = ntohs(local.sin_port);
    for (;;) {
        pollfd waits[2] {{fd, POLLIN, 0}, {wake, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Looked at before the socket, so a stop wins over datagrams still queued in the system.
        if (waits[1].revents != 0)
            return;
        if ((waits[0].revents & POLLIN) == 0)
            continue;
        sockaddr_in from {};
        socklen_t fromSize = sizeof from;
        // MSG_DONTWAIT keeps the thread from blocking here, where the pipe could not wake it,
        // should the datagram be gone after poll.
        ssize_t got
            = ::recvfrom(fd, buffer.data(), buffer.size(), MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &fromSize);
        if (got < 0)
            continue;
        auto data = ByteArray::create(std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + got));
        channel->post(
            [self, data, srcAddress = dotted(from.sin_addr), srcPort = int(ntohs(from.sin_port)), dstAddress, dstPort] {
                // The weak pointer keeps a queued delivery from prolonging the socket's life, and
                // the _closed test drops deliveries queued before a close().
                auto socket = self.lock();
                if (!socket || socket->_closed)
                    return;
                socket->dispatchEvent(std::make_shared<DatagramSocketDataEvent>(
                    DatagramSocketDataEvent::DATA, srcAddress, srcPort, dstAddress, dstPort, data));
            });
    }
}

void DatagramSocket::stopReceiving()
{
    if (_receiver.joinable()) {
        char stop = 1;
        (void)!::write(_wake[1], &stop, 1);
        // The pipe ends are closed only after the join, since the thread polls one of them until
        // it returns.
        _receiver.join();
    }
    for (int& end : _wake) {
        if (end >= 0)
            ::close(end);
        end = -1;
    }
}

void DatagramSocket::close()
{
    if (_closed)
        return;
    // Set first, so that deliveries already posted are dropped. The thread is then joined before
    // _fd is closed; otherwise it could poll a descriptor number the system has given to something
    // else.
    _closed = true;
    _channel->detach();
    stopReceiving();
    if (_fd >= 0)
        ::close(_fd);
    _fd = -1;
    _bound = false;
}

} // namespace rt
