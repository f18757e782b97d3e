/*
 * Exercises DatagramSocket with real datagrams over the loopback address, using ports the system
 * picks so that runs do not collide. The fixture's listening() binds a socket, records what its
 * listener gets in `received` and starts receiving. Events arrive only while the test turns the
 * loop, which lets the tests check both what was delivered and when.
 */
#include "runtime/net/DatagramSocket.h"

#include "runtime/loop/ManualLoop.h"
#include "runtime/values/ByteArray.h"
#include "runtime/values/Error.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rt {
namespace {

struct Received {
    std::string from;
    int fromPort;
    int toPort;
    std::string bytes;
};

struct DatagramSocketTest : ::testing::Test {
    // Built with the fixture, so it exists before receive() attaches the channel to the current
    // loop.
    rt::testing::ManualLoop loop;
    std::vector<Received> received;

    std::shared_ptr<DatagramSocket> listening()
    {
        auto socket = DatagramSocket::create();
        socket->bind(0, "127.0.0.1");
        socket->addEventListener(DatagramSocketDataEvent::DATA, [this](DatagramSocketDataEvent& e) {
            const auto& b = e.data()->bytes();
            received.push_back({e.srcAddress(), e.srcPort(), e.dstPort(), std::string(b.begin(), b.end())});
        });
        socket->receive();
        return socket;
    }
};

TEST_F(DatagramSocketTest, DatagramsArriveOnTheLoopInOrderWithTheirSender)
{
    auto in = listening();
    ASSERT_GT(in->localPort(), 0);
    EXPECT_EQ(in->localAddress(), "127.0.0.1");
    auto out = DatagramSocket::create();
    ByteArray bytes(std::vector<std::uint8_t> {'x', 'o', 'n', 'e', 'y'});
    // Offset 1 and length 3 pick "one" out of "xoney".
    out->send(bytes, 1, 3, "127.0.0.1", in->localPort());
    EXPECT_TRUE(out->bound()); // bound on its first send
    // The explicit length of 9 (3 + 1 + 5) keeps the zero byte, at which a plain literal would
    // end.
    out->send(std::string("two\0three", 9), "127.0.0.1", in->localPort());
    EXPECT_TRUE(received.empty()); // never inside the send
    ASSERT_TRUE(loop->runUntil([&] { return received.size() == 2; }));
    EXPECT_EQ(received[0].bytes, "one");
    EXPECT_EQ(received[1].bytes, std::string("two\0three", 9));
    EXPECT_EQ(received[0].from, "127.0.0.1");
    // `out` was never bound by hand, so this port comes from the bind inside send().
    EXPECT_EQ(received[0].fromPort, out->localPort());
    EXPECT_EQ(received[0].toPort, in->localPort());
}

TEST_F(DatagramSocketTest, RefusalsThrowAndAClosedSocketDeliversNothing)
{
    auto in = listening();
    auto other = DatagramSocket::create();
    EXPECT_THROW(other->bind(in->localPort(), "127.0.0.1"), IOError);
    // Each refusal gets a fresh socket, so no earlier bind can be the cause.
    EXPECT_THROW(DatagramSocket::create()->bind(70000), RangeError);
    EXPECT_THROW(DatagramSocket::create()->bind(0, "localhost"), ArgumentError);
    EXPECT_THROW(DatagramSocket::create()->receive(), IllegalOperationError);
    EXPECT_THROW(in->bind(0), IllegalOperationError);
    ByteArray three(std::vector<std::uint8_t>(3, 'a'));
    // The range checks precede the implicit bind, so `other` is still unbound after both sends.
    EXPECT_THROW(other->send(three, 2, 5, "127.0.0.1", in->localPort()), RangeError);
    EXPECT_THROW(other->send(std::string(DatagramSocket::MAX_DATAGRAM + 1, 'a'), "127.0.0.1", 9), RangeError);

    auto out = DatagramSocket::create();
    out->send("late", "127.0.0.1", in->localPort());
    const int port = in->localPort();
    in->close();
    EXPECT_TRUE(in->closed());
    EXPECT_FALSE(in->receiving());
    // The condition is never true, so the loop keeps turning until the limit and a late delivery
    // would show up in `received`.
    loop->runUntil([] { return false; }, 50);
    EXPECT_TRUE(received.empty());
    // The port is free again.
    auto again = DatagramSocket::create();
    // Binding succeeds only if close() really gave up the descriptor.
    EXPECT_NO_THROW(again->bind(port, "127.0.0.1"));
}

} // namespace
} // namespace rt
