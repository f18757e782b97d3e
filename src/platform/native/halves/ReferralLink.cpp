#include "platform/native/halves/ReferralLink.h"

#include "platform/native/common/DeviceLog.h"
#include "runtime/loop/IOErrorEvent.h"
#include "runtime/net/HTTPStatusEvent.h"
#include "runtime/net/URLAddress.h"
#include "runtime/net/URLRequest.h"
#include "runtime/net/URLStream.h"
#include "runtime/values/Text.h"

namespace brimble::native {

std::shared_ptr<ReferralLink> ReferralLink::follow(const std::string& url, std::string storeDomain, Open open)
{
    auto link = std::shared_ptr<ReferralLink>(new ReferralLink());
    link->_storeDomain = rt::toLowerCase(storeDomain);
    link->_open = std::move(open);
    link->_self = link;
    link->request(url);
    return link;
}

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
    for (const auto& [name, value] : _stream->responseHeaders())
        if (rt::toLowerCase(name) == "location")
            location = std::string(rt::trimmedView(value));
    if (location.empty()) {
        DeviceLog::write("Referral link: a redirect without Location");
        return end();
    }
    // A Location of a path alone stays on the host that sent it.
    if (location[0] == '/' && (location.size() < 2 || location[1] != '/')) {
        std::size_t hostEnd = _url.find('/', _url.find("//") + 2);
        location = _url.substr(0, hostEnd) + location;
    }
    if (isStoreAddress(location, _storeDomain)) {
        Open open = std::move(_open);
        end();
        if (open)
            open(location);
        return;
    }
    if (++_hops >= MAX_HOPS) {
        DeviceLog::write("Referral link: too many redirects");
        return end();
    }
    // The stream whose event this is stays alive until its dispatch is over.
    std::shared_ptr<rt::URLStream> previous = _stream;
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
