/*
 * Tests nearby-player discovery at two levels. The first fixture drives native halves directly:
 * each Device owns a half, the halves exchange datagrams over loopback ports, and the tests read
 * the statuses they report. The second puts the extension class over a scripted half that records
 * its calls, to check when the class asks it, what it traces and which statuses become events.
 * Loop time is advanced by hand while datagrams need real time to arrive, so the helpers alternate
 * short real waits with steps of loop time. The last two tests repeat the discovery between two
 * processes, which report through a pipe.
 */
#include "platform/native/AirMultiPeerConnectivity.h"

#include "platform/native/common/DeviceLog.h"
#include "platform/native/halves/AirMultiPeerConnectivity.h"
#include "runtime/extension/NativeExtension.h"
#include "runtime/loop/Capabilities.h"
#include "runtime/loop/ManualLoop.h"
#include "runtime/loop/Trace.h"
#include "runtime/net/DatagramSocket.h"
#include "testing/ChildProcess.h"
#include "testing/FreePorts.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace brimble {
namespace {

using Half = native::AirMultiPeerConnectivity;
using Statuses = std::vector<std::pair<std::string, std::string>>;

// Code and level must both match exactly, in one and the same status.
bool has(const Statuses& statuses, const std::string& code, const std::string& level)
{
    return std::find(statuses.begin(), statuses.end(), std::make_pair(code, level)) != statuses.end();
}

bool logged(const std::string& line)
{
    // Held in one local so that begin and end come from the same container, even if lines()
    // returns a new one per call.
    auto lines = native::DeviceLog::lines();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// A device of this machine: its own half, its statuses kept.
struct Device {
    // The callback captures this, so a Device has to stay where it was built; a copy's half would
    // still write into the first one's statuses. The ports are set before any test can start the
    // half.
    explicit Device(const std::vector<int>& ports)
        : half([this](const std::string& code, const std::string& level) { statuses.emplace_back(code, level); })
    {
        half.setPorts(ports);
    }
    // Declared before the half that writes to it: members are destroyed in reverse order, so the
    // list outlives the callback.
    Statuses statuses;
    Half half;
};

class NearbyTest : public ::testing::Test {
protected:
    // Runs the loop's seconds on until `done`, each second's datagrams given time to arrive.
    bool runSecondsUntil(const std::function<bool()>& done, int seconds = 6)
    {
        // Four rounds make one second of loop time, so the default 6 gives 24 rounds of up to 50
        // ms real waiting and 250 ms of loop time each. The condition is checked before time
        // moves, so one that already holds costs no loop time.
        for (int i = 0; i < seconds * 4; ++i) {
            if (loop->runUntil(done, 50))
                return true;
            loop.advance(250);
        }
        return done();
    }
    // Lets `ms` of the loop's time pass in quarter seconds, each one's datagrams delivered.
    void pass(double ms)
    {
        // The last step is cut to what is left: 1900 becomes seven steps of 250 and one of 150.
        // The predicate that stays false makes each wait use its full 20 ms.
        for (double left = ms; left > 0; left -= 250) {
            loop->runUntil([] { return false; }, 20);
            loop.advance(std::min(250.0, left));
        }
        // One more wait delivers what the last step caused to be sent.
        loop->runUntil([] { return false; }, 20);
    }

    rt::testing::ManualLoop loop;
    // Two ports allow two discovering devices at a time; a third one fails to start, which the
    // first test relies on.
    std::vector<int> ports = testing::freeLoopbackUdpPorts(2);
};

TEST_F(NearbyTest, TwoDevicesAdvertisingAndDiscoveringFindEachOther)
{
    Device a(ports), b(ports);
    // A starts first and so gets the first port of the list, B the next one; the port checks below
    // depend on this order.
    for (Device* d : {&a, &b}) {
        d->half.startDiscovery(std::string("brimdiscovery"), std::string(d == &a ? "A" : "B"));
        d->half.startAssistant(std::string("brimdiscovery"), std::string(d == &a ? "A" : "B"));
    }
    EXPECT_EQ(a.half.discoveryPort(), ports[0]);
    EXPECT_EQ(b.half.discoveryPort(), ports[1]);
    ASSERT_TRUE(runSecondsUntil(
        [&] { return has(a.statuses, "FOUND_PEER_EVENT", "B") && has(b.statuses, "FOUND_PEER_EVENT", "A"); }));
    // Each once, and never itself.
    runSecondsUntil([] { return false; }, 2);
    EXPECT_EQ(std::count(a.statuses.begin(), a.statuses.end(),
                  std::make_pair(std::string("FOUND_PEER_EVENT"), std::string("B"))),
        1);
    EXPECT_FALSE(has(a.statuses, "FOUND_PEER_EVENT", "A"));
    EXPECT_FALSE(has(b.statuses, "FOUND_PEER_EVENT", "B"));

    // B stops advertising: lost three seconds after A last heard it, at most a second before.
    b.half.stopAssistant();
    // A last heard B between 0 and 1000 ms before the stop, so the loss falls 2000 to 3000 ms
    // after it. At 1900 it is still too early; the 1600 that follow make 3500, past the latest
    // moment.
    pass(1900);
    EXPECT_FALSE(has(a.statuses, "LOST_PEER_EVENT", "B"));
    pass(1600);
    EXPECT_TRUE(has(a.statuses, "LOST_PEER_EVENT", "B"));
    // Only B's advertising stopped. B still discovers and A still advertises, so B must not lose
    // A.
    EXPECT_FALSE(has(b.statuses, "LOST_PEER_EVENT", "A"));

    // A third device finds no free port to browse on.
    Device c(ports);
    c.half.startDiscovery(std::string("brimdiscovery"), std::string("C"));
    EXPECT_FALSE(c.half.discovering());
    EXPECT_TRUE(has(c.statuses, "LOGGING", "Cant start the discovery"));
}

TEST_F(NearbyTest, MalformedForeignOrOtherServicesDatagramsAreDropped)
{
    Device b(ports);
    b.half.startDiscovery(std::string("brimdiscovery"), std::string("B"));
    ASSERT_TRUE(b.half.discovering());
    auto sender = rt::DatagramSocket::create();
    sender->bind(0, "127.0.0.1");
    const std::string token = "0123456789abcdef";
    // A good datagram has four lines: "brimnearby 1", a token of 16 characters, the service type
    // and the name. Each entry breaks this in one way, in order: no structure, another version, a
    // name of 64 bytes, an empty name, a cut-off UTF-8 sequence, a fifth line, a short token, the
    // service type in other case, another service, and no name line.
    const std::vector<std::string> dropped {
        "hello",
        "brimnearby 2\n" + token + "\nbrimdiscovery\nX",
        "brimnearby 1\n" + token + "\nbrimdiscovery\n" + std::string(64, 'n'),
        "brimnearby 1\n" + token + "\nbrimdiscovery\n",
        "brimnearby 1\n" + token + "\nbrimdiscovery\nbad\xC3",
        "brimnearby 1\n" + token + "\nbrimdiscovery\ntwo\nlines",
        "brimnearby 1\n0123\nbrimdiscovery\nX",
        "brimnearby 1\n" + token + "\nBRIMDISCOVERY\nX",
        "brimnearby 1\n" + token + "\nother\nX",
        "brimnearby 1\n" + token + "\nbrimdiscovery",
    };
    for (const auto& datagram : dropped)
        sender->send(datagram, "127.0.0.1", b.half.discoveryPort());
    // A name of exactly 63 bytes, non-ASCII letters included, is taken.
    std::string longest = "\xC3\xA9" + std::string(61, 'x');
    // The two-byte letter and 61 others make the 63 bytes. It goes out after the ten bad
    // datagrams, and the further wait below gives stragglers time to show up before the whole
    // status list is compared.
    sender->send(*Half::announcement(token, "brimdiscovery", longest), "127.0.0.1", b.half.discoveryPort());
    ASSERT_TRUE(loop->runUntil([&] { return !b.statuses.empty(); }));
    loop->runUntil([] { return false; }, 50);
    EXPECT_EQ(b.statuses, (Statuses {{"FOUND_PEER_EVENT", longest}}));

    // From an address of this machine that is not the loopback one: dropped, however well formed.
    ifaddrs* all = nullptr;
    // Takes the first IPv4 address outside 127.x.x.x. Entries may come without an address, hence
    // the null check before the family is read.
    std::string other;
    if (::getifaddrs(&all) == 0) {
        for (ifaddrs* i = all; i; i = i->ifa_next) {
            if (i->ifa_addr && i->ifa_addr->sa_family == AF_INET) {
                char text[INET_ADDRSTRLEN] {};
                ::inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
                if (std::string(text).rfind("127.", 0) != 0) {
                    other = text;
                    break;
                }
            }
        }
        ::freeifaddrs(all);
    }
    // A machine with nothing but loopback cannot produce a foreign sender, so the test ends here
    // with the earlier checks done.
    if (other.empty())
        return;
    auto foreign = rt::DatagramSocket::create();
    // Binding to the other address makes it the datagram's source, although the target is still
    // loopback. Token and name are new too, so the drop cannot be put down to a peer already
    // found.
    foreign->bind(0, other);
    try {
        foreign->send(
            *Half::announcement("fedcba9876543210", "brimdiscovery", "Z"), "127.0.0.1", b.half.discoveryPort());
    } catch (const rt::Error&) {
        return; // the system would not route it at all
    }
    loop->runUntil([] { return false; }, 100);
    // Still the one status from the 63-byte name.
    EXPECT_EQ(b.statuses.size(), 1u);
}

TEST_F(NearbyTest, BadArgumentsStartNothingAndThereAreNoSessions)
{
    Device a(ports);
    // The device log is shared by the whole process, so lines from earlier tests would otherwise
    // satisfy the checks below.
    native::DeviceLog::clear();
    // An empty name or a missing service type is only logged: no status is sent and neither
    // activity starts.
    a.half.startAssistant(std::string("brimdiscovery"), std::string(""));
    a.half.startDiscovery(std::nullopt, std::string("A"));
    EXPECT_TRUE(logged("no peerId or no service type"));
    EXPECT_FALSE(a.half.advertising());
    EXPECT_FALSE(a.half.discovering());
    EXPECT_TRUE(a.statuses.empty());
    a.half.stopAssistant(); // nothing to stop
    // These arguments are present but unusable, one name being 64 bytes long and one service type
    // holding capitals and a space. Each is answered with a status instead of the log line.
    a.half.startAssistant(std::string("brimdiscovery"), std::string(64, 'x'));
    a.half.startAssistant(std::string("Brim Discovery"), std::string("A"));
    a.half.startBrowsing(std::string("brimdiscovery"), std::string("A"));
    a.half.sendMessage(std::nullopt);
    EXPECT_TRUE(logged("no message"));
    a.half.sendMessage(std::string("hello"));
    // The whole list is compared, so it also shows that stopping without a start and both
    // sendMessage calls reported no status. Browsing fails even with good arguments.
    EXPECT_EQ(a.statuses,
        (Statuses {{"LOGGING", "Cant start the assistant"}, {"LOGGING", "Cant start the assistant"},
            {"LOGGING", "Cant start the browser"}}));
}

// The extension class over a half that counts what it is asked.
class NearbyExtensionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The sink is set before a test first calls getInstance(), because creating the object can
        // already trace a line.
        rt::Trace::setSink([this](std::string_view line) { traced.emplace_back(line); });
        rt::NativeExtension half;
        half.contextInitializer
            = [this](const std::shared_ptr<rt::NativeContext>& context, rt::NativeFunctionTable& table) {
                  contexts.push_back(context);
                  for (const char* name : {"isSupported", "startAssistant", "stopAssistant", "sendMessage",
                           "startBrowsing", "stopBrowsing", "startDiscovery", "stopDiscovery", "stopSession"})
                      table.emplace_back(name, [this, name](rt::NativeContext&, const std::vector<rt::Value>& args) {
                          // A call is recorded as its name and arguments joined by spaces, such as
                          // "startDiscovery brimdiscovery A". The support answer is read at the
                          // time of the call, so a test can change it after registration.
                          std::string call = name;
                          for (const auto& a : args)
                              call += " " + a.toString();
                          calls.push_back(call);
                          return std::string(name) == "isSupported" ? supportAnswer : rt::Value();
                      });
              };
        rt::NativeExtensionRegistry::registerExtension(std::string(AirMultiPeerConnectivity::EXTENSION_ID), half);
    }
    void TearDown() override
    {
        // The singleton goes first, so the next test builds its own over a newly registered half.
        // The sink captures the fixture and must be removed before the fixture is destroyed.
        AirMultiPeerConnectivity::resetForTesting();
        rt::NativeExtensionRegistry::clear();
        rt::Trace::setSink(nullptr);
    }
    int traceCount(const std::string& line) const
    {
        return static_cast<int>(std::count(traced.begin(), traced.end(), line));
    }

