/*
 * Walks a chain of redirects with one stream per address, looking at each Location before anything
 * is requested from it. request() starts a load, onStatus() judges its status and either hands the
 * store address on, asks for the next address or gives up, and end() closes the chain. While a
 * chain runs the object holds a reference to itself, which end() drops, so every way out has to
 * pass through end().
 */
#include "platform/native/halves/ReferralLink.h"

#include "platform/native/common/DeviceLog.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/net/URLAddress.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/values/Text.h"

#include <cctype>
#include <vector>

namespace brimble::native {

// The self-reference is set before request(), because a bad address makes request() call end() at
// once, and a reference set after that would never be dropped. The caller may let go of the
// returned pointer without stopping the chain.
std::shared_ptr<ReferralLink> ReferralLink::follow(const std::string& url, std::string storeDomain, Open open)
{
    auto link = std::shared_ptr<ReferralLink>(new ReferralLink());
    link->_storeDomain = rt::toLowerCase(storeDomain);
    link->_open = std::move(open);
    link->_self = link;
    link->request(url);
    return link;
}

// A relative Location is taken against the address that sent it: a path alone stays on its host,
// "//host/..." keeps its scheme, and a bare path ("next", "../next", "?q") goes beside it.
std::string ReferralLink::resolved(const std::string& base, const std::string& location)
{
    std::size_t colon = location.find(':');
    bool hasScheme = colon != std::string::npos && colon > 0 && std::isalpha(static_cast<unsigned char>(location[0]))
        && location.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-", 0) == colon;
    if (hasScheme)
        return location;
    const std::size_t schemeEnd = base.find("//");
    if (schemeEnd == std::string::npos)
        return location;
    // Has to come before the test for a single slash, which "//host/x" would pass as well.
    if (location.rfind("//", 0) == 0)
        return base.substr(0, schemeEnd) + location;
    // The search starts behind the two slashes. For a base that is only a host it finds nothing,
    // and root is then the whole base.
    std::size_t hostEnd = base.find_first_of("/?#", schemeEnd + 2);
    const std::string root = base.substr(0, hostEnd);
    if (location[0] == '/')
        return root + location;
    std::string path = hostEnd == std::string::npos ? std::string() : base.substr(hostEnd);
    path = path.substr(0, path.find_first_of("?#"));
    if (location[0] == '?')
        return root + (path.empty() ? "/" : path) + location;
    // The folder of the current path, then the location's segments with "." and ".." taken out.
    std::vector<std::string> segments;
    // Starts behind the leading slash: "/referral/a/here" gives "referral" and "a". An empty path
    // skips the loop.
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos)
            break; // the last segment is the current page, not a folder
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    // The query or fragment is cut off first, so that slashes and dots in it are not taken for
    // path segments.
    std::size_t tail = location.find_first_of("?#");
    const std::string relative = location.substr(0, tail);
    const std::string rest = tail == std::string::npos ? std::string() : location.substr(tail);
    start = 0;
    while (start <= relative.size()) {
        std::size_t end = relative.find('/', start);
        std::string segment = relative.substr(start, end == std::string::npos ? std::string::npos : end - start);
        bool last = end == std::string::npos;
        // At the root there is nothing left to remove, so surplus ".." segments are ignored. A
        // final ".." or "." adds an empty segment to keep the closing slash: ".." against
        // "/referral/a/here" gives "/referral/".
        if (segment == "..") {
            if (!segments.empty())
                segments.pop_back();
            if (last)
                segments.emplace_back();
        } else if (segment == ".") {
            if (last)
                segments.emplace_back();
        } else {
            segments.push_back(segment);
        }
        if (last)
            break;
        start = end + 1;
    }
    std::string out = root;
    for (const auto& segment : segments)
        out += "/" + segment;
    return out + rest;
}

// The dot before the domain is what keeps out a host that merely ends in the same letters: for
// "apps.localhost", "itunes.apps.localhost" passes and "myapps.localhost" does not. The size test
// comes first so that the index of that dot cannot run below zero.
bool ReferralLink::isStoreAddress(const std::string& url, const std::string& storeDomain)
{
    auto address = rt::URLAddress::parse(url);
    if (!address || storeDomain.empty())
        return false;
    const std::string domain = rt::toLowerCase(storeDomain);
    const std::string& host = address->host;
    return host == domain
        || (host.size() > domain.size() && host.compare(host.size() - domain.size(), domain.size(), domain) == 0
            && host[host.size() - domain.size() - 1] == '.');
}

void ReferralLink::request(const std::string& url)
{
    if (!rt::URLAddress::parse(url)) {
        DeviceLog::write("Referral link: not a web address");
        return end();
    }
    _url = url;
    _stream = rt::URLStream::create();
    // The stream belongs to this object, so listeners holding it strongly would form a cycle that
    // keeps both alive.
    std::weak_ptr<ReferralLink> weak = weak_from_this();
    _stream->addEventListener(rt::HTTPStatusEvent::HTTP_STATUS, [weak] {
        if (auto me = weak.lock())
            me->onStatus();
    });
    _stream->addEventListener(rt::IOErrorEvent::IO_ERROR, [weak] {
        if (auto me = weak.lock())
            me->end();
    });
    _stream->addEventListener(rt::Event::COMPLETE, [weak] {
        if (auto me = weak.lock())
            me->end();
    });
    rt::URLRequest next(url);
    // With redirects followed by the stream itself, onStatus() would not get to see each Location.
    next.setFollowRedirects(false);
    _stream->load(next);
}

void ReferralLink::onStatus()
{
    int status = _stream->status();
    if (status < 300 || status >= 400) {
        // The chain ended without reaching the store.
        DeviceLog::write("Referral link ended without reaching the store");
        return end();
    }
    std::string location;
    // The header name is matched in any letter case; of several Location headers the last one
    // counts.
    for (const auto& [name, value] : _stream->responseHeaders())
        if (rt::toLowerCase(name) == "location")
            location = std::string(rt::trimmedView(value));
    if (location.empty()) {
        DeviceLog::write("Referral link: a redirect without Location");
        return end();
    }
    location = resolved(_url, location);
    if (isStoreAddress(location, _storeDomain)) {
        // Taken out before end(), which clears the member. The chain is thus already finished when
        // the callback runs.
        Open open = std::move(_open);
        end();
        if (open)
            open(location);
        return;
    }
    // The tenth redirect stops the chain, so at most ten requests are made. The store test stands
    // before this, so a tenth redirect that leads to the store still opens.
    if (++_hops >= MAX_HOPS) {
        DeviceLog::write("Referral link: too many redirects");
        return end();
    }
    // The stream whose event this is stays alive until its dispatch is over.
    std::shared_ptr<rt::URLStream> previous = _stream;
    // Its listeners stay attached, and a late complete or error event from it would end the chain
    // while the next request runs.
    previous->close();
    request(location);
}

void ReferralLink::end()
{
    if (_stream)
        _stream->close();
    _open = nullptr;
    // Last: this may be what keeps the object alive.
    auto self = std::move(_self);
}

} // namespace brimble::native
