/*
 * Lists the system's network interfaces and finds the one that carries the default IPv4 route.
 * listAll() folds the per-address entries of getifaddrs into one record per interface name, and
 * findInterfaces() filters out loopback. The route is parsed apart from reading /proc/net/route,
 * so the parser works on any text in that format.
 */
#include "runtime/net/NetworkInfo.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <netpacket/packet.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>

namespace rt {

namespace {

int readMtu(const std::string& name)
{
    // The socket only serves as a handle for the ioctl; nothing is sent. A failure gives -1.
    int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0)
        return -1;
    ifreq request {};
    // The request is zeroed and one byte is left over, so the name stays terminated.
    std::strncpy(request.ifr_name, name.c_str(), IFNAMSIZ - 1);
    int mtu = ::ioctl(fd, SIOCGIFMTU, &request) == 0 ? request.ifr_mtu : -1;
    ::close(fd);
    return mtu;
}

// Joins the bytes as upper-case pairs: 0x0A, 0x1B gives "0A:1B".
std::string hexAddress(const unsigned char* bytes, std::size_t length)
{
    std::string text;
    char part[4];
    for (std::size_t i = 0; i < length; ++i) {
        std::snprintf(part, sizeof part, "%02X", bytes[i]);
        if (i)
            text += ':';
        text += part;
    }
    return text;
}

} // namespace

std::vector<NetworkInterface> NetworkInfo::listAll()
{
    std::vector<NetworkInterface> out;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return out;
    for (ifaddrs* entry = list; entry; entry = entry->ifa_next) {
        if (!entry->ifa_name)
            continue;
        std::string name = entry->ifa_name;
        // An interface comes up once per address, so its record is looked up by name. The pointer
        // is found anew for each entry because push_back may move the records.
        NetworkInterface* record = nullptr;
        for (auto& r : out)
            if (r.name == name)
                record = &r;
        if (!record) {
            out.push_back({name, name, readMtu(name), false, {}, false, (entry->ifa_flags & IFF_LOOPBACK) != 0});
            record = &out.back();
        }
        const bool running = (entry->ifa_flags & IFF_UP) && (entry->ifa_flags & IFF_RUNNING);
        // Comes after the record is made, so an interface without an address is still listed, as
        // inactive.
        if (!entry->ifa_addr)
            continue;
        switch (entry->ifa_addr->sa_family) {
        case AF_PACKET: {
            const auto* link = reinterpret_cast<const sockaddr_ll*>(entry->ifa_addr);
            std::size_t length = std::min<std::size_t>(link->sll_halen, 6);
            bool allZero = true;
            for (std::size_t i = 0; i < length; ++i)
                allZero = allZero && link->sll_addr[i] == 0;
            // An all-zero address, as loopback has, leaves hardwareAddress empty.
            if (length && !allZero)
                record->hardwareAddress = hexAddress(link->sll_addr, length);
            break;
        }
        case AF_INET:
            record->hasIPv4 = true;
            // One IPv4 or IPv6 entry that is up and running is enough; later entries cannot clear
            // it.
            record->active = record->active || running;
            break;
        case AF_INET6:
            record->active = record->active || running;
            break;
        default:
            break;
        }
    }
    ::freeifaddrs(list);
    return out;
}

std::vector<NetworkInterface> NetworkInfo::findInterfaces()
{
    std::vector<NetworkInterface> out;
    // The temporary list lives until the loop ends, so its records can be moved out.
    for (auto& r : listAll())
        if (!r.loopback)
            out.push_back(std::move(r));
    return out;
}

std::string NetworkInfo::parseDefaultRoute(std::string_view procNetRoute)
{
    std::istringstream lines {std::string(procNetRoute)};
    std::string line;
    std::getline(lines, line); // the header
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refCnt, use, metric, mask;
        // The mask is the eighth column, so the ones between are read just to reach it; a shorter
        // line is skipped.
        if (!(fields >> name >> destination >> gateway >> flags >> refCnt >> use >> metric >> mask))
            continue;
        // Destination and mask all zeros, and the route up (flag 0x1).
        unsigned long up = 0;
        try {
            // Flags are hexadecimal: "0003" & 1 is 1, so the route is up. Text that is no number
            // throws, and the line is skipped.
            up = std::stoul(flags, nullptr, 16) & 1u;
        } catch (const std::exception&) {
            continue;
        }
        // The first match in the text wins, whatever its metric.
        if (destination == "00000000" && mask == "00000000" && up)
            return name;
    }
    return {};
}

std::string NetworkInfo::defaultRouteInterface()
{
    // An unreadable file gives the same empty name as having no default route.
    std::ifstream file("/proc/net/route");
    if (!file)
        return {};
    std::stringstream text;
    text << file.rdbuf();
    return parseDefaultRoute(text.str());
}

} // namespace rt