    rt::testing::ManualLoop loop;
    std::vector<std::shared_ptr<rt::NativeContext>> contexts;
    std::vector<std::string> calls;
    std::vector<std::string> traced;
    rt::Value supportAnswer {true};
};

TEST_F(NearbyExtensionTest, SupportIsAskedOnceOnIOSAndElsewhereEveryCallOnlySaysSo)
{
    for (const char* profile : {"Desktop", "Android"}) {
        SCOPED_TRACE(profile);
        rt::Capabilities::useProfile(profile);
        // Without this the second profile would count the first one's lines as well, 16 instead of
        // 8.
        traced.clear();
        auto& extension = AirMultiPeerConnectivity::getInstance();
        EXPECT_FALSE(extension.isSupported());
        extension.startAssistant("brimdiscovery", "A");
        extension.stopAssistant();
        extension.sendMessage("hi");
        extension.startBrowsing("brimdiscovery", "A");
        extension.stopBrowsing();
        extension.startDiscovery("brimdiscovery", "A");
        extension.stopDiscovery();
        extension.stopSession();
        // The eight operations trace one line each; isSupported() itself answers false without
        // tracing it.
        EXPECT_EQ(traceCount("[AirMultiPeerConnectivity] not supported"), 8);
        EXPECT_TRUE(calls.empty());
        AirMultiPeerConnectivity::resetForTesting();
    }

    rt::Capabilities::useProfile("iPhone5");
    auto& extension = AirMultiPeerConnectivity::getInstance();
    EXPECT_TRUE(extension.isSupported());
    EXPECT_TRUE(extension.isSupported());
    extension.startDiscovery("brimdiscovery", "A");
    extension.stopSession();
    // Two direct questions and two operations led to a single "isSupported" call: the first answer
    // is kept for all of them.
    EXPECT_EQ(calls, (std::vector<std::string> {"isSupported", "startDiscovery brimdiscovery A", "stopSession"}));
    AirMultiPeerConnectivity::resetForTesting();

    // An answer that is not a Boolean is false, and kept.
    supportAnswer = rt::Value("yes");
    calls.clear();
    auto& again = AirMultiPeerConnectivity::getInstance();
    EXPECT_FALSE(again.isSupported());
    EXPECT_FALSE(again.isSupported());
    EXPECT_EQ(calls, (std::vector<std::string> {"isSupported"}));
}

TEST_F(NearbyExtensionTest, StatusesBecomeEventsAndLoggingIsOnlyTraced)
{
    rt::Capabilities::useProfile("iPhone5");
    auto& extension = AirMultiPeerConnectivity::getInstance();
    // The class creates exactly one context, and the statuses below are sent through it.
    ASSERT_EQ(contexts.size(), 1u);
    std::vector<std::string> got;
    for (auto type : {AirMultiPeerConnectivityEvent::FOUND_PEER_EVENT, AirMultiPeerConnectivityEvent::LOST_PEER_EVENT,
             AirMultiPeerConnectivityEvent::CONNECTED_TO_PEER_EVENT,
             AirMultiPeerConnectivityEvent::DISCONNECTED_FROM_PEER_EVENT,
             AirMultiPeerConnectivityEvent::RECEIVED_MSG_EVENT})
        extension.addEventListener(
            type, [&got](AirMultiPeerConnectivityEvent& e) { got.push_back(e.type() + ":" + e.peerName()); });
    // Seven codes are sent and five have an event. LOGGING and OTHER both carry "p1", so the trace
    // count of 1 at the end shows that the unknown code is neither dispatched nor traced.
    for (const char* code : {"FOUND_PEER_EVENT", "LOST_PEER_EVENT", "CONNECTED_EVENT", "DISCONNECTED_EVENT",
             "RECEIVED_MSG_EVENT", "LOGGING", "OTHER"})
        contexts[0]->dispatchStatusEventAsync(code, std::string(code) == "RECEIVED_MSG_EVENT" ? "h\xC3\xA9llo" : "p1");
    // The statuses are dispatched asynchronously, so the loop has to run before the results are
    // compared.
    loop.runUntilIdle();
    EXPECT_EQ(got,
        (std::vector<std::string> {"FOUND_PEER_EVENT:p1", "LOST_PEER_EVENT:p1", "CONNECTED_EVENT:p1",
            "DISCONNECTED_EVENT:p1", "RECEIVED_MSG_EVENT:h\xC3\xA9llo"}));
    EXPECT_EQ(traceCount("[AirMultiPeerConnectivity] p1"), 1);
}

TEST_F(NearbyExtensionTest, WithoutItsHalfTheExtensionSaysSoAndIsNotSupported)
{
    // Drops the half registered in SetUp before the object exists, so its constructor gets no
    // context.
    rt::NativeExtensionRegistry::clear();
    rt::Capabilities::useProfile("Desktop");
    auto& extension = AirMultiPeerConnectivity::getInstance();
    EXPECT_EQ(traceCount("[AirMultiPeerConnectivity] Error - Extension Context is null."), 1);
    EXPECT_FALSE(extension.isSupported());
}

// The same over two processes: this one advertises and discovers as A, a second run of this test
// program as B (the test below, which only acts when it is started so).
TEST_F(NearbyTest, TwoProcessesFindEachOther)
{
    int report[2];
    ASSERT_EQ(::pipe(report), 0);
    std::string portList = std::to_string(ports[0]) + "," + std::to_string(ports[1]);
    // The child gets the ports and the number of the pipe's write end through its environment; the
    // descriptor itself is inherited.
    pid_t child = testing::spawnThisProgram("NearbyPeerProcess.AdvertisesAndDiscoversAsB",
        {"BRIMBLE_NEARBY_PORTS=" + portList, "BRIMBLE_NEARBY_REPORT_FD=" + std::to_string(report[1])});
    ASSERT_GT(child, 0);
    ::close(report[1]);
    ::fcntl(report[0], F_SETFL, O_NONBLOCK);
    std::string heard;
    // Reading stops when the non-blocking pipe has nothing more, and the text gathers over several
    // calls. It is asked first in the condition below, so the pipe is read in each round.
    auto readReport = [&] {
        char c = 0;
        while (::read(report[0], &c, 1) == 1)
            heard += c;
        return heard == "A\n";
    };
    Device a(ports);
    a.half.startAssistant(std::string("brimdiscovery"), std::string("A"));
    a.half.startDiscovery(std::string("brimdiscovery"), std::string("A"));
    // A keeps announcing until both have heard each other.
    runSecondsUntil([&] { return readReport() && has(a.statuses, "FOUND_PEER_EVENT", "B"); }, 30);
    // The outcome is stored and checked only after the child has been ended and waited for, so a
    // failed expectation leaves no process behind.
    bool found = has(a.statuses, "FOUND_PEER_EVENT", "B");
    ::close(report[0]);
    ::kill(child, SIGTERM);
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(found) << "A never heard B";
    EXPECT_EQ(heard, "A\n") << "B never heard A";
}

TEST(NearbyPeerProcess, AdvertisesAndDiscoversAsB)
{
    const char* portList = std::getenv("BRIMBLE_NEARBY_PORTS");
    const char* reportFd = std::getenv("BRIMBLE_NEARBY_REPORT_FD");
    // In an ordinary run of the test program neither variable is set, and the test is skipped.
    if (!portList || !reportFd)
        GTEST_SKIP() << "run by NearbyTest.TwoProcessesFindEachOther";
    rt::testing::ManualLoop loop;
    std::vector<int> ports;
    // Cuts off one port per turn: "5001,5002" gives 5001 and leaves "5002"; with no comma left the
    // whole rest is taken and the loop ends.
    for (std::string_view rest = portList; !rest.empty();) {
        auto comma = rest.find(',');
        ports.push_back(std::atoi(std::string(rest.substr(0, comma)).c_str()));
        rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
    }
    Device b(ports);
    b.half.startDiscovery(std::string("brimdiscovery"), std::string("B"));
    b.half.startAssistant(std::string("brimdiscovery"), std::string("B"));
    bool reported = false;
    // Until the first process ends this one; at most a minute.
    for (int i = 0; i < 1200; ++i) {
        loop->runUntil([] { return false; }, 50);
        loop.advance(250);
        // Reported once, because the parent compares the pipe's text with exactly one line. The
        // loop then goes on, since A may not have heard B yet and needs its announcements.
        if (!reported && has(b.statuses, "FOUND_PEER_EVENT", "A")) {
            std::string line = "A\n";
            ASSERT_EQ(::write(std::atoi(reportFd), line.data(), line.size()), 2);
            reported = true;
        }
    }
}

} // namespace
} // namespace brimble
